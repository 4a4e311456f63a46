/*
 * Encodes one 6809 instruction per call into the shared Encoder buffer. A line is tried in turn as
 * a branch, as an inherent or accumulator operation, and as a register transfer or stack
 * operation. Failing those, it is a memory instruction: its row supplies an optional page prefix
 * (0x10 or 0x11) and one opcode per addressing form, and the operand's first character chooses the
 * form. indexed() builds the postbyte and any offset bytes for indexed operands. Numbers are
 * written at once, while labels become fixups that code() resolves.
 */
#include "encode6809.h"

#include <stdexcept>

namespace encoder {

Asm6809& Asm6809::operator()(const std::string& line)
{
    std::string m, op;
    begin();
    split(line, m, op);
    if (branch(m, op) || inherent(m) || registers(m, op))
        return *this;
    const Row* row = &memoryRow(m, op, line, find(m));
    // The prefix goes before the opcode: "LDY $1234" becomes 10 BE 12 34.
    if (row->page)
        byte(row->page);
    if (!op.empty() && op[0] == '#') {
        if (row->imm < 0)
            fail(line);
        byte(uint8_t(row->imm));
        value(op.substr(1), row->immSize);
    } else if (op.find(',') != std::string::npos || op[0] == '[') {
        if (row->idx < 0)
            fail(line);
        byte(uint8_t(row->idx));
        // A leading '[' with no comma, as in "[$1234]", is extended indirect and is also routed
        // here.
        indexed(op, line);
    } else if (op[0] == '<') {
        byte(uint8_t(row->dir));
        value(op.substr(1), 1);
    } else {
        if (row->ext < 0)
            fail(line);
        byte(uint8_t(row->ext));
        value(op[0] == '>' ? op.substr(1) : op, 2);
    }
    return *this;
}

// LSL shares ASL's opcodes. The LEA rows have only an indexed form, and ORCC, ANDCC and CWAI have
// only a one-byte immediate.
const Row* Asm6809::find(const std::string& m)
{
    static const Row rows[] = {
        {"SUBD", 0, 0x83, 0x93, 0xA3, 0xB3, 2}, {"CMPX", 0, 0x8C, 0x9C, 0xAC, 0xBC, 2},
        {"LDX", 0, 0x8E, 0x9E, 0xAE, 0xBE, 2},  {"STX", 0, -1, 0x9F, 0xAF, 0xBF, 2},
        {"ADDD", 0, 0xC3, 0xD3, 0xE3, 0xF3, 2}, {"LDD", 0, 0xCC, 0xDC, 0xEC, 0xFC, 2},
        {"STD", 0, -1, 0xDD, 0xED, 0xFD, 2},    {"LDU", 0, 0xCE, 0xDE, 0xEE, 0xFE, 2},
        {"STU", 0, -1, 0xDF, 0xEF, 0xFF, 2},    {"CMPD", 0x10, 0x83, 0x93, 0xA3, 0xB3, 2},
        {"CMPY", 0x10, 0x8C, 0x9C, 0xAC, 0xBC, 2}, {"LDY", 0x10, 0x8E, 0x9E, 0xAE, 0xBE, 2},
        {"STY", 0x10, -1, 0x9F, 0xAF, 0xBF, 2}, {"LDS", 0x10, 0xCE, 0xDE, 0xEE, 0xFE, 2},
        {"STS", 0x10, -1, 0xDF, 0xEF, 0xFF, 2}, {"CMPU", 0x11, 0x83, 0x93, 0xA3, 0xB3, 2},
        {"CMPS", 0x11, 0x8C, 0x9C, 0xAC, 0xBC, 2}, {"JSR", 0, -1, 0x9D, 0xAD, 0xBD, 0},
        {"JMP", 0, -1, 0x0E, 0x6E, 0x7E, 0},    {"NEG", 0, -1, 0x00, 0x60, 0x70, 0},
        {"COM", 0, -1, 0x03, 0x63, 0x73, 0},    {"LSR", 0, -1, 0x04, 0x64, 0x74, 0},
        {"ROR", 0, -1, 0x06, 0x66, 0x76, 0},    {"ASR", 0, -1, 0x07, 0x67, 0x77, 0},
        {"ASL", 0, -1, 0x08, 0x68, 0x78, 0},    {"LSL", 0, -1, 0x08, 0x68, 0x78, 0},
        {"ROL", 0, -1, 0x09, 0x69, 0x79, 0},    {"DEC", 0, -1, 0x0A, 0x6A, 0x7A, 0},
        {"INC", 0, -1, 0x0C, 0x6C, 0x7C, 0},    {"TST", 0, -1, 0x0D, 0x6D, 0x7D, 0},
        {"CLR", 0, -1, 0x0F, 0x6F, 0x7F, 0},    {"LEAX", 0, -1, -1, 0x30, -1, 0},
        {"LEAY", 0, -1, -1, 0x31, -1, 0},       {"LEAS", 0, -1, -1, 0x32, -1, 0},
        {"LEAU", 0, -1, -1, 0x33, -1, 0},       {"ORCC", 0, 0x1A, -1, -1, -1, 1},
        {"ANDCC", 0, 0x1C, -1, -1, -1, 1},      {"CWAI", 0, 0x3C, -1, -1, -1, 1},
    };
    for (const Row& r : rows)
        if (m == r.name)
            return &r;
    return nullptr;
}

bool Asm6809::inherent(const std::string& m)
{
    static const struct {
        const char* name;
        uint8_t page, op;
    } rows[] = {
        {"NOP", 0, 0x12}, {"SYNC", 0, 0x13}, {"DAA", 0, 0x19}, {"SEX", 0, 0x1D}, {"RTS", 0, 0x39},
        {"ABX", 0, 0x3A}, {"RTI", 0, 0x3B}, {"MUL", 0, 0x3D}, {"SWI", 0, 0x3F}, {"SWI2", 0x10, 0x3F},
        {"SWI3", 0x11, 0x3F},
    };
    for (const auto& r : rows) {
        if (m == r.name) {
            if (r.page)
                byte(r.page);
            byte(r.op);
            return true;
        }
    }
    return accumulatorOperation(m);
}

bool Asm6809::branch(const std::string& m, const std::string& op)
{
    if (m == "BSR") {
        byte(0x8D);
        relative(op, 1);
        return true;
    }
    if (m == "LBSR" || m == "LBRA") {
        byte(m == "LBSR" ? 0x17 : 0x16);
        relative(op, 2);
        return true;
    }
    // Any other four-letter mnemonic starting with L is tried as a long conditional: the L is
    // dropped, 0x10 is prefixed and the offset widens to two bytes. "LBEQ *" at 0x1000 has its
    // offset field end at 0x1004, giving -4, FF FC.
    bool isLong = m.size() == 4 && m[0] == 'L';
    int n = branchCondition(isLong ? m.substr(1) : m);
    if (n < 0)
        return false;
    if (isLong)
        byte(0x10);
    byte(uint8_t(0x20 + n));
    relative(op, isLong ? 2 : 1);
    return true;
}

// The position in the table is the 4-bit code used by TFR and EXG; "TFR A,CC" packs 8 and 10 into
// 0x8A.
int Asm6809::registerCode(const std::string& r)
{
    static const char* const names[16] = {"D", "X", "Y", "U", "S", "PC", nullptr, nullptr,
                                          "A", "B", "CC", "DP", nullptr, nullptr, nullptr, nullptr};
    for (int n = 0; n < 16; ++n)
        if (names[n] && r == names[n])
            return n;
    throw std::runtime_error("unknown register " + r);
}

// Every comma starts a new item, so an empty operand gives one empty string and a trailing comma
// gives an empty last item.
std::vector<std::string> Asm6809::list(const std::string& op)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= op.size()) {
        size_t comma = op.find(',', start);
        out.push_back(upper(trim(op.substr(start, comma - start))));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

bool Asm6809::registers(const std::string& m, const std::string& op)
{
    if (m == "TFR" || m == "EXG") {
        auto regs = list(op);
        byte(m == "TFR" ? 0x1F : 0x1E);
        // at() throws std::out_of_range when fewer than two registers are given; names past the
        // second are ignored.
        byte(uint8_t(registerCode(regs.at(0)) << 4 | registerCode(regs.at(1))));
        return true;
    }
    static const char* const stackOps[4] = {"PSHS", "PULS", "PSHU", "PULU"};
    for (int n = 0; n < 4; ++n) {
        if (m != stackOps[n])
            continue;
        // Opcodes 0x34 to 0x37 follow the order of stackOps; "#n" writes the postbyte mask
        // directly.
        byte(uint8_t(0x34 + n));
        if (!op.empty() && op[0] == '#') {
            value(op.substr(1), 1);
            return true;
        }
        uint8_t post = 0;
        for (const std::string& r : list(op)) {
            // Bit 6 is the other stack pointer, accepted as U or S below; the placeholder matches
            // no name. D sets the A and B bits (0x06), so "PULU D,S" gives 0x46, and "PSHS A,B,X"
            // gives 0x02 | 0x04 | 0x10 = 0x16.
            static const char* const bits[8] = {"CC", "A", "B", "DP", "X", "Y", "?", "PC"};
            if (r == "D") {
                post |= 0x06;
                continue;
            }
            if (r == "U" || r == "S") {
                post |= 0x40;
                continue;
            }
            int bit = 0;
            while (bit < 8 && r != bits[bit])
                ++bit;
            if (bit == 8)
                throw std::runtime_error("unknown stack register " + r);
            post |= uint8_t(1 << bit);
        }
        byte(post);
        return true;
    }
    return false;
}

// The register field is bits 5 and 6 of the postbyte; -1 makes the caller fail.
int Asm6809::indexRegister(const std::string& r)
{
    if (r == "X") return 0x00;
    if (r == "Y") return 0x20;
    if (r == "U") return 0x40;
    if (r == "S") return 0x60;
    return -1;
}

void Asm6809::indexed(std::string op, const std::string& line)
{
    op = upper(trim(op));
    // Indirect forms set postbyte bit 4; the first and last characters are dropped as the
    // brackets.
    uint8_t indirect = 0;
    if (op[0] == '[') {
        indirect = 0x10;
        op = trim(op.substr(1, op.size() - 2));
    }
    size_t comma = op.find(',');
    if (comma == std::string::npos) {  // [address]
        if (!indirect)
            fail(line);
        byte(0x9F);
        value(op, 2);
        return;
    }
    std::string offset = trim(op.substr(0, comma)), reg = trim(op.substr(comma + 1));
    // A PC-relative offset is written as given rather than computed from a target. It is parsed by
    // number(), so no label is accepted. "3,PCR" fits in 8 bits (8C 03), and '>' forces 8D
    // followed by a word.
    if (reg == "PCR" || reg == "PC") {
        bool wide = offset[0] == '>';
        bool narrow = offset[0] == '<';
        int v = number(wide || narrow ? offset.substr(1) : offset);
        if (!wide && (narrow || (v >= -128 && v <= 127))) {
            bytes({uint8_t(0x8C | indirect), uint8_t(v)});
        } else {
            byte(uint8_t(0x8D | indirect));
            word(uint16_t(v));
        }
        return;
    }
    if (offset.empty()) {
        int mode = 0x84;
        // "++" is tested before '+' and "--" before '-', else "X++" would leave "X+" as the
        // register and fail. ",Y++" gives 0x81 | 0x20 = 0xA1, and "[,X++]" gives 0x81 | 0x10 =
        // 0x91.
        if (reg.size() > 1 && reg.substr(reg.size() - 2) == "++") { mode = 0x81; reg.resize(reg.size() - 2); }
        else if (reg.back() == '+') { mode = 0x80; reg.pop_back(); }
        else if (reg.rfind("--", 0) == 0) { mode = 0x83; reg = reg.substr(2); }
        else if (reg[0] == '-') { mode = 0x82; reg = reg.substr(1); }
        int r = indexRegister(reg);
        if (r < 0)
            fail(line);
        byte(uint8_t(mode | r | indirect));
        return;
    }
    int r = indexRegister(reg);
    if (r < 0)
        fail(line);
    // Accumulator offsets use A 0x86, B 0x85 and D 0x8B, so "B,X" is 0x85.
    if (offset == "A" || offset == "B" || offset == "D") {
        int mode = offset == "A" ? 0x86 : offset == "B" ? 0x85 : 0x8B;
        byte(uint8_t(mode | r | indirect));
        return;
    }
    bool wide = offset[0] == '>';
    bool narrow = offset[0] == '<';
    int v = number(wide || narrow ? offset.substr(1) : offset);
    // The 5-bit form has bit 7 clear and needs no prefix, no indirection and a value in -16..15:
    // "-1,X" is 0x1F and "5,Y" is 0x25. Otherwise the offset takes 8 bits ("100,X" gives 88 64) or
    // 16 bits ("1000,X" gives 89 03 E8). '<' truncates the value to 8 bits whatever it is.
    if (!wide && !narrow && !indirect && v >= -16 && v <= 15) {
        byte(uint8_t(r | (v & 0x1F)));
    } else if (!wide && (narrow || (v >= -128 && v <= 127))) {
        bytes({uint8_t(0x88 | r | indirect), uint8_t(v)});
    } else {
        byte(uint8_t(0x89 | r | indirect));
        word(uint16_t(v));
    }
}

}  // namespace encoder
