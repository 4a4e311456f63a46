// Jumps, calls, loops, traps and the status and field instructions.
// Where these follow the board program rather than the chip: REV reads 8,
// and the NOP in front of 0xFFF48ED0 also steps over that word.
#include "fixture34010.h"

using namespace test34010;

namespace {

class Flow : public Cpu {};

// One condition code, the packed N C Z V flags set before the jump, and whether the jump must be
// taken; for example LT is taken with FN alone but not with FN | FV, because N and V then agree.
struct CondCase { Cond cc; int flags; bool taken; };
const CondCase kConditions[] = {
    {Cond::UC, 0, true},       {Cond::P, 0, true},        {Cond::P, FZ, false},      {Cond::P, FN, false},
    {Cond::LS, FC, true},      {Cond::LS, FZ, true},      {Cond::LS, 0, false},      {Cond::HI, 0, true},
    {Cond::HI, FC, false},     {Cond::LT, FN, true},      {Cond::LT, FN | FV, false}, {Cond::GE, FN | FV, true},
    {Cond::GE, FV, false},     {Cond::LE, FZ, true},      {Cond::LE, FV, true},      {Cond::LE, 0, false},
    {Cond::GT, 0, true},       {Cond::GT, FN | FV, true}, {Cond::GT, FZ, false},     {Cond::C, FC, true},
    {Cond::NC, FC, false},     {Cond::EQ, FZ, true},      {Cond::NE, FZ, false},     {Cond::V, FV, true},
    {Cond::NV, 0, true},       {Cond::N, FN, true},       {Cond::NN, FN, false},
};

// Each condition through the three jump forms: target, fall-through and cycles.
TEST_F(Flow, ConditionalJumpsInThreeLengths) {
  // Every condition runs through all three jump forms with the same flags, so a form that decodes
  // the condition differently fails under the trace of that condition.
  for (const CondCase& c : kConditions) {
    SCOPED_TRACE(testing::Message() << "cc " << int(c.cc) << " flags " << c.flags);
    enum Form { Short, Long, Absolute };
    for (Form form : {Short, Long, Absolute}) {
      Assembler a(kCode);
      Label target = a.newLabel();
      if (form == Short) a.jr(c.cc, target);
      if (form == Long) a.jrl(c.cc, target);
      if (form == Absolute) a.ja(c.cc, target);
      // Taken after the jump is emitted, so it already includes that form's own length, which
      // differs between the short, long and absolute encodings.
      const uint32_t fallThrough = a.here();
      // Five NOPs keep the target apart from the fall-through address, so a taken jump and an
      // untaken one end at different program counters.
      for (int i = 0; i < 5; ++i) a.emit(word::NOP);
      a.bind(target);
      pokeWords(kCode, a.finish());
      M::SetPC(kCode);
      setFlags(c.flags);
      const int cycles = step();
      EXPECT_EQ(M::GetPC(), c.taken ? a.address(target) : fallThrough);
      // Cycles charged beyond the fetch: short 1 and long 2 in both cases, while the absolute form
      // costs 3 when taken and 2 when not.
      const int want[] = {1, 2, c.taken ? 3 : 2};
      EXPECT_EQ(cycles, want[form]);
      // No jump form may change the flags it tested.
      EXPECT_EQ(flags(), c.flags);
    }
  }
}

// The displacement byte picks the form: 0x00 long, 0x80 absolute, others short.
TEST_F(Flow, JumpGroupDecoding) {
  // The displacement is the signed low byte in words, counted from the word after the opcode:
  // 0xC081 has low byte 0x81, that is -127, so the program counter ends at at + 16 - 127 * 16.
  struct Case { uint16_t opcode; int32_t wordsFromNext; };
  for (const Case& c : {Case{0xC07F, 127}, Case{0xC081, -127}, Case{0xC0FF, -1}}) {
    SCOPED_TRACE(c.opcode);
    // Placed well above kCode so that a backward jump of 127 words still lands inside the program
    // ROM.
    const uint32_t at = kCode + 0x10000;
    pokeWords(at, {c.opcode});
    M::SetPC(at);
    step();
    EXPECT_EQ(M::GetPC(), at + 16 + uint32_t(c.wordsFromNext * 16));
  }
}

TEST_F(Flow, DecrementAndSkipLoops) {
  // Form 0 to 3 selects DSJ, DSJEQ, DSJNE or DSJS. zIn is the flag word set beforehand; wantCount
  // is A7 after the step.
  struct Case { const char* name; int form; int zIn; uint32_t count; uint32_t wantCount; bool taken; int cycles; };
  const Case cases[] = {
      {"DSJ 1 falls through", 0, 0, 1, 0, false, 1},
      {"DSJ 0 wraps and jumps", 0, 0, 0, 0xFFFFFFFF, true, 2},
      {"DSJEQ with Z clear does nothing", 1, 0, 5, 5, false, 1},
      {"DSJEQ with Z set jumps", 1, FZ, 5, 4, true, 2},
      {"DSJNE with Z set does nothing", 2, FZ, 5, 5, false, 1},
      {"DSJNE with Z clear jumps", 2, 0, 5, 4, true, 2},
      {"DSJS jumps", 3, 0, 2, 1, true, 2},
      {"DSJS falls through", 3, 0, 1, 0, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assembler a(kCode);
    Label back = a.here_label();
    a.emit(word::NOP);
    if (c.form == 0) a.dsj(A7, back);
    if (c.form == 1) a.dsjeq(A7, back);
    if (c.form == 2) a.dsjne(A7, back);
    if (c.form == 3) a.dsjs(A7, back);
    const uint32_t next = a.here();
    pokeWords(kCode, a.finish());
    // Starts after the leading NOP, at the decrement instruction, so a taken jump returns to
    // kCode, where the label was bound.
    M::SetPC(kCode + 16);
    reg(A7) = c.count;
    setFlags(c.zIn);
    EXPECT_EQ(step(), c.cycles);
    EXPECT_EQ(reg(A7), c.wantCount);
    EXPECT_EQ(M::GetPC(), c.taken ? kCode : next);
  }
}

// 0x3C2A: DSJS A10 backwards one word, a loop on itself.
TEST_F(Flow, DsjsLoopsOnItself) {
  // Trace: A10 goes 3 to 2 and then 2 to 1, jumping back to kCode each time; the third step takes
  // it from 1 to 0 and falls through to the NOP at kCode + 16.
  pokeWords(kCode, {0x3C2A, word::NOP});
  M::SetPC(kCode);
  reg(A10) = 3;
  step(2);
  EXPECT_EQ(M::GetPC(), kCode);
  step();
  EXPECT_EQ(reg(A10), 0u);
  EXPECT_EQ(M::GetPC(), kCode + 16);
}

TEST_F(Flow, CallsAndReturns) {
  const uint32_t stack = kData + 0x1000;
  // Word offsets: CALLA is three words (return address kCode + 48), CALLR two (kCode + 80), and
  // CALL Rs one (kCode + 96).
  load([](Assembler& a) {
    Label sub = a.newLabel(), sub2 = a.newLabel();
    a.calla(sub);    // 0
    a.callr(sub2);   // 3
    a.op(Op1::CALL, A5);  // 5
    a.emit(word::NOP);
    a.padTo(kCode + 0x200);
    a.bind(sub);
    a.rets();
    a.bind(sub2);
    // sub2 sits one word after sub, at kCode + 0x210, because RETS is a single word.
    a.rets(2);
  });
  reg(SP) = stack;
  EXPECT_EQ(step(), 4);  // CALLA
  EXPECT_EQ(M::GetPC(), kCode + 0x200);
  EXPECT_EQ(reg(SP), stack - 32);
  EXPECT_EQ(M::peek32(stack - 32), kCode + 48);
  EXPECT_EQ(step(), 6);  // RETS
  EXPECT_EQ(M::GetPC(), kCode + 48);
  EXPECT_EQ(reg(SP), stack);
  EXPECT_EQ(step(), 3);  // CALLR
  EXPECT_EQ(M::GetPC(), kCode + 0x210);
  EXPECT_EQ(M::peek32(stack - 32), kCode + 80);
  // The return address is pushed at stack - 32, then popped along with two more words, so SP =
  // stack - 32 + 32 + 32 = stack + 32.
  step();                 // RETS 2 drops 32 more bits
  EXPECT_EQ(M::GetPC(), kCode + 80);
  EXPECT_EQ(reg(SP), stack + 32);
  reg(A5) = 0x1000123;   // CALL Rs does not align
  EXPECT_EQ(step(), 1);
  // Only the low three bits are masked off, so the check does not depend on how those bits are
  // kept.
  EXPECT_EQ(M::GetPC() & ~7u, 0x1000120u);
  // SP was stack + 32, so this push lands back at stack.
  EXPECT_EQ(M::peek32(stack), kCode + 96);
}

// CALL Rs pushes through the board's decoding above the directly written memory.
TEST_F(Flow, CallRegisterPushesThroughTheDecoding) {
  // An SP above the directly written area sends the push, at SP - 32 = 0x1A800E0, through the
  // board's write hook, which records it.
  reg(SP) = 0x1A80100;
  reg(A5) = kCode + 0x400;
  run1([](Assembler& a) { a.op(Op1::CALL, A5); });
  ASSERT_EQ(testboard34010::writes.size(), 1u);
  EXPECT_EQ(testboard34010::writes[0].bitaddr, 0x1A800E0u);
  EXPECT_EQ(testboard34010::writes[0].value, kCode + 16);
  EXPECT_EQ(M::peek32(0x1A800E0), kCode + 16);
}

TEST_F(Flow, JumpAndProgramCounterMoves) {
  // JUMP drops the low four bits, so kCode + 0x40F becomes kCode + 0x400; GETPC and EXGPC both see
  // the address of the next instruction.
  reg(A3) = kCode + 0x40F;
  EXPECT_EQ(run1([](Assembler& a) { a.op(Op1::JUMP, A3); }), 1);
  EXPECT_EQ(M::GetPC(), kCode + 0x400);
  run1([](Assembler& a) { a.op(Op1::GETPC, A4); });
  EXPECT_EQ(reg(A4), kCode + 16);
  reg(A4) = kCode + 0x800;
  EXPECT_EQ(run1([](Assembler& a) { a.op(Op1::EXGPC, A4); }), 1);
  EXPECT_EQ(M::GetPC(), kCode + 0x800);
  EXPECT_EQ(reg(A4), kCode + 16);
  run1([](Assembler& a) { a.op(Op1::REV, B3); });
  EXPECT_EQ(reg(B3), 8u);
}

TEST_F(Flow, TrapAndReturnFromInterrupt) {
  // Status before the trap: bit 0x00200000, field 0 size 7 with extend (0x27), and flags N and V,
  // which the pushed word packs into bits 31 and 28.
  M::poke32(0xFFFFFFE0u - 32 * 5, kCode + 0x1000);  // vector 5
  const uint32_t stack = kData + 0x2000;
  reg(SP) = stack;
  setField(0, 7, true);
  M::ST = 0x00200000 | 7 | 0x20;
  setFlags(FN | FV);
  load([](Assembler& a) { a.trap(5); });
  pokeWords(kCode + 0x1000, {word::RETI});
  // TRAP charges 16 cycles, sets ST to 0x10 and clears the flags; RETI charges 10 and restores ST,
  // the flags and SP.
  EXPECT_EQ(step(), 16);
  EXPECT_EQ(M::GetPC(), kCode + 0x1000);
  EXPECT_EQ(M::ST, 0x10u);
  EXPECT_EQ(flags(), 0);
  EXPECT_EQ(M::fields[0].size, 7u);  // descriptors are not rebuilt
  EXPECT_EQ(M::peek32(stack - 32), kCode + 16);
  EXPECT_EQ(M::peek32(stack - 64), 0x90200027u);
  EXPECT_EQ(step(), 10);
  EXPECT_EQ(M::GetPC(), kCode + 16);
  EXPECT_EQ(M::ST, 0x90200027u);
  EXPECT_EQ(flags(), FN | FV);
  EXPECT_EQ(reg(SP), stack);
}

TEST_F(Flow, StatusMoves) {
  const uint32_t stack = kData + 0x2000;
  reg(SP) = stack;
  M::ST = 0x10;
  setFlags(FC | FZ);
  EXPECT_EQ(run1([](Assembler& a) { a.op(Op1::GETST, A1); }), 0);
  // GETST packs C and Z into bits 30 and 29, so 0x10 becomes 0x60000010.
  EXPECT_EQ(reg(A1), 0x60000010u);
  EXPECT_EQ(run1([](Assembler& a) { a.emit(word::PUSHST); }), 2);
  EXPECT_EQ(M::peek32(stack - 32), 0x60000010u);
  reg(A2) = 0x90000005;
  // 0x90000005 sets N and V, while its low bits leave field 0 at 16.
  EXPECT_EQ(run1([](Assembler& a) { a.op(Op1::PUTST, A2); }), 2);
  EXPECT_EQ(flags(), FN | FV);
  EXPECT_EQ(M::fields[0].size, 16u);  // PUTST leaves the descriptors
  EXPECT_EQ(run1([](Assembler& a) { a.emit(word::POPST); }), 5);
  EXPECT_EQ(flags(), FC | FZ);
  EXPECT_EQ(reg(SP), stack);
  run1([](Assembler& a) { a.emit(word::SETC); });
  EXPECT_EQ(flags() & FC, FC);
  run1([](Assembler& a) { a.emit(word::CLRC); });
  EXPECT_EQ(flags() & FC, 0);
  EXPECT_EQ(run1([](Assembler& a) { a.emit(word::EINT); }), 2);
  EXPECT_EQ(M::ST & M::kStatusIE, M::kStatusIE);
  EXPECT_EQ(run1([](Assembler& a) { a.emit(word::DINT); }), 2);
  EXPECT_EQ(M::ST & M::kStatusIE, 0u);
}

TEST_F(Flow, SetfRebuildsTheFieldAndReadsSignExtend) {
  M::poke16(kData, 0x8000);
  reg(A0) = kData;
  load([](Assembler& a) {
    a.setf(16, true, 0);
    a.move(FieldMove::I_R, A0, A1, 0);
    a.setf(5, false, 1);
  });
  step(3);
  EXPECT_EQ(reg(A1), 0xFFFF8000u);
  // Bits 6-11 hold field 1, size 5 without extend; bits 0-5 hold field 0, size 16 plus the extend
  // bit 0x20, giving 0x30.
  EXPECT_EQ(M::ST & 0xFFF, 0x0005u << 6 | 0x30u);
  EXPECT_EQ(M::fields[1].mask, 31u);
}

TEST_F(Flow, ExgfSwapsTheSixFieldBits) {
  // EXGF1 swaps A5's low six bits with ST bits 6-11, so A5 gets 0x30 and field 1 becomes size 8
  // without extend.
  M::ST = 0x30 << 6;  // FE1 set, FS1 = 16
  reg(A5) = 8;
  run1([](Assembler& a) { a.op(Op1::EXGF1, A5); });
  EXPECT_EQ(reg(A5), 0x30u);
  EXPECT_EQ((M::ST >> 6) & 0x3F, 8u);
  EXPECT_EQ(M::fields[1].size, 8u);
  EXPECT_EQ(M::fields[1].readmask, 0xFFu);
}

TEST_F(Flow, NopSkipsTheWordAtItsAddress) {
  const uint32_t at = 0xFFF48EC0;
  // The word after the first NOP is at 0xFFF48ED0 and is skipped: one charged cycle, PC + 32; the
  // second NOP is ordinary, with no charge and PC + 16.
  pokeWords(at, {word::NOP, 0x0100, word::NOP});
  M::SetPC(at);
  EXPECT_EQ(step(), 1);
  EXPECT_EQ(M::GetPC(), at + 32);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(M::GetPC(), at + 48);
}

}  // namespace
