// Compact 6809 encoder for tests and benchmarks (Debian has no 6809
// assembler). Motorola syntax, one instruction per call:
//   Asm6809 a(0x1000);
//   a("LDA #$12"); a("STA <$40"); a("LDX $C000"); a("LDB [,X++]");
//   a.label("loop"); a("DECB"); a("BNE loop"); a("PSHS A,B,X");
// Memory operands are extended unless prefixed '<' (direct). Indexed offsets
// pick the shortest form; '<' forces 8 bits, '>' 16 bits. "n,PCR" takes a
// raw offset. Undefined codes are written with byte()/bytes().
#pragma once

#include <cstring>

#include "encoder.h"

namespace encoder {

class Asm6809 : public Encoder {
public:
    using Encoder::Encoder;

    // Tries helpers in a fixed order: branches, inherent and accumulator forms, register-list
    // instructions, then the memory-operand table. Each helper emits its own bytes and returns
    // true when it took the mnemonic.
    Asm6809& operator()(const std::string& line)
    {
        std::string m, op;
        begin();
        split(line, m, op);
        if (branch(m, op) || inherent(m) || registers(m, op))
            return *this;
        const Row* row = find(m);
        if (!row || op.empty())
            fail(line);
        // The row's page prefix, 0x10 or 0x11, goes before the opcode for CMPD, CMPY, LDY, STY,
        // LDS, STS, CMPU and CMPS.
        if (row->page)
            byte(row->page);
        // The immediate operand's width follows the row, two bytes for the 16-bit registers.
        // Stores, LEA, JSR, JMP and the shift group have no immediate opcode and fail.
        if (!op.empty() && op[0] == '#') {
            if (row->imm < 0)
                fail(line);
            byte(uint8_t(row->imm));
            value(op.substr(1), row->immSize);
        } else if (op.find(',') != std::string::npos || op[0] == '[') {
            if (row->idx < 0)
                fail(line);
            byte(uint8_t(row->idx));
            indexed(op, line);
        } else if (op[0] == '<') {
            // '<' selects direct mode, which writes a single address byte.
            byte(uint8_t(row->dir));
            value(op.substr(1), 1);
        } else {
            if (row->ext < 0)
                fail(line);
            byte(uint8_t(row->ext));
            // A leading '>' is only stripped, since two-byte extended addressing is already the
            // default.
            value(op[0] == '>' ? op.substr(1) : op, 2);
        }
        return *this;
    }

private:
    // Exact, case-sensitive linear search. LSL shares the ASL opcodes; ORCC, ANDCC and CWAI exist
    // only with an immediate byte, and the LEA group only indexed.
    static const Row* find(const std::string& m)
    {
        static const Row rows[] = {
            {"SUBA", 0, 0x80, 0x90, 0xA0, 0xB0, 1}, {"CMPA", 0, 0x81, 0x91, 0xA1, 0xB1, 1},
            {"SBCA", 0, 0x82, 0x92, 0xA2, 0xB2, 1}, {"ANDA", 0, 0x84, 0x94, 0xA4, 0xB4, 1},
            {"BITA", 0, 0x85, 0x95, 0xA5, 0xB5, 1}, {"LDA", 0, 0x86, 0x96, 0xA6, 0xB6, 1},
            {"STA", 0, -1, 0x97, 0xA7, 0xB7, 1},    {"EORA", 0, 0x88, 0x98, 0xA8, 0xB8, 1},
            {"ADCA", 0, 0x89, 0x99, 0xA9, 0xB9, 1}, {"ORA", 0, 0x8A, 0x9A, 0xAA, 0xBA, 1},
            {"ADDA", 0, 0x8B, 0x9B, 0xAB, 0xBB, 1}, {"SUBB", 0, 0xC0, 0xD0, 0xE0, 0xF0, 1},
            {"CMPB", 0, 0xC1, 0xD1, 0xE1, 0xF1, 1}, {"SBCB", 0, 0xC2, 0xD2, 0xE2, 0xF2, 1},
            {"ANDB", 0, 0xC4, 0xD4, 0xE4, 0xF4, 1}, {"BITB", 0, 0xC5, 0xD5, 0xE5, 0xF5, 1},
            {"LDB", 0, 0xC6, 0xD6, 0xE6, 0xF6, 1},  {"STB", 0, -1, 0xD7, 0xE7, 0xF7, 1},
            {"EORB", 0, 0xC8, 0xD8, 0xE8, 0xF8, 1}, {"ADCB", 0, 0xC9, 0xD9, 0xE9, 0xF9, 1},
            {"ORB", 0, 0xCA, 0xDA, 0xEA, 0xFA, 1},  {"ADDB", 0, 0xCB, 0xDB, 0xEB, 0xFB, 1},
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

    // SWI2 and SWI3 share opcode 0x3F and differ only by the page prefix written first.
    bool inherent(const std::string& m)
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
        // Accumulator forms of the read-modify-write group: NEGA 0x40 ... CLRB 0x5F.
        static const char* const rmw[16] = {"NEG", nullptr, nullptr, "COM", "LSR", nullptr, "ROR", "ASR",
                                            "ASL", "ROL", "DEC", nullptr, "INC", "TST", nullptr, "CLR"};
        if (m.size() >= 4 && (m.back() == 'A' || m.back() == 'B')) {
            std::string base = m.substr(0, m.size() - 1);
            // LSLA and LSLB are aliases mapped onto ASL at slot 8, giving 0x48 and 0x58.
            if (base == "LSL")
                base = "ASL";
            for (int n = 0; n < 16; ++n) {
                if (rmw[n] && base == rmw[n]) {
                    byte(uint8_t((m.back() == 'A' ? 0x40 : 0x50) | n));
                    return true;
                }
            }
        }
        return false;
    }

    bool branch(const std::string& m, const std::string& op)
    {
        static const char* const names[16] = {"BRA", "BRN", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                              "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};
        // BHS and BLO are alias spellings of BCC and BCS and are renamed before any matching.
        std::string name = m == "BHS" ? "BCC" : m == "BLO" ? "BCS" : m;
        // Any four-letter name starting with L counts as a long candidate. LSLA or LEAX strip to
        // SLA or EAX, match no branch and fall through to the other helpers.
        bool isLong = name.size() == 4 && name[0] == 'L';
        std::string shortName = isLong ? name.substr(1) : name;
        if (name == "BSR") {
            byte(0x8D);
            relative(op, 1);
            return true;
        }
        // LBRA and LBSR have their own single-byte opcodes, 0x16 and 0x17, with no prefix,
        // followed by a two-byte displacement.
        if (name == "LBSR" || name == "LBRA") {
            byte(name == "LBSR" ? 0x17 : 0x16);
            relative(op, 2);
            return true;
        }
        // The long alias spellings strip to BHS or BLO, which are not in the table, so they are
        // mapped here.
        if (name == "LBHS")
            shortName = "BCC";
        if (name == "LBLO")
            shortName = "BCS";
        for (int n = 0; n < 16; ++n) {
            if (shortName == names[n]) {
                // A long conditional branch is the short opcode behind prefix 0x10; for example
                // LBNE writes 0x10 0x26 and then a two-byte displacement.
                if (isLong)
                    bytes({0x10, uint8_t(0x20 + n)});
                else
                    byte(uint8_t(0x20 + n));
                relative(op, isLong ? 2 : 1);
                return true;
            }
        }
        return false;
    }

    // Returns the position in this table, which is the four-bit register code TFR and EXG use;
    // null slots are unused codes. Names must already be upper case, and an unknown name throws
    // std::runtime_error.
    static int registerCode(const std::string& r)
    {
        static const char* const names[16] = {"D", "X", "Y", "U", "S", "PC", nullptr, nullptr,
                                              "A", "B", "CC", "DP", nullptr, nullptr, nullptr, nullptr};
        for (int n = 0; n < 16; ++n)
            if (names[n] && r == names[n])
                return n;
        throw std::runtime_error("unknown register " + r);
    }

    // Splits on commas, trimming and upper-casing each piece, so "a, x" gives {"A", "X"}. An empty
    // operand yields one empty string, and a trailing comma yields a trailing empty piece.
    static std::vector<std::string> list(const std::string& op)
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

    bool registers(const std::string& m, const std::string& op)
    {
        if (m == "TFR" || m == "EXG") {
            auto regs = list(op);
            byte(m == "TFR" ? 0x1F : 0x1E);
            // The source code goes in the high nibble and the destination in the low one, so TFR
            // A,B gives 0x1F 0x89. With fewer than two registers, at() throws std::out_of_range.
            byte(uint8_t(registerCode(regs.at(0)) << 4 | registerCode(regs.at(1))));
            return true;
        }
        static const char* const stackOps[4] = {"PSHS", "PULS", "PSHU", "PULU"};
        for (int n = 0; n < 4; ++n) {
            if (m != stackOps[n])
                continue;
            // Opcodes 0x34 to 0x37 follow the order of stackOps. A '#' operand lets the caller
            // write the mask byte directly.
            byte(uint8_t(0x34 + n));
            if (!op.empty() && op[0] == '#') {
                value(op.substr(1), 1);
                return true;
            }
            uint8_t post = 0;
            for (const std::string& r : list(op)) {
                // Bit n of the mask belongs to the register at slot n; bit 6 is set by naming U or
                // S below.
                static const char* const bits[8] = {"CC", "A", "B", "DP", "X", "Y", "?", "PC"};
                if (r == "D") {
                    // D sets both the A and B bits, 0x02 | 0x04.
                    post |= 0x06;
                    continue;
                }
                if (r == "U" || r == "S") {
                    // U and S both map to bit 6. For comparison, PSHS A,B,X gives 0x02 | 0x04 |
                    // 0x10 = 0x16.
                    post |= 0x40;
                    continue;
                }
                int bit = 0;
                while (bit < 8 && r != bits[bit])
                    ++bit;
                // An empty operand arrives here as one empty name and throws as well.
                if (bit == 8)
                    throw std::runtime_error("unknown stack register " + r);
                post |= uint8_t(1 << bit);
            }
            byte(post);
            return true;
        }
        return false;
    }

    // The register choice sits in bits 5 and 6 of the post byte; -1 marks any other name.
    static int indexRegister(const std::string& r)
    {
        if (r == "X") return 0x00;
        if (r == "Y") return 0x20;
        if (r == "U") return 0x40;
        if (r == "S") return 0x60;
        return -1;
    }

    // Builds the post byte and any offset bytes; 0x10 is ORed in for the bracketed indirect forms.
    void indexed(std::string op, const std::string& line)
    {
        op = upper(trim(op));
        uint8_t indirect = 0;
        if (op[0] == '[') {
            indirect = 0x10;
            // Drops the first and last characters, taken as the brackets.
            op = trim(op.substr(1, op.size() - 2));
        }
        size_t comma = op.find(',');
        if (comma == std::string::npos) {  // [address]
            if (!indirect)
                fail(line);
            // Extended indirect has the fixed post byte 0x9F followed by the two-byte address. A
            // comma-less operand without brackets fails just above.
            byte(0x9F);
            value(op, 2);
            return;
        }
        std::string offset = trim(op.substr(0, comma)), reg = trim(op.substr(comma + 1));
        // The offset takes eight bits when it fits in -128..127 or '<' forces it, else sixteen;
        // '>' always forces sixteen. Post byte 0x8C or 0x8D.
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
            // The double forms are tested first so ",X++" is not read as ",X+". The codes are ,R+
            // 0x80, ,R++ 0x81, ,-R 0x82, ,--R 0x83 and plain ,R 0x84; for example ",Y++" gives
            // 0x81 | 0x20 = 0xA1.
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
        // Accumulator offsets map to B,R 0x85, A,R 0x86 and D,R 0x8B.
        if (offset == "A" || offset == "B" || offset == "D") {
            int mode = offset == "A" ? 0x86 : offset == "B" ? 0x85 : 0x8B;
            byte(uint8_t(mode | r | indirect));
            return;
        }
        bool wide = offset[0] == '>';
        bool narrow = offset[0] == '<';
        int v = number(wide || narrow ? offset.substr(1) : offset);
        // The five-bit form packs the offset into the post byte itself and is used only without a
        // prefix or brackets; -1,X gives 0x1F. 0,X lands here as 0x00 rather than as ,X 0x84.
        if (!wide && !narrow && !indirect && v >= -16 && v <= 15) {
            byte(uint8_t(r | (v & 0x1F)));
        } else if (!wide && (narrow || (v >= -128 && v <= 127))) {
            bytes({uint8_t(0x88 | r | indirect), uint8_t(v)});
        } else {
            byte(uint8_t(0x89 | r | indirect));
            word(uint16_t(v));
        }
    }
};

}  // namespace encoder
