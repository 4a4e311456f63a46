// Move instructions: every field-move form with both fields, byte moves,
// immediate and constant loads, X/Y halves, MMTM and MMFM.
#include "fixture34010.h"

using namespace test34010;

namespace {

class Move : public Cpu {
protected:
  void SetUp() override {
    Cpu::SetUp();
    pokeWords(kData, {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888});
  }
};

// Register-indirect forms with field 0 = 16 bits and field 1 = 32 bits.
// A1 = source pointer/value, A2 = destination pointer/register.
TEST_F(Move, FieldMoveForms) {
  struct Case {
    const char* name;
    std::function<void(Assembler&)> code;
    uint32_t a1, a2;
    uint32_t wantA1, wantA2;
    uint32_t at; uint32_t want;  // a 32-bit memory check
    int cycles;
  };
  const uint32_t D = kData;
  const Case cases[] = {
      {"Rs,*Rd 16", [](Assembler& a) { a.move(FieldMove::R_I, A1, A2, 0); }, 0xABCD, D + 16, 0xABCD, D + 16, D + 16, 0x3333ABCD, 0},
      {"Rs,*Rd+ 32", [](Assembler& a) { a.move(FieldMove::R_IP, A1, A2, 1); }, 0xCAFEF00D, D, 0xCAFEF00D, D + 32, D, 0xCAFEF00D, 0},
      {"Rs,-*Rd 16", [](Assembler& a) { a.move(FieldMove::R_MI, A1, A2, 0); }, 0x9999, D + 32, 0x9999, D + 16, D, 0x99991111, 0},
      {"*Rs,Rd 32", [](Assembler& a) { a.move(FieldMove::I_R, A1, A2, 1); }, D + 16, 0, D + 16, 0x33332222, D, 0x22221111, 0},
      {"*Rs+,Rd 16", [](Assembler& a) { a.move(FieldMove::IP_R, A1, A2, 0); }, D, 0, D + 16, 0x1111, D, 0x22221111, 0},
      {"-*Rs,Rd 32", [](Assembler& a) { a.move(FieldMove::MI_R, A1, A2, 1); }, D + 64, 0, D + 32, 0x44443333, D, 0x22221111, 0},
      {"*Rs,*Rd 16", [](Assembler& a) { a.move(FieldMove::I_I, A1, A2, 0); }, D + 48, D, D + 48, D, D, 0x22224444, 0},
      {"*Rs+,*Rd+ 32", [](Assembler& a) { a.move(FieldMove::IP_IP, A1, A2, 1); }, D + 64, D, D + 96, D + 32, D, 0x66665555, 0},
      {"-*Rs,-*Rd 16", [](Assembler& a) { a.move(FieldMove::MI_MI, A1, A2, 0); }, D + 64, D + 16, D + 48, D, D, 0x22224444, 0},
      {"Rs,*Rd(d) 16", [](Assembler& a) { a.moveToDisp(A1, A2, 32, 0); }, 0x0BAD, D, 0x0BAD, D, D + 32, 0x44440BAD, 1},
      {"*Rs(d),Rd 32", [](Assembler& a) { a.moveFromDisp(A1, -16, A2, 1); }, D + 32, 0, D + 32, 0x33332222, D, 0x22221111, 1},
      {"*Rs(d),*Rd+ 16", [](Assembler& a) { a.moveDispToPostinc(A1, 16, A2, 0); }, D + 96, D, D + 96, D + 16, D, 0x22228888, 1},
      {"*Rs(ds),*Rd(dd) 32", [](Assembler& a) { a.moveDispDisp(A1, 64, A2, 32, 1); }, D, D, D, D, D + 32, 0x66665555, 2},
      {"@SAddr,Rd 16", [](Assembler& a) { a.moveFromAbs(kData + 112, A2, 0); }, 0, 0, 0, 0x8888, D, 0x22221111, 2},
      {"Rs,@DAddr 32", [](Assembler& a) { a.moveToAbs(A1, kData + 8, 1); }, 0x12345678, 0, 0x12345678, 0, D, 0x34567811, 2},
      {"@SAddr,*Rd+ 16", [](Assembler& a) { a.moveAbsToPostinc(kData + 16, A2, 0); }, 0, D + 32, 0, D + 48, D + 32, 0x44442222, 2},
      {"@SAddr,@DAddr 32", [](Assembler& a) { a.moveAbsAbs(kData + 64, kData, 1); }, 0, 0, 0, 0, D, 0x66665555, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    reg(A1) = c.a1;
    reg(A2) = c.a2;
    EXPECT_EQ(run1(c.code), c.cycles);
    EXPECT_EQ(reg(A1), c.wantA1);
    EXPECT_EQ(reg(A2), c.wantA2);
    EXPECT_EQ(M::peek32(c.at), c.want);
  }
}

TEST_F(Move, LoadFlagsAndPostIncrementOfTheSameRegister) {
  setFlags(FC | FV);
  reg(A1) = kData;
  run1([](Assembler& a) { a.move(FieldMove::IP_R, A1, A1, 0); });
  EXPECT_EQ(reg(A1), 0x1111u + 16);
  EXPECT_EQ(flags(), FC);  // N, Z from the sum, V cleared, C kept
  reg(A2) = kData + 128;
  run1([](Assembler& a) { a.move(FieldMove::MI_MI, A2, A2, 1); });
  EXPECT_EQ(reg(A2), kData + 64);
}

// MOVE *Rn+,Rn: the register ends as the loaded value plus the field size, and
// N and Z describe that sum, not the value loaded.
TEST_F(Move, FlagsOfALoadIntoItsOwnPostIncrementedPointer) {
  struct Case { uint32_t loaded, want; int flags; };
  for (const Case& c : {Case{0xFFFFFFE0, 0, FZ | FC}, Case{0x7FFFFFF0, 0x80000010, FN | FC}}) {
    SCOPED_TRACE(c.loaded);
    M::poke32(kData + 256, c.loaded);
    reg(A1) = kData + 256;
    setFlags(FC | FV);
    run1([](Assembler& a) { a.move(FieldMove::IP_R, A1, A1, 1); });
    EXPECT_EQ(reg(A1), c.want);
    EXPECT_EQ(flags(), c.flags);
  }
}

TEST_F(Move, ByteMoves) {
  reg(A1) = kData + 8;
  run1([](Assembler& a) { a.op(Op2::MOVB_I_R, A1, A2); });
  EXPECT_EQ(reg(A2), 0x11u);
  reg(A1) = kData + 112 + 8;
  run1([](Assembler& a) { a.op(Op2::MOVB_I_R, A1, A2); });
  EXPECT_EQ(reg(A2), 0xFFFFFF88u);
  EXPECT_EQ(flags() & FN, FN);
  reg(A3) = 0x1FF;
  reg(A4) = kData + 4;
  run1([](Assembler& a) { a.op(Op2::MOVB_R_I, A3, A4); });
  EXPECT_EQ(M::peek16(kData), 0x1FF1);
  reg(A1) = kData + 16;
  reg(A4) = kData + 32;
  run1([](Assembler& a) { a.op(Op2::MOVB_I_I, A1, A4); });
  EXPECT_EQ(M::peek16(kData + 32), 0x3322);
  EXPECT_EQ(run1([](Assembler& a) { a.movbToDisp(A3, A4, 8); }), 1);
  EXPECT_EQ(M::peek16(kData + 32), 0xFF22);
  EXPECT_EQ(run1([](Assembler& a) { a.movbFromDisp(A4, 8, A5); }), 1);
  EXPECT_EQ(reg(A5), 0xFFFFFFFFu);
  EXPECT_EQ(run1([](Assembler& a) { a.movbDispDisp(A4, -32, A4, -16); }), 2);
  EXPECT_EQ(M::peek16(kData + 16), 0x22F1);
  EXPECT_EQ(run1([](Assembler& a) { a.movbFromAbs(kData + 48, A6); }), 2);
  EXPECT_EQ(reg(A6), 0x44u);
  EXPECT_EQ(run1([](Assembler& a) { a.movbToAbs(A6, kData + 64); }), 2);
  EXPECT_EQ(M::peek16(kData + 64), 0x5544);
  EXPECT_EQ(run1([](Assembler& a) { a.movbAbsAbs(kData + 64, kData + 88); }), 4);
  EXPECT_EQ(M::peek16(kData + 80), 0x4466);
}

// Nothing backs 0x2C00000-0xC0000000: MOVB *Rs,Rd reads all ones there.
TEST_F(Move, ByteReadGuard) {
  struct Case { uint32_t address; uint32_t want; };
  M::setIoWord(1, 0x0055);
  for (const Case& c : {Case{0x3000000, 0xFFFFFFFF}, Case{0xC0000000, 0xFFFFFFFF}, Case{0xC0000010, 0x55},
                        Case{0x2BFFFF8, 0}}) {
    SCOPED_TRACE(c.address);
    reg(A0) = c.address;
    run1([](Assembler& a) { a.op(Op2::MOVB_I_R, A0, A1); });
    EXPECT_EQ(reg(A1), c.want);
  }
}

TEST_F(Move, ConstantsAndHalves) {
  EXPECT_EQ(run1([](Assembler& a) { a.movi(0xFFFF8000, A1); }), 1);
  EXPECT_EQ(reg(A1), 0xFFFF8000u);
  EXPECT_EQ(flags(), FN);
  EXPECT_EQ(run1([](Assembler& a) { a.movi(0x12345678, B1); }), 2);
  EXPECT_EQ(reg(B1), 0x12345678u);
  setFlags(FZ);
  run1([](Assembler& a) { a.movk(32, A3); });
  EXPECT_EQ(reg(A3), 32u);
  EXPECT_EQ(flags(), FZ);  // MOVK leaves the flags
  reg(A4) = 0xAAAABBBB;
  reg(A5) = 0x11112222;
  run1([](Assembler& a) { a.op(Op2::MOVX, A4, A5); });
  EXPECT_EQ(reg(A5), 0x1111BBBBu);
  run1([](Assembler& a) { a.op(Op2::MOVY, A4, A5); });
  EXPECT_EQ(reg(A5), 0xAAAABBBBu);
}

TEST_F(Move, MultipleRegisterMoves) {
  const uint32_t S = kData + 0x4000;
  for (int n = 0; n < 15; ++n) M::regTMS[n] = 0x100 + n;
  reg(SP) = S;
  EXPECT_EQ(run1([](Assembler& a) { a.mmtm(SP, 0xFFFF); }), 1);
  EXPECT_EQ(M::peek32(S - 32), 0x100u);
  EXPECT_EQ(M::peek32(S - 480), 0x10Eu);
  EXPECT_EQ(M::peek32(S - 512), S - 480);
  EXPECT_EQ(reg(SP), S - 512);
  // Pop back into B registers through B0 as the pointer, SP first.
  reg(B0) = S - 512;
  EXPECT_EQ(run1([](Assembler& a) { a.mmfm(B0, 0x8006); }), 1);
  EXPECT_EQ(reg(SP), S - 480);
  EXPECT_EQ(M::regTMS[31], S - 480);
  EXPECT_EQ(reg(B2), 0x10Eu);
  EXPECT_EQ(reg(B1), 0x10Du);
  EXPECT_EQ(reg(B0), S - 512 + 96);
}

// The SP bit of a B-file list is SP, which both files share (not the spare slot).
TEST_F(Move, MultipleRegisterPushOfTheBFileTakesTheSharedSp) {
  const uint32_t S = kData + 0x4000;
  reg(B0) = S;
  reg(B1) = 0xB1B1B1B1;
  reg(SP) = 0x12345678;
  M::regTMS[31] = 0xDEADBEEF;
  run1([](Assembler& a) { a.mmtm(B0, 0x4001); });
  EXPECT_EQ(M::peek32(S - 32), 0xB1B1B1B1u);
  EXPECT_EQ(M::peek32(S - 64), 0x12345678u);
  EXPECT_EQ(reg(B0), S - 64);
}

// MMFM takes the pointer's address once: when the pointer register is in the
// list and popped, the pops after it still read on from the start address
// (and the popped value is stepped by those pops).
TEST_F(Move, MultipleRegisterPopReadsOnWhenItsPointerIsPopped) {
  const uint32_t S = kData + 0x4000;
  M::poke32(S, kData + 0x100);       // into A5, the pointer
  M::poke32(S + 32, 0x44444444);     // into A4
  M::poke32(kData + 0x100, 0x99999999);
  reg(A5) = S;
  run1([](Assembler& a) { a.mmfm(A5, 0x0030); });
  EXPECT_EQ(reg(A4), 0x44444444u);
  EXPECT_EQ(reg(A5), kData + 0x100 + 32);
}

}  // namespace
