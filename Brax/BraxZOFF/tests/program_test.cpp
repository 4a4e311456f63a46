// ZOFF's test program on the board, through the game interface: its
// picture, both players' joysticks and buttons, coins and credits from the
// option word, the samples its commands play through the sample chip, and a
// round that enters the high-score table.
#include <cstdlib>
#include <cstring>

#include "game_interface.h"
#include "glue.h"
#include "shell.h"
#include "sound_fixtures.h"
#include "zoff_board.h"
#include "zoff_test.h"
#include "pads.h"

namespace zoff_test {
namespace {

using namespace zoff;

class Program : public ZoffTest {
protected:
  void SetUp() override {
    ZoffTest::SetUp();
    writeArchive();
    boot();
    frames(30);  // the program draws its screen
  }
  static std::vector<int16_t> fields(int n) { return soundFields(n); }
  // The left edge and top line of player p's marker from its motion object.
  static int markerX(int p) { return int(word(kMotionObjects + 8 * (1 + p) + 4) >> 7); }
  static int markerTop(int p) {
    const uint32_t w3 = word(kMotionObjects + 8 * (1 + p) + 6);
    return (512 - int(w3 >> 7) - 16) & 0x1FF;
  }
  static uint32_t gameMode() { return word(kGameMode); }
};

TEST_F(Program, TheScreenAfterStartUp) { expectPicture("zoff-start", 0x026b5abc); }

TEST_F(Program, EachJoystickMovesItsOwnMarker) {
  const int x0 = markerX(0), top1 = markerTop(1);
  for (int i = 0; i < 10; ++i) frame({ControlRight, ControlDown});
  frame();
  EXPECT_EQ(markerX(0), x0 + 20);
  EXPECT_EQ(markerTop(1), top1 + 20);
  expectPicture("zoff-moved", 0x57c08bb4);
}

// The pads give no coins: the factory options set free play, so Start joins
// a round from the pads; with options that ask for coins nothing starts.
TEST_F(Program, CreditsComeFromTheOptionsAndStartJoinsARound) {
  frame({ControlStart});
  frame();
  EXPECT_EQ(gameMode(), 2u);
  EXPECT_EQ(word(kPlayerStates), 0u);
  EXPECT_EQ(word(kPlayerStates + 2), 1u);
  frame({0, ControlStart});  // player 2 joins
  frame();
  EXPECT_EQ(word(kPlayerStates + 2), 0u);
  EXPECT_EQ(*at(kCoinPort) & 3, 3);  // the coin inputs stay released
  frame({0, ControlStart});  // in play, Start pauses instead
  EXPECT_NE(EmulationPaused, 0);
}

class NoFreePlay : public Program {
protected:
  void SetUp() override {
    ZoffTest::SetUp();
    testsupport::ArchiveWriter archive;
    AddArchiveMembers(archive, kDefaultOptions & ~0x80);  // two credits a coin
    writeArchive(archive);
    boot();
    frames(30);
  }
};

TEST_F(NoFreePlay, ThePadsCannotStartARound) {
  frame({ControlStart, ControlStart});
  frame({ControlCross | ControlStart, ControlCross | ControlStart});
  frame();
  EXPECT_NE(gameMode(), 2u);
  expectPicture("zoff-no-credits", 0xf31b0994);
}

// Joining plays the three-tone start sample on channel 0; each player's
// Cross in play plays that player's tone on channels 2 and 3.
TEST_F(Program, SamplesPlayThroughTheSampleChip) {
  (void)fields(2);
  frame({ControlStart});
  frame();
  const std::vector<int16_t> tune = fields(17);  // 3 x 90 ms
  ASSERT_GT(soundtest::nonSilent(tune), 10000);
  expectTune(tune, {523.25, 659.25, 783.99}, 0.09);
  (void)fields(10);
  EXPECT_EQ(soundtest::nonSilent(fields(1)), 0);

  struct Press {
    int pad;
    double hz;
  };
  frame({0, ControlStart});  // player 2 joins (its start tune is left to end)
  frame();
  (void)fields(30);
  for (const Press& press : {Press{0, 440.0}, Press{1, 660.0}}) {
    SCOPED_TRACE(press.pad);
    frame(press.pad ? std::initializer_list<uint32_t>{0, ControlCross} : std::initializer_list<uint32_t>{ControlCross});
    frame();
    const std::vector<int16_t> tone = fields(8);
    EXPECT_GT(soundtest::nonSilent(tone), 6000);
    EXPECT_NEAR(soundtest::zeroCrossingHz(tone, 48000), press.hz, press.hz * 0.03);
    (void)fields(4);
    EXPECT_EQ(soundtest::nonSilent(fields(1)), 0);
  }
}

// A round of twenty seconds: with the difficulty Hard (3 in option bits 5-6)
// every press scores 30, the score enters the table at the top and goes out
// through the high-score window.
TEST_F(Program, ARoundEntersItsScoreInTheHighScoreTable) {
  unsigned char hard[32] = {3};
  EmulatorDifficulty(kZoff, 3, 0, 0, hard, 0);
  frame({ControlStart});
  frame();
  ASSERT_EQ(gameMode(), 2u);
  for (int hit = 0; hit < 400; ++hit) {
    frame({ControlCross});
    frame();
  }
  frames(20 * 60 - 800 + 10);
  EXPECT_NE(gameMode(), 2u);
  EXPECT_EQ(std::memcmp(at(kHighScores), "YOU\x00\x01\x20\x00", 7), 0);
  EXPECT_EQ(std::memcmp(at(kHighScores + 10), "ZOF\x00\x01\x00\x00", 7), 0);
  EmulatorReadCMOS(kZoff);
  EXPECT_EQ(std::memcmp(CMOS, "YOU\x00\x01\x20\x00", 7), 0);
  expectPicture("zoff-round-over", 0x1677c06b);
}

}  // namespace
}  // namespace zoff_test
