// Effective addresses: for every mode, the operand or address it yields, its
// side effects on the address register and the cycles it charges, on the
// source side (CMP, whose handler charges nothing), as a control address
// (LEA) and as a read-modify-write destination (ADDQ). The public cases do
// not compare cycles, so these tables are the check of the mode costs.
#include "fixture68.h"

using namespace test68;

namespace {

constexpr uint32_t kTarget = 0x3000;  // where every memory operand lies
constexpr int B = 1, W = 2, L = 4;

// A register value given before the instruction or expected after it.
struct Reg {
  int reg;  // 0-7 D0-D7, 8-15 A0-A7
  uint32_t value;
};

struct ModeCase {
  const char* name;
  int size;                       // 1, 2 or 4 bytes
  int mode, reg;                  // effective-address fields
  std::vector<uint16_t> ext;      // extension words after the opcode
  std::vector<Reg> in, out;       // registers before, and changed after
  int cycles;                     // the whole instruction, opcode fetch included
};

constexpr uint32_t valueOf(int size) { return size == B ? 0x5A : size == W ? 0x5A5B : 0x5A5B5C5D; }
constexpr uint16_t sizeField(int size) { return size == B ? 0 : size == W ? 1 : 2; }

void pokeSized(uint32_t a, uint32_t v, int size) {
  if (size == B) pokeB(a, v);
  else if (size == W) pokeW(a, v);
  else pokeL(a, v);
}

// Places the opcode and its extension words at kCode, `memory` (of the
// case's size) at kTarget and the registers, and runs the instruction; checks
// the registers it should change, MPC past the extension words and the cycles.
void runMode(const ModeCase& c, uint16_t opcode, uint32_t memory, std::vector<Reg> extraIn = {}) {
  powerOn();
  std::vector<uint16_t> words{opcode};
  words.insert(words.end(), c.ext.begin(), c.ext.end());
  uint32_t a = kCode;
  for (uint16_t w : words) {
    pokeW(a, w);
    a += 2;
  }
  pokeSized(kTarget, memory, c.size);
  G::MPC = kCode;
  G::f = 0x2700;
  for (const Reg& r : c.in) G::reg68[r.reg] = r.value;
  for (const Reg& r : extraIn) G::reg68[r.reg] = r.value;
  uint32_t expected[16];
  std::memcpy(expected, G::reg68, sizeof expected);
  for (const Reg& r : c.out) expected[r.reg] = r.value;
  EXPECT_EQ(step(), c.cycles);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(G::reg68[i], expected[i]) << "register " << i;
  EXPECT_EQ(G::MPC, kCode + 2 * words.size());
}

// Source operands through CMP.<size> <ea>,D0 with D0 holding the value that
// the mode should read: Z = 1 only when the operand came from the right place.
// Brief extension words: bits 15-12 the index register, bit 11 long index,
// low byte the displacement.
const ModeCase kSources[] = {
    {"Dn", W, 0, 1, {}, {{1, valueOf(W)}}, {}, 4},
    {"An word", W, 1, 1, {}, {{9, valueOf(W)}}, {}, 4},
    {"An long", L, 1, 1, {}, {{9, valueOf(L)}}, {}, 4},
    {"(An) byte", B, 2, 1, {}, {{9, kTarget}}, {}, 8},
    {"(An) word", W, 2, 1, {}, {{9, kTarget}}, {}, 8},
    {"(An) long", L, 2, 1, {}, {{9, kTarget}}, {}, 12},
    {"(An)+ byte", B, 3, 1, {}, {{9, kTarget}}, {{9, kTarget + 1}}, 8},
    {"(A7)+ byte steps 2", B, 3, 7, {}, {{15, kTarget}}, {{15, kTarget + 2}}, 8},
    {"(An)+ long", L, 3, 1, {}, {{9, kTarget}}, {{9, kTarget + 4}}, 12},
    {"-(An) byte", B, 4, 1, {}, {{9, kTarget + 1}}, {{9, kTarget}}, 8},
    {"-(A7) byte steps 2", B, 4, 7, {}, {{15, kTarget + 2}}, {{15, kTarget}}, 8},
    {"-(An) word", W, 4, 1, {}, {{9, kTarget + 2}}, {{9, kTarget}}, 8},
    {"-(An) long", L, 4, 1, {}, {{9, kTarget + 4}}, {{9, kTarget}}, 12},
    {"d16(An)", W, 5, 1, {0xFFFE}, {{9, kTarget + 2}}, {}, 12},
    {"d16(An) long", L, 5, 1, {0x0010}, {{9, kTarget - 0x10}}, {}, 16},
    {"d8(An,Dn.W)", W, 6, 1, {0x2004}, {{9, kTarget - 2}, {2, 0x0001FFFE}}, {}, 14},
    {"d8(An,An.L)", W, 6, 1, {0xA800 | 0xFC}, {{9, 0x1000}, {10, kTarget - 0x1000 + 4}}, {}, 14},
    {"d8(An,Dn.L) long", L, 6, 1, {0x2800}, {{9, 0x1000}, {2, kTarget - 0x1000}}, {}, 18},
    {"abs.W", W, 7, 0, {uint16_t(kTarget)}, {}, {}, 12},
    {"abs.L", L, 7, 1, {0x0000, uint16_t(kTarget)}, {}, {}, 20},
    {"d16(PC)", W, 7, 2, {uint16_t(kTarget - (kCode + 2))}, {}, {}, 12},
    {"d8(PC,Dn.W)", B, 7, 3, {0x207E}, {{2, kTarget - (kCode + 2) - 0x7E}}, {}, 14},
    {"#imm byte", B, 7, 4, {uint16_t(valueOf(B))}, {}, {}, 8},
    {"#imm word", W, 7, 4, {uint16_t(valueOf(W))}, {}, {}, 8},
    {"#imm long", L, 7, 4, {uint16_t(valueOf(L) >> 16), uint16_t(valueOf(L))}, {}, {}, 12},
};

TEST(EffectiveAddress, SourceOperandsAndTheirCycles) {
  for (const ModeCase& c : kSources) {
    SCOPED_TRACE(c.name);
    const uint16_t opcode = uint16_t(0xB000 | sizeField(c.size) << 6 | c.mode << 3 | c.reg);
    ASSERT_NE(G::em_optable[opcode], G::nothing);
    runMode(c, opcode, valueOf(c.size), {{0, valueOf(c.size)}});
    EXPECT_EQ(G::iiZ, 1u) << "the operand did not come from where the mode points";
  }
}

// Control addresses through LEA <ea>,A0: the address itself, at the cost of
// the extension words only (a brief index on An costs nothing here).
const ModeCase kControl[] = {
    {"(An)", L, 2, 1, {}, {{9, kTarget}}, {{8, kTarget}}, 4},
    {"d16(An)", L, 5, 1, {0xFFFE}, {{9, kTarget + 2}}, {{8, kTarget}}, 8},
    {"d8(An,Dn.W)", L, 6, 1, {0x2004}, {{9, kTarget - 2}, {2, 0x0001FFFE}}, {{8, kTarget}}, 4},
    {"abs.W sign-extends", L, 7, 0, {0x8000}, {}, {{8, 0xFFFF8000}}, 8},
    {"abs.L", L, 7, 1, {0x0012, 0x3456}, {}, {{8, 0x00123456}}, 12},
    {"d16(PC)", L, 7, 2, {0x0100}, {}, {{8, kCode + 2 + 0x100}}, 8},
    {"d8(PC,Dn.W)", L, 7, 3, {0x20FE}, {{2, 0x10}}, {{8, kCode + 2 - 2 + 0x10}}, 10},
};

TEST(EffectiveAddress, ControlAddressesAndTheirCycles) {
  for (const ModeCase& c : kControl) {
    SCOPED_TRACE(c.name);
    runMode(c, uint16_t(0x41C0 | c.mode << 3 | c.reg), 0);
  }
}

// Read-modify-write destinations through ADDQ.<size> #1,<ea>: the operand at
// kTarget gains 1; the cost is the address's extension words plus the read.
const ModeCase kDestinations[] = {
    {"(An) word", W, 2, 1, {}, {{9, kTarget}}, {}, 8},
    {"(An) long", L, 2, 1, {}, {{9, kTarget}}, {}, 12},
    {"(An)+ byte", B, 3, 1, {}, {{9, kTarget}}, {{9, kTarget + 1}}, 8},
    {"(A7)+ byte steps 2", B, 3, 7, {}, {{15, kTarget}}, {{15, kTarget + 2}}, 8},
    {"-(An) long", L, 4, 1, {}, {{9, kTarget + 4}}, {{9, kTarget}}, 12},
    {"-(A7) byte steps 2", B, 4, 7, {}, {{15, kTarget + 2}}, {{15, kTarget}}, 8},
    {"d16(An)", W, 5, 1, {0x0010}, {{9, kTarget - 0x10}}, {}, 12},
    {"d8(An,Dn.W) costs nothing", W, 6, 1, {0x2004}, {{9, kTarget - 2}, {2, 0x0001FFFE}}, {}, 8},
    {"abs.W", B, 7, 0, {uint16_t(kTarget)}, {}, {}, 12},
    {"abs.L", L, 7, 1, {0x0000, uint16_t(kTarget)}, {}, {}, 20},
};

TEST(EffectiveAddress, ReadModifyWriteDestinationsAndTheirCycles) {
  for (const ModeCase& c : kDestinations) {
    SCOPED_TRACE(c.name);
    const uint16_t opcode = uint16_t(0x5200 | sizeField(c.size) << 6 | c.mode << 3 | c.reg);
    ASSERT_NE(G::em_optable[opcode], G::nothing);
    runMode(c, opcode, valueOf(c.size));
    const uint32_t got = c.size == B ? peekB(kTarget) : c.size == W ? peekW(kTarget) : peekL(kTarget);
    EXPECT_EQ(got, valueOf(c.size) + 1) << "the operand was not updated where the mode points";
  }
}

}  // namespace
