// Instruction tests of the Z80 interpreter: flag rules, T-states and the
// deliberate differences from the chip, each run as real machine code.
#include "z80_test_fixture.h"

#include <string>

namespace {

// Uses Z80Fixture's setup unchanged; the table-driven tests below call SetUp again so that every
// case starts from the same state.
class Z80Instructions : public Z80Fixture {};

// Code and data sit in separate regions, so a store made by a case cannot overwrite the
// instruction under test; kData is the default HL for cases that ignore memory.
constexpr u16 kCode = 0x2400;
constexpr u16 kData = 0x4000;

// One instruction with A, F, BC, DE, HL and the byte at HL given; checks A, F,
// HL, the byte at HL and the T-states.
struct AluCase {
    // F values use the Z80 layout S 0x80, Z 0x40, H 0x10, P/V 0x04, N 0x02, C 0x01, and tstates is
    // what StepZ80 returns for the single instruction. Example: ADD A,1 on 0x7F expects 0x80 and F
    // 0x94, which is S, H and P/V.
    const char* name;
    std::vector<u8> code;
    u8 a, f;
    u16 bc, de, hl;
    u8 atHL;
    u8 wantA, wantF;
    u16 wantHL;
    u8 wantAtHL;
    i32 tstates;
};

// Example: DEC (HL) on 0x00 with C set leaves 0xFF and F 0x93 (S, H, N and the kept C) in 11
// T-states, the same cost as INC (HL); ADD HL,DE of 0xFFFF+1 sets H and C but not Z.
const AluCase kAluCases[] = {
    {"ADD A,1 overflow", {0xC6, 0x01}, 0x7F, 0x00, 0, 0, kData, 0, 0x80, 0x94, kData, 0, 7},
    {"SUB 1 borrow", {0xD6, 0x01}, 0x00, 0x00, 0, 0, kData, 0, 0xFF, 0x93, kData, 0, 7},
    {"ADC A,0 with carry", {0xCE, 0x00}, 0xFF, 0x01, 0, 0, kData, 0, 0x00, 0x51, kData, 0, 7},
    {"CP 0x10 equal", {0xFE, 0x10}, 0x10, 0x00, 0, 0, kData, 0, 0x10, 0x42, kData, 0, 7},
    {"AND 0x0F", {0xE6, 0x0F}, 0xF0, 0x00, 0, 0, kData, 0, 0x00, 0x54, kData, 0, 7},
    {"XOR A", {0xAF}, 0x5A, 0x81, 0, 0, kData, 0, 0x00, 0x44, kData, 0, 4},
    {"OR 0x80", {0xF6, 0x80}, 0x01, 0x00, 0, 0, kData, 0, 0x81, 0x84, kData, 0, 7},
    {"SBC A,(HL)", {0x9E}, 0x10, 0x01, 0, 0, kData, 0x0F, 0x00, 0x52, kData, 0x0F, 7},
    {"INC A 0x7F keeps C", {0x3C}, 0x7F, 0x01, 0, 0, kData, 0, 0x80, 0x95, kData, 0, 4},
    {"INC A 0xFF", {0x3C}, 0xFF, 0x01, 0, 0, kData, 0, 0x00, 0x51, kData, 0, 4},
    {"DEC A 0x80", {0x3D}, 0x80, 0x00, 0, 0, kData, 0, 0x7F, 0x16, kData, 0, 4},
    {"DEC A 0x01", {0x3D}, 0x01, 0x00, 0, 0, kData, 0, 0x00, 0x42, kData, 0, 4},
    {"INC (HL)", {0x34}, 0x00, 0x00, 0, 0, kData, 0x0F, 0x00, 0x10, kData, 0x10, 11},
    {"DEC (HL)", {0x35}, 0x00, 0x01, 0, 0, kData, 0x00, 0x00, 0x93, kData, 0xFF, 11},
    {"ADD HL,DE half carry", {0x19}, 0x00, 0xC4, 0, 0x0001, 0x0FFF, 0, 0x00, 0xD4, 0x1000, 0, 11},
    {"ADD HL,DE carry keeps Z", {0x19}, 0x00, 0x00, 0, 0x0001, 0xFFFF, 0, 0x00, 0x11, 0x0000, 0, 11},
    {"DAA after ADD", {0x27}, 0x3C, 0x00, 0, 0, kData, 0, 0x42, 0x14, kData, 0, 4},
    {"DAA after SUB", {0x27}, 0x2D, 0x12, 0, 0, kData, 0, 0x27, 0x06, kData, 0, 4},
    {"DAA 0x9A", {0x27}, 0x9A, 0x00, 0, 0, kData, 0, 0x00, 0x55, kData, 0, 4},
    {"CPL", {0x2F}, 0x5A, 0x00, 0, 0, kData, 0, 0xA5, 0x12, kData, 0, 4},
    {"SCF", {0x37}, 0x00, 0xD6, 0, 0, kData, 0, 0x00, 0xC5, kData, 0, 4},
    {"CCF", {0x3F}, 0x00, 0x01, 0, 0, kData, 0, 0x00, 0x10, kData, 0, 4},
    {"RLCA", {0x07}, 0x81, 0xC4, 0, 0, kData, 0, 0x03, 0xC5, kData, 0, 4},
    {"RRA", {0x1F}, 0x01, 0x00, 0, 0, kData, 0, 0x00, 0x01, kData, 0, 4},
    {"RLC B", {0xCB, 0x00}, 0x00, 0x00, 0x8100, 0, kData, 0, 0x00, 0x05, kData, 0, 8},
    {"RR A", {0xCB, 0x1F}, 0x01, 0x00, 0, 0, kData, 0, 0x00, 0x45, kData, 0, 8},
    {"SLL A", {0xCB, 0x37}, 0x80, 0x00, 0, 0, kData, 0, 0x01, 0x01, kData, 0, 8},
    {"SRA A", {0xCB, 0x2F}, 0x80, 0x00, 0, 0, kData, 0, 0xC0, 0x84, kData, 0, 8},
    {"SRL A", {0xCB, 0x3F}, 0x01, 0x00, 0, 0, kData, 0, 0x00, 0x45, kData, 0, 8},
    {"RL (HL) with carry", {0xCB, 0x16}, 0x00, 0x01, 0, 0, kData, 0x80, 0x00, 0x01, kData, 0x01, 15},
    {"BIT 7,A keeps S and P/V", {0xCB, 0x7F}, 0x80, 0x44, 0, 0, kData, 0, 0x80, 0x14, kData, 0, 8},
    {"BIT 0,B keeps S and C", {0xCB, 0x40}, 0x00, 0x81, 0xFE00, 0, kData, 0, 0x00, 0xD1, kData, 0, 8},
    {"BIT 0,(HL) writes nothing", {0xCB, 0x46}, 0x00, 0x00, 0, 0, kData, 0x01, 0x00, 0x10, kData, 0x01, 12},
    {"RES 7,(HL) keeps F", {0xCB, 0xBE}, 0x00, 0xC5, 0, 0, kData, 0xFF, 0x00, 0xC5, kData, 0x7F, 15},
    {"SBC HL,DE overflow", {0xED, 0x52}, 0x00, 0x00, 0, 0x0001, 0x8000, 0, 0x00, 0x16, 0x7FFF, 0, 15},
    {"SBC HL,HL with carry", {0xED, 0x62}, 0x00, 0x01, 0, 0, 0x1234, 0, 0x00, 0x93, 0xFFFF, 0, 15},
    {"ADC HL,HL", {0xED, 0x6A}, 0x00, 0x00, 0, 0, 0x8000, 0, 0x00, 0x45, 0x0000, 0, 15},
    {"ADC HL,BC", {0xED, 0x4A}, 0x00, 0x01, 0x0000, 0, 0x7FFF, 0, 0x00, 0x94, 0x8000, 0, 15},
    {"NEG 0x80", {0xED, 0x44}, 0x80, 0x00, 0, 0, kData, 0, 0x80, 0x87, kData, 0, 8},
    {"NEG 0", {0xED, 0x44}, 0x00, 0x00, 0, 0, kData, 0, 0x00, 0x42, kData, 0, 8},
    {"NEG 1", {0xED, 0x44}, 0x01, 0x00, 0, 0, kData, 0, 0xFF, 0x93, kData, 0, 8},
    {"RRD", {0xED, 0x67}, 0x84, 0x01, 0, 0, kData, 0x20, 0x80, 0x81, kData, 0x42, 18},
    {"RLD", {0xED, 0x6F}, 0x7A, 0x00, 0, 0, kData, 0x31, 0x73, 0x00, kData, 0x1A, 18},
};

// SCOPED_TRACE names the failing case, since all of them run inside this one test.
TEST_F(Z80Instructions, FlagRulesAndTstates) {
    for (const AluCase& c : kAluCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mainZ80.regA = c.a;
        mainZ80.regF = c.f;
        setBC(c.bc);
        setDE(c.de);
        mainZ80.regHL = c.hl;
        // Seeds the operand of the (HL) forms; for cases that change HL the check after the step
        // reads the new address instead, where 0 is expected.
        memory[c.hl] = c.atHL;
        put(kCode, {});
        for (size_t i = 0; i < c.code.size(); ++i) memory[kCode + i] = c.code[i];
        mainZ80.regPC = kCode;
        // PC must land just past the instruction's bytes, so a wrongly decoded length fails here
        // as well as a wrong T-state count.
        EXPECT_EQ(StepZ80(), c.tstates);
        EXPECT_EQ(mainZ80.regA, c.wantA);
        EXPECT_EQ(mainZ80.regF, c.wantF);
        EXPECT_EQ(mainZ80.regHL, c.wantHL);
        EXPECT_EQ(memory[c.wantHL], c.wantAtHL);
        EXPECT_EQ(mainZ80.regPC, kCode + c.code.size());
    }
}

// SBC HL,DE of 0x8000 from 0x8000 leaves 0 and sets Z; SET 0,A and RES 0,A must then leave that
// exact F, so a Z coming from a 16-bit result has to survive instructions that do not change
// flags.
TEST_F(Z80Instructions, ResAndSetLeaveAZeroFlagOfA16BitResult) {
    mainZ80.regHL = 0x8000;
    setDE(0x8000);
    stepAt(kCode, {0xED, 0x52, 0xCB, 0xC7, 0xCB, 0x87});  // SBC HL,DE; SET 0,A; RES 0,A
    u8 f = mainZ80.regF;
    ASSERT_TRUE(f & kFlagZ);
    StepZ80();
    StepZ80();
    EXPECT_EQ(mainZ80.regF, f);
}

// EX AF,AF' as the very first instruction exposes the alternate F, which reads 0x40, Z alone. The
// second half checks that Z stays clear for a non-zero 16-bit result (0x0200 minus 0x0100) after
// two exchanges bring F back.
TEST_F(Z80Instructions, ExchangeAfKeepsZOfA16BitResultAndStartsAsZ) {
    stepAt(kCode, {0x08});  // EX AF,AF' at program start: the zeroed holders read Z
    EXPECT_EQ(mainZ80.regF, 0x40);
    SetUp();
    mainZ80.regHL = 0x0200;
    setDE(0x0100);
    stepAt(kCode, {0xED, 0x52, 0x08, 0x08});  // SBC HL,DE gives 0x0100: Z clear
    StepZ80();
    StepZ80();
    EXPECT_EQ(mainZ80.regHL, 0x0100);
    EXPECT_FALSE(mainZ80.regF & kFlagZ);
}

TEST_F(Z80Instructions, PushAfNeverKeepsFBits5And3) {
    mainZ80.regSP = 0x7FFE;
    put(0x7FFE, {0xFF, 0x12});
    stepAt(kCode, {0xF1, 0xF5});  // POP AF of 0x12FF; PUSH AF
    EXPECT_EQ(StepZ80(), 11);
    // POP AF takes 0x12FF from 0x7FFE and PUSH AF (11 T-states) writes it back to the same slot as
    // 0x12D7: bits 5 and 3 (0x28) are cleared.
    EXPECT_EQ(word(memory, mainZ80.regSP), 0x12D7);
}

struct JumpCase {
    const char* name;
    std::vector<u8> code;
    u8 b, f;
    u16 wantPC;
    u8 wantB;
    i32 tstates;
};

// A displacement of 0xFE jumps back to the instruction itself, so taken JR and DJNZ land on kCode.
// DJNZ with B=0 wraps B to 0xFF and jumps. JP cc costs 10 T-states taken or not, CALL cc 17 only
// when taken and 10 otherwise.
const JumpCase kJumpCases[] = {
    {"JR -2 loops", {0x18, 0xFE}, 0, 0, kCode, 0, 12},
    {"JR NZ not taken", {0x20, 0x10}, 0, kFlagZ, kCode + 2, 0, 7},
    {"JR Z taken", {0x28, 0x10}, 0, kFlagZ, kCode + 0x12, 0, 12},
    {"DJNZ B=1 falls through", {0x10, 0xFE}, 1, 0, kCode + 2, 0, 8},
    {"DJNZ B=0 jumps", {0x10, 0xFE}, 0, 0, kCode, 0xFF, 13},
    {"JP PE through parity", {0xEA, 0x00, 0x20}, 0, kFlagPV, 0x2000, 0, 10},
    {"JP M not taken", {0xFA, 0x00, 0x20}, 0, 0, kCode + 3, 0, 10},
    {"CALL C not taken", {0xDC, 0x00, 0x20}, 0, 0, kCode + 3, 0, 10},
    {"CALL NC taken", {0xD4, 0x00, 0x20}, 0, 0, 0x2000, 0, 17},
    {"RET PO not taken", {0xE0}, 0, kFlagPV, kCode + 1, 0, 5},
    {"RST 38", {0xFF}, 0, 0, 0x0038, 0, 11},
};

// SP is set to 0x9000 so that CALL and RST push onto a stack well away from the code at kCode.
TEST_F(Z80Instructions, JumpsCallsAndReturns) {
    for (const JumpCase& c : kJumpCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mainZ80.regB = c.b;
        mainZ80.regF = c.f;
        mainZ80.regSP = 0x9000;
        for (size_t i = 0; i < c.code.size(); ++i) memory[kCode + i] = c.code[i];
        mainZ80.regPC = kCode;
        EXPECT_EQ(StepZ80(), c.tstates);
        EXPECT_EQ(mainZ80.regPC, c.wantPC);
        EXPECT_EQ(mainZ80.regB, c.wantB);
    }
}

// Flag producers followed by a conditional jump: every holder and both P/V
// modes reach the condition tests.
struct ConditionCase {
    // instructions counts the flag producers plus the closing JP; the test steps exactly that many
    // and then checks only whether PC reached 0x3000.
    const char* name;
    std::vector<u8> code;  // ends with JP cc,0x3000
    int instructions;
    u8 a;
    u16 bc, de, hl;
    bool taken;
};

// 0xEA is JP PE, 0xE2 JP PO, 0xFA JP M, 0xF2 JP P, 0xDA JP C, 0xCA JP Z and 0xC2 JP NZ. Example:
// OR 2 on A=1 gives 3, two bits set, even parity, so JP PO is not taken; LDI with BC=1 counts BC
// down to 0 and clears P/V, so JP PO is taken.
const ConditionCase kConditionCases[] = {
    {"XOR A: parity even", {0xAF, 0xEA, 0x00, 0x30}, 2, 0x03, 0, 0, 0, true},
    {"OR 2 on 1: parity even, not PO", {0xF6, 0x02, 0xE2, 0x00, 0x30}, 2, 0x01, 0, 0, 0, false},
    {"ADD A,1 on 0x7F: overflow", {0xC6, 0x01, 0xEA, 0x00, 0x30}, 2, 0x7F, 0, 0, 0, true},
    {"ADD A,1 on 1: no overflow", {0xC6, 0x01, 0xE2, 0x00, 0x30}, 2, 0x01, 0, 0, 0, true},
    {"INC A on 0x7F: sign", {0x3C, 0xFA, 0x00, 0x30}, 2, 0x7F, 0, 0, 0, true},
    {"DEC A on 0: sign", {0x3D, 0xF2, 0x00, 0x30}, 2, 0x00, 0, 0, 0, false},
    {"CP 1 on 0: carry", {0xFE, 0x01, 0xDA, 0x00, 0x30}, 2, 0x00, 0, 0, 0, true},
    {"SBC HL,DE to 0: 16-bit zero", {0xED, 0x52, 0xCA, 0x00, 0x30}, 2, 0, 0, 0x0100, 0x0100, true},
    {"SBC HL,DE to 1: not zero", {0xED, 0x52, 0xC2, 0x00, 0x30}, 2, 0, 0, 0x0100, 0x0101, true},
    {"ADC HL,BC wraps: carry", {0xED, 0x4A, 0xDA, 0x00, 0x30}, 2, 0, 0x0001, 0, 0xFFFF, true},
    {"RLCA: carry", {0x07, 0xDA, 0x00, 0x30}, 2, 0x80, 0, 0, 0, true},
    {"BIT keeps the parity mode", {0xAF, 0xCB, 0x47, 0xEA, 0x00, 0x30}, 3, 0x03, 0, 0, 0, true},
    {"LDI with BC = 1: P/V clear", {0xED, 0xA0, 0xE2, 0x00, 0x30}, 2, 0, 0x0001, 0x5000, 0x4000, true},
    {"parity through PUSH AF and POP AF", {0xAF, 0xF5, 0xF1, 0xEA, 0x00, 0x30}, 4, 0x7F, 0, 0, 0, true},
    {"overflow through EX AF,AF' twice", {0xC6, 0x01, 0x08, 0x08, 0xEA, 0x00, 0x30}, 4, 0x7F, 0, 0, 0, true},
};

TEST_F(Z80Instructions, ConditionsReadEveryFlagHolder) {
    for (const ConditionCase& c : kConditionCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mainZ80.regA = c.a;
        setBC(c.bc);
        setDE(c.de);
        mainZ80.regHL = c.hl;
        mainZ80.regSP = 0x9000;
        for (size_t i = 0; i < c.code.size(); ++i) memory[kCode + i] = c.code[i];
        mainZ80.regPC = kCode;
        for (int i = 0; i < c.instructions; ++i) StepZ80();
        EXPECT_EQ(mainZ80.regPC == 0x3000, c.taken);
    }
}

// RST 38 at 0x1000 pushes 0x1001, the address after its single byte, and moves SP down by two.
TEST_F(Z80Instructions, RstPushesTheNextAddress) {
    mainZ80.regSP = 0x9000;
    stepAt(0x1000, {0xFF});
    EXPECT_EQ(mainZ80.regSP, 0x8FFE);
    EXPECT_EQ(word(memory, 0x8FFE), 0x1001);
}

// POP HL with SP=0xFFFF reads the low byte at 0xFFFF and the high byte at 0x0000 and leaves SP at
// 0x0001; the stores below likewise put the low byte at 0xFFFF and the high byte at 0x0000.
TEST_F(Z80Instructions, AddressArithmeticWrapsAt16Bits) {
    mainZ80.regSP = 0xFFFF;
    put(0xFFFF, {0x34});
    put(0x0000, {0x12});
    stepAt(kCode, {0xE1});  // POP HL
    EXPECT_EQ(mainZ80.regHL, 0x1234);
    EXPECT_EQ(mainZ80.regSP, 0x0001);

    mainZ80.regHL = 0xABCD;
    stepAt(kCode, {0x22, 0xFF, 0xFF});  // LD (0xFFFF),HL
    EXPECT_EQ(memory[0xFFFF], 0xCD);
    EXPECT_EQ(memory[0x0000], 0xAB);

    mainZ80.regSP = 0x1234;
    stepAt(kCode, {0xED, 0x73, 0xFF, 0xFF});  // LD (0xFFFF),SP
    EXPECT_EQ(memory[0xFFFF], 0x34);
    EXPECT_EQ(memory[0x0000], 0x12);
    // SP is cleared first, so 0x1234 can only come from the 20-T-state load of the two bytes
    // stored just above.
    mainZ80.regSP = 0;
    EXPECT_EQ(stepAt(kCode, {0xED, 0x7B, 0xFF, 0xFF}), 20);  // LD SP,(0xFFFF)
    EXPECT_EQ(mainZ80.regSP, 0x1234);
}

// The operand of an opcode at 0xFFFF is fetched from 0x0000 and PC ends at 0x0001; the JP case
// reads its address low byte at 0xFFFF and high byte at 0x0000.
TEST_F(Z80Instructions, ProgramCounterWrapsAtTheTopOfMemory) {
    memory[0xFFFF] = 0x3E;  // LD A,n with n at 0x0000
    memory[0x0000] = 0x5A;
    mainZ80.regPC = 0xFFFF;
    EXPECT_EQ(StepZ80(), 7);
    EXPECT_EQ(mainZ80.regA, 0x5A);
    EXPECT_EQ(mainZ80.regPC, 0x0001);

    memory[0xFFFE] = 0xC3;  // JP nn whose operand straddles the top
    memory[0xFFFF] = 0x34;
    memory[0x0000] = 0x12;
    mainZ80.regPC = 0xFFFE;
    StepZ80();
    EXPECT_EQ(mainZ80.regPC, 0x1234);
}

// EI leaves EmulatorZ80SysStat at 3 and DI leaves it at 2.
TEST_F(Z80Instructions, InterruptEnableAndTransfersWithIAndR) {
    stepAt(kCode, {0xFB});  // EI
    EXPECT_EQ(EmulatorZ80SysStat, 3);
    stepAt(kCode, {0xF3});  // DI
    EXPECT_EQ(EmulatorZ80SysStat, 2);

    mainZ80.regF = kFlagC;
    mainZ80.regI = 0;
    EXPECT_EQ(stepAt(kCode, {0xED, 0x57}), 9);  // LD A,I, interrupts disabled
    EXPECT_EQ(mainZ80.regA, 0);
    EXPECT_EQ(mainZ80.regF, 0x41);
    EmulatorZ80SysStat = 1;
    mainZ80.regI = 0x90;
    stepAt(kCode, {0xED, 0x57});
    EXPECT_EQ(mainZ80.regF, 0x85);

    mainZ80.regA = 0xFF;
    // With A=0xFF, regR becomes 0x80: only bit 7 of A is stored.
    stepAt(kCode, {0xED, 0x4F});  // LD R,A keeps bit 7 only
    EXPECT_EQ(mainZ80.regR, 0x80);
    stepAt(kCode, {0xED, 0x47});  // LD I,A
    EXPECT_EQ(mainZ80.regI, 0xFF);
}

// With R=0x80, the expected A of 0xB4 is bit 7 of R joined to 0x34, the low seven bits of the
// 0x1234 slice length. The flag check masks out bits 5 and 3 with 0xD7 and wants S and the kept C
// only.
TEST_F(Z80Instructions, LoadAFromRTakesTheCounter) {
    // LD A,R as the first instruction of a 0x1234-T-state slice.
    mainZ80.regR = 0x80;
    mainZ80.regF = kFlagC;
    put(0, {0xED, 0x5F});
    runSlices({{0x1234, 0}});
    EXPECT_EQ(mainZ80.regA, 0xB4);
    EXPECT_EQ(mainZ80.regF & 0xD7, 0x81);
}

TEST_F(Z80Instructions, PortsAreEightBitsAndSetTempPC) {
    mainZ80.regA = 0x77;
    // OUT (n),A logs port 0x1C with the value of A in portWrites and sets tempPC to the host
    // address of the next instruction, memory.data() plus 0x2002.
    EXPECT_EQ(stepAt(0x2000, {0xD3, 0x1C}), 11);  // OUT (0x1C),A
    ASSERT_EQ(portWrites.size(), 1u);
    EXPECT_EQ(portWrites[0], std::make_pair(u8(0x1C), u8(0x77)));
    EXPECT_EQ(tempPC, memory.data() + 0x2002);

    portValue = 0x81;
    mainZ80.regF = kFlagC;
    setBC(0x12FE);
    // IN r,(C) uses only C (0xFE, not 0x12FE) as the port; the byte 0x81 has even parity, so F is
    // S and P/V plus the kept C.
    EXPECT_EQ(stepAt(0x3000, {0xED, 0x40}), 12);  // IN B,(C)
    EXPECT_EQ(mainZ80.regB, 0x81);
    EXPECT_EQ(mainZ80.regF, 0x85);
    ASSERT_EQ(portsRead.size(), 1u);
    EXPECT_EQ(portsRead[0], 0xFE);
    EXPECT_EQ(tempPC, memory.data() + 0x2002);  // only OUT (n),A sets it

    // IN A,(n) reads portValue and leaves F at the 0x85 left by IN B,(C).
    stepAt(0x3000, {0xDB, 0x40});  // IN A,(n) leaves the flags
    EXPECT_EQ(mainZ80.regA, 0x81);
    EXPECT_EQ(mainZ80.regF, 0x85);
}

// None of the listed ED second bytes is an instruction: each returns 0 T-states and touches no
// port, and only PC moves past the two bytes; expectSameState compares the whole register set
// captured before the step.
TEST_F(Z80Instructions, UndefinedEdCodesDoNothingAtNoCost) {
    const u8 undefinedCodes[] = {0x00, 0x3F, 0x4C, 0x4E, 0x54, 0x55, 0x5C, 0x5D, 0x64, 0x65, 0x66, 0x6C,
                                 0x6D, 0x6E, 0x70, 0x71, 0x74, 0x75, 0x76, 0x77, 0x7C, 0x7F, 0x80, 0x9F,
                                 0xA4, 0xA7, 0xAC, 0xAF, 0xB4, 0xB7, 0xBC, 0xFF};
    for (u8 code : undefinedCodes) {
        SCOPED_TRACE(int(code));
        SetUp();
        mainZ80.regA = 0x80;
        mainZ80.regF = 0xD7 & 0x93;
        mainZ80.regSP = 0x9000;
        setBC(0x0102);
        mainZ80.regPC = kCode;
        Z80State before = mainZ80;
        EXPECT_EQ(stepAt(kCode, {0xED, code}), 0);
        before.regPC = kCode + 2;
        expectSameState(before, mainZ80);
        EXPECT_TRUE(portWrites.empty());
        EXPECT_TRUE(portsRead.empty());
    }
}

// RETN (ED 45) and RETI (ED 4D) pop 0x1234 into PC in 11 T-states and leave EmulatorZ80SysStat at
// 2.
TEST_F(Z80Instructions, RetnAndRetiLeaveTheStatusAlone) {
    for (u8 code : {u8(0x45), u8(0x4D)}) {
        SetUp();
        EmulatorZ80SysStat = 2;
        mainZ80.regSP = 0x9000;
        put(0x9000, {0x34, 0x12});
        EXPECT_EQ(stepAt(kCode, {0xED, code}), 11);
        EXPECT_EQ(mainZ80.regPC, 0x1234);
        EXPECT_EQ(EmulatorZ80SysStat, 2);
    }
}

// IM 0, IM 1 and IM 2 (ED 46, 56, 5E) cost 8 T-states and only advance PC.
TEST_F(Z80Instructions, InterruptModesDoNothing) {
    for (u8 code : {u8(0x46), u8(0x56), u8(0x5E)}) {
        SetUp();
        EXPECT_EQ(stepAt(kCode, {0xED, code}), 8);
        EXPECT_EQ(mainZ80.regPC, kCode + 2);
    }
}

// --- block instructions --------------------------------------------------------

TEST_F(Z80Instructions, LdirCopiesAndSetsFlagsAtTheEnd) {
    // F starts as 0xD7 (0xC5 plus H and N). LDIR over BC=3 costs 21 + 21 + 16 = 58 T-states, the
    // whole slice, and the NOP after it overruns by 4, hence savedTstates -4. At the end F is
    // 0xC1, keeping S, Z and C.
    mainZ80.regF = 0xC5 | kFlagH | kFlagN;
    mainZ80.regHL = kData;
    setDE(0x5000);
    setBC(3);
    put(kData, {1, 2, 3});
    put(0, {0xED, 0xB0});
    runSlices({{58, 0}});  // exactly the LDIR, then one NOP
    EXPECT_EQ(mainZ80.savedTstates, -4);
    EXPECT_EQ(bc(), 0);
    EXPECT_EQ(mainZ80.regHL, kData + 3);
    EXPECT_EQ(de(), 0x5003);
    EXPECT_EQ(memory[0x5002], 3);
    EXPECT_EQ(mainZ80.regF, 0xC1);  // H, N, P/V clear; S, Z, C kept
}

// With A=0x12, CPIR over 0x10, 0x11, 0x12 stops after three compares, again 58 T-states: HL is one
// past the match, BC is 10 - 3 = 7, and F 0x46 is Z, N and P/V because BC is not 0. PC 3 shows the
// NOP at address 2 ran.
TEST_F(Z80Instructions, CpirStopsOnTheMatch) {
    mainZ80.regA = 0x12;
    mainZ80.regHL = kData;
    setBC(10);
    put(kData, {0x10, 0x11, 0x12});
    put(0, {0xED, 0xB1});
    runSlices({{58, 0}});
    EXPECT_EQ(mainZ80.savedTstates, -4);
    EXPECT_EQ(mainZ80.regHL, kData + 3);
    EXPECT_EQ(bc(), 7);
    EXPECT_EQ(mainZ80.regF, 0x46);
    EXPECT_EQ(mainZ80.regPC, 3);
}

TEST_F(Z80Instructions, SingleBlockSteps) {
    mainZ80.regA = 0x12;
    mainZ80.regHL = kData;
    setBC(1);
    put(kData, {0x12});
    // CPI matching with BC=1 sets Z and N and clears P/V as BC reaches 0; the LDD below, with
    // BC=2, leaves BC at 1, so P/V is set, H and N are clear, and both pointers move down.
    EXPECT_EQ(stepAt(kCode, {0xED, 0xA1}), 16);  // CPI matching with BC = 1
    EXPECT_EQ(mainZ80.regF & (kFlagZ | kFlagPV | kFlagN), kFlagZ | kFlagN);

    mainZ80.regHL = kData;
    setDE(0x5000);
    setBC(2);
    EXPECT_EQ(stepAt(kCode, {0xED, 0xA8}), 16);  // LDD
    EXPECT_EQ(memory[0x5000], 0x12);
    EXPECT_EQ(mainZ80.regHL, kData - 1);
    EXPECT_EQ(de(), 0x4FFF);
    EXPECT_EQ(mainZ80.regF & (kFlagH | kFlagPV | kFlagN), kFlagPV);
}

TEST_F(Z80Instructions, BlockInputAndOutputSetOnlyNAndZ) {
    portValue = 0xAA;
    mainZ80.regF = kFlagS | kFlagH | kFlagC;
    mainZ80.regHL = kData;
    setBC(0x0107);
    // INI reads port C (0x07) into (HL); B goes from 1 to 0, so Z and N are set while S, H and C
    // are kept. OUTD then writes the 0xAA stored by INI to port 0x07; B goes from 2 to 1, so F is
    // N alone, and HL moves down.
    EXPECT_EQ(stepAt(kCode, {0xED, 0xA2}), 16);  // INI
    EXPECT_EQ(memory[kData], 0xAA);
    EXPECT_EQ(mainZ80.regB, 0);
    EXPECT_EQ(portsRead.back(), 0x07);
    EXPECT_EQ(mainZ80.regF, kFlagS | kFlagZ | kFlagH | kFlagN | kFlagC);

    mainZ80.regF = 0;
    mainZ80.regHL = kData;
    setBC(0x0207);
    EXPECT_EQ(stepAt(kCode, {0xED, 0xAB}), 16);  // OUTD
    EXPECT_EQ(portWrites.back(), std::make_pair(u8(0x07), u8(0xAA)));
    EXPECT_EQ(mainZ80.regHL, kData - 1);
    EXPECT_EQ(mainZ80.regF, kFlagN);
}

// INIR with B=0 first decrements B to 0xFF and stops only when B returns to 0: 256 reads, 255
// repeats of 21 T-states plus a last step of 16, 5371 in all, then one NOP overruns by 4.
TEST_F(Z80Instructions, InirWithBZeroRuns256Steps) {
    portValue = 0x5A;
    mainZ80.regHL = kData;
    setBC(0x0010);
    put(0, {0xED, 0xB2});
    runSlices({{21 * 255 + 16, 0}});
    EXPECT_EQ(portsRead.size(), 256u);
    EXPECT_EQ(mainZ80.regB, 0);
    EXPECT_EQ(mainZ80.regHL, kData + 256);
    EXPECT_EQ(memory[kData + 255], 0x5A);
    EXPECT_EQ(mainZ80.savedTstates, -4);
}

// The 21 slices of 65535 T-states equal the 65535 repeats of 21, the 16-T-state slice covers the
// last step, and the list ends with a zero-length entry. HL and DE wrap from 0 back to 0 after
// 65536 steps, and the NOP at 0x8002 overruns by 4, leaving PC at 0x8003.
TEST_F(Z80Instructions, LdirWithBCZeroMoves65536Bytes) {
    // Copies the whole space onto itself; 21 x 65535 + 16 = 1,376,251 T-states.
    put(0x8000, {0xED, 0xB0});
    mainZ80.regPC = 0x8000;
    mainZ80.regHL = 0;
    setDE(0);
    setBC(0);
    std::vector<IRQslice> list(21, IRQslice{65535, 0});
    list.push_back({16, 0});
    list.push_back({0, 0});
    IRQsequence = list.data();
    RunZ80();
    EXPECT_EQ(bc(), 0);
    EXPECT_EQ(mainZ80.regHL, 0);
    EXPECT_EQ(de(), 0);
    EXPECT_EQ(mainZ80.regPC, 0x8003);  // LDIR done, then the NOP after it
    EXPECT_EQ(mainZ80.savedTstates, -4);
}

// --- index registers -------------------------------------------------------------

struct IndexCase {
    // Each case steps one instruction and checks IX, IY and HL together, so a prefix that acts on
    // the wrong register pair shows up in one of the three.
    const char* name;
    std::vector<u8> code;
    u16 ix, iy, hl;
    u8 a, b;
    u16 wantIX, wantIY, wantHL;
    u8 wantA, wantB;
    i32 tstates;
};

// Example: LD IXH,IXL copies 0xAB into the high byte, 0x12AB becoming 0xABAB, in 8 T-states; in DD
// FD 21 only FD counts, so IY, not IX, gets 0x1234, in 14 T-states; DD ED 00 does nothing and
// costs 0.
const IndexCase kIndexCases[] = {
    {"DD 00 is NOP", {0xDD, 0x00}, 0x1111, 0x2222, 0x3333, 0, 0, 0x1111, 0x2222, 0x3333, 0, 0, 4},
    {"DD 40 is LD B,B", {0xDD, 0x40}, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7, 4},
    {"DD 7C is LD A,IXH", {0xDD, 0x7C}, 0xAB12, 0, 0x3333, 0, 0, 0xAB12, 0, 0x3333, 0xAB, 0, 8},
    {"DD FD 21: last prefix counts", {0xDD, 0xFD, 0x21, 0x34, 0x12}, 0x1111, 0, 0, 0, 0, 0x1111, 0x1234, 0, 0, 0, 14},
    {"LD IXH,IXL", {0xDD, 0x65}, 0x12AB, 0, 0, 0, 0, 0xABAB, 0, 0, 0, 0, 8},
    {"DD 64 changes nothing", {0xDD, 0x64}, 0x12AB, 0, 0, 0, 0, 0x12AB, 0, 0, 0, 0, 8},
    {"INC IXH", {0xDD, 0x24}, 0x7FFF, 0, 0, 0, 0, 0x80FF, 0, 0, 0, 0, 8},
    {"ADD IX,IX", {0xDD, 0x29}, 0x8000, 0, 0, 0, 0, 0x0000, 0, 0, 0, 0, 15},
    {"LD IY,nn", {0xFD, 0x21, 0xCD, 0xAB}, 0, 0, 0, 0, 0, 0, 0xABCD, 0, 0, 0, 14},
    {"INC IY", {0xFD, 0x23}, 0, 0xFFFF, 0, 0, 0, 0, 0x0000, 0, 0, 0, 10},
    {"LD B,(IX-1) wraps", {0xDD, 0x46, 0xFF}, 0x0000, 0, 0, 0, 0, 0x0000, 0, 0, 0, 0x99, 19},
    {"LD H,(IX+2) real H", {0xDD, 0x66, 0x02}, 0x5000, 0, 0x1234, 0, 0, 0x5000, 0, 0x7734, 0, 0, 19},
    {"AND (IX+2)", {0xDD, 0xA6, 0x02}, 0x5000, 0, 0, 0xF0, 0, 0x5000, 0, 0, 0x00, 0, 19},
    {"SUB IYL", {0xFD, 0x95}, 0, 0x0001, 0, 0x03, 0, 0, 0x0001, 0, 0x02, 0, 8},
    {"DD CB 05 00 is RLC B", {0xDD, 0xCB, 0x05, 0x00}, 0x1000, 0, 0, 0, 0x81, 0x1000, 0, 0, 0, 0x03, 8},
    {"FD CB 05 05 is RLC IYL", {0xFD, 0xCB, 0x05, 0x05}, 0x1281, 0x1281, 0, 0, 0, 0x1281, 0x1203, 0, 0, 0, 12},
    {"DD CB 05 44 is BIT 0,IXH", {0xDD, 0xCB, 0x05, 0x44}, 0xFE00, 0, 0, 0, 0, 0xFE00, 0, 0, 0, 0, 12},
    {"DD ED 00 does nothing", {0xDD, 0xED, 0x00}, 0x1111, 0, 0x2222, 0, 0, 0x1111, 0, 0x2222, 0, 0, 0},
};

TEST_F(Z80Instructions, IndexForms) {
    for (const IndexCase& c : kIndexCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mainZ80.regIX = c.ix;
        mainZ80.regIY = c.iy;
        mainZ80.regHL = c.hl;
        mainZ80.regA = c.a;
        mainZ80.regB = c.b;
        // These are fixed bytes for the memory forms: 0xFFFF serves (IX-1) with IX=0, 0x5002
        // serves (IX+2) with IX=0x5000, and 0x1005 serves the DD CB cases with displacement 5.
        memory[0xFFFF] = 0x99;
        // AND (IX+2) (second byte 0xA6) reads 0x0F, so 0xF0 AND 0x0F gives 0; the other cases read
        // 0x77, which LD H,(IX+2) stores in the real H, giving HL 0x7734.
        memory[0x5002] = c.code[1] == 0xA6 ? 0x0F : 0x77;
        memory[0x1005] = 0x80;
        for (size_t i = 0; i < c.code.size(); ++i) memory[kCode + i] = c.code[i];
        mainZ80.regPC = kCode;
        EXPECT_EQ(StepZ80(), c.tstates);
        EXPECT_EQ(mainZ80.regPC, kCode + c.code.size());
        EXPECT_EQ(mainZ80.regIX, c.wantIX);
        EXPECT_EQ(mainZ80.regIY, c.wantIY);
        EXPECT_EQ(mainZ80.regHL, c.wantHL);
        EXPECT_EQ(mainZ80.regA, c.wantA);
        EXPECT_EQ(mainZ80.regB, c.wantB);
        EXPECT_EQ(memory[0x1005], 0x80);  // register forms of DD CB never touch memory
    }
}

TEST_F(Z80Instructions, IndexFlags) {
    // INC IXH on 0x7F gives S, H and P/V and keeps C. ADD IX,IX of 0x8000 sets C and keeps S, Z
    // and P/V; ADD IX,DE of 0x0FFF+1 sets H and not C.
    mainZ80.regIX = 0x7FFF;
    mainZ80.regF = kFlagC;
    stepAt(kCode, {0xDD, 0x24});  // INC IXH
    EXPECT_EQ(mainZ80.regF, kFlagS | kFlagH | kFlagPV | kFlagC);

    mainZ80.regF = kFlagS | kFlagZ | kFlagPV;
    mainZ80.regIX = 0x8000;
    stepAt(kCode, {0xDD, 0x29});  // ADD IX,IX
    EXPECT_EQ(mainZ80.regF, kFlagS | kFlagZ | kFlagPV | kFlagC);
    mainZ80.regIX = 0x0FFF;
    setDE(1);
    stepAt(kCode, {0xDD, 0x19});  // ADD IX,DE
    EXPECT_EQ(mainZ80.regIX, 0x1000);
    EXPECT_EQ(mainZ80.regF & (kFlagH | kFlagC), kFlagH);

    mainZ80.regIX = 0x1000;
    mainZ80.regF = 0;
    memory[0x1005] = 0x80;
    // RLC (IX+5) rotates 0x80 in memory to 0x01 in 23 T-states; 0x01 has odd parity, so F is C
    // alone.
    EXPECT_EQ(stepAt(kCode, {0xDD, 0xCB, 0x05, 0x06}), 23);  // RLC (IX+5)
    EXPECT_EQ(memory[0x1005], 0x01);
    EXPECT_EQ(mainZ80.regF, kFlagC);

    mainZ80.regB = 0x81;
    // The register form DD CB 05 00 turns B=0x81 into 0x03, even parity, so F is P/V and C, and it
    // takes 8 T-states.
    EXPECT_EQ(stepAt(kCode, {0xDD, 0xCB, 0x05, 0x00}), 8);  // RLC B
    EXPECT_EQ(mainZ80.regF, kFlagPV | kFlagC);

    mainZ80.regIX = 0xFE00;
    mainZ80.regF = kFlagS | kFlagC;
    // IXH is 0xFE, so bit 0 is clear: Z and H are set and S and C are kept. BIT 0,(IX+5) at 0xFE05
    // takes 20 T-states, leaves 0xFF in place and clears Z.
    stepAt(kCode, {0xDD, 0xCB, 0x05, 0x44});  // BIT 0,IXH keeps S, P/V, C
    EXPECT_EQ(mainZ80.regF, kFlagS | kFlagZ | kFlagH | kFlagC);
    memory[0xFE05] = 0xFF;
    EXPECT_EQ(stepAt(kCode, {0xDD, 0xCB, 0x05, 0x46}), 20);  // BIT 0,(IX+5)
    EXPECT_EQ(memory[0xFE05], 0xFF);
    EXPECT_FALSE(mainZ80.regF & kFlagZ);
}

TEST_F(Z80Instructions, IndexMemoryForms) {
    mainZ80.regIX = 0xFFF0;
    mainZ80.regA = 0x42;
    // IX+0x20 from 0xFFF0 wraps to 0x0010, and IX itself stays unchanged.
    EXPECT_EQ(stepAt(kCode, {0xDD, 0x77, 0x20}), 19);  // LD (IX+0x20),A wraps
    EXPECT_EQ(memory[0x0010], 0x42);
    EXPECT_EQ(mainZ80.regIX, 0xFFF0);

    mainZ80.regIY = 0x3000;
    EXPECT_EQ(stepAt(kCode, {0xFD, 0x36, 0x05, 0x55}), 19);  // LD (IY+5),0x55
    EXPECT_EQ(memory[0x3005], 0x55);
    EXPECT_EQ(mainZ80.regPC, kCode + 4);

    mainZ80.regHL = 0x1234;
    stepAt(kCode, {0xFD, 0x75, 0x02});  // LD (IY+2),L stores the real L
    EXPECT_EQ(memory[0x3002], 0x34);

    EXPECT_EQ(stepAt(kCode, {0xFD, 0x34, 0x05}), 23);  // INC (IY+5)
    EXPECT_EQ(memory[0x3005], 0x56);

    setDE(0x1111);
    mainZ80.regIX = 0x2222;
    mainZ80.regHL = 0x3333;
    // EX DE,IX (DD EB) swaps DE with IX and leaves HL alone, in 8 T-states.
    EXPECT_EQ(stepAt(kCode, {0xDD, 0xEB}), 8);  // EX DE,IX
    EXPECT_EQ(de(), 0x2222);
    EXPECT_EQ(mainZ80.regIX, 0x1111);
    EXPECT_EQ(mainZ80.regHL, 0x3333);

    mainZ80.regSP = 0x0001;
    // PUSH IX of 0x1111 with SP=0x0001 writes the high byte at 0x0000 and the low byte at 0xFFFF
    // and leaves SP at 0xFFFF; after 0x0000 is set to 0x22, LD IX,(0xFFFF) reads 0x11 low and 0x22
    // high, giving 0x2211.
    EXPECT_EQ(stepAt(kCode, {0xDD, 0xE5}), 15);  // PUSH IX wraps
    EXPECT_EQ(memory[0xFFFF], 0x11);
    EXPECT_EQ(memory[0x0000], 0x11);
    EXPECT_EQ(mainZ80.regSP, 0xFFFF);
    memory[0x0000] = 0x22;
    EXPECT_EQ(stepAt(kCode, {0xDD, 0x2A, 0xFF, 0xFF}), 20);  // LD IX,(0xFFFF)
    EXPECT_EQ(mainZ80.regIX, 0x2211);

    mainZ80.regSP = 0x9000;
    put(0x9000, {0x78, 0x56});
    // EX (SP),IY takes 23 T-states and trades IY, 0x3000, for the word 0x5678 at 0x9000.
    EXPECT_EQ(stepAt(kCode, {0xFD, 0xE3}), 23);  // EX (SP),IY
    EXPECT_EQ(mainZ80.regIY, 0x5678);
    EXPECT_EQ(word(memory, 0x9000), 0x3000);
}

TEST_F(Z80Instructions, IndexEdForms) {
    mainZ80.regIX = 0x1000;
    mainZ80.regHL = 0x5555;
    setBC(1);
    mainZ80.regF = kFlagC;
    // With C set, SBC IX,BC gives 0x1000 - 1 - 1 = 0x0FFE and sets H and N, in 19 T-states over
    // three bytes, and HL is untouched.
    EXPECT_EQ(stepAt(kCode, {0xDD, 0xED, 0x42}), 19);  // SBC IX,BC
    EXPECT_EQ(mainZ80.regIX, 0x0FFE);
    EXPECT_EQ(mainZ80.regHL, 0x5555);
    EXPECT_EQ(mainZ80.regF, kFlagH | kFlagN);
    EXPECT_EQ(mainZ80.regPC, kCode + 3);

    mainZ80.regIY = 0xBEEF;
    EXPECT_EQ(stepAt(kCode, {0xFD, 0xED, 0x63, 0x00, 0x60}), 24);  // LD (nn),IY
    EXPECT_EQ(word(memory, 0x6000), mainZ80.regIY);
    portValue = 0x3C;
    // IN IXL,(C) replaces only IX's low byte: 0x0FFE becomes 0x0F3C.
    EXPECT_EQ(stepAt(kCode, {0xDD, 0xED, 0x68}), 16);  // IN IXL,(C)
    EXPECT_EQ(mainZ80.regIX, 0x0F3C);

    // DD ED B0 is LDIR on HL, DE and BC.
    mainZ80.regHL = kData;
    setDE(0x5000);
    setBC(1);
    memory[kData] = 0x99;
    EXPECT_EQ(stepAt(kCode, {0xDD, 0xED, 0xB0}), 16);
    EXPECT_EQ(memory[0x5000], 0x99);
}

TEST_F(Z80Instructions, OnlyTheLastOfSeveralPrefixesCounts) {
    mainZ80.regIX = 0x4321;
    mainZ80.regHL = 0x1111;
    // In FD DD E9 the DD comes last, so E9 jumps through IX to 0x4321. Likewise DD DD CB 05 06 is
    // RLC (IX+5) at 0x4326, and PC moves past all five bytes.
    EXPECT_EQ(stepAt(kCode, {0xFD, 0xDD, 0xE9}), 8);  // JP (IX)
    EXPECT_EQ(mainZ80.regPC, 0x4321);
    mainZ80.regB = 0x81;
    memory[0x4326] = 0x80;
    EXPECT_EQ(stepAt(kCode, {0xDD, 0xDD, 0xCB, 0x05, 0x06}), 23);  // RLC (IX+5)
    EXPECT_EQ(memory[0x4326], 0x01);
    EXPECT_EQ(mainZ80.regPC, kCode + 5);
}

TEST_F(Z80Instructions, DroppedPrefixBeforeHalt) {
    mainZ80.regSP = 0x9000;
    // HALT after a DD prefix takes 11 T-states, pushes 0x1002, the address after both bytes, and
    // continues at 0x0066.
    EXPECT_EQ(stepAt(0x1000, {0xDD, 0x76}), 11);
    EXPECT_EQ(mainZ80.regPC, 0x0066);
    EXPECT_EQ(word(memory, 0x8FFE), 0x1002);
}

}  // namespace
