// Core state: reset, the run loop's slices and frames, interrupts gated by the
// PSW priority, and the opcode table's registration rules.
#include "fixtureT11.h"

namespace testT11 {
namespace {

TEST_F(T11Test, ResetGivesThePowerOnState) {
  M::r[3] = 0x1234;
  M::pending[2] = 1;
  setFlags(0xF);
  M::clocks = 7;
  testboardT11::boardResets = 0;
  M::Reset();
  EXPECT_EQ(testboardT11::boardResets, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(M::r[i], 0) << i;
  EXPECT_EQ(M::r[6], 0x0800);
  EXPECT_EQ(M::r[7], 0x8000);
  EXPECT_EQ(M::f, 0x00E0);
  EXPECT_EQ(flags(), 0);
  EXPECT_EQ(M::clocks, 1200);
  for (uint32_t p : M::pending) EXPECT_EQ(p, 0u);
  // the first instruction executed is the word at 0x8000
  load("MOV #0x4321, R0");
  step();
  EXPECT_EQ(M::r[0], 0x4321);
}

// Every instruction costs one count: a frame is 7 slices of 1200.
TEST_F(T11Test, AFrameIsSevenSlicesOfTwelveHundredInstructions) {
  load("loop: INC R0\n BR loop");
  M::ongo();
  EXPECT_EQ(testboardT11::slices, 7);
  EXPECT_EQ(M::r[0], 8400 / 2);
  EXPECT_EQ(M::clocks, 1200);
  M::ongo();
  EXPECT_EQ(testboardT11::slices, 14);
  EXPECT_EQ(M::r[0], 8400);
}

// An instruction that sets the count to 1 ends the slice with itself.
void endSlice(uint16_t) { M::clocks = 1; }

TEST_F(T11Test, AHandlerThatSetsTheCountToOneEndsTheSlice) {
  testboardT11::settings.slicesPerFrame = 1;
  M::op_registeri(endSlice, 0000007);
  load("INC R0\n .word 7\nloop: INC R0\n BR loop");
  M::ongo();
  EXPECT_EQ(M::r[0], 1);
  EXPECT_EQ(M::r[7], 0x8004);
  EXPECT_EQ(testboardT11::slices, 1);
}

class InterruptsT11 : public T11Test {
protected:
  void SetUp() override {
    T11Test::SetUp();
    // level 1 at 0x40, level 2 at 0x50: handlers at 0x9100 and 0x9200
    pokeWord(0x0040, 0x9100);
    pokeWord(0x0042, 0x0020);  // priority 1
    pokeWord(0x0050, 0x9200);
    pokeWord(0x0052, 0x0040);  // priority 2
    load("RTI", 0x9100);
    load("RTI", 0x9200);
    M::r[7] = 0x8000;
  }
};

TEST_F(InterruptsT11, AnAdmittedRequestPushesPswAndPcAndLoadsTheVector) {
  M::setPSW(0x0000);
  setFlags(FZ | FC);
  M::r[7] = 0x8123;
  M::raise_int(2);
  EXPECT_EQ(M::r[7], 0x9200);
  EXPECT_EQ(M::f, 0x0040);
  EXPECT_EQ(flags(), 0);
  EXPECT_EQ(M::r[6], 0x07FC);
  EXPECT_EQ(peekWord(0x07FE), 0x0005);
  EXPECT_EQ(peekWord(0x07FC), 0x8123);
  EXPECT_EQ(M::pending[2], 0u);
  step();  // RTI
  EXPECT_EQ(M::r[7], 0x8123);
  EXPECT_EQ(M::r[6], 0x0800);
  EXPECT_EQ(flags(), FZ | FC);
}

TEST_F(InterruptsT11, RequestsWaitForThePriorityToDropThenTheHighestGoesFirst) {
  M::raise_int(1);
  M::raise_int(2);
  EXPECT_EQ(M::r[7], 0x8000);
  EXPECT_EQ(M::pending[1], 1u);
  EXPECT_EQ(M::pending[2], 1u);
  load("MTPS #0\n NOP");
  step();  // priority 0: level 2 first; its PSW (priority 2) keeps level 1 waiting
  EXPECT_EQ(M::r[7], 0x9200);
  EXPECT_EQ(M::pending[2], 0u);
  EXPECT_EQ(M::pending[1], 1u);
  step();  // RTI back to priority 0 admits level 1
  EXPECT_EQ(M::r[7], 0x9100);
  EXPECT_EQ(M::pending[1], 0u);
  EXPECT_EQ(peekWord(0x07FC), 0x8004);  // level 1 returns to where level 2 would have
  step();
  EXPECT_EQ(M::r[7], 0x8004);
  EXPECT_EQ(M::priority(), 0);
  EXPECT_EQ(M::r[6], 0x0800);
}

TEST_F(InterruptsT11, ARequestAtOrBelowThePriorityStaysPending) {
  M::setPSW(0x0040);  // priority 2
  M::raise_int(2);
  M::raise_int(1);
  EXPECT_EQ(M::r[7], 0x8000);
  EXPECT_EQ(M::pending[2], 1u);
  M::setPSW(0x0020);  // priority 1 admits level 2 only
  EXPECT_EQ(M::r[7], 0x9200);
  EXPECT_EQ(M::pending[1], 1u);
}

// An admitted request clears its pending entry before it looks for others: a
// handler that runs at priority 0 is entered once, and a lower request still
// pending nests inside it at once.
TEST_F(InterruptsT11, AnEnteredLevelIsNoLongerPendingWhenTheOthersAreChecked) {
  pokeWord(0x0052, 0x0000);  // level 2's handler runs at priority 0
  M::raise_int(2);
  M::raise_int(1);
  load("MTPS #0");
  step();
  EXPECT_EQ(M::pending[2], 0u);
  EXPECT_EQ(M::pending[1], 0u);
  EXPECT_EQ(M::r[7], 0x9100);  // level 1 entered from level 2's first instruction
  EXPECT_EQ(M::r[6], 0x07F8);
  EXPECT_EQ(peekWord(0x07FC), 0x8004);  // level 2 returns behind the MTPS
  EXPECT_EQ(peekWord(0x07F8), 0x9200);  // level 1 returns to level 2's handler
  EXPECT_EQ(peekWord(0x07FA), 0x0000);
}

// Registrations: a later one replaces an earlier one, only where the mask matches.
TEST_F(T11Test, LaterRegistrationsReplaceEarlierOnesWhereTheMaskMatches) {
  M::op_register(endSlice, 0070000, 0177000);  // MUL's range
  for (uint32_t o = 0; o < 65536; ++o) {
    const bool inRange = (o & 0177000) == 0070000;
    if (inRange) EXPECT_EQ(M::em_optable[o], endSlice) << o;
    else ASSERT_NE(M::em_optable[o], endSlice) << o;
  }
  // the specialised entries sit over their general families
  EXPECT_NE(M::em_optable[0010001], M::em_optable[0010011]);  // MOV register / memory destination
  EXPECT_NE(M::em_optable[0000003], M::em_optable[0000400]);
}

}  // namespace
}  // namespace testT11
