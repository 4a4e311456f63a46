/*
 * Encodes one 6800/6803 instruction per call into the shared Encoder buffer. A line is split into
 * mnemonic and operand, then tried as a branch, then as a one-byte inherent or accumulator
 * operation, and otherwise as a memory instruction whose row comes from the shared accumulator
 * family or from the table here. The operand's first character picks the row's column: '#'
 * immediate, a comma indexed, '<' direct, anything else extended. Label operands become fixups
 * that code() resolves later.
 */
#include "encode6800.h"

#include <stdexcept>

namespace encoder {

Asm6800& Asm6800::operator()(const std::string& line)
{
    std::string m, op;
    // Records the instruction's address before any byte is written, so that "*" in a branch means
    // this instruction.
    begin();
    split(line, m, op);
    if (branch(m, op) || inherent(m))
        return *this;
    // memoryRow stops on an empty operand, so op[0] below always has a character to read.
    const Row* row = &memoryRow(m, op, line, find(m));
    int opcode;
    int size = 2;
    std::string operand = op;
    if (op[0] == '#') {
        opcode = row->imm;
        size = row->immSize;
        operand = op.substr(1);
    } else if (op.find(',') != std::string::npos) {
        opcode = row->idx;
        size = 1;
        // Only the text before the comma is kept, as an 8-bit offset; ",X" gets offset 0, so "STAB
        // ,X" is E7 00.
        operand = trim(op.substr(0, op.find(',')));
        if (operand.empty())
            operand.push_back('0');
    } else if (op[0] == '<') {
        opcode = row->dir;
        size = 1;
        operand = op.substr(1);
    } else {
        opcode = row->ext;
    }
    // -1 marks a missing form, as for a store written with '#'.
    if (opcode < 0)
        fail(line);
    byte(uint8_t(opcode));
    value(operand, size);
    return *this;
}

const Row* Asm6800::find(const std::string& m)
{
    static const Row rows[] = {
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

bool Asm6800::inherent(const std::string& m)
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
    return accumulatorOperation(m);
}

bool Asm6800::branch(const std::string& m, const std::string& op)
{
    // BSR (0x8D) is written as 0x20 + 0x6D so it can share the conditional path; "BNE" gives n = 6
    // and opcode 0x26.
    int n = m == "BSR" ? 0x8D - 0x20 : branchCondition(m);
    if (n < 0)
        return false;
    byte(uint8_t(0x20 + n));
    relative(op, 1);
    return true;
}

}  // namespace encoder
