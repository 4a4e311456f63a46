// WUDDLE's test program on the board, through the game interface: its
// picture with the three layers turned and in order, the players' paddles and
// throws, the samples its sound commands play (measured from the mix), coins
// through the sound board's coin query, and a round whose score enters the
// high-score table in work RAM and in the EEPROM and survives a new start.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "EEPROMREC.h"
#include "Game.h"
#include "game_interface.h"
#include "game_table.h"
#include "glue.h"
#include "layout.h"
#include "sound_fixtures.h"
#include "wudd_board.h"
#include "test_folder.h"
#include "wudd_fixture.h"
#include "pads.h"

namespace wudd_test {
namespace {

using namespace wudd;

class Program : public WuddleTest {
protected:
  void SetUp() override {
    WuddleTest::SetUp();
    const uint8_t options[4] = {2, 3, 1, 4};  // the controls and options menus' defaults
    std::memcpy(WuddleDefaultSettings, options, sizeof options);
    writeArchive();
    boot();
    frames(30);  // the program draws its screen
  }
  void TearDown() override {
    // The program never ran into an instruction the board's processor lacks.
    EXPECT_EQ(CGame::m_Paused & CGame::kFaultPause, 0);
    WuddleTest::TearDown();
  }
  // Checks the picture against its recorded hash; on a mismatch the picture
  // is kept in the test's folder for inspection.
  void expectPicture(uint32_t hash, const char* name) {
    draw();
    const uint32_t got = pictureHash(surfaces);
    if (got != hash || std::getenv("TAK_WRITE_PICTURES")) {
      const std::string kept = testsupport::keptFile(std::string(name) + ".png").string();
      writePicture(surfaces, kept);
      EXPECT_EQ(got, hash) << std::hex << got << ": see " << kept;
    }
  }
  // The mix of one field (800 frames at 48000 Hz), left channel.
  static std::vector<int16_t> field() { return soundtest::mix(800).left; }
  // The part of a sound between its first and last sample that is not 0.
  static std::vector<int16_t> audible(const std::vector<int16_t>& sound) {
    auto first = std::find_if(sound.begin(), sound.end(), [](int16_t v) { return v != 0; });
    auto last = std::find_if(sound.rbegin(), sound.rend(), [](int16_t v) { return v != 0; }).base();
    return first < last ? std::vector<int16_t>(first, last) : std::vector<int16_t>();
  }
  // Fields of sound while frames run.
  std::vector<int16_t> listen(int fields) {
    std::vector<int16_t> sound;
    for (int i = 0; i < fields; ++i) {
      frame();
      const std::vector<int16_t> more = field();
      sound.insert(sound.end(), more.begin(), more.end());
    }
    return sound;
  }
  // A press held for one DoCPU and let go in the next.
  void press(std::initializer_list<uint32_t> held) {
    frame(held);
    (void)field();
    frame();
    (void)field();
  }
  // The top row of a player's wuddle on the surface, from its motion-object entry.
  static int wuddleTop(int player) {
    const uint32_t x = word(kObjectRam + 8 * uint32_t(2 + player) + 6) >> 6;
    return int(512 - 32 - x);
  }
  // The alpha cell at surface cell row `row`, column `column`: its bank.
  static int textBank(int column, int row) { return int(word(kAlphaMap + 2 * uint32_t(column * 64 + 63 - row)) >> 12); }
  static bool inPlay(int player) { return *at(kPlayerState + uint32_t(player)) == 1; }
};

TEST_F(Program, TheScreenAfterStartUp) { expectPicture(0x81be18dd, "wuddle-start"); }

TEST_F(Program, PaddlesMoveEachWuddleAndLightTheirButtons) {
  const int top0 = wuddleTop(0), top1 = wuddleTop(1);
  // Pad 1: both forwards (L2 and R2); pad 2: the right hand back (R1), which turns.
  for (int i = 0; i < 10; ++i) frame({ControlL2 | ControlR2, ControlR1});
  EXPECT_EQ(textBank(12, 3), 1);  // player 1's "LF" lit
  EXPECT_EQ(textBank(15, 3), 1);  // "RF"
  EXPECT_EQ(textBank(6, 3), 2);   // "RR" dim
  EXPECT_EQ(textBank(6, 4), 1);   // player 2's "RR" lit
  frame();
  EXPECT_EQ(wuddleTop(0), top0 - 4 * 10);  // both forwards: 4 pixels a frame
  EXPECT_EQ(wuddleTop(1), top1 + 2 * 10);  // one reverse: 2 pixels a frame, turning
  expectPicture(0x31ce01b5, "wuddle-paddles");
}

TEST_F(Program, ARoundStartsWithItsTuneAndEachThrowPlaysItsTone) {
  press({ControlStart});
  const std::vector<int16_t> tune = listen(8);  // the first note of the start tune
  EXPECT_TRUE(inPlay(0));
  EXPECT_FALSE(inPlay(1));
  EXPECT_GT(soundtest::nonSilent(tune), 3000);
  EXPECT_NEAR(soundtest::zeroCrossingHz(std::vector<int16_t>(tune.begin(), tune.begin() + 4800), 48000), 523.25, 20);
  listen(30);  // the tune ends
  struct Case {
    std::initializer_list<uint32_t> pads;
    double hz;
  };
  const Case kCases[] = {{{ControlCross}, 659.25}, {{0, ControlStart}, 0}, {{0, ControlCross}, 880.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.hz);
    press(c.pads);
    const std::vector<int16_t> sound = listen(6);
    if (c.hz == 0) {  // player 2 joins without a sound
      EXPECT_TRUE(inPlay(1));
      continue;
    }
    EXPECT_GT(soundtest::nonSilent(sound), 3000);
    EXPECT_NEAR(soundtest::zeroCrossingHz(audible(sound), 48000), c.hz, c.hz * 0.03);
  }
}

TEST_F(Program, CoinsAreCountedThroughTheSoundBoardsCoinQuery) {
  // "CREDITS 00": the second digit at surface cell column 11, row 57.
  auto digit = [] { return word(kAlphaMap + 2 * (11 * 64 + 63 - 57)); };
  EXPECT_EQ(digit(), 0x1000u + '0');
  press({ControlCircle});
  // The program asks for the coin counters every 16 frames.
  for (int i = 0; i < 17 && digit() != 0x1000u + '1'; ++i) {
    frame();
    (void)field();
  }
  EXPECT_EQ(digit(), 0x1000u + '1');
  const std::vector<int16_t> sound = listen(4);
  EXPECT_GT(soundtest::nonSilent(sound), 2000);
  EXPECT_NEAR(soundtest::zeroCrossingHz(audible(sound), 48000), 1318.5, 40);
}

// Five throws at difficulty 4 (40 points each) make 000200: not above the
// fourth entry's 200, above the fifth's 100.
TEST_F(Program, ARoundsScoreEntersTheTableTheEepromAndTheWindow) {
  press({ControlStart});
  for (int i = 0; i < 5; ++i) press({ControlCross});
  frames(6 * 60);  // the round lasts 6 seconds with three lives
  EXPECT_EQ(word(kGameMode), kAttractMode);
  const uint8_t entry[6] = {'O', 'N', 'E', 0x00, 0x02, 0x00};
  EXPECT_EQ(std::memcmp(at(kHighScores + 40), entry, 6), 0);
  // The program keeps each entry in EEPROM record 2 + its place.
  uint8_t record[10];
  EEPROMREC::RomToRam(at(kEeprom + 30 * (HS_FIRST_RECORD + 4)), record);
  EXPECT_EQ(std::memcmp(record, entry, 6), 0);
  EmulatorReadCMOS(kWuddle);
  EXPECT_EQ(std::memcmp(CMOS + 40, entry, 6), 0);
  expectPicture(0x7b424edd, "wuddle-round-over");

  // A new start (the board reset of a later switch to the game): the program
  // reads its table back from the EEPROM, and the window's copy, loaded after
  // 113 frames, is the same.
  std::memset(at(kHighScores), 0, 50);
  InitEmulator(kWuddle, nullptr, nullptr);
  EmulatorWriteCMOS(kWuddle);
  frames(5);
  EXPECT_EQ(std::memcmp(at(kHighScores + 40), entry, 6), 0);
  frames(120);
  EXPECT_EQ(std::memcmp(at(kHighScores + 40), entry, 6), 0);
  EXPECT_EQ(word(kAlphaMap + 2 * (4 * 64 + 63 - 56)), 'O');  // the table's fifth row shows it
}

}  // namespace
}  // namespace wudd_test
