// Compact 6800/6803 encoder for tests and benchmarks, in the style of the
// 6809 encoder: Motorola syntax, one instruction per call.
//   Asm6800 a(0xF000);
//   a("LDAA #$80"); a("STAA $0400"); a("LDAB <$10"); a("STAA 5,X");
//   a.label("loop"); a("DECB"); a("BNE loop");
// Memory operands are extended unless prefixed '<' (direct); "n,X" is
// indexed with an unsigned 8-bit offset.
#pragma once

#include "encoder.h"

namespace encoder {

// Takes a branch first, then an inherent or accumulator form, and only then looks the mnemonic up
// in the memory-operand table. A mnemonic claimed by an earlier helper never reaches the table.
class Asm6800 : public Encoder {
public:
    using Encoder::Encoder;

    Asm6800& operator()(const std::string& line)
    {
        std::string m, op;
        begin();
        split(line, m, op);
        if (branch(m, op) || inherent(m))
            return *this;
        const Row* row = find(m);
        if (!row || op.empty())
            fail(line);
        int opcode;
        // Two operand bytes unless a mode below narrows it; extended addressing keeps this
        // default.
        int size = 2;
        std::string operand = op;
        // The immediate operand's width comes from the row: one byte for the accumulator group and
        // two for CPX, LDS, LDX and LDD. Rows with -1 here, such as the stores, JSR, JMP and the
        // shift group, are rejected further down.
        if (op[0] == '#') {
            opcode = row->imm;
            size = row->immSize;
            operand = op.substr(1);
        } else if (op.find(',') != std::string::npos) {
            opcode = row->idx;
            size = 1;
            operand = trim(op.substr(0, op.find(',')));
            // A bare ",X" becomes a zero offset, because the indexed form always carries its
            // offset byte.
            if (operand.empty())
                operand.push_back('0');
        } else if (op[0] == '<') {
            opcode = row->dir;
            size = 1;
            operand = op.substr(1);
        } else {
            opcode = row->ext;
        }
        // -1 in the row marks a mode the instruction has no opcode for, such as STAA with '#' or
        // JMP with '<'.
        if (opcode < 0)
            fail(line);
        byte(uint8_t(opcode));
        value(operand, size);
        return *this;
    }

private:
    // Linear search on the exact, case-sensitive mnemonic; returns null when no row matches.
    static const Row* find(const std::string& m)
    {
        static const Row rows[] = {
            {"SUBA", 0, 0x80, 0x90, 0xA0, 0xB0, 1}, {"CMPA", 0, 0x81, 0x91, 0xA1, 0xB1, 1},
            {"SBCA", 0, 0x82, 0x92, 0xA2, 0xB2, 1}, {"ANDA", 0, 0x84, 0x94, 0xA4, 0xB4, 1},
            {"BITA", 0, 0x85, 0x95, 0xA5, 0xB5, 1}, {"LDAA", 0, 0x86, 0x96, 0xA6, 0xB6, 1},
            {"STAA", 0, -1, 0x97, 0xA7, 0xB7, 1},   {"EORA", 0, 0x88, 0x98, 0xA8, 0xB8, 1},
            {"ADCA", 0, 0x89, 0x99, 0xA9, 0xB9, 1}, {"ORAA", 0, 0x8A, 0x9A, 0xAA, 0xBA, 1},
            {"ADDA", 0, 0x8B, 0x9B, 0xAB, 0xBB, 1}, {"SUBB", 0, 0xC0, 0xD0, 0xE0, 0xF0, 1},
            {"CMPB", 0, 0xC1, 0xD1, 0xE1, 0xF1, 1}, {"SBCB", 0, 0xC2, 0xD2, 0xE2, 0xF2, 1},
            {"ANDB", 0, 0xC4, 0xD4, 0xE4, 0xF4, 1}, {"BITB", 0, 0xC5, 0xD5, 0xE5, 0xF5, 1},
            {"LDAB", 0, 0xC6, 0xD6, 0xE6, 0xF6, 1}, {"STAB", 0, -1, 0xD7, 0xE7, 0xF7, 1},
            {"EORB", 0, 0xC8, 0xD8, 0xE8, 0xF8, 1}, {"ADCB", 0, 0xC9, 0xD9, 0xE9, 0xF9, 1},
            {"ORAB", 0, 0xCA, 0xDA, 0xEA, 0xFA, 1}, {"ADDB", 0, 0xCB, 0xDB, 0xEB, 0xFB, 1},
            {"CPX", 0, 0x8C, 0x9C, 0xAC, 0xBC, 2},  {"LDS", 0, 0x8E, 0x9E, 0xAE, 0xBE, 2},
            {"STS", 0, -1, 0x9F, 0xAF, 0xBF, 2},    {"LDX", 0, 0xCE, 0xDE, 0xEE, 0xFE, 2},
            {"STX", 0, -1, 0xDF, 0xEF, 0xFF, 2},    {"LDD", 0, 0xCC, 0xDC, 0xEC, 0xFC, 2},
            {"STD", 0, -1, 0xDD, 0xED, 0xFD, 2},    {"JSR", 0, -1, 0x9D, 0xAD, 0xBD, 0},
            {"JMP", 0, -1, -1, 0x6E, 0x7E, 0},      {"NEG", 0, -1, -1, 0x60, 0x70, 0},
            {"COM", 0, -1, -1, 0x63, 0x73, 0},      {"LSR", 0, -1, -1, 0x64, 0x74, 0},
            {"ROR", 0, -1, -1, 0x66, 0x76, 0},      {"ASR", 0, -1, -1, 0x67, 0x77, 0},
            {"ASL", 0, -1, -1, 0x68, 0x78, 0},      {"ROL", 0, -1, -1, 0x69, 0x79, 0},
            {"DEC", 0, -1, -1, 0x6A, 0x7A, 0},      {"INC", 0, -1, -1, 0x6C, 0x7C, 0},
            {"TST", 0, -1, -1, 0x6D, 0x7D, 0},      {"CLR", 0, -1, -1, 0x6F, 0x7F, 0},
        };
        for (const Row& r : rows)
            if (m == r.name)
                return &r;
        return nullptr;
    }

    // Emits the single opcode byte of a no-operand instruction and reports whether the mnemonic
    // was one of them.
    bool inherent(const std::string& m)
    {
        static const struct {
            const char* name;
            uint8_t op;
        } rows[] = {
            {"NOP", 0x01}, {"LSRD", 0x04}, {"ASLD", 0x05}, {"TAP", 0x06}, {"TPA", 0x07}, {"INX", 0x08},
            {"DEX", 0x09}, {"CLV", 0x0A},  {"SEV", 0x0B},  {"CLC", 0x0C}, {"SEC", 0x0D}, {"CLI", 0x0E},
            {"SEI", 0x0F}, {"SBA", 0x10},  {"CBA", 0x11},  {"TAB", 0x16}, {"TBA", 0x17}, {"DAA", 0x19},
            {"ABA", 0x1B}, {"TSX", 0x30},  {"INS", 0x31},  {"PULA", 0x32}, {"PULB", 0x33}, {"DES", 0x34},
            {"TXS", 0x35}, {"PSHA", 0x36}, {"PSHB", 0x37}, {"PULX", 0x38}, {"RTS", 0x39}, {"ABX", 0x3A},
            {"RTI", 0x3B}, {"PSHX", 0x3C}, {"MUL", 0x3D},  {"WAI", 0x3E}, {"SWI", 0x3F},
        };
        for (const auto& r : rows) {
            if (m == r.name) {
                byte(r.op);
                return true;
            }
        }
        // Slot n of this table is the low nibble of the accumulator opcode; null slots are nibbles
        // with no read-modify-write instruction.
        static const char* const rmw[16] = {"NEG", nullptr, nullptr, "COM", "LSR", nullptr, "ROR", "ASR",
                                            "ASL", "ROL", "DEC", nullptr, "INC", "TST", nullptr, "CLR"};
        // Every base here has three letters, so only a four-letter mnemonic ending in A or B can
        // match. For example ASLB gives base ASL at slot 8 and opcode 0x50 | 8 = 0x58.
        if (m.size() >= 4 && (m.back() == 'A' || m.back() == 'B')) {
            std::string base = m.substr(0, m.size() - 1);
            for (int n = 0; n < 16; ++n) {
                if (rmw[n] && base == rmw[n]) {
                    byte(uint8_t((m.back() == 'A' ? 0x40 : 0x50) | n));
                    return true;
                }
            }
        }
        return false;
    }

    // A conditional branch gets opcode 0x20 plus its slot, followed by a one-byte displacement;
    // for example BNE at slot 6 gives 0x26. BSR is handled separately as 0x8D.
    bool branch(const std::string& m, const std::string& op)
    {
        static const char* const names[16] = {"BRA", "BRN", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                              "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};
        if (m == "BSR") {
            byte(0x8D);
            relative(op, 1);
            return true;
        }
        for (int n = 0; n < 16; ++n) {
            if (m == names[n]) {
                byte(uint8_t(0x20 + n));
                relative(op, 1);
                return true;
            }
        }
        return false;
    }
};

}  // namespace encoder
