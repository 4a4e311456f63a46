// Arithmetic, logic, shift, multiply and divide instructions: encoded code run
// on the core, results, flags and extra cycles worked out by hand.
// Where these follow the board program rather than the chip:
//  - RL with a count of 0 takes C from bit 0 of the result (the chip clears C).
//  - ABS takes N from -Rd (so ABS of a positive value sets N).
//  - The 64-bit divide keeps the low 32 bits of a quotient that does not fit, V = 0.
//  - DIVU leaves N unchanged; MPYU sets only Z.
#include "fixture34010.h"

using namespace test34010;

namespace {

// Wraps one or more assembler calls into a lambda that takes an Assembler. __VA_ARGS__ keeps any
// commas inside the arguments intact.
#define ASM(...) [](Assembler& a) { a.__VA_ARGS__; }

struct AluCase {
  const char* name;
  std::function<void(Assembler&)> code;
  uint32_t a2, a1, a3;  // Rd (even), Rs, Rd + 1 (odd)
  // These flag bits are loaded with setFlags before the instruction runs, and wantFlags is
  // compared with the whole flags() value afterwards.
  int flagsIn;
  uint32_t wantA2, wantA3;
  int wantFlags;
  // This is compared with the count that run1 returns: 1 or 2 for immediate-word and long forms,
  // 20 for multiplies and 40 for divides.
  int cycles;
};

// In the even-register DIVS row, A2:A3 holds 0x00000001_00000000. Dividing by 3 gives a quotient
// of 0x55555555, which lands in A2, and a remainder of 1, which lands in A3. In the ADD overflow
// row, 0x7FFFFFFF + 1 turns two positive operands into 0x80000000, so N and V are set and C is
// not.
const AluCase kCases[] = {
    {"ADD overflow", ASM(op(Op2::ADD, A1, A2)), 0x7FFFFFFF, 1, 0, 0, 0x80000000, 0, FN | FV, 0},
    {"ADD carry to zero", ASM(op(Op2::ADD, A1, A2)), 0xFFFFFFFF, 1, 0, 0, 0, 0, FC | FZ, 0},
    {"ADDC carry in", ASM(op(Op2::ADDC, A1, A2)), 0xFFFFFFFE, 1, 0, FC, 0, 0, FC | FZ, 0},
    {"ADDC Rd = ~Rs, carry in", ASM(op(Op2::ADDC, A1, A2)), 0x12345678, 0xEDCBA987, 0, FC, 0, 0, FC | FZ, 0},
    {"ADDC Rd = ~Rs, no carry", ASM(op(Op2::ADDC, A1, A2)), 0x12345678, 0xEDCBA987, 0, 0, 0xFFFFFFFF, 0, FN, 0},
    {"ADDI IW -1", ASM(addi(0xFFFFFFFF, A2)), 5, 0, 0, 0, 4, 0, FC, 1},
    {"ADDI IL", ASM(addi(0x10000, A2)), 0xFFFF0000, 0, 0, 0, 0, 0, FC | FZ, 2},
    {"ADDK 32", ASM(addk(32, A2)), 0, 0, 0, FZ, 32, 0, 0, 0},
    {"SUB borrow", ASM(op(Op2::SUB, A1, A2)), 0, 1, 0, 0, 0xFFFFFFFF, 0, FN | FC, 0},
    {"SUB overflow", ASM(op(Op2::SUB, A1, A2)), 0x80000000, 1, 0, 0, 0x7FFFFFFF, 0, FV, 0},
    {"SUBB borrow in, equal", ASM(op(Op2::SUBB, A1, A2)), 5, 5, 0, FC, 0xFFFFFFFF, 0, FN | FC, 0},
    {"SUBB no borrow, equal", ASM(op(Op2::SUBB, A1, A2)), 5, 5, 0, 0, 0, 0, FZ, 0},
    {"SUBI IW", ASM(subi(1, A2)), 1, 0, 0, 0, 0, 0, FZ, 1},
    {"SUBI IL", ASM(subi(0x12345678, A2)), 0x12345678, 0, 0, 0, 0, 0, FZ, 2},
    {"SUBK 32", ASM(subk(32, A2)), 32, 0, 0, 0, 0, 0, FZ, 0},
    {"CMP less", ASM(op(Op2::CMP, A1, A2)), 1, 2, 0, 0, 1, 0, FN | FC, 0},
    {"CMPI IW against 1", ASM(cmpi(1, A2)), 1, 0, 0, 0, 1, 0, FZ, 1},
    {"CMPI IL", ASM(cmpi(0x80000000, A2)), 0, 0, 0, 0, 0, 0, FN | FC | FV, 2},
    {"NEG of 0x80000000", ASM(op(Op1::NEG, A2)), 0x80000000, 0, 0, 0, 0x80000000, 0, FN | FC | FV, 0},
    {"NEG of 0", ASM(op(Op1::NEG, A2)), 0, 0, 0, FC | FN, 0, 0, FZ, 0},
    {"NEGB with borrow", ASM(op(Op1::NEGB, A2)), 0, 0, 0, FC, 0xFFFFFFFF, 0, FN | FC, 0},
    {"ABS negative", ASM(op(Op1::ABS, A2)), 0xFFFFFFFB, 0, 0, FZ, 5, 0, 0, 0},
    {"ABS positive keeps value, N of -Rd", ASM(op(Op1::ABS, A2)), 5, 0, 0, 0, 5, 0, FN, 0},
    {"ABS 0x80000000", ASM(op(Op1::ABS, A2)), 0x80000000, 0, 0, 0, 0x80000000, 0, FN | FV, 0},
    {"AND keeps N C", ASM(op(Op2::AND, A1, A2)), 0xF0F0, 0x0F0F, 0, FN | FC, 0, 0, FN | FC | FZ, 0},
    {"ANDN", ASM(op(Op2::ANDN, A1, A2)), 0xFF, 0x0F, 0, FZ, 0xF0, 0, 0, 0},
    {"OR", ASM(op(Op2::OR, A1, A2)), 0xF000, 0x000F, 0, FZ, 0xF00F, 0, 0, 0},
    {"XOR to zero", ASM(op(Op2::XOR, A1, A2)), 0x1234, 0x1234, 0, FV, 0, 0, FZ | FV, 0},
    {"ANDI (complement in the operand)", ASM(andi(0xFFFF, A2)), 0x12345678, 0, 0, 0, 0x5678, 0, 0, 2},
    {"ORI", ASM(ori(0x80000000, A2)), 1, 0, 0, 0, 0x80000001, 0, 0, 2},
    {"XORI", ASM(xori(0xFFFFFFFF, A2)), 0xFFFFFFFF, 0, 0, 0, 0, 0, FZ, 2},
    {"NOT", ASM(op(Op1::NOT, A2)), 0xFFFFFFFF, 0, 0, 0, 0, 0, FZ, 0},
    {"BTST K bit set", ASM(btstk(3, A2)), 8, 0, 0, FZ, 8, 0, 0, 0},
    {"BTST K bit clear", ASM(btstk(4, A2)), 8, 0, 0, 0, 8, 0, FZ, 0},
    {"BTST Rs", ASM(op(Op2::BTST, A1, A2)), 0x80000000, 31, 0, FZ, 0x80000000, 0, 0, 1},
    {"LMO of 1", ASM(op(Op2::LMO, A1, A2)), 99, 1, 0, FZ, 31, 0, 0, 0},
    {"LMO of bit 31", ASM(op(Op2::LMO, A1, A2)), 99, 0x80000000, 0, FZ, 0, 0, 0, 0},
    {"LMO of 0", ASM(op(Op2::LMO, A1, A2)), 99, 0, 0, 0, 0, 0, FZ, 0},
    {"SLA 1 into the sign", ASM(slak(1, A2)), 0x40000000, 0, 0, 0, 0x80000000, 0, FN | FV, 2},
    {"SLA 1 keeps the sign", ASM(slak(1, A2)), 0xC0000000, 0, 0, 0, 0x80000000, 0, FN | FC, 2},
    {"SLA Rs = 32: C from bit 0", ASM(op(Op2::SLA, A1, A2)), 3, 32, 0, 0, 3, 0, FC, 2},
    // V: the shifted value as a 64-bit number leaves the 32-bit range, whatever the sign bit does
    {"SLA 2 out of range, sign kept", ASM(slak(2, A2)), 0x40000000, 0, 0, 0, 0, 0, FC | FZ | FV, 2},
    {"SLA 31 of -1 stays in range", ASM(slak(31, A2)), 0xFFFFFFFF, 0, 0, FV, 0x80000000, 0, FN | FC, 2},
    {"SLA 31 of 1 leaves the range", ASM(slak(31, A2)), 1, 0, 0, 0, 0x80000000, 0, FN | FV, 2},
    {"SLA 0 clears V and C", ASM(slak(0, A2)), 0x40000000, 0, 0, FV | FC, 0x40000000, 0, 0, 2},
    {"SLL 4", ASM(sllk(4, A2)), 0x1800000F, 0, 0, 0, 0x800000F0, 0, FC, 0},
    {"SLL Rs 0", ASM(op(Op2::SLL, A1, A2)), 0x80000000, 0, 0, FC, 0x80000000, 0, 0, 0},
    {"SRA 4", ASM(srak(4, A2)), 0x80000010, 0, 0, 0, 0xF8000001, 0, FN, 0},
    {"SRA 1 carry", ASM(srak(1, A2)), 3, 0, 0, 0, 1, 0, FC, 0},
    {"SRA Rs = -4", ASM(op(Op2::SRA, A1, A2)), 0x80000010, 0xFFFFFFFC, 0, 0, 0xF8000001, 0, FN, 0},
    {"SRL 1 to zero", ASM(srlk(1, A2)), 1, 0, 0, 0, 0, 0, FC | FZ, 0},
    {"SRL Rs = -8", ASM(op(Op2::SRL, A1, A2)), 0x80000000, 0xFFFFFFF8, 0, FN, 0x00800000, 0, FN, 0},
    {"RL 4", ASM(rlk(4, A2)), 0xF0000001, 0, 0, 0, 0x0000001F, 0, FC, 0},
    {"RL Rs 36 is 4", ASM(op(Op2::RL, A1, A2)), 0xF0000001, 36, 0, 0, 0x0000001F, 0, FC, 0},
    {"RL 0: C from bit 0", ASM(rlk(0, A2)), 0x80000001, 0, 0, 0, 0x80000001, 0, FC, 0},
    {"MPYS even Rd, -1 * 1", ASM(op(Op2::MPYS, A1, A2)), 0xFFFFFFFF, 1, 0, FZ, 0xFFFFFFFF, 0xFFFFFFFF, FN, 20},
    {"MPYS odd Rd, low half zero", ASM(op(Op2::MPYS, A1, A3)), 0, 0x10000, 0x10000, 0, 0, 0, FZ, 20},
    {"MPYU even Rd", ASM(op(Op2::MPYU, A1, A2)), 0xFFFFFFFF, 2, 0, FZ, 1, 0xFFFFFFFE, 0, 20},
    {"MPYU zero product", ASM(op(Op2::MPYU, A1, A2)), 0, 7, 5, FN, 0, 0, FN | FZ, 20},
    {"DIVS odd Rd", ASM(op(Op2::DIVS, A1, A3)), 0, 2, 0xFFFFFFF9, FV, 0, 0xFFFFFFFD, FN, 40},
    {"DIVS even Rd 64-bit", ASM(op(Op2::DIVS, A1, A2)), 1, 3, 0, 0, 0x55555555, 1, 0, 40},
    {"DIVS by zero", ASM(op(Op2::DIVS, A1, A3)), 0, 0, 77, FN | FZ, 0, 77, FV, 40},
    {"DIVS 0x80000000 / -1 overflows", ASM(op(Op2::DIVS, A1, A3)), 0, 0xFFFFFFFF, 0x80000000, 0, 0, 0x80000000,
     FV, 40},
    {"DIVS even INT64_MIN / -1 wraps", ASM(op(Op2::DIVS, A1, A2)), 0x80000000, 0xFFFFFFFF, 0, FV, 0, 0, FZ, 40},
    {"DIVU even Rd", ASM(op(Op2::DIVU, A1, A2)), 2, 0x10000, 1, FN, 0x20000, 1, FN, 40},
    {"DIVU by zero", ASM(op(Op2::DIVU, A1, A3)), 0, 0, 9, FN, 0, 9, FV, 40},
};

class Alu : public Cpu {};

// All rows share one fixture. Only A1, A2, A3 and the flags are reloaded for each row, so field
// sizes and other state carry over from the rows before.
TEST_F(Alu, Cases) {
  for (const AluCase& c : kCases) {
    SCOPED_TRACE(c.name);
    reg(A2) = c.a2;
    reg(A1) = c.a1;
    reg(A3) = c.a3;
    setFlags(c.flagsIn);
    EXPECT_EQ(run1(c.code), c.cycles);
    EXPECT_EQ(reg(A2), c.wantA2);
    EXPECT_EQ(reg(A3), c.wantA3);
    EXPECT_EQ(flags(), c.wantFlags);
  }
}

// SEXT and ZEXT take the size and mask of the field the opcode names.
TEST_F(Alu, ExtensionsUseTheirField) {
  // Each row names the field that is set up. The other field is given size 5, so a handler that
  // read the wrong descriptor would produce a different result.
  struct Case { const char* name; Op1 op; int field; unsigned size; uint32_t in, out; int wantFlags; };
  const Case cases[] = {
      {"SEXT size 3 of 4", Op1::SEXT0, 0, 3, 4, 0xFFFFFFFC, FN},
      {"SEXT size 3 of 3", Op1::SEXT0, 0, 3, 0xFFFFFF03, 3, 0},
      {"SEXT size 32 unchanged", Op1::SEXT1, 1, 32, 0x80000000, 0x80000000, FN},
      {"ZEXT size 8 keeps N", Op1::ZEXT1, 1, 8, 0x12345678, 0x78, FN},
      {"ZEXT to zero keeps N", Op1::ZEXT0, 0, 4, 0xF0, 0, FN | FZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setField(c.field, c.size, false);
    setField(1 - c.field, 5, false);
    reg(A4) = c.in;
    // N is set before each run, so the ZEXT rows can show that N is kept while Z follows the
    // result.
    setFlags(FN);
    run1([&](Assembler& a) { a.op(c.op, A4); });
    EXPECT_EQ(reg(A4), c.out);
    // Only N and Z are compared, which leaves C and V out of these cases.
    EXPECT_EQ(flags() & (FN | FZ), c.wantFlags);
  }
}

TEST_F(Alu, MultiplySignExtendsRsFromFieldOne) {
  // MPYS sign-extends Rs from field 1's size. At 8 bits 0xFF is -1, so -1 * 5 = 0xFFFFFFFB with N
  // set. MPYU takes 0xFF unsigned instead, giving 1275. A3 is odd, so each product stays in one
  // register.
  setField(1, 8, false);
  reg(A1) = 0x123456FF;  // -1 at 8 bits
  reg(A3) = 5;
  run1(ASM(op(Op2::MPYS, A1, A3)));
  EXPECT_EQ(reg(A3), 0xFFFFFFFBu);
  EXPECT_EQ(flags() & FN, FN);
  reg(A3) = 5;
  run1(ASM(op(Op2::MPYU, A1, A3)));
  EXPECT_EQ(reg(A3), 5u * 0xFF);
}

// After B14 the 64-bit forms use the spare register slot; after A14 the next is SP.
TEST_F(Alu, SixtyFourBitFormsOfTheLastRegisters) {
  // 0xFFFFFFFF * 2 = 0x1_FFFFFFFE. As in the even A2 case, the high half (1) goes to Rd and the
  // low half goes to the next slot, which here is regTMS[31].
  reg(B14) = 0xFFFFFFFF;
  reg(B1) = 2;
  run1(ASM(op(Op2::MPYU, B1, B14)));
  EXPECT_EQ(reg(B14), 1u);
  EXPECT_EQ(M::regTMS[31], 0xFFFFFFFEu);
}

TEST_F(Alu, ShiftCountAboveThirtyTwoSignalsAndShifts) {
  // A count of 33 shifts 1 to 2, the same result as a count of 1. It also raises one break whose
  // message must be "LSL_DWORD".
  reg(A1) = 33;
  reg(A2) = 1;
  run1(ASM(op(Op2::SLA, A1, A2)));
  EXPECT_EQ(reg(A2), 2u);
  EXPECT_EQ(M::breakpt, 1u);
  EXPECT_STREQ(M::lastBreak, "LSL_DWORD");
}

TEST_F(Alu, ModsAndModuPause) {
  int pauses = 0;
  // The lambda captures nothing, so it reaches the local count through this static pointer, which
  // is set before each use.
  static int* counter;
  counter = &pauses;
  // Only calls whose reasons argument equals 0x8000 are counted, and MODS and MODU are each
  // expected to make one such call.
  M::game.pause = [](int reasons) { *counter += reasons == 0x8000; };
  run1(ASM(op(Op2::MODS, A1, A2)));
  run1(ASM(op(Op2::MODU, A1, A2)));
  EXPECT_EQ(pauses, 2);
}

}  // namespace
