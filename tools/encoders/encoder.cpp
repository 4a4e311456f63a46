/*
 * Holds what the 6800 and 6809 encoders share: text helpers, number parsing, the output buffer and
 * deferred label references. Instructions append bytes. An operand that names a label reserves
 * zero bytes and records a Fixup, which code() patches on a copy of the buffer using the labels
 * known at that moment. A label may therefore be defined after its use, as long as that happens
 * before code(). Multi-byte values are stored high byte first.
 */
#include "encoder.h"

#include <cctype>
#include <stdexcept>

namespace encoder {

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::string upper(std::string s)
{
    for (auto& ch : s)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

std::vector<uint8_t> Encoder::code() const
{
    std::vector<uint8_t> out = bytes_;
    for (const Fixup& f : fixups_) {
        auto it = labels_.find(f.label);
        if (it == labels_.end())
            throw std::runtime_error("undefined label " + f.label);
        // A relative fixup stores the label minus the address after the offset field: in the label
        // test, BNE at 0x2000 has base 0x2002 and reaches 0x2005 with 3.
        int value = f.relative ? it->second - f.base : it->second;
        // Only 8-bit relative values are range-checked; 16-bit values wrap into two bytes.
        if (f.size == 1) {
            if (f.relative && (value < -128 || value > 127))
                throw std::runtime_error("branch out of range to " + f.label);
            out[f.at] = uint8_t(value);
        } else {
            out[f.at] = uint8_t(value >> 8);
            out[f.at + 1] = uint8_t(value);
        }
    }
    return out;
}

void Encoder::loadInto(uint8_t* memory) const
{
    std::vector<uint8_t> out = code();
    // memory must hold 64 KB, and the uint16_t index wraps any code past 0xFFFF around to address
    // 0.
    for (size_t i = 0; i < out.size(); ++i)
        memory[uint16_t(origin_ + i)] = out[i];
}

bool Encoder::isNumber(const std::string& s)
{
    std::string t = s;
    if (!t.empty() && (t[0] == '-' || t[0] == '+'))
        t = t.substr(1);
    // Anything else is treated as a label, so "0x10" counts as a number because of its leading
    // digit.
    return !t.empty() && (t[0] == '$' || std::isdigit(static_cast<unsigned char>(t[0])));
}

int Encoder::number(const std::string& text)
{
    std::string s = trim(text);
    bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        s = s.substr(1);
    int v;
    // A leading 0 does not mean octal, so "0177" is 177. std::stoi throws on text it cannot parse.
    // The sign is applied after parsing, so "-$10" is -16.
    if (!s.empty() && s[0] == '$')
        v = std::stoi(s.substr(1), nullptr, 16);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        v = std::stoi(s.substr(2), nullptr, 16);
    else
        v = std::stoi(s);
    return negative ? -v : v;
}

void Encoder::value(const std::string& text, int size)
{
    std::string s = trim(text);
    if (isNumber(s)) {
        int v = number(s);
        if (size == 2)
            word(uint16_t(v));
        else
            byte(uint8_t(v));
        return;
    }
    fixups_.push_back({bytes_.size(), upper(s), size, false, 0});
    for (int i = 0; i < size; ++i)
        byte(0);
}

void Encoder::relative(const std::string& text, int size)
{
    std::string s = trim(text);
    if (s == "*" || isNumber(s)) {
        // "*" means the start recorded by begin(), measured from the address after the offset
        // field: "BRA *" at 0x1000 gives 0x1000 - 0x1002 = -2 (FE). Other numbers are raw offsets,
        // not targets.
        int v = s == "*" ? start_ - (here() + size) : number(s);
        if (size == 2)
            word(uint16_t(v));
        else
            byte(uint8_t(v));
        return;
    }
    int base = here() + size;
    fixups_.push_back({bytes_.size(), upper(s), size, true, base});
    for (int i = 0; i < size; ++i)
        byte(0);
}

void Encoder::split(const std::string& line, std::string& mnemonic, std::string& operand)
{
    std::string s = trim(line);
    size_t space = s.find_first_of(" \t");
    mnemonic = upper(s.substr(0, space));
    operand = space == std::string::npos ? std::string() : trim(s.substr(space));
}

bool Encoder::accumulatorRow(const std::string& m, Row& row)
{
    static const struct {
        const char* stem;
        int nibble;
    } stems[] = {{"SUB", 0x0}, {"CMP", 0x1}, {"SBC", 0x2}, {"AND", 0x4}, {"BIT", 0x5}, {"LD", 0x6},
                 {"LDA", 0x6}, {"ST", 0x7},  {"STA", 0x7}, {"EOR", 0x8}, {"ADC", 0x9}, {"OR", 0xA},
                 {"ORA", 0xA}, {"ADD", 0xB}};
    if (m.size() < 3 || (m.back() != 'A' && m.back() != 'B'))
        return false;
    std::string stem = m.substr(0, m.size() - 1);
    for (const auto& s : stems) {
        if (stem != s.stem)
            continue;
        int base = (m.back() == 'A' ? 0x80 : 0xC0) | s.nibble;
        // Stores (nibble 7) have no immediate form. "LDAA" and "LDA" both reach nibble 6, giving
        // 0x86, 0x96, 0xA6 and 0xB6.
        row = Row{s.stem, 0, s.nibble == 0x7 ? -1 : base, base + 0x10, base + 0x20, base + 0x30, 1};
        return true;
    }
    return false;
}

const Row& Encoder::memoryRow(const std::string& m, const std::string& op, const std::string& line, const Row* own)
{
    // The accumulator family is checked before the encoder's own table. The built row lives in
    // scratch_, so the returned reference holds only until the next call.
    const Row* row = accumulatorRow(m, scratch_) ? &scratch_ : own;
    if (!row || op.empty())
        fail(line);
    return *row;
}

bool Encoder::accumulatorOperation(const std::string& m)
{
    static const char* const names[16] = {"NEG", nullptr, nullptr, "COM", "LSR", nullptr, "ROR", "ASR",
                                          "ASL", "ROL", "DEC", nullptr, "INC", "TST", nullptr, "CLR"};
    if (m.size() < 4 || (m.back() != 'A' && m.back() != 'B'))
        return false;
    std::string stem = m.substr(0, m.size() - 1);
    if (stem == "LSL")
        stem = "ASL";
    for (int n = 0; n < 16; ++n) {
        if (names[n] && stem == names[n]) {
            // The table position is the low nibble, so CLRB is 0x50 | 0xF = 0x5F; LSL is read as
            // ASL.
            byte(uint8_t((m.back() == 'A' ? 0x40 : 0x50) | n));
            return true;
        }
    }
    return false;
}

int Encoder::branchCondition(const std::string& m)
{
    static const char* const names[16] = {"BRA", "BRN", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                          "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};
    std::string name = m == "BHS" ? "BCC" : m == "BLO" ? "BCS" : m;
    for (int n = 0; n < 16; ++n)
        if (name == names[n])
            return n;
    return -1;
}

void Encoder::fail(const std::string& line)
{
    throw std::runtime_error("cannot encode: " + line);
}

}  // namespace encoder
