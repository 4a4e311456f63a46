// Fast paths and game hooks: at their trigger they do their documented effect;
// everywhere else each hooked or fast-path entry behaves exactly as the plain
// handler of its word, compared over random states.
#include "fixture68.h"

using namespace test68;

namespace {

// The programs the fast-path equivalence test visits; each one's tables are built separately by
// tablesOf, since powerOn builds a different table for each program.
constexpr Program68 kPrograms[] = {Program68::Tivvery, Program68::Gras,   Program68::Hexw, Program68::Holmg,
                                   Program68::Wuddle,  Program68::Gleddo, Program68::Zoff};

// One opcode to compare, with what compareWithPlain must plant after it so the handler has
// operands to fetch.
struct Equivalent {
  uint16_t opcode;
  int extensionWords;     // 0, 1 (random word) or 2 (an absolute long address inside the test area)
  // Added to the clocks left by the plain handler before comparing. Clocks count down, so a
  // cheaper fast path leaves more; for 0x3030 the fast path may leave 6 more than the plain MOVE.
  int cheaperBy;          // documented cycle saving of the fast path
};
// Fast-path words checked in every program of kPrograms; only 0x3030 carries a cycle saving, and
// the rest must match the plain handler cycle for cycle.
constexpr Equivalent kFastPaths[] = {
    {0x33C0, 2, 0}, {0x2010, 0, 0}, {0x2A10, 0, 0}, {0x2E10, 0, 0}, {0x1010, 0, 0}, {0x1011, 0, 0},
    {0x3039, 2, 0}, {0x3C39, 2, 0}, {0x3491, 0, 0}, {0x3030, 1, 6}, {0x3010, 0, 0}, {0x3015, 0, 0},
    {0x3017, 0, 0}, {0x3290, 0, 0}, {0x4EB9, 2, 0}, {0x4A39, 2, 0},
};
// A hook belongs to one program's table, so each entry names the program whose tables are built
// for it.
struct ProgramHook {
  Program68 program;
  Equivalent e;
};
// Hooked words away from their trigger addresses (the code sits at 0x2000).
constexpr ProgramHook kHooks[] = {
    {Program68::Tivvery, {0x01D0, 0, 0}}, {Program68::Tivvery, {0x4A79, 2, 0}}, {Program68::Tivvery, {0x4AB9, 2, 0}},
    {Program68::Tivvery, {0x60F6, 0, 0}}, {Program68::Tivvery, {0x303B, 1, 0}}, {Program68::Hexw, {0x1184, 1, 0}},
    {Program68::Hexw, {0x4A39, 2, 0}},    {Program68::Hexw, {0xE0D0, 0, 0}},    {Program68::Hexw, {0xE0E8, 1, 0}},
    {Program68::Gleddo, {0x67F8, 0, 0}},  {Program68::Gleddo, {0x720C, 0, 0}},
};

// The program's table with and without its fast paths and hooks.
struct Tables {
  // hooked is the table exactly as powerOn leaves it; plain is the same program's table rebuilt by
  // prepops(true, false).
  std::vector<G::Handler> hooked, plain;
};
// Copies the program's table after powerOn, then rebuilds it with prepops(true, false) and copies
// it again; em_optable is left holding the plain table afterwards.
Tables tablesOf(Program68 program) {
  powerOn(program);
  Tables t;
  t.hooked.assign(G::em_optable, G::em_optable + 65536);
  G::prepops(true, false);
  t.plain.assign(G::em_optable, G::em_optable + 65536);
  return t;
}

// Runs both handlers from the same random state 100 times. The hooked run goes first, then the
// snapshot taken before it is restored, then the plain run follows, and the two results must be
// equal. The seed fixes the sequence of states, so a failure reproduces.
void compareWithPlain(const Tables& t, const Equivalent& e, uint32_t seed) {
  const G::Handler hooked = t.hooked[e.opcode], plain = t.plain[e.opcode];
  // An unbound plain entry would make the comparison meaningless, so the case stops here.
  ASSERT_NE(plain, G::nothing);
  std::mt19937 rng(seed);
  for (int i = 0; i < 100; ++i) {
    randomState(rng);
    pokeW(kCode, e.opcode);
    if (e.extensionWords == 1) pokeW(kCode + 2, rng());
    // The mask applies after the modulo, so the offset is made even: an offset of 0x123 becomes
    // 0x122, which keeps word and long accesses through the address aligned.
    if (e.extensionWords == 2) pokeL(kCode + 2, kArea + (rng() % kAreaSize & ~1u));
    // The handler is called directly rather than through step. op, MPC (already past the opcode
    // word, at its first extension word) and the clock count are therefore set here the way
    // dispatch would leave them.
    G::op = e.opcode;
    G::MPC = kCode + 2;
    G::clocks = 1000;
    // Taken after the code and extension words are planted, so restore(before) gives the plain run
    // the same instruction as well as the same registers.
    const Snapshot before = take();
    hooked();
    Snapshot a = take();
    restore(before);
    plain();
    Snapshot b = take();
    b.clocks += e.cheaperBy;
    expectSame(a, b);
    // Leaves at the first mismatch instead of reporting up to 100 failures for one opcode.
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(FastPaths, SameResultsAsTheGeneralHandlersInEveryProgram) {
  for (Program68 p : kPrograms) {
    // Built once per program and shared by all sixteen fast paths, since tablesOf powers the
    // machine on each time it is called.
    const Tables t = tablesOf(p);
    for (const Equivalent& e : kFastPaths) {
      SCOPED_TRACE(std::string(variant68(p).name) + " " + std::to_string(e.opcode));
      // Seeding with the opcode gives each word its own stable set of states.
      compareWithPlain(t, e, e.opcode);
    }
  }
}

TEST(Hooks, AwayFromTheTriggerTheHookIsThePlainHandler) {
  for (const ProgramHook& h : kHooks) {
    SCOPED_TRACE(std::string(variant68(h.program).name) + " " + std::to_string(h.e.opcode));
    // The +7 keeps these states apart from the fast-path run of the same word, since 0x4A39
    // appears both as a fast path and as a Hexw hook.
    compareWithPlain(tablesOf(h.program), h.e, h.e.opcode + 7);
  }
}

// Chip reports of the fast paths per program.
TEST(FastPaths, ChipReports) {
  // A0 to A2 go into reg68[8..10]; reports is the whole list of chip reports expected from one
  // step, in order.
  struct Case {
    Program68 program;
    uint16_t opcode;
    uint32_t a0, a1, a2;
    std::vector<uint32_t> reports;
  };
  // The expected lists fix count and order. The long read 0x2A10 from 0x38000 in Holmg expects
  // 0x38000 then 0x38002, while the same read from 0x1038000 expects nothing. In Tivvery, a MOVE.W
  // (A0),(A1) from 0x840000 expects a report of 0x040000.
  const Case cases[] = {
      {Program68::Holmg, 0x2A10, 0x38000, 0, 0, {0x38000, 0x38002}},
      {Program68::Holmg, 0x3010, 0x38010, 0, 0, {0x38010}},
      {Program68::Holmg, 0x1011, 0, 0x3FFFF, 0, {0x3FFFF}},
      {Program68::Holmg, 0x3290, 0x38000, 0x5000, 0, {0x38000}},
      {Program68::Holmg, 0x2A10, 0x1038000, 0, 0, {}},
      {Program68::Gleddo, 0x3491, 0, 0x80010, 0x80020, {0x80010, 0x80020}},
      {Program68::Gleddo, 0x2010, 0x87FFE, 0, 0, {0x87FFE}},
      {Program68::Gleddo, 0x1010, 0x80000, 0, 0, {}},
      {Program68::Hexw, 0x3290, 0x80040, 0x5000, 0, {0x80040}},
      {Program68::Hexw, 0x3290, 0x1080000, 0x5000, 0, {}},
      {Program68::Hexw, 0x3010, 0x80040, 0, 0, {}},
      {Program68::Hexw, 0x2010, 0x8001E, 0, 0, {0x8001E, 0x80020}},
      {Program68::Tivvery, 0x3290, 0x040000, 0x5000, 0, {0x040000, 0x040000}},
      {Program68::Tivvery, 0x3290, 0x840000, 0x5000, 0, {0x040000}},
      {Program68::Tivvery, 0x2010, 0x040000, 0, 0, {0x040000, 0x040002, 0x040000, 0x040002}},
      {Program68::Gras, 0x2010, 0x80000, 0, 0, {}},
      {Program68::Wuddle, 0x3290, 0x38000, 0x5000, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(variant68(c.program).name) + " " + std::to_string(c.opcode));
    powerOn(c.program);
    G::reg68[8] = c.a0;
    G::reg68[9] = c.a1;
    G::reg68[10] = c.a2;
    code({c.opcode});
    step();
    // Compared as whole vectors, so an extra, missing or reordered report fails.
    EXPECT_EQ(testboard68::chipReports, c.reports);
  }
}

// A report before the read lets the read see the bank the access selected; a
// report after it does not. The stand-in chip "switches banks" by rewriting the word.
TEST(FastPaths, ReportsBeforeOrAfterTheRead) {
  // movedWord is what reaches the destination: 0xBEEF when the report ran before the read, or
  // 0x1111, the word planted beforehand, when it ran after.
  struct Case {
    Program68 program;
    uint16_t opcode;
    uint32_t movedWord;
  };
  const Case cases[] = {
      {Program68::Holmg, 0x3290, 0xBEEF},   // MOVE.W (A0),(A1): before
      {Program68::Tivvery, 0x3290, 0xBEEF}, // before (the window test)
      {Program68::Gleddo, 0x3290, 0xBEEF},
      {Program68::Holmg, 0x3010, 0x1111},   // MOVE.W (A0),D0: after
      {Program68::Gleddo, 0x3010, 0x1111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(variant68(c.program).name) + " " + std::to_string(c.opcode));
    powerOn(c.program);
    // The source address for the program; the chip callback below rewrites this same word.
    const uint32_t a = c.program == Program68::Holmg ? 0x38000 : c.program == Program68::Gleddo ? 0x80000 : 0x40000;
    // Static so the captureless lambda below can reach it; it is reassigned in each case before
    // the step can call the lambda.
    static uint32_t bankWord;
    bankWord = a;
    testboard68::settings.chipAccess = [](uint32_t) { pokeW(bankWord, 0xBEEF); };
    pokeW(a, 0x1111);
    G::reg68[8] = a;
    G::reg68[9] = 0x5000;
    code({c.opcode});
    step();
    // MOVE.W (A0),(A1) leaves the word at A1 = 0x5000, while MOVE.W (A0),D0 leaves it in the low
    // word of D0.
    const uint32_t moved = c.opcode == 0x3290 ? peekW(0x5000) : (G::reg68[0] & 0xFFFF);
    EXPECT_EQ(moved, c.movedWord);
  }
}

// A report callback that finds one write already recorded shows that the Gleddo 0x3491 fast path
// issues its reports, source 0x80010 included, only after writing to 0x80020.
TEST(FastPaths, GleddoReportsAfterTheWrite) {
  powerOn(Program68::Gleddo);
  static size_t writesAtFirstReport;
  // 99 marks the count as not yet recorded, so only the first report stores it.
  writesAtFirstReport = 99;
  testboard68::settings.chipAccess = [](uint32_t) {
    if (writesAtFirstReport == 99) writesAtFirstReport = testboard68::writes.size();
  };
  G::reg68[9] = 0x80010;
  G::reg68[10] = 0x80020;
  code({0x3491});
  step();
  EXPECT_EQ(writesAtFirstReport, 1u);
  ASSERT_EQ(testboard68::writes.size(), 1u);
  EXPECT_EQ(testboard68::writes[0].address, 0x80020u);
  EXPECT_EQ(testboard68::chipReports, (std::vector<uint32_t>{0x80010, 0x80020}));
}

// Powers on Tivvery before each test, so its hooks are in the table.
class Tivvery : public ::testing::Test {
protected:
  void SetUp() override { powerOn(Program68::Tivvery); }
};

// BSET D0,(A0) at either trigger address costs 4 cycles and only raises the breakpoint: no bit is
// set, Z keeps 0 and no write is recorded. Two bytes past the first trigger, the same word does a
// plain BSET of bit 3 on the clear byte, giving 0x08 with Z set.
TEST_F(Tivvery, BsetHookAtItsTwoAddressesOnlyFaults) {
  for (uint32_t at : {0xFBDEu, 0x128D8u}) {
    SCOPED_TRACE(at);
    G::breakpt = 0;
    // Bit 3, so a real BSET would leave 0x08.
    G::reg68[0] = 3;
    G::reg68[8] = 0x3000;
    pokeB(0x3000, 0x00);
    G::iiZ = 0;
    code({0x01D0}, at);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(peekB(0x3000), 0u);
    EXPECT_EQ(G::iiZ, 0u);
    EXPECT_EQ(G::breakpt, 1u);
    EXPECT_TRUE(testboard68::writes.empty());
  }
  // Reuses the registers and the clear byte left by the loop.
  code({0x01D0}, 0xFBE0);
  step();
  EXPECT_EQ(peekB(0x3000), 0x08u);
  EXPECT_EQ(G::iiZ, 1u);
}

// 0x6EFE is BGT.S to its own address. With N and V clear, Z = 0 makes the condition true, yet the
// hook falls through in 4 cycles for both values of Z.
TEST_F(Tivvery, BgtToItselfNeverBranches) {
  for (uint32_t z : {0u, 1u}) {
    G::iiZ = z;
    G::iiN = G::iiV = 0;
    code({0x6EFE});
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(G::MPC, kCode + 2);
  }
}

// At 0x1A3AE, the BRA.S with displacement -10 goes to 0x1A3B0 - 10, counting from the PC after the
// opcode. With D0 = 1 it costs 14 cycles and reports the stack address A7 + 27; with D0 = 0 it
// costs 10 and reports nothing.
TEST_F(Tivvery, BranchHookReportsTheStackByte) {
  G::reg68[15] = 0x140000 - 27 + 4;  // A7 + 27 = 0x140004, inside the window
  code({0x60F6}, 0x1A3AE);
  G::reg68[0] = 1;
  EXPECT_EQ(step(), 14);
  EXPECT_EQ(G::MPC, 0x1A3B0u - 10);
  EXPECT_EQ(testboard68::chipReports, (std::vector<uint32_t>{0x140004}));
  testboard68::chipReports.clear();
  code({0x60F6}, 0x1A3AE);
  G::reg68[0] = 0;
  EXPECT_EQ(step(), 10);
  EXPECT_TRUE(testboard68::chipReports.empty());
}

// File-scope so the captureless soundCommand lambda can record into them.
unsigned gCommand;
int gCommands;
// The index is taken from the extension word at 0x1A1FE, so D2.W = 0x4524 reads 0x1A1FE + 0x4524.
// The expected command 0x24 is D2's low byte; placed at 0x1A1FA, the same instruction sends
// nothing.
TEST_F(Tivvery, MoveHookSendsTheSoundCommandAtItsAddress) {
  gCommands = 0;
  G::game.soundCommand = [](unsigned c) { gCommand = c; ++gCommands; };
  G::reg68[2] = 0x1234524;
  pokeW(0x1A1FE + 0x4524, 0x4321);
  code({0x303B, 0x2000}, 0x1A1FC);  // MOVE.W (0,PC,D2.W),D0
  step();
  EXPECT_EQ(gCommands, 1);
  EXPECT_EQ(gCommand, 0x24u);
  EXPECT_EQ(G::reg68[0] & 0xFFFF, 0x4321u);
  EXPECT_EQ(G::iiN, 0u);
  code({0x303B, 0x2000}, 0x1A1FA);
  step();
  EXPECT_EQ(gCommands, 1);
}

// At 0x2E0001, the TST.B takes 16 cycles, sets N from 0x80, clears the byte and calls rasterReport
// once. At 0x2E0003 the byte is left as it is and no report follows.
TEST(Hexw, RasterPollFlipsBitSevenAndReports) {
  powerOn(Program68::Hexw);
  static int reports;
  reports = 0;
  G::game.rasterReport = [] { ++reports; };
  pokeB(0x2E0001, 0x80);
  code({0x4A39, 0x002E, 0x0001});
  EXPECT_EQ(step(), 16);
  EXPECT_EQ(G::iiN, 1u);  // flags from the byte before the flip
  EXPECT_EQ(peekB(0x2E0001), 0x00u);
  EXPECT_EQ(reports, 1);
  pokeB(0x2E0003, 0x80);
  code({0x4A39, 0x002E, 0x0003});
  step();
  EXPECT_EQ(peekB(0x2E0003), 0x80u);
  EXPECT_EQ(reports, 1);
}

// After ASR.W the C flag holds the old bit 0, so 0x0002 leaves C clear and clocks at 1, while
// 0x0003 does not. Holmg runs the same code at 0x1A712 without the skip.
TEST(Hexw, MemoryAsrIdleSkip) {
  for (uint32_t word : {0x0002u, 0x0003u}) {
    SCOPED_TRACE(word);
    powerOn(Program68::Hexw);
    G::reg68[8] = 0x3000;
    pokeW(0x3000, word);
    code({0xE0D0}, 0x1A712);  // ASR.W (A0), ending at 0x1A714
    step();
    // With C clear the next instruction ends the slice.
    EXPECT_EQ(G::clocks == 1, (word & 1) == 0);
  }
  powerOn(Program68::Holmg);
  G::reg68[8] = 0x3000;
  code({0xE0D0}, 0x1A712);
  step();
  EXPECT_NE(G::clocks, 1);
}

// Dispatches by hand as step would: it fetches the big-endian word from prog_space at the
// translated PC, advances MPC, takes the 4 fetch cycles and calls the handler. The expected -3
// equals 1 minus those 4 cycles, matching the clocks == 1 seen after the ASR skip.
TEST(Shaveclocks, NextInstructionEndsTheSlice) {
  powerOn();
  code({0x4E71});
  G::shaveclocks();
  const uint32_t pc = G::translate(G::MPC);
  G::op = (uint32_t(G::prog_space[pc]) << 8) | G::prog_space[pc + 1];
  G::MPC += 2;
  G::clocks -= 4;
  G::em_optable[G::op]();
  EXPECT_EQ(G::clocks, -3);
}

}  // namespace
