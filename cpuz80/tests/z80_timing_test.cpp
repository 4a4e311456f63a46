// T-states of every opcode of every table, as the interpreter charges them
// for the complete instruction (prefixes included). The public case files
// carry no timing, so these tables are the only check of each figure. The
// values are the published Z80 timings except where the interpreter differs
// on purpose: HALT 11, RETN/RETI 11, undefined ED codes and dropped DD/FD
// prefixes 0, DD/FD CB with a register target 8 (12 on the index bytes).
#include "z80_test_fixture.h"

#include <string>

namespace {

class Z80Timing : public Z80Fixture {
protected:
    static constexpr u16 kCode = 0x1000;

    // Fresh memory and registers that keep every operand away from the code:
    // HL, IX, IY, BC, DE point into data, SP into its own page. Flags F and
    // the DJNZ counter B decide which way the conditional opcodes go.
    static i32 timeOf(std::initializer_list<u8> code, u8 f, u8 b) {
        memory.assign(0x10000, 0);
        mainZ80 = Z80State{};
        mainZ80.regF = f;
        mainZ80.regB = b;
        mainZ80.regC = 0x01;
        mainZ80.regD = 0x50;
        mainZ80.regHL = 0x4000;
        mainZ80.regIX = 0x4800;
        mainZ80.regIY = 0x4C00;
        mainZ80.regSP = 0x8000;
        mainZ80.regA = 0x55;
        return stepAt(kCode, code);
    }
};

// Two passes over every table: all flags clear with B = 2, then all flags
// set with B = 1. A condition with an even code (NZ NC PO P) holds in the
// first pass, an odd one (Z C PE M) in the second; DJNZ jumps in the first.
struct Pass {
    const char* name;
    u8 f, b;
    bool evenConditionHolds;
};
constexpr Pass kPasses[] = {{"flags clear, B 2", 0x00, 2, true}, {"flags set, B 1", 0xFF, 1, false}};

constexpr i32 kCond = -1;    // conditional: see kConditional
constexpr i32 kPrefix = -2;  // a prefix: timed through its own table

// Unprefixed opcodes.
// clang-format off
constexpr i32 kMain[256] = {
    //0      1   2   3   4   5   6   7      8      9   A   B   C      D      E   F
    4,      10,  7,  6,  4,  4,  7,  4,     4,     11,  7,  6,  4,     4,     7,  4,   // 0x
    kCond,  10,  7,  6,  4,  4,  7,  4,     12,    11,  7,  6,  4,     4,     7,  4,   // 1x
    kCond,  10, 16,  6,  4,  4,  7,  4,     kCond, 11, 16,  6,  4,     4,     7,  4,   // 2x
    kCond,  10, 13,  6, 11, 11, 10,  4,     kCond, 11, 13,  6,  4,     4,     7,  4,   // 3x
    4,       4,  4,  4,  4,  4,  7,  4,     4,      4,  4,  4,  4,     4,     7,  4,   // 4x
    4,       4,  4,  4,  4,  4,  7,  4,     4,      4,  4,  4,  4,     4,     7,  4,   // 5x
    4,       4,  4,  4,  4,  4,  7,  4,     4,      4,  4,  4,  4,     4,     7,  4,   // 6x
    7,       7,  7,  7,  7,  7, 11,  7,     4,      4,  4,  4,  4,     4,     7,  4,   // 7x
    4,       4,  4,  4,  4,  4,  7,  4,     4,      4,  4,  4,  4,     4,     7,  4,   // 8x
    4,       4,  4,  4,  4,  4,  7,  4,     4,      4,  4,  4,  4,     4,     7,  4,   // 9x
    4,       4,  4,  4,  4,  4,  7,  4,     4,      4,  4,  4,  4,     4,     7,  4,   // Ax
    4,       4,  4,  4,  4,  4,  7,  4,     4,      4,  4,  4,  4,     4,     7,  4,   // Bx
    kCond,  10, 10, 10, kCond, 11, 7, 11,   kCond, 10, 10, kPrefix, kCond, 17,     7, 11,  // Cx
    kCond,  10, 10, 11, kCond, 11, 7, 11,   kCond,  4, 10, 11, kCond, kPrefix,     7, 11,  // Dx
    kCond,  10, 10, 19, kCond, 11, 7, 11,   kCond,  4, 10,  4, kCond, kPrefix,     7, 11,  // Ex
    kCond,  10, 10,  4, kCond, 11, 7, 11,   kCond,  6, 10,  4, kCond, kPrefix,     7, 11,  // Fx
};
// clang-format on

struct Conditional {
    u8 opcode;
    i32 met, notMet;
    int condition;  // 0..7 NZ Z NC C PO PE P M; -1 for DJNZ
};

// Whether a conditional opcode goes its first (taken) way in a pass.
bool conditionHolds(int condition, const Pass& pass) {
    if (condition < 0) return pass.b != 1;  // DJNZ: B - 1 is not 0
    return (condition % 2 == 0) == pass.evenConditionHolds;
}

std::vector<Conditional> conditionals() {
    std::vector<Conditional> list = {{0x10, 13, 8, -1}};
    for (int cc = 0; cc < 4; ++cc) list.push_back({u8(0x20 + cc * 8), 12, 7, cc});
    for (int cc = 0; cc < 8; ++cc) {
        list.push_back({u8(0xC0 + cc * 8), 11, 5, cc});   // RET cc
        list.push_back({u8(0xC4 + cc * 8), 17, 10, cc});  // CALL cc
    }
    return list;
}

// Expected T-states of an unprefixed opcode in a pass (kPrefix for prefixes).
i32 expectedMain(u8 op, const Pass& pass) {
    if (kMain[op] != kCond) return kMain[op];
    for (const Conditional& c : conditionals())
        if (c.opcode == op) return conditionHolds(c.condition, pass) ? c.met : c.notMet;
    return -100;
}

TEST_F(Z80Timing, Unprefixed) {
    for (const Pass& pass : kPasses) {
        for (int op = 0; op < 256; ++op) {
            i32 want = expectedMain(u8(op), pass);
            if (want == kPrefix) continue;
            SCOPED_TRACE(std::string(pass.name) + " opcode " + std::to_string(op));
            EXPECT_EQ(timeOf({u8(op)}, pass.f, pass.b), want);
        }
    }
}

TEST_F(Z80Timing, CbPrefixed) {
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE("CB " + std::to_string(op));
        bool memoryOperand = (op & 7) == 6, bitTest = (op >> 6) == 1;
        i32 want = !memoryOperand ? 8 : bitTest ? 12 : 15;
        EXPECT_EQ(timeOf({0xCB, u8(op)}, 0x00, 2), want);
    }
}

// Defined ED codes; every other second byte is undefined and costs 0. With
// BC = 0x0101 one step of LDIR/LDDR/CPIR/CPDR leaves BC non-zero (a repeat:
// 21, then the zero counter suspends it) while the I/O repeats bring B to 0
// (the last step: 16).
struct EdTime {
    u8 op;
    i32 tstates;
};
// clang-format off
constexpr EdTime kEd[] = {
    {0x40, 12}, {0x41, 12}, {0x42, 15}, {0x43, 20}, {0x44, 8}, {0x45, 11}, {0x46, 8}, {0x47, 9},
    {0x48, 12}, {0x49, 12}, {0x4A, 15}, {0x4B, 20}, {0x4D, 11}, {0x4F, 9},
    {0x50, 12}, {0x51, 12}, {0x52, 15}, {0x53, 20}, {0x56, 8}, {0x57, 9},
    {0x58, 12}, {0x59, 12}, {0x5A, 15}, {0x5B, 20}, {0x5E, 8}, {0x5F, 9},
    {0x60, 12}, {0x61, 12}, {0x62, 15}, {0x63, 20}, {0x67, 18},
    {0x68, 12}, {0x69, 12}, {0x6A, 15}, {0x6B, 20}, {0x6F, 18},
    {0x72, 15}, {0x73, 20},
    {0x78, 12}, {0x79, 12}, {0x7A, 15}, {0x7B, 20},
    {0xA0, 16}, {0xA1, 16}, {0xA2, 16}, {0xA3, 16}, {0xA8, 16}, {0xA9, 16}, {0xAA, 16}, {0xAB, 16},
    {0xB0, 21}, {0xB1, 21}, {0xB2, 16}, {0xB3, 16}, {0xB8, 21}, {0xB9, 21}, {0xBA, 16}, {0xBB, 16},
};
// After DD or FD these name IX or IY in place of HL and cost 4 more.
constexpr u8 kEdIndexForms[] = {0x42, 0x52, 0x62, 0x72, 0x4A, 0x5A, 0x6A, 0x7A, 0x60, 0x68, 0x61, 0x69, 0x63, 0x6B};
// clang-format on

i32 expectedEd(u8 op, bool indexed) {
    for (const EdTime& e : kEd) {
        if (e.op != op) continue;
        if (indexed)
            for (u8 x : kEdIndexForms)
                if (x == op) return e.tstates + 4;
        return e.tstates;
    }
    return 0;
}

TEST_F(Z80Timing, EdPrefixedAlsoAfterDdAndFd) {
    for (u8 prefix : {u8(0x00), u8(0xDD), u8(0xFD)}) {
        for (int op = 0; op < 256; ++op) {
            SCOPED_TRACE(std::to_string(prefix) + " ED " + std::to_string(op));
            i32 got = prefix ? timeOf({prefix, 0xED, u8(op)}, 0x00, 1) : timeOf({0xED, u8(op)}, 0x00, 1);
            EXPECT_EQ(got, expectedEd(u8(op), prefix != 0));
        }
    }
}

// The 86 index instructions after DD (and FD); every other second byte drops
// the prefix and costs what the unprefixed opcode costs.
struct IndexTime {
    u8 op;
    i32 tstates;
};
// clang-format off
constexpr IndexTime kIndex[] = {
    {0x21, 14}, {0x22, 20}, {0x2A, 20}, {0x23, 10}, {0x2B, 10},
    {0x09, 15}, {0x19, 15}, {0x29, 15}, {0x39, 15},
    {0x24, 8}, {0x25, 8}, {0x2C, 8}, {0x2D, 8}, {0x26, 11}, {0x2E, 11},
    {0x44, 8}, {0x4C, 8}, {0x54, 8}, {0x5C, 8}, {0x7C, 8}, {0x45, 8}, {0x4D, 8}, {0x55, 8}, {0x5D, 8}, {0x7D, 8},
    {0x60, 8}, {0x61, 8}, {0x62, 8}, {0x63, 8}, {0x64, 8}, {0x65, 8}, {0x67, 8},
    {0x68, 8}, {0x69, 8}, {0x6A, 8}, {0x6B, 8}, {0x6C, 8}, {0x6D, 8}, {0x6F, 8},
    {0x46, 19}, {0x4E, 19}, {0x56, 19}, {0x5E, 19}, {0x66, 19}, {0x6E, 19}, {0x7E, 19},
    {0x70, 19}, {0x71, 19}, {0x72, 19}, {0x73, 19}, {0x74, 19}, {0x75, 19}, {0x77, 19}, {0x36, 19},
    {0x34, 23}, {0x35, 23},
    {0x84, 8}, {0x8C, 8}, {0x94, 8}, {0x9C, 8}, {0xA4, 8}, {0xAC, 8}, {0xB4, 8}, {0xBC, 8},
    {0x85, 8}, {0x8D, 8}, {0x95, 8}, {0x9D, 8}, {0xA5, 8}, {0xAD, 8}, {0xB5, 8}, {0xBD, 8},
    {0x86, 19}, {0x8E, 19}, {0x96, 19}, {0x9E, 19}, {0xA6, 19}, {0xAE, 19}, {0xB6, 19}, {0xBE, 19},
    {0xE1, 14}, {0xE3, 23}, {0xE5, 15}, {0xE9, 8}, {0xEB, 8}, {0xF9, 10},
};
// clang-format on
static_assert(sizeof kIndex / sizeof kIndex[0] == 86);

TEST_F(Z80Timing, DdAndFdPrefixed) {
    for (u8 prefix : {u8(0xDD), u8(0xFD)}) {
        for (const Pass& pass : kPasses) {
            for (int op = 0; op < 256; ++op) {
                if (op == 0xCB || op == 0xED || op == 0xDD || op == 0xFD) continue;
                i32 want = expectedMain(u8(op), pass);
                for (const IndexTime& t : kIndex)
                    if (t.op == op) want = t.tstates;
                SCOPED_TRACE(std::to_string(prefix) + " " + pass.name + " " + std::to_string(op));
                EXPECT_EQ(timeOf({prefix, u8(op)}, pass.f, pass.b), want);
            }
        }
    }
}

TEST_F(Z80Timing, DdCbAndFdCbPrefixed) {
    for (u8 prefix : {u8(0xDD), u8(0xFD)}) {
        for (int op = 0; op < 256; ++op) {
            SCOPED_TRACE(std::to_string(prefix) + " CB d " + std::to_string(op));
            int z = op & 7;
            bool bitTest = (op >> 6) == 1;
            i32 want = z == 6 ? (bitTest ? 20 : 23) : (z == 4 || z == 5) ? 12 : 8;
            EXPECT_EQ(timeOf({prefix, 0xCB, 0x05, u8(op)}, 0x00, 2), want);
            EXPECT_EQ(mainZ80.regPC, kCode + 4);
        }
    }
}

}  // namespace
