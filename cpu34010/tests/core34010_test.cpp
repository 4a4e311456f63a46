// Core state, reset, the run loop with its scanline budget, interrupts and the
// unregistered-opcode path.
#include "fixture34010.h"

using namespace test34010;

namespace {

class Core : public Cpu {
protected:
  static constexpr uint32_t kIntEnable = M::kIoBase + 16 * M::INTENB;
  static void vector(int n, uint32_t target) { M::poke32(0xFFFFFFE0u - 32u * n, target); }
};

TEST_F(Core, ResetReadsTheVectorAndClearsState) {
  vector(0, kCode + 0x100);
  reg(A3) = 5;
  reg(B7) = 6;
  M::fields[0].Set(7, 1);
  M::Reset();
  EXPECT_EQ(M::GetPC(), kCode + 0x100);
  EXPECT_EQ(reg(A3), 0u);
  EXPECT_EQ(reg(B7), 0u);
  EXPECT_EQ(reg(SP), 0u);
  EXPECT_EQ(M::ST, 0xFFFFFFFFu);
  EXPECT_EQ(flags(), FN | FC | FZ | FV);
  EXPECT_EQ(M::fields[0].size, 7u);
  EXPECT_EQ(M::clocks, 1);
  EXPECT_EQ(testboard34010::boardResets, 1);
}

// A request left pending from before the reset is dropped: taking it with
// SP = 0 would push into the program ROM's vector page.
TEST_F(Core, ResetDropsPendingInterrupts) {
  vector(0, kCode + 0x100);
  vector(1, kCode + 0x200);
  M::setIoWord(M::INTENB, 0x2);
  M::setIoWord(M::INTPEND, 0x2);
  M::Reset();
  EXPECT_EQ(M::GetPC(), kCode + 0x100);
  EXPECT_EQ(M::peek32(0xFFFFFFC0), kCode + 0x200);
  EXPECT_EQ(M::ioWord(M::INTPEND), 0);
}

TEST_F(Core, InterruptEntryPushesPcAndStatus) {
  vector(10, kCode + 0x300);
  reg(SP) = kData + 0x1000;
  M::SetPC(kCode + 0x40);
  M::ST = M::kStatusIE | 0x45;
  setFlags(FZ);
  M::setIoWord(M::INTENB, 0x400);
  M::raise_int(10);
  EXPECT_EQ(M::GetPC(), kCode + 0x300);
  EXPECT_EQ(M::clocks, 1000 - 16);
  EXPECT_EQ(M::peek32(kData + 0x1000 - 32), kCode + 0x40);
  EXPECT_EQ(M::peek32(kData + 0x1000 - 64), 0x20200045u);
  EXPECT_EQ(M::ST, 0x10u);
  EXPECT_EQ(M::ioWord(M::INTPEND), 0x400);  // only interrupt 1 is acknowledged by the core
}

TEST_F(Core, PriorityAndPendingRules) {
  vector(1, kCode + 0x100);
  vector(10, kCode + 0x200);
  reg(SP) = kData + 0x1000;
  M::setIoWord(M::INTENB, 0x402);
  M::ST = 0;
  M::raise_int(1);
  M::raise_int(10);
  EXPECT_EQ(M::ioWord(M::INTPEND), 0x402);  // IE clear: both wait
  EXPECT_EQ(reg(SP), kData + 0x1000);
  M::SetPsw(M::kStatusIE);
  EXPECT_EQ(M::GetPC(), kCode + 0x200);  // display interrupt first
  M::setIoWord(M::INTPEND, 0x002);       // the handler clears its own bit
  pokeWords(kCode + 0x200, {word::RETI});
  M::SetPC(kCode + 0x200);
  step();
  EXPECT_EQ(M::GetPC(), kCode + 0x100);  // RETI's check takes interrupt 1
  EXPECT_EQ(M::ioWord(M::INTPEND), 0);
}

// EINT does not check; a write to INTENB checks before storing, so it sees the old value.
TEST_F(Core, EnableWritesCheckBeforeTheValueIsStored) {
  vector(1, kCode + 0x100);
  reg(SP) = kData + 0x1000;
  M::ST = 0;
  M::setIoWord(M::INTENB, 0x2);
  M::raise_int(1);
  load([](Assembler& a) {
    a.emit(word::EINT);
    a.movk(2, A0);
    a.moveToAbs(A0, kIntEnable, 0);
    a.moveToAbs(A0, kIntEnable, 0);
  });
  M::setIoWord(M::INTENB, 0);
  step(3);
  EXPECT_EQ(M::ioWord(M::INTENB), 2);
  EXPECT_EQ(M::ioWord(M::INTPEND), 2);
  step();
  EXPECT_EQ(M::GetPC(), kCode + 0x100);
}

// With a request enabled and pending, EINT sets IE without taking it; the next
// check (here PUTST's) does.
TEST_F(Core, EintLeavesAnEnabledRequestForTheNextCheck) {
  vector(1, kCode + 0x100);
  reg(SP) = kData + 0x1000;
  M::ST = 0;
  M::setIoWord(M::INTENB, 0x2);
  M::raise_int(1);
  load([](Assembler& a) {
    a.emit(word::EINT);
    a.op(Op1::GETST, A1);
    a.op(Op1::PUTST, A1);
  });
  step();
  EXPECT_EQ(M::GetPC(), kCode + 16);
  EXPECT_EQ(M::ST & M::kStatusIE, M::kStatusIE);
  EXPECT_EQ(M::ioWord(M::INTPEND), 2);
  EXPECT_EQ(reg(SP), kData + 0x1000);
  step();
  EXPECT_EQ(M::GetPC(), kCode + 32);
  step();
  EXPECT_EQ(M::GetPC(), kCode + 0x100);
  EXPECT_EQ(M::peek32(kData + 0x1000 - 32), kCode + 48);
}

// The order in which enabled, pending requests are taken: host interrupt
// (trap 9), display (10), window violation (11), external 1 (acknowledged by
// the core), external 2.
TEST_F(Core, RequestsAreTakenInTheirOrder) {
  struct Case { uint16_t enabled, pending; int trap; uint16_t pendingAfter; };
  const Case cases[] = {
      {0x0E06, 0x0E06, 9, 0x0E06},  {0x0C06, 0x0E06, 10, 0x0E06}, {0x0806, 0x0E06, 11, 0x0E06},
      {0x0006, 0x0E06, 1, 0x0E04},  {0x0004, 0x0E06, 2, 0x0E06},  {0x0200, 0x0200, 9, 0x0200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.enabled << " " << c.pending);
    for (int n : {1, 2, 9, 10, 11}) vector(n, kCode + 0x100u * uint32_t(n));
    reg(SP) = kData + 0x1000;
    M::SetPC(kCode);
    M::ST = 0;
    M::setIoWord(M::INTENB, c.enabled);
    M::setIoWord(M::INTPEND, c.pending);
    M::SetPsw(M::kStatusIE);
    EXPECT_EQ(M::GetPC(), kCode + 0x100u * uint32_t(c.trap));
    EXPECT_EQ(M::ioWord(M::INTPEND), c.pendingAfter);
    EXPECT_EQ(reg(SP), kData + 0x1000 - 64);
  }
}

// 328 one-cycle instructions fill a line of 325 cycles (whole batches of four);
// the deficit is not carried into the next line.
TEST_F(Core, ScanlineBudgetInBatchesOfFour) {
  load([](Assembler& a) {
    for (int i = 0; i < 1000; ++i) a.addk(1, A0);
  });
  testboard34010::settings.linesPerFrame = 1;
  M::clocks = M::CLOCKS_PER_SCANLINE;
  EXPECT_EQ(M::ongo(), 1);
  EXPECT_EQ(reg(A0), 328u);
  EXPECT_EQ(M::clocks, M::CLOCKS_PER_SCANLINE);
  M::ongo();
  EXPECT_EQ(reg(A0), 656u);
}

// A handler that drives the budget negative in the first instruction of a
// batch still lets the other three run.
TEST_F(Core, BatchAlwaysCompletes) {
  load([](Assembler& a) {
    reg(A1) = 1;
    a.op(Op2::DIVU, A1, A3);
    a.addk(1, A0);
    a.addk(1, A0);
    a.addk(1, A0);
    a.addk(1, A0);
  });
  testboard34010::settings.linesPerFrame = 1;
  M::clocks = 1;
  M::ongo();
  EXPECT_EQ(reg(A0), 3u);
  EXPECT_EQ(testboard34010::scanlines, 1);
}

// A program that never ends a frame returns after the bound, not never.
TEST_F(Core, RunLoopIsBounded) {
  load([](Assembler& a) {
    Label self = a.here_label();
    a.jr(Cond::UC, self);
  });
  testboard34010::settings.linesPerFrame = 0;
  EXPECT_EQ(M::ongo(), 0);
  EXPECT_EQ(testboard34010::scanlines, M::kMaxScanlinesPerCall);
}

TEST_F(Core, UnregisteredOpcodePausesOnceAndEndsTheScanline) {
  static int pauses, reasons;
  pauses = 0;
  reasons = 0;
  M::game.pause = [](int r) { ++pauses; reasons |= r; };
  M::game.pauseReasons = [] { return reasons; };
  pokeWords(kCode, {0xDF1A, 0x0200});
  M::SetPC(kCode);
  step();
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(M::clocks, 1);
  EXPECT_EQ(M::GetPC(), kCode + 16);
  step();  // already paused for this reason: no second call
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(M::clocks, 1);
}

TEST_F(Core, HitbreakFlagsAndGoesOn) {
  static int faults;
  faults = 0;
  M::game.logicFault = [] { ++faults; };
  load([](Assembler& a) {
    a.emit(word::PIXBLT_XYXY);
    a.addk(1, A0);
  });
  step(2);
  EXPECT_EQ(M::breakpt, 1u);
  EXPECT_STREQ(M::lastBreak, "Unimplemented PIXBLT XYXY");
  EXPECT_EQ(faults, 1);
  EXPECT_EQ(reg(A0), 1u);
}

// A program counter that runs off the pool's end is sent to the zero page.
TEST_F(Core, ProgramCounterOffThePoolIsContained) {
  M::vMPC = M::zero_page + M::kPageBytes - 2;
  testing::internal::CaptureStderr();
  M::clockdown();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(M::vMPC, M::zero_page);
  EXPECT_NE(err.find("program counter left mapped memory"), std::string::npos);
  // Running off again says nothing more until the next power-on.
  M::vMPC = M::zero_page + M::kPageBytes - 2;
  testing::internal::CaptureStderr();
  M::clockdown();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(M::vMPC, M::zero_page);
}

}  // namespace
