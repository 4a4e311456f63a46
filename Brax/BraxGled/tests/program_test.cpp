// GLEDDO's test program on the board, through the game interface: its
// picture (the marker half under the bush that the play field covers), the
// trackball driven by the pad moving the marker, a round with its samples
// measured from the mix, its score entering the high-score table, and coins
// counted by the sound board when the options ask for them.
#include <cstdlib>
#include <cstring>

#include "family_a.h"
#include "game_interface.h"
#include "gled_board.h"
#include "gled_test.h"
#include "shell.h"
#include "sound_fixtures.h"
#include "pads.h"

namespace gled_test {
namespace {

using namespace gled;

class Program : public GledTest {
protected:
  void SetUp() override {
    GledTest::SetUp();
    writeArchive();
    boot();
    frames(30);  // the program draws its screen
  }
  static std::vector<int16_t> fields(int n) { return soundFields(n); }
  // Pad 1 held for n frames, then one frame more with the sticks centred
  // (the direction bits set the pad's stick values) for the program to see
  // the last of them.
  void hold(uint32_t word, int n) {
    for (int i = 0; i < n; ++i) frame({word});
    xaxis[0] = yaxis[0] = 128;
    frame();
  }
  // The marker's left edge and top line from motion object 0.
  static int markerX() { return int(word(family_a::kMotionObjects + 0x100) >> 5) & 0x1FF; }
  static int markerTop() { return (256 - (int(word(family_a::kMotionObjects) >> 5) & 0x1FF) - 16) & 0x1FF; }
  static bool playing() { return word(kGameMode) != 1; }
};

TEST_F(Program, TheScreenAfterStartUp) {
  EXPECT_EQ(markerX(), 220);
  EXPECT_EQ(markerTop(), 112);
  expectPicture("gled-start", 0x97dec263);
}

// At the normal speed a full push moves the trackball 30 counts a frame on
// each axis; the program turns that back into 3.75 pixels a frame. The pads
// of a frame reach the board after its run: the program sees them in the
// next frame.
TEST_F(Program, TheTrackballFromThePadMovesTheMarker) {
  hold(ControlLeft, 16);
  EXPECT_EQ(markerX(), 220 - 60);
  hold(ControlDown, 8);
  EXPECT_EQ(markerTop(), 112 + 30);
  xaxis[0] = 255;  // the analog stick does the same
  hold(0, 16);
  EXPECT_EQ(markerX(), 220);
  expectPicture("gled-moved", 0xafde234e);
}

// A round: Start plays the three-tone start sample; 58 legs of 10 frames
// with Cross (7.5 pixels a frame on each axis, there and back) score 150
// points each; the ball's bounces blip; the end (600 frames after the start)
// plays its tune and the score goes into the table at the top and out
// through the window.
TEST_F(Program, ARoundPlaysItsSamplesAndEntersItsScore) {
  (void)fields(2);
  frame({ControlStart});
  frame();
  ASSERT_TRUE(playing());
  const std::vector<int16_t> tune = fields(17);  // 3 x 90 ms
  ASSERT_GT(soundtest::nonSilent(tune), 10000);
  expectTune(tune, {523.25, 659.25, 783.99}, 0.09);

  int blips = 0;
  for (int leg = 0; leg < 58; ++leg)
    for (int i = 0; i < 10; ++i) {
      frame({ControlCross | (leg & 1 ? ControlLeft | ControlUp : ControlRight | ControlDown)});
      const std::vector<int16_t> field = fields(1);
      if (soundtest::nonSilent(field) > 0 && std::abs(soundtest::zeroCrossingHz(field, 48000) - 880.0) < 30.0) ++blips;
    }
  EXPECT_GT(blips, 0);
  xaxis[0] = yaxis[0] = 128;
  frames(19);
  EXPECT_TRUE(playing());
  frame();
  EXPECT_FALSE(playing());
  const uint8_t kTop[] = {0x00, 0x87, 0x00, 0x65, 0xF5};  // 8700 by YOU
  EXPECT_EQ(std::memcmp(at(kHighScores), kTop, 5), 0);
  EXPECT_EQ(*at(kHighScores + 6), 0x50);  // 5000 moved down
  const std::vector<int16_t> over = fields(6);
  EXPECT_GT(soundtest::nonSilent(over), 4000);
  EXPECT_NEAR(soundtest::zeroCrossingHz(std::vector<int16_t>(over.begin() + 1600, over.end()), 48000), 392.0,
              392.0 * 0.03);
  EmulatorReadCMOS(kGleddo);
  EXPECT_EQ(std::memcmp(CMOS, kTop, 5), 0);
  frames(2);
  expectPicture("gled-round-over", 0x48ac4d80);
}

// Without free play a round needs a credit: the pads' coins go to the sound
// board's counters, which the program reads with query 3.
class NoFreePlay : public Program {
protected:
  void SetUp() override {
    GledTest::SetUp();
    testsupport::ArchiveWriter archive;
    AddArchiveMembers(archive, kFactoryOptions & ~0x80);
    writeArchive(archive);
    boot();
    frames(30);
  }
};

TEST_F(NoFreePlay, ARoundNeedsACoin) {
  frame({ControlStart});
  frame();
  EXPECT_FALSE(playing());
  frame({ControlTriangle});
  frames(2);
  frame({ControlStart});
  frame();
  EXPECT_TRUE(playing());
}

}  // namespace
}  // namespace gled_test
