// GLEDDO's board: what it does differently on board family A (scroll
// readers, the two start switches, the bank window read through chip type 3
// from the move instructions' read hooks, the factory EEPROM from the program
// ROM's values), its frame timing, and its sound latch with the sample table.
#include <cstring>

#include "SampleTables.h"
#include "SetupGled.h"
#include "SimpleIO.h"
#include "archive.h"
#include "family_a.h"
#include "generic68.h"
#include "gled_board.h"
#include "gled_test.h"
#include "machine6502.h"
#include "machine68.h"
#include "sound_fixtures.h"

namespace gled_test {
namespace {

using namespace gled;
using namespace family_a;

class Board : public GledTest {
protected:
  void SetUp() override {
    GledTest::SetUp();
    writeArchive();
    boot();
  }
};

TEST_F(Board, OnlyTheVerticalScrollIsReadAndOnlyTwoSwitchBits) {
  generic68::bus_writew(kHscroll, 0x0123);
  generic68::bus_writew(kVscroll, 0xFE05);
  EXPECT_EQ(word(kHscroll), 0x0123u);  // stored, never read
  EXPECT_EQ(machine::Hscroll(), 0);
  generic68::clocks = 100;
  EXPECT_EQ(machine::Vscroll(), 0x005);
  EXPECT_EQ(generic68::clocks, 96);

  struct Case {
    int value;
    uint8_t status;
  };
  constexpr Case kCases[] = {{~0, 0xFF}, {~1, 0xFE}, {~2, 0xFD}, {0, 0xFC}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    *at(kStatus) = 0xFF;
    *at(kStatusCopy) = 0xEE;
    machine::switches(c.value);
    EXPECT_EQ(*at(kStatus), c.status);  // status bits 2-7 kept
    EXPECT_EQ(*at(kStatusCopy), 0xEE);  // no copy byte on this board
  }
}

// After loading, the four 8 KB blocks of the window are copied to the bank
// images, and the window shows bank 0. Bank k of the test program's ROM has
// the word 0xB000 + k at offset 0x100.
TEST_F(Board, LoadingCopiesTheBankImages) {
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(word(kBankImages + 0x2000 * k + 0x100), 0xB000 + k);
  EXPECT_EQ(word(kBankWindow + 0x100), 0xB000u);
  generic68::bus_writew(kBankWindow + 2 * 0x50, 0x1234);  // the word of bank 1: a write is dropped
  EXPECT_EQ(word(kBankWindow + 0x100), 0xB000u);
}

// Chip type 3 picks bank k at word offsets 0x40, 0x50, 0x60, 0x70 of the
// window. The read hooks tell the chip after the read, except MOVE.W
// (A0),(A1), which tells it first; MOVE.B reads do not reach it. The address
// read is the word of bank 2, which holds 0xB000 + k in bank k: the value
// read shows which bank the window held at the read.
struct HookRow {
  const char* what;
  std::vector<uint16_t> code;
  char into;       // 'd' D0's low word, 'D' D0's high word, 'b' D0's low byte, '3' D3, 'T' the target word
  uint32_t read;
  int bank;        // the window's bank afterwards
};
constexpr uint32_t kBank2Word = kBankWindow + 2 * 0x60;
constexpr uint32_t kTarget = 0x400800;

class ReadHooks : public Board, public ::testing::WithParamInterface<HookRow> {};

TEST_P(ReadHooks, MoveInstructionsReadingTheWindowSwitchItsBank) {
  const HookRow& row = GetParam();
  ASSERT_EQ(machine::trun.CurrentBank(), 0);
  for (uint32_t k = 0; k < 4; ++k) pokeW(kBankImages + 0x2000 * k + (kBank2Word - kBankWindow), 0xB000 + k);
  pokeW(kBank2Word, 0xB000);
  for (int r : {0, 1, 3}) generic68::reg68[r] = 0;
  generic68::reg68[8] = kBank2Word;
  generic68::reg68[9] = row.code[0] == 0x3491 ? kBank2Word : kTarget;
  generic68::reg68[10] = kTarget;
  pokeW(kTarget, 0);
  for (size_t i = 0; i < row.code.size(); ++i) pokeW(0x1000 + 2 * uint32_t(i), row.code[i]);
  generic68::MPC = 0x1000;
  step();
  EXPECT_EQ(machine::trun.CurrentBank(), row.bank);
  const uint32_t d0 = generic68::reg68[0];
  const uint32_t read = row.into == 'd'   ? d0 & 0xFFFF
                        : row.into == 'D' ? d0 >> 16
                        : row.into == 'b' ? d0 & 0xFF
                        : row.into == '3' ? generic68::reg68[3] & 0xFFFF
                                          : word(kTarget);
  EXPECT_EQ(read, row.read);
}

INSTANTIATE_TEST_SUITE_P(
    Gleddo, ReadHooks,
    ::testing::Values(HookRow{"MOVE.W (A0),D0", {0x3010}, 'd', 0xB000, 2},
                      HookRow{"MOVE.W (xxx).L,D3", {0x3639, uint16_t(kBank2Word >> 16), uint16_t(kBank2Word)}, '3',
                              0xB000, 2},
                      HookRow{"MOVE.W (0,A0,D1.W),D0", {0x3030, 0x1000}, 'd', 0xB000, 2},
                      HookRow{"MOVE.W (A1),(A2)", {0x3491}, 'T', 0xB000, 2},
                      HookRow{"MOVE.W (A0),(A1): the chip first", {0x3290}, 'T', 0xB002, 2},
                      HookRow{"MOVE.L (A0),D0", {0x2010}, 'D', 0xB000, 2},
                      HookRow{"MOVE.B (A0),D0: not reported", {0x1010}, 'b', 0xB0, 0}),
    [](const ::testing::TestParamInfo<HookRow>& info) { return "Row" + std::to_string(info.index); });

using Eeprom = Board;

// Without its member the EEPROM is the factory one: erased, the program
// ROM's option word (0x010070) and its byte for EEPROM byte 19 (0x01006E).
TEST_F(Eeprom, ImageFromTheArchiveOrTheFactoryValuesOfTheRom) {
  std::vector<uint8_t> image = EepromImage(0x1234);
  image[0x100] = 0x42;  // a byte outside the records shows where it came from
  struct Case {
    const char* what;
    bool member;
    uint16_t options;
    uint8_t byte100;
  };
  const Case kCases[] = {
      {"member present", true, 0x1234, 0x42},
      {"member missing: erased, and the ROM's values", false, kFactoryOptions, 0xFF},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    testsupport::ArchiveWriter archive;
    if (c.member) archive.add(kEepromMember, image);
    openArchive(archive);
    std::memset(at(kEepromImage), 0, 4096);
    machine::LoadEE();
    EXPECT_EQ(machine::eerom_readw(kOptionOffset), c.options);
    EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
    EXPECT_EQ(machine::eerom_readb(19), kFactoryByte);
    EXPECT_EQ(*at(kEepromImage + 0x100), c.byte100);
  }
}

// The blank begins with the level-4 request and ends the frame; a parked
// reply interrupt is raised first.
TEST_F(Board, AFrameIsTheDisplayThenTheBlank) {
  machine::Reset();
  EXPECT_EQ(generic68::clockdown(), 0);
  EXPECT_EQ(generic68::clocks, kBlankCycles);
  EXPECT_EQ(*at(kStatus) & kVblankBit, 0);
  EXPECT_NE(generic68::pending[4], 0u);
  EXPECT_EQ(generic68::clockdown(), 1);
  EXPECT_EQ(generic68::clocks, kDisplayCycles);
  EXPECT_EQ(*at(kStatus) & kVblankBit, kVblankBit);
  generic68::clocks = 5000;
  generic68::DelayedInt(1000, 6);
  generic68::clocks = -1;
  EXPECT_EQ(generic68::clockdown(), 0);
  EXPECT_NE(generic68::pending[6], 0u);
  EXPECT_EQ(machine::vblank(), 0);
}

// Commands written to 0xFE0000: 3 and 7 are answered at 0xFC0001 with a
// level-6 interrupt 1000 cycles later (3 with the coin counters); the others
// are sample ids: 0 does nothing, 1 and 2 set the priority level, 31 plays.
TEST_F(Board, SoundCommandsReachTheLatchAndTheSampleTable) {
  m65.cn_addcoin(1, 0);
  m65.cn_addcoin(2, 1);
  generic68::clocks = 5000;
  generic68::bus_writeb(kSoundCommand, 3);
  EXPECT_EQ(*at(kReply), 0x09);  // counter 0 = 1, counter 1 = 2
  EXPECT_EQ(generic68::d_pend, 6u);
  EXPECT_EQ(generic68::clocks, 1000);
  EXPECT_EQ(*at(kSoundCommand), 0);  // nothing stored

  generic68::bus_writeb(kSoundCommand, 1);
  EXPECT_EQ(Soundit.PriorityLevel(), 60);
  generic68::bus_writeb(kSoundCommand, 2);
  EXPECT_EQ(Soundit.PriorityLevel(), 0);

  generic68::bus_writeb(kSoundCommand, 31);
  const std::vector<int16_t> tune = soundtest::mix(3600).left;  // the first tone, 90 ms
  EXPECT_GT(soundtest::nonSilent(tune), 0);
  EXPECT_NEAR(soundtest::zeroCrossingHz(tune, 48000), 523.25, 523.25 * 0.03);
  generic68::bus_writeb(kSoundCommand, 0);  // no stop-all: the tune goes on
  EXPECT_GT(soundtest::nonSilent(soundtest::mix(800).left), 0);
}

TEST(GleddoSamples, TheTableNamesItsMembersActionsAndPriorities) {
  struct Row {
    int id;
    const char* file;  // null: none; "#n": the sound id n as a number
    int action, argument, priority;
  };
  constexpr Row kRows[] = {
      {0, nullptr, 27, 0, 0},       {1, nullptr, 26, 0, 0},         {2, nullptr, 25, 0, 0},
      {8, "L008.wav", 19, 0, 0},    {9, nullptr, 20, 8, 0},         {25, nullptr, 20, 24, 0},
      {26, "L026.wav", 19, 0, 62},  {30, "L030.wav", 19, 0, 61},    {31, "L031.wav", 3, 0, 0},
      {57, "L057.wav", 5, 0, 0},    {59, nullptr, 15, 57, 0},       {65, "L065.wav", 4, 0, 63},
      {69, "L069df.wav", 3, 0, 0},  {70, nullptr, 15, 69, 0},       {82, nullptr, 15, 81, 0},
      {88, "L088.wav", 6, 0, 0},    {89, "L089.wav", 7, 0, 0},      {96, "L096.wav", 3, 0, 0},
      {255, "NOT_a_file", 0, 0, 0},
  };
  const s_data* table = GleddoSoundTable();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.id);
    const s_data* found = nullptr;
    for (int i = 0; table[i].id >= 0 && !found; ++i)
      if (table[i].id == row.id) found = &table[i];
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->file.name, row.file);
    EXPECT_EQ(found->action, row.action);
    EXPECT_EQ(found->argument, row.argument);
    EXPECT_EQ(found->priority, row.priority);
  }
  // Ids without a record of their own.
  for (int id : {3, 7, 18, 19, 97, 254})
    for (int i = 0; table[i].id >= 0; ++i) EXPECT_NE(table[i].id, id);
  EXPECT_STREQ(Soundit.PathName(), "..\\..\\..\\..\\Sound\\GleddoPerrisk\\");
}

}  // namespace
}  // namespace gled_test
