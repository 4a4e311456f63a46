// The opcode table: sentinel opcodes of each registration family, the fast
// paths and the game program's ROM hooks.
#include "fixture34010.h"

using namespace test34010;

namespace {

class Table : public Cpu {};

TEST_F(Table, UnboundSlotsAndSentinels) {
  int unbound = 0;
  for (auto h : M::em_optable) unbound += h == M::op_nothing;
  // The families leave these ranges (and LINE) with the unregistered handler.
  for (uint32_t op : {0xDE00u, 0xDF1Au, 0x0200u, 0x02FFu, 0x0400u, 0x0600u, 0x0A00u, 0x0000u}) {
    SCOPED_TRACE(op);
    EXPECT_EQ(M::em_optable[op], M::op_nothing);
  }
  // Slots no registration reaches; a change here means a family's value or mask changed.
  EXPECT_EQ(unbound, 12810);
  for (uint32_t op : {0xC000u, 0xC080u, 0xC07Fu, 0x4C00u, 0xE600u, 0x0FA0u, 0x09A0u, 0xD500u, 0xD700u}) {
    SCOPED_TRACE(op);
    EXPECT_NE(M::em_optable[op], M::op_nothing);
  }
}

TEST_F(Table, RegisterMovesAcrossFiles) {
  reg(B1) = 0x80001234;
  run1([](Assembler& a) { a.emit(0x4E3F); });  // MOVE B1,SP
  EXPECT_EQ(reg(SP), 0x80001234u);
  EXPECT_EQ(flags(), FN);
  reg(A0) = 0;
  setFlags(FC | FV);
  run1([](Assembler& a) { a.emit(0x4C00); });  // MOVE A0,A0: flags only
  EXPECT_EQ(flags(), FC | FZ);
  reg(A5) = 77;
  run1([](Assembler& a) { a.move(A5, B9); });
  EXPECT_EQ(reg(B9), 77u);
  run1([](Assembler& a) { a.move(B9, A12); });
  EXPECT_EQ(reg(A12), 77u);
}

// Hooks act only at their ROM addresses (the program counter after the opcode).
TEST_F(Table, DelayLoopHooksSkipAtTheirAddressOnly) {
  for (auto [opcode, address] : {std::pair{0x3D29u, 0xFFF4EE60u}, std::pair{0x3EC9u, 0xFFF4F010u}}) {
    SCOPED_TRACE(opcode);
    reg(A9) = 10;
    pokeWords(address - 16, {uint16_t(opcode)});
    M::SetPC(address - 16);
    step();
    EXPECT_EQ(reg(A9), 10u);
    EXPECT_EQ(M::GetPC(), address);
    pokeWords(kCode + 0x800, {uint16_t(opcode)});
    M::SetPC(kCode + 0x800);
    step();
    EXPECT_EQ(reg(A9), 9u);
    EXPECT_LT(M::GetPC(), kCode + 0x800);
  }
}

TEST_F(Table, RegisterKeptAsideBetweenTwoMoves) {
  M::poke16(kData + 0x100, 0x0042);
  pokeWords(0xFFE19990, {0xB160, 0x0000});  // MOVE A11,*A0(0),0
  pokeWords(0xFFE190E0, {0xAE01, 0x0100});  // MOVB *A0(0x100),A1
  reg(A0) = kData;
  M::SetPC(0xFFE19990);
  step();
  reg(A0) = 0x12345678;
  M::SetPC(0xFFE190E0);
  step();
  EXPECT_EQ(reg(A0), kData);
  EXPECT_EQ(reg(A1), 0x42u);
}

TEST_F(Table, GraphicsSwitchAndScanlineWaitHooks) {
  pokeWords(0xFFE95EA0, {0xCA28});
  M::SetPC(0xFFE95EA0);
  setFlags(FZ);
  step();
  EXPECT_EQ(M::GRAPHICS_FLAG, 1u);
  EXPECT_EQ(M::GetPC(), 0xFFE95EB0u + 40 * 16);
  pokeWords(0xFFE0A340, {0xCAF9});
  M::SetPC(0xFFE0A340);
  M::clocks = 200;
  setFlags(0);
  step();
  EXPECT_EQ(M::clocks, -1 - 1);  // ends the scanline after this batch; the JRZ charges its cycle
  M::SetPC(kCode);
  pokeWords(kCode, {0xCAF9});
  M::clocks = 200;
  step();
  EXPECT_EQ(M::clocks, 199);
}

// MOVE @HCOUNT,A1 stores the position inside the scanline first.
TEST_F(Table, HcountFastPath) {
  setField(0, 16, false);
  M::clocks = 100;
  run1([](Assembler& a) { a.moveFromAbs(M::kIoBase + 16 * M::HCOUNT, A1, 0); });
  EXPECT_EQ(reg(A1), uint32_t(uint16_t(-100)));
}

TEST_F(Table, FastMovesMatchTheFieldMove) {
  setField(1, 16, true);
  M::poke16(kData, 0x8001);
  for (uint16_t op : {uint16_t(0x8600), uint16_t(0x8602)}) {
    SCOPED_TRACE(op);
    reg(A0) = kData;
    reg(A2) = 0;
    run1([&](Assembler& a) { a.emit(op); });
    EXPECT_EQ(op == 0x8600 ? reg(A0) : reg(A2), 0xFFFF8001u);
    EXPECT_EQ(flags(), FN);
  }
}

}  // namespace
