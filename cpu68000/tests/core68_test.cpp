// Core state, reset, run loop, interrupts, delayed interrupts and the address space.
#include "fixture68.h"

using namespace test68;

namespace {

class Core68 : public ::testing::Test {
protected:
  void SetUp() override { powerOn(); }
};

TEST_F(Core68, ResetOnZeroImage) {
  G::Reset();
  EXPECT_EQ(G::MPC, 0u);
  EXPECT_EQ(G::reg68[15], 0u);
  EXPECT_EQ((G::f >> 8) & 7, 7u);
  EXPECT_EQ(G::iiC + G::iiV + G::iiZ + G::iiN + G::iiX, 5u);
  EXPECT_EQ(G::assembleSR(), 0xFFFFu);
  EXPECT_EQ(G::clocks, -15);
}

TEST_F(Core68, ResetReadsVectorsAndClearsRegistersAndRequests) {
  pokeL(0, 0x00123456);
  pokeL(4, 0x00002000);
  G::reg68[3] = 99;
  G::pending[5] = 1;
  G::Reset();
  EXPECT_EQ(G::reg68[15], 0x00123456u);
  EXPECT_EQ(G::MPC, 0x2000u);
  EXPECT_EQ(G::reg68[3], 0u);
  EXPECT_EQ(G::pending[5], 0u);
}

TEST_F(Core68, InterruptEntryPushesPcThenSrAndCosts54) {
  pokeL(0x70, 0x4000);
  G::MPC = 0x2222;
  G::reg68[15] = 0x1000;
  G::f = 0x2300;
  flags(0, 0, 0, 0, 1);
  G::clocks = 100;
  G::raise_int(4);
  EXPECT_EQ(G::clocks, 100 - 54);
  EXPECT_EQ(G::MPC, 0x4000u);
  EXPECT_EQ(G::reg68[15], 0x1000u - 6);
  EXPECT_EQ(peekL(0xFFC), 0x2222u);
  EXPECT_EQ(peekW(0xFFA), 0x2301u);
  EXPECT_EQ((G::f >> 8) & 7, 4u);
  EXPECT_EQ(G::pending[4], 0u);
  ASSERT_EQ(testboard68::writes.size(), 2u);
  EXPECT_EQ(testboard68::writes[0].size, 4);
  EXPECT_EQ(testboard68::writes[1].size, 2);
}

TEST_F(Core68, MaskedRequestWaitsAndIsTakenWhenAnAndiLowersTheMask) {
  pokeL(0x70, 0x4000);
  G::reg68[15] = 0x1000;
  G::f = 0x2400;
  G::clocks = 100;
  G::raise_int(4);
  EXPECT_EQ(G::pending[4], 1u);
  EXPECT_EQ(G::clocks, 100);
  code({0x027C, 0xF8FF});  // ANDI #$F8FF,SR
  step();
  EXPECT_EQ(G::MPC, 0x4000u);
  EXPECT_EQ(peekL(0xFFC), kCode + 4);  // the address after the ANDI
  EXPECT_EQ(G::pending[4], 0u);
}

TEST_F(Core68, HighestPendingLevelFirst) {
  pokeL(0x78, 0x6000);
  pokeL(0x70, 0x4000);
  G::reg68[15] = 0x1000;
  G::f = 0x2700;
  G::raise_int(4);
  G::raise_int(6);
  G::raise_int(7);  // level 7 is held while the mask is 7
  EXPECT_EQ(G::pending[7], 1u);
  G::pending[7] = 0;
  G::loadSR(0x2000);
  EXPECT_EQ(G::MPC, 0x6000u);
  EXPECT_EQ((G::f >> 8) & 7, 6u);
  EXPECT_EQ(G::pending[4], 1u);
  G::loadSR(0x2300);
  EXPECT_EQ(G::MPC, 0x4000u);
}

TEST_F(Core68, SliceEndsOnlyBelowZero) {
  code({0x4E71, 0x4E71, 0x4E71});
  testboard68::settings.sliceCycles = 0;
  G::clocks = 4;  // the first NOP leaves exactly 0: the slice goes on
  G::ongo();
  EXPECT_EQ(G::MPC, kCode + 4);
  EXPECT_EQ(testboard68::clockdownCalls, 1);
  G::MPC = kCode;
  G::clocks = 3;  // -1 after the first NOP ends the slice
  G::ongo();
  EXPECT_EQ(G::MPC, kCode + 2);
}

TEST_F(Core68, OngoReturnsOnlyWhenClockdownReportsTheFrame) {
  code({0x60FE});  // BRA.S to itself
  testboard68::settings.sliceCycles = 100;
  testboard68::settings.slicesPerFrame = 3;
  G::clocks = 0;
  EXPECT_EQ(G::ongo(), 1);
  EXPECT_EQ(testboard68::clockdownCalls, 3);
}

int gPauses, gReasons;
TEST_F(Core68, UnregisteredOpcodePausesOnceAndResets) {
  gPauses = 0;
  gReasons = 0;
  G::game.pause = [](int r) { ++gPauses; gReasons |= r; };
  G::game.pauseReasons = [] { return gReasons; };
  pokeL(4, 0x3000);
  code({0x4AFC});
  G::reg68[2] = 5;
  step();
  EXPECT_EQ(gPauses, 1);
  EXPECT_EQ(gReasons, 0x8000);
  EXPECT_EQ(G::MPC, 0x3000u);
  EXPECT_EQ(G::reg68[2], 0u);
  EXPECT_EQ(G::clocks, 1);
  code({0xA000});
  step();
  EXPECT_EQ(gPauses, 1);  // reason already set: no second Pause
  EXPECT_EQ(G::MPC, 0x3000u);
}

// A two-word image: the stack pointer 0xA0000000 and the program counter 0,
// so the reset address holds the line-A word 0xA000, which has no handler.
// In every program variant each frame still returns, the game stays paused
// and one line reports it.
TEST_F(Core68, UnregisteredOpcodeAtTheResetAddressStillEndsEveryFrame) {
  constexpr Program68 kPrograms[] = {Program68::Tivvery, Program68::Gras,   Program68::Hexw,
                                     Program68::Holmg,   Program68::Wuddle, Program68::Gleddo,
                                     Program68::Zoff};
  for (Program68 program : kPrograms) {
    SCOPED_TRACE(variant68(program).name);
    powerOn(program);
    gPauses = 0;
    gReasons = 0;
    G::game.pause = [](int r) { ++gPauses; gReasons |= r; };
    G::game.pauseReasons = [] { return gReasons; };
    pokeL(0, 0xA0000000);
    pokeL(4, 0);
    ASSERT_EQ(G::em_optable[0xA000], G::nothing);
    testboard68::settings.recordWrites = false;
    testboard68::settings.sliceCycles = 200;
    testboard68::settings.slicesPerFrame = 20;
    G::Reset();
    ::testing::internal::CaptureStdout();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(G::ongo(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "68000: no instruction at the reset address 000000; the program does not run\n");
    EXPECT_EQ(testboard68::framesDone, 3);
    EXPECT_EQ(gPauses, 1);
    EXPECT_EQ(gReasons, 0x8000);  // the pause stays
    EXPECT_EQ(G::MPC, 0u);
  }
}

// An unregistered opcode elsewhere still grants the restarted program one
// instruction before the slice ends.
TEST_F(Core68, UnregisteredOpcodeAwayFromTheResetAddressGrantsOneInstruction) {
  pokeL(4, 0x3000);
  pokeW(0x3000, 0x7005);  // MOVEQ #5,D0
  code({0xFFFF});
  testboard68::settings.sliceCycles = 1000;
  testboard68::settings.slicesPerFrame = 1;
  G::clocks = 500;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(G::ongo(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(G::reg68[0], 5u);
  EXPECT_EQ(G::MPC, 0x3002u);
  EXPECT_EQ(testboard68::clockdownCalls, 1);
}

TEST_F(Core68, DelayedIntParksTheSliceAndRestoresIt) {
  pokeL(0x78, 0x6000);
  G::reg68[15] = 0x1000;
  G::f = 0x2000;
  G::clocks = 300;
  G::DelayedInt(1000, 6);
  EXPECT_EQ(G::clocks, 1000);
  EXPECT_EQ(G::tclocks, 300);
  EXPECT_EQ(G::d_pend, 6u);
  G::clocks = -2;
  EXPECT_TRUE(G::serviceDelayedInt());
  EXPECT_EQ(G::clocks, 300 - 54);
  EXPECT_EQ(G::MPC, 0x6000u);
  EXPECT_EQ(G::d_pend, 0u);
  EXPECT_EQ(G::tclocks, 0);
  EXPECT_FALSE(G::serviceDelayedInt());
}

TEST_F(Core68, DelayedIntWhileMaskedMarksPending) {
  G::f = 0x2700;
  G::clocks = 50;
  G::DelayedInt(10, 6);
  G::clocks = -1;
  EXPECT_TRUE(G::serviceDelayedInt());
  EXPECT_EQ(G::clocks, 50);
  EXPECT_EQ(G::pending[6], 1u);
}

// A second DelayedInt while one counts down keeps the first level and the
// parked slice remainder; both fire in time order.
TEST_F(Core68, NestedDelayedIntKeepsBothLevelsAndTheRemainder) {
  G::f = 0x2700;  // requests stay pending, so the order is visible
  struct Case {
    int second, secondLevel;
    int firstFires, secondFires;  // cycles after the second call
  };
  const Case cases[] = {{200, 2, 600, 200}, {900, 2, 600, 900}, {600, 2, 600, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    G::pending[6] = G::pending[2] = 0;
    G::d_pend = 0;
    G::clocks = 300;
    G::DelayedInt(1000, 6);
    G::clocks = 600;  // 400 cycles of the delay used
    G::DelayedInt(c.second, c.secondLevel);
    int elapsed = 0;
    int fired[8] = {};
    for (int guard = 0; guard < 4 && G::d_pend; ++guard) {
      elapsed += G::clocks;
      G::clocks = 0;
      const int level = int(G::d_pend);
      ASSERT_TRUE(G::serviceDelayedInt());
      fired[level] = elapsed;
    }
    EXPECT_EQ(fired[6], c.firstFires);
    EXPECT_EQ(fired[2], c.secondFires);
    EXPECT_EQ(G::pending[6], 1u);
    EXPECT_EQ(G::pending[2], 1u);
    EXPECT_EQ(G::clocks, 300);  // the parked slice remainder comes back last
    EXPECT_EQ(G::d_pend, 0u);
  }
}

TEST_F(Core68, RteFromLevel4InVerticalBlankEndsTheSlice) {
  G::reg68[15] = 0x1000;
  pokeW(0x1000, 0x2000);
  pokeL(0x1002, 0x3000);
  G::f = 0x2400;
  G::in_vbl = 1;
  code({0x4E73});
  step();
  EXPECT_EQ(G::clocks, -3);
  EXPECT_EQ(G::MPC, 0x3000u);
  EXPECT_EQ(G::reg68[15], 0x1006u);
}

TEST(Core68Hexw, LevelTwoBurstThenLevelThree) {
  powerOn(Program68::Hexw);
  pokeL(0x68, 0x5000);  // vector 2
  pokeL(0x6C, 0x5100);  // vector 3
  G::reg68[15] = 0x8000;
  G::f = 0x2000;
  G::joycount = 8;
  int level2 = 0;
  G::raise_int(2);
  for (int guard = 0; guard < 20; ++guard) {
    if (G::MPC == 0x5000) ++level2;
    if (G::MPC == 0x5100) break;
    G::loadSR(0x2000);  // what the handler's RTE does to the mask
  }
  EXPECT_EQ(level2, 7);  // the eighth entry is interrupted at once by level 3
  EXPECT_EQ(G::MPC, 0x5100u);
  EXPECT_EQ((G::f >> 8) & 7, 3u);
  EXPECT_EQ(G::pending[2], 0u);
  EXPECT_EQ(G::joycount, 0);
}

TEST(Core68Plain, LevelTwoIsOrdinaryOutsideHexw) {
  powerOn(Program68::Gleddo);
  pokeL(0x68, 0x5000);
  G::reg68[15] = 0x8000;
  G::f = 0x2000;
  G::joycount = 8;
  G::raise_int(2);
  EXPECT_EQ(G::MPC, 0x5000u);
  EXPECT_EQ(G::pending[2], 0u);
  EXPECT_EQ(G::joycount, 8);
}

// Address translation per program.
TEST(AddressSpace, TranslationPerProgram) {
  struct Case {
    Program68 program;
    uint32_t address, translated;
  };
  const Case cases[] = {
      {Program68::Tivvery, 0x800010, 0x000010}, {Program68::Tivvery, 0x7FFFFF, 0x7FFFFF},
      {Program68::Gras, 0x3F8123, 0x3F0123},    {Program68::Gras, 0x3F7FFF, 0x3F7FFF},
      {Program68::Gras, 0x7F8123, 0x3F0123},    {Program68::Zoff, 0x3F8123, 0x3F8123},
      {Program68::Hexw, 0x1080000, 0x080000},   {Program68::Holmg, 0xFF123456, 0x123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(variant68(c.program).name);
    powerOn(c.program);
    EXPECT_EQ(G::translate(c.address), c.translated);
  }
}

TEST(AddressSpace, WritesAboveTheMaskLandTranslated) {
  powerOn(Program68::Tivvery);
  G::reg68[0] = 0xABCD;
  G::reg68[8] = 0x800010;
  code({0x3080});  // MOVE.W D0,(A0)
  step();
  ASSERT_EQ(testboard68::writes.size(), 1u);
  EXPECT_EQ(testboard68::writes[0].address, 0x10u);
  EXPECT_EQ(peekW(0x10), 0xABCDu);
}

TEST(AddressSpace, GrasFoldOnReads) {
  powerOn(Program68::Gras);
  pokeW(0x3F0120, 0x1234);
  G::reg68[8] = 0x3F8120;
  code({0x3210});  // MOVE.W (A0),D1
  step();
  EXPECT_EQ(G::reg68[1] & 0xFFFF, 0x1234u);
}

TEST(AddressSpace, LongStoredBigEndian) {
  powerOn();
  G::reg68[0] = 0x12345678;
  G::reg68[8] = 0x3000;
  code({0x2080, 0x3210});  // MOVE.L D0,(A0); MOVE.W (A0),D1
  step();
  step();
  EXPECT_EQ(G::prog_space[0x3000], 0x12);
  EXPECT_EQ(G::prog_space[0x3003], 0x78);
  EXPECT_EQ(G::reg68[1] & 0xFFFF, 0x1234u);
}

// TIVVERY's bank window: fetches are reported raw and translated.
TEST(BankWindow, FetchReports) {
  struct Case {
    Program68 program;
    uint32_t pc;
    std::vector<uint32_t> reports;
  };
  const Case cases[] = {
      {Program68::Tivvery, 0x040000, {0x040000, 0x040000}},
      {Program68::Tivvery, 0x840000, {0x040000}},
      {Program68::Tivvery, 0x140000, {0x140000, 0x140000}},
      {Program68::Tivvery, 0x050000, {}},
      {Program68::Holmg, 0x040000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pc);
    powerOn(c.program);
    code({0x4E71}, c.pc);
    runOne();
    EXPECT_EQ(testboard68::chipReports, c.reports);
  }
}

TEST(BankWindow, DataReadsReportTranslatedAddresses) {
  powerOn(Program68::Tivvery);
  G::reg68[8] = 0x840010;
  code({0x2228, 0x0000});  // MOVE.L (0,A0),D1
  step();
  EXPECT_EQ(testboard68::chipReports, (std::vector<uint32_t>{0x040010, 0x040012}));
  testboard68::chipReports.clear();
  G::reg68[8] = 0x140010;
  code({0x1210});  // MOVE.B (A0),D1
  step();
  EXPECT_EQ(testboard68::chipReports, (std::vector<uint32_t>{0x140010}));
}

// Blocks that cross the end of the image are translated element by element.
TEST(AddressSpace, MovemAcrossTheEndOfTheImageWraps) {
  powerOn(Program68::Zoff);
  for (int i = 0; i < 8; ++i) G::reg68[i] = 0x11111111u * uint32_t(i + 1);
  G::reg68[8] = 0x3FFFF8;
  code({0x48D0, 0x00FF});  // MOVEM.L D0-D7,(A0)
  step();
  for (const auto& w : testboard68::writes) EXPECT_LT(w.address, G::imageSize);
  EXPECT_EQ(peekL(0x3FFFFC), 0x22222222u);
  EXPECT_EQ(peekL(0x000000), 0x33333333u);
  G::reg68[9] = 0x3FFFFC;
  code({0x4CD1, 0x0300}, 0x1000);  // MOVEM.L (A1),A0-A1
  step();
  EXPECT_EQ(G::reg68[8], 0x22222222u);
  EXPECT_EQ(G::reg68[9], 0x33333333u);
}

TEST(AddressSpace, LastByteReadsStayInside) {
  powerOn();
  G::prog_space[0xFFFFFF] = 0x5A;
  G::reg68[8] = 0xFFFFFF;
  code({0x3010});  // MOVE.W (A0),D0 at the last byte: the spare byte reads 0
  step();
  EXPECT_EQ(G::reg68[0] & 0xFFFF, 0x5A00u);
  G::reg68[8] = 0xFFFFFE;
  pokeW(0, 0xBEEF);
  code({0x2010});  // MOVE.L (A0),D0 wraps to address 0 for its second word
  step();
  EXPECT_EQ(G::reg68[0] & 0xFFFF, 0xBEEFu);
}

}  // namespace
