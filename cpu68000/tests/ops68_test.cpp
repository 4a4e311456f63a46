// Instruction cases run as machine code: boundaries, the deliberate differences
// from the chip, and the mended faults (safe host arithmetic, chip results for
// the rotate counts left open, BTST Dn,#data).
#include <cstring>

#include "fixture68.h"

using namespace test68;

namespace {

// Condition-code masks in the 68000 CCR bit order, used to write ccIn and ccOut; the table test
// rebuilds the same layout from the separate flag variables.
constexpr uint32_t C = 1, V = 2, Z = 4, N = 8, X = 16;

// reg indexes reg68 directly.
struct RegVal {
  int reg;  // 0-7 D0-D7, 8-15 A0-A7
  uint32_t value;
};
// size is 1 or 2 bytes; poke and peek treat any other value as a long.
struct MemVal {
  uint32_t address;
  uint32_t value;
  int size;
};
// One instruction run by Instructions.Table. The words are placed from kCode, and regs, ccIn and
// memIn set the state. After one step, every register not in regsOut must be unchanged, the flags
// must equal ccOut exactly, each memOut location must hold its value and the cycle count must
// match.
struct OpCase {
  const char* name;
  std::vector<uint16_t> words;
  std::vector<RegVal> regs;
  uint32_t ccIn;
  std::vector<MemVal> memIn;
  std::vector<RegVal> regsOut;
  uint32_t ccOut;
  std::vector<MemVal> memOut;
  int cycles;                   // including the opcode fetch
  // When set, the step must raise the breakpoint with exactly this lastBreak text; when null, it
  // must not raise it at all.
  const char* fault = nullptr;  // hitbreak message, if any
};

// Writes the value at the width the entry names.
void poke(const MemVal& m) {
  if (m.size == 1) pokeB(m.address, m.value);
  else if (m.size == 2) pokeW(m.address, m.value);
  else pokeL(m.address, m.value);
}
// Reads back at the entry's width, so memOut compares the same size that was written.
uint32_t peek(const MemVal& m) { return m.size == 1 ? peekB(m.address) : m.size == 2 ? peekW(m.address) : peekL(m.address); }

const OpCase kCases[] = {
    // Multiply and divide.
    {"DIVU 100/7", {0x80C1}, {{0, 100}, {1, 7}}, X, {}, {{0, 0x0002000E}}, X, {}, 108},
    {"DIVU overflow", {0x80C1}, {{0, 0x10000}, {1, 1}}, N | C, {}, {{0, 0x10000}}, N | C | V, {}, 108},
    {"DIVS -7/2", {0x81C1}, {{0, 0xFFFFFFF9}, {1, 2}}, 0, {}, {{0, 0xFFFFFFFD}}, N, {}, 122},
    {"DIVS 65536/2 overflows", {0x81C1}, {{0, 65536}, {1, 2}}, 0, {}, {{0, 65536}}, V, {}, 122},
    {"DIVS -65536/1 overflows", {0x81C1}, {{0, 0xFFFF0000}, {1, 1}}, 0, {}, {{0, 0xFFFF0000}}, V, {}, 122},
    {"DIVS 0x80000000/-1 is safe", {0x81C1}, {{0, 0x80000000}, {1, 0xFFFF}}, 0, {}, {{0, 0x80000000}}, V, {}, 122},
    {"DIVS by zero", {0x81C1}, {{0, 1234}, {1, 0x10000}}, Z | C, {}, {{0, 1234}}, Z | C, {}, 122, "div by 0"},
    {"DIVU by zero", {0x80C1}, {{0, 1234}, {1, 0}}, 0, {}, {{0, 1234}}, 0, {}, 108, "div by 0"},
    {"MULU FFFF*FFFF", {0xC0C1}, {{0, 0xFFFF}, {1, 0x1234FFFF}}, V | C, {}, {{0, 0xFFFE0001}}, N, {}, 40},
    {"MULS FFFF*FFFF", {0xC1C1}, {{0, 0xFFFF}, {1, 0xFFFF}}, 0, {}, {{0, 1}}, 0, {}, 42},
    // Shifts and rotates (register counts modulo 64, deliberate rules, chip results where open).
    {"LSR.L by 33 shifts by 1", {0xE0A9}, {{0, 33}, {1, 0x80000000}}, X | C, {}, {{1, 0x40000000}}, 0, {}, 74},
    {"LSL.W by 0 clears X", {0xE169}, {{0, 0}, {1, 0x8000}}, X | C, {}, {{1, 0x8000}}, N, {}, 6},
    {"ASR.B by 9 of 0x80", {0xE021}, {{0, 9}, {1, 0x80}}, X | C, {}, {{1, 0xFF}}, N, {}, 24},
    {"ASR.L by 32 leaves the register", {0xE0A1}, {{0, 32}, {1, 0x80000001}}, X | C, {}, {{1, 0x80000001}}, N, {}, 72},
    {"ASL.B never sets V", {0xE301}, {{1, 0x40}}, V, {}, {{1, 0x80}}, N, {}, 8},
    {"ROL.B by 8", {0xE139}, {{0, 8}, {1, 0x81}}, X, {}, {{1, 0x81}}, X | N | C, {}, 22},
    {"ROL.W by 0 sets C from bit 0", {0xE179}, {{0, 0}, {1, 0x0001}}, 0, {}, {{1, 1}}, C, {}, 6},
    {"ROR.B #2 of 0x02", {0xE419}, {{1, 0x02}}, 0, {}, {{1, 0x80}}, N | C, {}, 10},
    {"ROXR.L #1 through X", {0xE290}, {{0, 3}}, X, {}, {{0, 0x80000001}}, X | N | C, {}, 10},
    {"ROXL.L #1", {0xE390}, {{0, 0x80000001}}, 0, {}, {{0, 2}}, X | C, {}, 10},
    {"ROXL.W by 16", {0xE171}, {{0, 16}, {1, 0x0001}}, X, {}, {{1, 0x8000}}, X | N | C, {}, 38},
    {"ROR.W by 17 faults, rotates by 1", {0xE079}, {{0, 17}, {1, 0x0003}}, 0, {}, {{1, 0x8001}}, N | C, {}, 40, "ROR_WORD"},
    {"ROR.L by 0", {0xE0B9}, {{0, 0}, {1, 0x80000000}}, C, {}, {{1, 0x80000000}}, N, {}, 8, "ROR_DWORD"},
    {"ROXR.B by 10 is the 9-bit ring by 1", {0xE031}, {{0, 10}, {1, 0x01}}, 0, {}, {{1, 0}}, X | Z | C, {}, 26, "RCR_BYTE"},
    {"ROXL.B by 12 is the 9-bit ring by 3", {0xE131}, {{0, 12}, {1, 0x21}}, X, {}, {{1, 0x0C}}, X | C, {}, 30, "RCL_BYTE"},
    {"ROXL.L by 0 gives C = X", {0xE1B1}, {{0, 0}, {1, 5}}, X, {}, {{1, 5}}, X | C, {}, 8, "RCL_DWORD"},
    {"ROXR.W by 0 clears C and X", {0xE071}, {{0, 0}, {1, 0x8000}}, X | C, {}, {{1, 0x8000}}, N, {}, 6, "RCR_WORD"},
    {"ROXR.L by 40 rotates the 33-bit ring by 7", {0xE0B1}, {{0, 40}, {1, 0x80}}, 0, {}, {{1, 1}}, 0, {}, 88, "RCR_DWORD"},
    {"ROXR memory", {0xE4D0}, {{8, 0x3000}}, X, {{0x3000, 0, 2}}, {}, N, {{0x3000, 0x8000, 2}}, 8},
    {"ASL memory", {0xE1D0}, {{8, 0x3000}}, V, {{0x3000, 0xC001, 2}}, {}, X | N | C, {{0x3000, 0x8002, 2}}, 8},
    // Decimal and extended add, compares, unary.
    {"ABCD 45+38", {0xC101}, {{0, 0x45}, {1, 0x38}}, C | N | V, {}, {{0, 0x83}}, C | N | V, {}, 6},
    {"ABCD 99+01", {0xC101}, {{0, 0x99}, {1, 0x01}}, 0, {}, {{0, 0x00}}, X | Z, {}, 6},
    {"ABCD keeps Z", {0xC101}, {{0, 0x10}, {1, 0x10}}, Z, {}, {{0, 0x20}}, Z, {}, 6},
    {"ABCD keeps the upper bytes", {0xC101}, {{0, 0x12340009}, {1, 1}}, 0, {}, {{0, 0x12340010}}, 0, {}, 6},
    {"ADDX.B FF+00+X", {0xD101}, {{0, 0xFF}, {1, 0}}, X, {}, {{0, 0}}, X | Z | C, {}, 4},
    {"ADDX.B 7F+00+X", {0xD101}, {{0, 0x7F}, {1, 0}}, X | Z, {}, {{0, 0x80}}, N | V, {}, 4},
    {"ADDX.L costs 2 more", {0xD181}, {{0, 1}, {1, 2}}, 0, {}, {{0, 3}}, 0, {}, 6},
    {"CMPA.W sign-extends", {0xB0C1}, {{8, 0x8000}, {1, 0x8000}}, X, {}, {}, X | C, {}, 4},
    {"CMPM.B", {0xB308}, {{8, 0x3000}, {9, 0x3010}}, 0, {{0x3000, 1, 1}, {0x3010, 2, 1}}, {{8, 0x3001}, {9, 0x3011}}, 0, {}, 12},
    {"CMPM.B steps A7 by 1", {0xB10F}, {{15, 0x3000}, {8, 0x3010}}, 0, {{0x3000, 1, 1}, {0x3010, 1, 1}},
     {{15, 0x3001}, {8, 0x3011}}, Z, {}, 12},
    {"NEG.B of 0x80", {0x4400}, {{0, 0x80}}, 0, {}, {{0, 0x80}}, X | N | V | C, {}, 4},
    {"NEG.W of 0", {0x4440}, {{0, 0}}, X | C, {}, {{0, 0}}, Z, {}, 4},
    {"SUBQ.B #1 from 0x80", {0x5300}, {{0, 0x80}}, 0, {}, {{0, 0x7F}}, V, {}, 4},
    {"SUBQ.L #1 from 0", {0x5380}, {{0, 0}}, 0, {}, {{0, 0xFFFFFFFF}}, X | N | C, {}, 4},
    {"ADDQ #8 to A0 keeps flags", {0x5048}, {{8, 0xFFFFFFFC}}, Z, {}, {{8, 4}}, Z, {}, 4},
    {"EXT.W", {0x4880}, {{0, 0x12345680}}, 0, {}, {{0, 0x1234FF80}}, N, {}, 4},
    {"EXT.L", {0x48C0}, {{0, 0x0000FF80}}, 0, {}, {{0, 0xFFFFFF80}}, N, {}, 4},
    {"SWAP of 0", {0x4840}, {{0, 0}}, N, {}, {}, Z, {}, 4},
    {"ADDI.L #1 to FFFFFFFF", {0x0681, 0x0000, 0x0001}, {{1, 0xFFFFFFFF}}, 0, {}, {{1, 0}}, X | Z | C, {}, 14},
    {"SUBI.W #1 from 0", {0x0440, 0x0001}, {{0, 0xAAAA0000}}, 0, {}, {{0, 0xAAAAFFFF}}, X | N | C, {}, 8},
    {"SUB.L 0x80000000-1", {0x9280}, {{0, 1}, {1, 0x80000000}}, 0, {}, {{1, 0x7FFFFFFF}}, V, {}, 6},
    {"EORI.B #FF", {0x0A00, 0x00FF}, {{0, 0x0F}}, X, {}, {{0, 0xF0}}, X | N, {}, 8},
    // Single-bit operations, BTST Dn,#data included.
    {"BTST D1,D0 bit 33", {0x0300}, {{0, 2}, {1, 33}}, Z, {}, {}, 0, {}, 6},
    {"BTST D1,#data set", {0x033C, 0x0004}, {{1, 2}}, Z, {}, {}, 0, {}, 8},
    {"BTST D1,#data clear", {0x033C, 0x00FB}, {{1, 2}}, 0, {}, {}, Z, {}, 8},
    {"BCLR #31,D0", {0x0880, 0x001F}, {{0, 0xFFFFFFFF}}, 0, {}, {{0, 0x7FFFFFFF}}, 0, {}, 14},
    {"BSET #7,(A0)", {0x08D0, 0x0007}, {{8, 0x3000}}, 0, {{0x3000, 0x01, 1}}, {}, Z, {{0x3000, 0x81, 1}}, 12},
    {"BSET #8,(A0) is bit 0", {0x08D0, 0x0008}, {{8, 0x3000}}, 0, {{0x3000, 0x80, 1}}, {}, Z, {{0x3000, 0x81, 1}}, 12},
    {"BCHG D1,(A0) bit 9", {0x0350}, {{1, 9}, {8, 0x3000}}, Z, {{0x3000, 0x02, 1}}, {}, 0, {{0x3000, 0x00, 1}}, 8},
    // Stack, MOVEM, LINK, branches, jumps.
    {"MOVEM.L D0/A6,-(A7)", {0x48E7, 0x8002}, {{0, 0x11111111}, {14, 0x66666666}, {15, 0x1000}}, 0, {},
     {{15, 0xFF8}}, 0, {{0xFFC, 0x66666666, 4}, {0xFF8, 0x11111111, 4}}, 8},
    {"MOVEM.W (A0),D0/D1", {0x4C90, 0x0003}, {{8, 0x3000}}, 0, {{0x3000, 0x80000001, 4}}, {{0, 0xFFFF8000}, {1, 1}}, 0, {}, 20},
    {"MOVEM.L (A7)+ with A7 in the list", {0x4CDF, 0x8004}, {{15, 0x3000}}, 0, {{0x3000, 7, 4}, {0x3004, 0x9999, 4}},
     {{2, 7}, {15, 0x3008}}, 0, {}, 28, "strange movem"},
    {"LINK A6,#-8", {0x4E56, 0xFFF8}, {{14, 0x1234}, {15, 0x2000}}, 0, {}, {{14, 0x1FFC}, {15, 0x1FF4}}, 0,
     {{0x1FFC, 0x1234, 4}}, 8},
    {"LINK A7 stores A7 before the push", {0x4E57, 0x0000}, {{15, 0x2000}}, 0, {}, {{15, 0x1FFC}}, 0, {{0x1FFC, 0x2000, 4}}, 8},
    {"UNLK A6", {0x4E5E}, {{14, 0x1FFC}, {15, 0x1FF4}}, 0, {{0x1FFC, 0x1234, 4}}, {{14, 0x1234}, {15, 0x2000}}, 0, {}, 12},
    {"DBF at 0 falls through", {0x51C8, 0xFFFE}, {{0, 0xABCD0000}}, 0, {}, {{0, 0xABCDFFFF}}, 0, {}, 16},
    {"DBF loops", {0x51C8, 0xFFFE}, {{0, 0xABCD0005}}, 0, {}, {{0, 0xABCD0004}}, 0, {}, 10},
    {"DBEQ with Z", {0x57C8, 0xFFFE}, {{0, 5}}, Z, {}, {{0, 5}}, Z, {}, 16},
    {"SEQ D2", {0x57C2}, {{2, 0x12345600}}, Z, {}, {{2, 0x123456FF}}, Z, {}, 4},
    {"BNE.S taken", {0x6602}, {}, 0, {}, {}, 0, {}, 10},
    {"BNE.S not taken", {0x6602}, {}, Z, {}, {}, Z, {}, 4},
    {"BEQ.W not taken", {0x6700, 0x0010}, {}, 0, {}, {}, 0, {}, 10},
    {"BSR.S", {0x6110}, {{15, 0x1000}}, 0, {}, {{15, 0xFFC}}, 0, {{0xFFC, kCode + 2, 4}}, 4},
    {"BSR.W", {0x6100, 0x0010}, {{15, 0x1000}}, 0, {}, {{15, 0xFFC}}, 0, {{0xFFC, kCode + 4, 4}}, 10},
    {"JSR (A0)", {0x4E90}, {{8, 0x5000}, {15, 0x1000}}, 0, {}, {{15, 0xFFC}}, 0, {{0xFFC, kCode + 2, 4}}, 4},
    {"JSR (d16,A0)", {0x4EA8, 0x0010}, {{8, 0x5000}, {15, 0x1000}}, 0, {}, {{15, 0xFFC}}, 0, {{0xFFC, kCode + 4, 4}}, 8},
    {"MOVEP.L D0,(0,A0)", {0x01C8, 0x0000}, {{0, 0x11223344}, {8, 0x3000}}, 0, {}, {}, 0,
     {{0x3000, 0x11, 1}, {0x3002, 0x22, 1}, {0x3004, 0x33, 1}, {0x3006, 0x44, 1}}, 8},
    {"MOVEP.W (0,A0),D0", {0x0108, 0x0000}, {{0, 0xAAAAAAAA}, {8, 0x3000}}, 0, {{0x3000, 0x12, 1}, {0x3002, 0x34, 1}},
     {{0, 0xAAAA1234}}, 0, {}, 16},
    {"PEA (d16,A1)", {0x4869, 0x0010}, {{9, 0x4000}, {15, 0x1000}}, 0, {}, {{15, 0xFFC}}, 0, {{0xFFC, 0x4010, 4}}, 8},
    {"LEA (d8,A1,D0.W)", {0x41F1, 0x0004}, {{9, 0x4000}, {0, 0x0001FFFE}}, 0, {}, {{8, 0x4002}}, 0, {}, 4},
    {"MOVE.B D0,-(A7) steps 2", {0x1F00}, {{0, 0x5A}, {15, 0x1000}}, 0, {}, {{15, 0xFFE}}, 0, {{0xFFE, 0x5A, 1}}, 4},
    {"MOVE.W D1,D2", {0x3401}, {{1, 0xABCD}, {2, 0x12345678}}, X | Z | V | C, {}, {{2, 0x1234ABCD}}, X | N, {}, 4},
    {"MOVEA.W sign-extends", {0x307C, 0x8000}, {}, Z, {}, {{8, 0xFFFF8000}}, Z, {}, 8},
    {"CLR.W (A0)", {0x4250}, {{8, 0x3000}}, N, {{0x3000, 0xFFFF, 2}}, {}, Z, {{0x3000, 0, 2}}, 4},
    {"TST.B abs.L", {0x4A39, 0x0000, 0x3000}, {}, 0, {{0x3000, 0x80, 1}}, {}, N, {}, 16},
    // Status register.
    {"MOVE #4,CCR", {0x44FC, 0x0004}, {}, X | N | V | C, {}, {}, Z, {}, 16},
    {"ANDI #FE,CCR", {0x023C, 0x00FE}, {}, X | N | Z | V | C, {}, {}, X | N | Z | V, {}, 16},
    {"EORI #1,CCR", {0x0A3C, 0x0001}, {}, 0, {}, {}, C, {}, 16},
    {"EORI #0x2000,SR keeps the one stack pointer", {0x0A7C, 0x2000}, {{15, 0x1234}}, C, {}, {}, C, {}, 16},
    {"MOVE SR,D0", {0x40C0}, {{0, 0xFFFF0000}}, C, {}, {{0, 0xFFFF2701}}, C, {}, 4},
    {"TRAPV with V clear", {0x4E76}, {}, 0, {}, {}, 0, {}, 4, "TRAPV instruction"},
    {"RTR pops nothing", {0x4E77}, {{15, 0x1000}}, 0, {}, {{15, 0x1000}}, 0, {}, 4, "RTR instruction"},
    {"MOVES", {0x0E10, 0x0000}, {}, 0, {}, {}, 0, {}, 4, "MOVES instruction"},
    {"RTS", {0x4E75}, {{15, 0x1000}}, 0, {{0x1000, 0x4000, 4}}, {{15, 0x1004}}, 0, {}, 16},
};

// Each case gets a fresh powerOn, so nothing carries over between cases.
TEST(Instructions, Table) {
  for (const OpCase& c : kCases) {
    SCOPED_TRACE(c.name);
    powerOn();
    std::vector<uint16_t> words = c.words;
    uint32_t a = kCode;
    for (uint16_t w : words) {
      pokeW(a, w);
      a += 2;
    }
    // Execution starts at the first planted word.
    G::MPC = kCode;
    // Supervisor mode with interrupts masked; the MOVE SR,D0 case, which reads 0x2701 with C set,
    // depends on this value.
    G::f = 0x2700;
    for (const RegVal& r : c.regs) G::reg68[r.reg] = r.value;
    // The flags are set after f, through flags() in the order X, N, Z, V, C.
    flags(!!(c.ccIn & X), !!(c.ccIn & N), !!(c.ccIn & Z), !!(c.ccIn & V), !!(c.ccIn & C));
    for (const MemVal& m : c.memIn) poke(m);
    uint32_t expected[16];
    // Copied after the input registers are loaded, so every register absent from regsOut is
    // expected to keep its input value, A7 included.
    std::memcpy(expected, G::reg68, sizeof expected);
    for (const RegVal& r : c.regsOut) expected[r.reg] = r.value;

    // step returns the cycles the instruction took, counting the opcode fetch.
    const int cycles = step();

    for (int i = 0; i < 16; ++i) EXPECT_EQ(G::reg68[i], expected[i]) << "register " << i;
    // Rebuilt from the separate flag variables into the mask layout, so one comparison checks all
    // five flags.
    const uint32_t cc = (G::iiX ? X : 0) | (G::iiN ? N : 0) | (G::iiZ ? Z : 0) | (G::iiV ? V : 0) | (G::iiC ? C : 0);
    EXPECT_EQ(cc, c.ccOut);
    for (const MemVal& m : c.memOut) EXPECT_EQ(peek(m), m.value) << "at " << m.address;
    EXPECT_EQ(cycles, c.cycles);
    // breakpt is required to stay 0 for every case without a fault text.
    if (c.fault) {
      EXPECT_EQ(G::breakpt, 1u);
      EXPECT_STREQ(G::lastBreak, c.fault);
    } else {
      EXPECT_EQ(G::breakpt, 0u);
    }
  }
}

// The value goes through USP into A2 while A7 stays at 0x1000, so USP is held apart from A7.
TEST(Instructions, UspMovesLeaveA7) {
  powerOn();
  code({0x4E61, 0x4E6A});  // MOVE A1,USP; MOVE USP,A2
  G::reg68[9] = 0x12345678;
  G::reg68[15] = 0x1000;
  step();
  step();
  EXPECT_EQ(G::reg68[10], 0x12345678u);
  EXPECT_EQ(G::reg68[15], 0x1000u);
}

// STOP #0x2000 lowers the mask from 7 to 0, so the pending level-4 interrupt is taken through its
// vector at 0x70. MPC goes to 0x4000, and the return PC pushed at 0xFFC is kCode + 4, past STOP
// and its operand word. The STOP fault is still recorded.
TEST(Instructions, StopTakesAPendingInterruptAndStillFaults) {
  powerOn();
  pokeL(0x70, 0x4000);
  G::reg68[15] = 0x1000;
  G::f = 0x2700;
  // Raised while the mask is 7, so the interrupt stays pending until STOP lowers it.
  G::raise_int(4);
  code({0x4E72, 0x2000});
  step();
  EXPECT_EQ(G::MPC, 0x4000u);
  EXPECT_EQ(peekL(0xFFC), kCode + 4);
  EXPECT_STREQ(G::lastBreak, "STOP instruction");
}

// RTE pops SR 0x2000 and PC 0x3000 from 0x1000. With the mask now 0, the pending level-6 interrupt
// (vector 0x78) is entered at once and pushes a frame where the old one was, so A7 is back at
// 0x1000 and 0x3000 sits again at 0x1002.
TEST(Instructions, RteEntersAPendingInterruptWithThePoppedPc) {
  powerOn();
  pokeL(0x78, 0x6000);
  G::reg68[15] = 0x1000;
  pokeW(0x1000, 0x2000);
  pokeL(0x1002, 0x3000);
  G::f = 0x2700;
  G::raise_int(6);
  code({0x4E73});
  step();
  EXPECT_EQ(G::MPC, 0x6000u);
  EXPECT_EQ(peekL(0x1002), 0x3000u);  // pushed again where RTE popped it
  EXPECT_EQ(G::reg68[15], 0x1000u);
}

// The benchmark's workload, run as a program: the result in memory matches
// the same computation done on the host.
TEST(Instructions, WorkloadProgramComputesWhatTheHostComputes) {
  powerOn();
  // Loaded at 0x1000, where the reset vector below points. The words 0x1234 0x5678 and 0x9E37
  // 0x79B9 are the seed and step the host loop uses, and 0x3E3C 0x000F loads 15 into D7 for a
  // 16-pass DBF loop.
  const uint16_t program[] = {0x41F9, 0x0001, 0x0000, 0x3E3C, 0x000F, 0x2C3C, 0x1234, 0x5678, 0x20C6,
                              0x0686, 0x9E37, 0x79B9, 0x51CF, 0xFFF6, 0x41F9, 0x0001, 0x0000, 0x3E3C,
                              0x000F, 0x7000, 0x2210, 0xB181, 0xE799, 0xD081, 0x20C1, 0x6100, 0x0008,
                              0x51CF, 0xFFF0, 0x60FE, 0x48E7, 0x3000, 0x3400, 0xC4C1, 0x2602, 0xE68B,
                              0x4A83, 0x6702, 0x5283, 0x4CDF, 0x000C, 0x4E75};
  uint32_t a = 0x1000;
  for (uint16_t w : program) {
    pokeW(a, w);
    a += 2;
  }
  // Under the 68000 reset vectors, the long at 0 is the initial stack pointer and the long at 4 is
  // the initial PC, both loaded by Reset; the test ends expecting A7 = 0x8000.
  pokeL(0, 0x8000);
  pokeL(4, 0x1000);
  G::Reset();
  // One 20000-cycle slice for ongo.
  testboard68::settings.sliceCycles = 20000;
  G::clocks = 20000;
  G::ongo();
  // The host replays the program. The first loop fills 16 longs starting at 0x12345678, in steps
  // of 0x9E3779B9. The second XORs each long with the running sum d0, rotates it left by 3, adds
  // the result to d0 and stores it. For the first long d0 is 0, so it becomes 0x91A2B3C0.
  uint32_t host[16], v = 0x12345678, d0 = 0;
  for (uint32_t& h : host) {
    h = v;
    v += 0x9E3779B9;
  }
  for (uint32_t& h : host) {
    uint32_t d1 = h ^ d0;
    d1 = (d1 << 3) | (d1 >> 29);
    d0 += d1;
    h = d1;
  }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(peekL(0x10000 + 4 * i), host[i]) << i;
  // D0 ends holding the running sum.
  EXPECT_EQ(G::reg68[0], d0);
  EXPECT_EQ(G::reg68[15], 0x8000u);
  // The BRA.S 0x60FE is the 30th word, at 0x1000 + 29 × 2 = 0x103A.
  EXPECT_EQ(G::MPC, 0x103Au);  // parked on its BRA.S to itself
}

}  // namespace
