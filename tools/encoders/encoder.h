// Shared parts of the compact 6809 and 6800 encoders used by the tests, the
// benchmarks and the demo-disc tool: one source line per call ("LDA #$12",
// "BNE loop"), numbers in $hex, 0xhex or decimal, labels with forward
// references.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace encoder {

std::string trim(const std::string& s);
std::string upper(std::string s);

// One mnemonic's opcodes: page prefix (0 for none), then immediate, direct,
// indexed and extended forms (-1 where a form does not exist), and the size
// of an immediate operand.
struct Row {
    const char* name;
    uint8_t page;
    int imm, dir, idx, ext;
    int immSize;
};

class Encoder {
public:
    explicit Encoder(uint16_t origin) : origin_(origin) {}

    uint16_t here() const { return uint16_t(origin_ + bytes_.size()); }
    uint16_t origin() const { return origin_; }
    void label(const std::string& name) { labels_[upper(name)] = here(); }
    uint16_t address(const std::string& name) const { return labels_.at(upper(name)); }
    void byte(uint8_t b) { bytes_.push_back(b); }
    void bytes(std::initializer_list<uint8_t> list) { bytes_.insert(bytes_.end(), list); }
    void word(uint16_t w)
    {
        byte(uint8_t(w >> 8));
        byte(uint8_t(w));
    }

    // Final bytes, with every label reference resolved (throws
    // std::runtime_error for an undefined label or a branch out of range).
    std::vector<uint8_t> code() const;
    // Copies the code into a 64 KB address space image at its origin.
    void loadInto(uint8_t* memory) const;

protected:
    static bool isNumber(const std::string& s);
    static int number(const std::string& text);
    // A value or a label; labels are patched when the code is taken.
    void value(const std::string& text, int size);
    // Marks the start of an instruction, the address "*" stands for.
    void begin() { start_ = here(); }
    // A branch offset to a label, to "*" (the instruction itself) or, for a
    // number, a raw offset.
    void relative(const std::string& text, int size);
    static void split(const std::string& line, std::string& mnemonic, std::string& operand);
    // The 8-bit accumulator family, the same opcodes on both processors:
    // A at 0x80 + nibble, B at 0xC0 + nibble; immediate, direct, indexed,
    // extended. The stem is the mnemonic without its register letter, in
    // either spelling ("LD" of LDA, "LDA" of LDAA).
    static bool accumulatorRow(const std::string& m, Row& row);
    // The row of a mnemonic with a memory operand: the accumulator family or
    // the encoder's own row; stops on an unknown mnemonic or a missing operand.
    const Row& memoryRow(const std::string& m, const std::string& op, const std::string& line, const Row* own);
    // Accumulator forms of the single-operand group: NEGA 0x40 ... CLRB 0x5F.
    bool accumulatorOperation(const std::string& m);
    // Short branch conditions in opcode order (0x20 + n); -1 for others.
    static int branchCondition(const std::string& m);
    [[noreturn]] static void fail(const std::string& line);

private:
    struct Fixup {
        size_t at;
        std::string label;
        int size;
        bool relative;
        int base;
    };
    uint16_t origin_;
    uint16_t start_ = 0;
    Row scratch_{};
    std::vector<uint8_t> bytes_;
    std::map<std::string, uint16_t> labels_;
    std::vector<Fixup> fixups_;
};

}  // namespace encoder
