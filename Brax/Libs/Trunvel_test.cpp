// The bank-switching chip's state machine in both revisions, fed with word
// offsets as the processor reports them, and once through the 68000 core.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Trunvel.h"
#include "generic68.h"
#include "testboard68.h"

namespace {

using S = Trunvel::State;
constexpr uint32_t kWindowBase = 0x140000;  // any base: the chip looks at offset bits only

// Four 8 KB banks, bank k filled with 0xA0 + k, and a window that starts
// with bank 3's bytes (as after construction).
struct Banks {
  std::vector<uint8_t> source = std::vector<uint8_t>(4 * Trunvel::kBankBytes);
  std::array<uint8_t, Trunvel::kBankBytes> window{};
  Banks() {
    for (int k = 0; k < 4; ++k)
      std::fill_n(source.begin() + k * Trunvel::kBankBytes, Trunvel::kBankBytes, uint8_t(0xA0 + k));
    window.fill(0xA3);
  }
  int shownBank() const { return window[0] - 0xA0; }
};

class TrunvelTest : public ::testing::Test {
protected:
  void SetUp() override { Trunvel::PowerOn(); }
  void arm(Trunvel& chip, int type) { chip.AssignHW(type, banks.source.data(), banks.window.data()); }
  static void feed(Trunvel& chip, std::initializer_list<int32_t> offsets) {
    for (int32_t o : offsets) chip.Access(kWindowBase + uint32_t(o) * 2);
  }
  Banks banks;
};

TEST_F(TrunvelTest, ConstructionStateAndSetBankCopiesOnlyOnChange) {
  Trunvel chip;
  arm(chip, 5);
  EXPECT_EQ(chip.CurrentBank(), 3);
  EXPECT_EQ(chip.PendingOther(), -1);
  EXPECT_EQ(chip.CurrentState(), S::RESET);

  banks.window.fill(0x55);
  chip.SetOther(2);
  chip.SetBank(3);  // current bank: nothing copied, pending bank still cleared
  EXPECT_EQ(banks.window[0], 0x55);
  EXPECT_FALSE(chip.IsOther());

  chip.SetBank(0);
  EXPECT_EQ(banks.shownBank(), 0);
  EXPECT_EQ(banks.window[Trunvel::kBankBytes - 1], 0xA0);
  chip.SetBank(6);  // only four banks: the number wraps
  EXPECT_EQ(chip.CurrentBank(), 2);
  EXPECT_EQ(banks.shownBank(), 2);
}

struct Sequence {
  const char* what;
  Trunvel::Revision revision;
  int type;
  std::vector<int32_t> offsets;
  int bank;     // current bank afterwards
  int pending;  // pending other bank afterwards
  int state;
  int32_t robin;
};

const Sequence kSequences[] = {
    {"bank offset selects its bank and enters PICKED", Trunvel::Revision::First, 5, {0x34}, 1, -1, S::PICKED, 1},
    {"offset 0 in PICKED returns to RESET", Trunvel::Revision::First, 5, {0x34, 0}, 1, -1, S::RESET, 1},
    {"other trigger, other bank, then a bank request takes the other bank",
     Trunvel::Revision::First, 5, {0x1950, 0x195A, 0x14}, 1, -1, S::PICKED, 0},
    {"other bank pending survives unrelated offsets in RESET", Trunvel::Revision::First, 5, {0x1950, 0x195C, 0x777}, 3, 3, S::RESET, 0},
    {"offset 0 in RESET wipes the pending bank", Trunvel::Revision::First, 5, {0x1950, 0x195B, 0}, 3, -1, S::RESET, 0},
    {"ignore offset (low 7 bits 2) then the other trigger", Trunvel::Revision::First, 5, {0x0102, 0x1950}, 3, -1, S::PICK_OTHER, 0},
    {"ignore offset then anything else returns to RESET", Trunvel::Revision::First, 5, {0x0102, 0x34}, 3, -1, S::RESET, 0},
    {"PICK_OTHER with a non-bank offset just returns", Trunvel::Revision::First, 5, {0x1950, 0x1234}, 3, -1, S::RESET, 0},
    {"picked offset enters PICKED without a switch", Trunvel::Revision::First, 5, {0x30E0}, 3, -1, S::PICKED, 0},
    {"0x74 in PICKED asks for robin's bank", Trunvel::Revision::First, 5, {0x1959, 0x305E, 0x30E0, 0x74}, 1, -1, S::PICKED, 1},
    {"0x74 in PICKED takes a pending other bank", Trunvel::Revision::First, 5, {0x1950, 0x195B, 0x30E0, 0x74}, 2, -1, S::PICKED, 0},
    {"LOOP entry at 0x1959, counting 1 and 2, end sets the other bank",
     Trunvel::Revision::First, 5, {0x1959, 0x305E, 0x3042, 0x30E0}, 0, 3, S::PICKED, 3},
    {"LOOP counts both spellings of each step", Trunvel::Revision::First, 5, {0x1959, 0x30DE, 0x30C2, 0x305E, 0x30E0}, 0, 0, S::PICKED, 4},
    {"LOOP leaves on offset 0", Trunvel::Revision::First, 5, {0x1959, 0}, 0, -1, S::RESET, 0},
    {"LOOP entry after a switch keeps robin's bank and counts from it",
     Trunvel::Revision::First, 5, {0x54, 0, 0x1959, 0x305E, 0x30E0}, 2, 3, S::PICKED, 3},
    {"type 3 bank offsets", Trunvel::Revision::First, 3, {0x60}, 2, -1, S::PICKED, 2},
    {"type 2: other trigger 0x52 and other bank 0x65", Trunvel::Revision::First, 2, {0x52, 0x65, 0x08}, 1, -1, S::PICKED, 0},
    {"later revision: 0x1959 is the type-5 other bank, not a LOOP entry",
     Trunvel::Revision::Later, 5, {0x1959, 0x305E, 0x30E0}, 3, -1, S::PICKED, 0},
    {"later revision: no request at 0x74 in PICKED", Trunvel::Revision::Later, 5, {0x1950, 0x195B, 0x30E0, 0x74}, 3, 2, S::PICKED, 0},
    {"later revision: other bank and offset 0 as before", Trunvel::Revision::Later, 5, {0x1950, 0x195B, 0x14, 0}, 2, -1, S::RESET, 0},
};

TEST_F(TrunvelTest, Sequences) {
  for (const Sequence& c : kSequences) {
    SCOPED_TRACE(c.what);
    Trunvel::PowerOn();
    banks = Banks{};
    Trunvel chip(c.revision);
    arm(chip, c.type);
    for (int32_t o : c.offsets) feed(chip, {o});
    EXPECT_EQ(chip.CurrentBank(), c.bank);
    EXPECT_EQ(banks.shownBank(), c.bank);
    EXPECT_EQ(chip.PendingOther(), c.pending);
    EXPECT_EQ(chip.CurrentState(), c.state);
    EXPECT_EQ(Trunvel::robin, c.robin);
  }
}

TEST_F(TrunvelTest, LoopEndChargesFourCyclesToTheAttachedCounter) {
  Trunvel chip;
  arm(chip, 5);
  int32_t clocks = 100;
  chip.AttachClock(&clocks);
  feed(chip, {0x1959, 0x305E});
  EXPECT_EQ(clocks, 100);
  feed(chip, {0x30E0});
  EXPECT_EQ(clocks, 96);
}

TEST_F(TrunvelTest, WithoutImagesTheChipSwitchesWithoutCopying) {
  Trunvel chip;
  chip.PickChip(5);
  chip.PickChip(9);  // no such chip: the row stays
  feed(chip, {0x34});
  EXPECT_EQ(chip.CurrentBank(), 1);
}

// TIVVERY's core reports every window read to the chip; a program word is
// reported twice (untranslated, then translated). Program: read the word at
// bank offset 0x34 (switches to bank 1), then the window's first word.
TEST_F(TrunvelTest, FedByTheCoreInTivvery) {
  using G = generic68;
  G::powerOn(Program68::Tivvery);
  testboard68::reset();
  static Trunvel* chip;
  Trunvel tivvery;
  chip = &tivvery;
  std::vector<uint8_t> rom(4 * Trunvel::kBankBytes);
  for (int k = 0; k < 4; ++k) rom[k * Trunvel::kBankBytes] = uint8_t(0xB0 + k);
  std::copy(rom.begin(), rom.end(), G::prog_space + 0x040000);
  tivvery.AssignHW(5, G::prog_space + 0x040000, G::prog_space + 0x140000);
  tivvery.SetBank(3);
  tivvery.SetBank(0);
  testboard68::settings.chipAccess = [](uint32_t a) { chip->Access(a); };

  const uint16_t program[] = {0x3039, 0x0004, 0x0068,   // MOVE.W $040068,D0
                              0x3239, 0x0014, 0x0000};  // MOVE.W $140000,D1
  for (size_t i = 0; i < std::size(program); ++i) {
    G::prog_space[0x2000 + 2 * i] = uint8_t(program[i] >> 8);
    G::prog_space[0x2001 + 2 * i] = uint8_t(program[i]);
  }
  G::MPC = 0x2000;
  testboard68::settings.sliceCycles = 0;
  for (int i = 0; i < 2; ++i) {
    G::clocks = 0;
    G::ongo();
  }
  EXPECT_EQ(tivvery.CurrentBank(), 1);
  EXPECT_EQ(G::reg68[1] >> 8, 0xB1u);
  EXPECT_EQ(tivvery.CurrentState(), S::RESET);  // the window's offset 0 ended PICKED

  // An opcode fetched at an ignore offset inside the window: IGNORE, then the
  // second report of the same fetch returns the chip to RESET.
  G::prog_space[0x140004] = 0x4E;  // NOP at offset 2
  G::prog_space[0x140005] = 0x71;
  G::MPC = 0x140004;
  testboard68::chipReports.clear();
  G::clocks = 0;
  G::ongo();
  EXPECT_EQ(testboard68::chipReports, (std::vector<uint32_t>{0x140004, 0x140004}));
  EXPECT_EQ(tivvery.CurrentState(), S::RESET);
}

}  // namespace
