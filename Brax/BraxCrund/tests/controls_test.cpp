// CRUNDEL's input word and port, options, players in play, the high-score
// exchange and the sound-command table.
#include <algorithm>

#include "Audit.h"
#include "CrundControls.h"
#include "crund_fixture.h"

using namespace crundtest;

namespace {

class Controls : public Board {
protected:
  void SetUp() override {
    Board::SetUp();
    crund::ClearAction();
    crund::LoadEE();
  }
  static void frame(uint32_t pad1, uint32_t pad2) {
    crund::PlayerBits(0, pad1);
    crund::PlayerBits(1, pad2);
    crund::FinalEval();
    crund::AssignHW();
  }
  static uint16_t low() { return M::peek16(crund::kInputPort); }
  static uint16_t high() { return M::peek16(crund::kInputPort + 16); }
};

TEST_F(Controls, PadsIntoTheActiveLowPort) {
  struct Case { const char* name; uint32_t pad1, pad2; uint16_t low, high; };
  const Case cases[] = {
      {"nothing", 0, 0, 0xFFFF, 0xFFFF},
      {"player 1 Start and Cross", 0x10 | 0x40000, 0, 0xFFFF, 0xFFFA},
      {"player 2 Start and Cross", 0, 0x10 | 0x40000, 0xFFFF, 0xFFDD},
      {"player 2 right stick up", 0, 0x4000, 0xEFFF, 0xFFFF},
      {"player 1 left stick, all four", 0x3C00, 0, 0xFFF0, 0xFFFF},
      {"player 1 right stick right", 0x20000, 0, 0xFF7F, 0xFFFF},
      {"both sticks of both", 0x3FC00, 0x3FC00, 0x0000, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame(c.pad1, c.pad2);
    EXPECT_EQ(low(), c.low);
    EXPECT_EQ(high(), c.high);
  }
  crund::ClearAction();
  crund::FinalEval();
  EXPECT_EQ(crund::inputs.inputWord, 0u);
}

// A difficulty byte outside 1-3 (a hand-off or a saved block may carry one)
// takes the nearest difficulty, and the program goes on.
TEST_F(Controls, DifficultyAndLivesIntoAdjustments) {
  struct Case { uint8_t setting; uint32_t adjustment; };
  for (const Case& c : {Case{1, 1}, Case{2, 3}, Case{3, 10}, Case{0, 1}, Case{7, 10}}) {
    SCOPED_TRACE(int(c.setting));
    crund::SetDifficulty(5, &c.setting);
    EXPECT_EQ(GET_ADJ(13), c.adjustment);
    EXPECT_EQ(GET_ADJ(15), 5u);
    EXPECT_EQ(RC_WORD(0x1404AD0), FORM_ADC());
  }
}

TEST_F(Controls, PlayersInPlay) {
  struct Case { uint16_t mode, p1, p2; int want; };
  for (const Case& c : {Case{0, 1, 0, 1}, Case{0, 0, 3, 2}, Case{47, 1, 1, 3}, Case{48, 1, 1, 0}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.p1 << " " << c.p2);
    M::poke16(0x10865A0, c.mode);
    M::poke16(0x1086360, c.p1);
    M::poke16(0x1086360 + 448, c.p2);
    EXPECT_EQ(crund::GetPlayState(), c.want);
  }
}

TEST_F(Controls, ResetHighScoresWritesPagesZeroAndTwo) {
  crund::SYSCTRL(0x20);  // page 0 in the window
  crund::ResetHighScores();
  EXPECT_EQ(std::memcmp(crund::cmosWindow() + 16, crund::defaultHS, 160), 0);
  EXPECT_EQ(std::memcmp(crund::cmosBankPage(0) + 16, crund::defaultHS, 160), 0);
  EXPECT_EQ(std::memcmp(crund::cmosBankPage(2) + 16, crund::defaultHS + 160, 160), 0);
  EXPECT_EQ(crund::cmosBankPage(2)[15], 0xCD);
  EXPECT_EQ(crund::cmosBankPage(2)[176], 0xCD);
  // Each default entry carries its check byte.
  for (int e = 0; e < 20; ++e) {
    uint32_t sum = 0;
    for (int k = 0; k < 7; ++k) sum += crund::defaultHS[16 * e + 2 * k];
    EXPECT_EQ(crund::defaultHS[16 * e + 14], uint8_t(~sum)) << e;
  }
}

// The scores are read from the page they live on, not from whatever page the
// game shows in the window at the moment.
TEST_F(Controls, ExchangeUsesThePagesTheScoresLiveOn) {
  std::vector<uint8_t> block(320);
  for (int i = 0; i < 320; ++i) block[i] = uint8_t(i);
  crund::SYSCTRL(0x20 | 0xC0);  // page 3 in the window
  ASSERT_EQ(crund::LoadHighScores(block.data(), 320), 1);
  EXPECT_EQ(crund::cmosWindow()[16], 0xCD);
  std::vector<uint8_t> back(320);
  ASSERT_EQ(crund::ReadHighScores(back.data(), 320), 1);
  EXPECT_EQ(back, block);
  crund::SYSCTRL(0x20);  // page 0 shown: the game's own changes there are read
  crund::cmosWindow()[16] = 0x99;
  crund::ReadHighScores(back.data(), 320);
  EXPECT_EQ(back[0], 0x99);
  crund::SYSCTRL(0x20 | 0x80);  // page 2 shown: a load reaches the window too
  crund::LoadHighScores(block.data(), 320);
  EXPECT_EQ(crund::cmosWindow()[16], 160);
  testing::internal::CaptureStderr();
  EXPECT_EQ(crund::ReadHighScores(back.data(), 100), 0);
  EXPECT_EQ(crund::LoadHighScores(block.data(), 321), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("320 expected"), std::string::npos);
}

// Whatever page the game shows, the exchange keeps that page's own bytes
// (page 1 holds the adjustments and the audits) and both tables: a load
// writes the window only while it shows page 2, the all-time table's page,
// and a read gives back the block, before and after the window goes back to
// its bank page.
TEST_F(Controls, ExchangeWithAnyPageShownKeepsThatPagesBytesAndBothTables) {
  constexpr size_t kPage = crund::kCmosPageBytes;
  std::vector<uint8_t> block(320);
  for (int i = 0; i < 320; ++i) block[i] = uint8_t(7 * i + 1);
  for (const uint32_t page : {1u, 2u, 3u}) {
    SCOPED_TRACE(page);
    crund::SYSCTRL(0x20);
    crund::SYSCTRL(0x20 | page << 6);
    uint8_t* const window = crund::cmosWindow();
    for (size_t i = 0; i < kPage; ++i) window[i] = uint8_t(i ^ (i >> 8) ^ page);  // the game's bytes
    std::vector<uint8_t> expected(window, window + kPage);
    if (page == 2) std::copy(block.begin() + 160, block.end(), expected.begin() + 16);
    ASSERT_EQ(crund::LoadHighScores(block.data(), 320), 1);
    EXPECT_TRUE(std::vector<uint8_t>(window, window + kPage) == expected);
    std::vector<uint8_t> back(320);
    ASSERT_EQ(crund::ReadHighScores(back.data(), 320), 1);
    EXPECT_EQ(back, block);
    crund::SYSCTRL(0x20);  // page 0 shown: the window goes back to its bank page
    EXPECT_TRUE(std::vector<uint8_t>(crund::cmosBankPage(int(page)), crund::cmosBankPage(int(page)) + kPage) ==
                expected);
    ASSERT_EQ(crund::ReadHighScores(back.data(), 320), 1);
    EXPECT_EQ(back, block);
  }
}

// Before the game has switched to any CMOS page, the window holds page 0 (from
// the CMOS image): the exchange reads and writes today's table there, as well
// as in the bank.
TEST_F(Controls, ExchangeBeforeAnyPageIsShownUsesTheWindow) {
  ASSERT_EQ(crund::cmosPage, -1);
  std::vector<uint8_t> block(320);
  for (int i = 0; i < 320; ++i) block[i] = uint8_t(i);
  ASSERT_EQ(crund::LoadHighScores(block.data(), 320), 1);
  EXPECT_EQ(crund::cmosWindow()[16], 0);
  EXPECT_EQ(crund::cmosWindow()[16 + 159], 159);
  EXPECT_EQ(crund::cmosBankPage(0)[16 + 159], 159);
  EXPECT_EQ(crund::cmosBankPage(2)[16], 160);
  crund::cmosWindow()[17] = 0x99;  // the game writes the window
  std::vector<uint8_t> back(320);
  ASSERT_EQ(crund::ReadHighScores(back.data(), 320), 1);
  EXPECT_EQ(back[1], 0x99);
  EXPECT_EQ(back[319], block[319]);
}

// Only a value with high byte 0xFF is a sound command.
TEST_F(Controls, SoundPort) {
  write16(crund::kSoundPort, 0xFF03);
  write16(crund::kSoundPort, 0x0303);
  EXPECT_EQ(sounds, std::vector<int>{3});
}

}  // namespace
