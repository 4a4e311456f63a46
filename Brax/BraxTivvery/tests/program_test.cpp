// TIVVERY's test program on the board, through the game interface: its
// picture, the three players' pads, the samples its sound commands play, the
// banked ROM it switches, and a round that enters the high-score table.
#include <cstdlib>
#include <cstring>

#include "CGameCart.h"
#include "SetupTivvery.h"
#include "game_interface.h"
#include "generic68.h"
#include "glue.h"
#include "machine68.h"
#include "sound_fixtures.h"
#include "tivvery_board.h"
#include "tivvery_fixture.h"
#include "pads.h"

namespace tivvery_test {
namespace {

using namespace tivvery;

class Program : public TivveryTest {
protected:
  void SetUp() override {
    TivveryTest::SetUp();
    writeArchive();
    boot();
    frames(30);  // the program draws its screen
  }
  // The mixed sound of one field (800 frames at 48000 Hz), left channel.
  static std::vector<int16_t> field() { return soundtest::mix(800).left; }
  static uint32_t objectWord(int object, int n) { return word(0x3E0000 + 8 * object + 2 * n); }
  // The top edge of a player's ball from its motion object.
  static int ballTop(int player) { return -(int16_t(objectWord(1 + player, 3)) >> 7) - 16; }
  static int ballLeft(int player) { return int(objectWord(1 + player, 2) >> 7); }
};

TEST_F(Program, TheScreenAfterStartUp) { expectPicture("tivvery-start", 0xaca07047); }

TEST_F(Program, EachPadMovesItsOwnBallAndCounters) {
  const int left0 = ballLeft(0), top1 = ballTop(1), left2 = ballLeft(2);
  for (int i = 0; i < 10; ++i) frame({ControlRight, ControlUp, ControlLeft});
  frame();
  // The d-pad steps the counters by 8 a frame: X down to the right, Y up the screen.
  EXPECT_EQ(*at(kCounterX[0]), uint8_t(-80));
  EXPECT_EQ(*at(kCounterY[1]), 80);
  EXPECT_EQ(*at(kCounterX[2]), 80);
  EXPECT_EQ(ballLeft(0), left0 + 80);
  EXPECT_EQ(ballTop(1), top1 - 70);  // seven eighths of the counter's travel
  EXPECT_EQ(ballLeft(2), left2 - 80);
  expectPicture("tivvery-moved", 0x688304ea);
}

TEST_F(Program, CrossOfEachPlayerPlaysItsTone) {
  struct Case {
    int pad;
    double hz;
  };
  constexpr Case kCases[] = {{0, 523.25}, {1, 659.25}, {2, 783.99}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pad);
    std::vector<uint32_t> held(3, 0);
    held[size_t(c.pad)] = ControlCross;
    frame({held[0], held[1], held[2]});
    (void)field();
    frame();  // the program sees the press and plays its command
    std::vector<int16_t> sound = field();
    const std::vector<int16_t> more = field();
    sound.insert(sound.end(), more.begin(), more.end());
    EXPECT_GT(soundtest::nonSilent(sound), 1500);
    EXPECT_NEAR(soundtest::zeroCrossingHz(sound, 48000), c.hz, c.hz * 0.03);
    for (int i = 0; i < 12; ++i) {  // the tone ends
      frame();
      (void)field();
    }
    EXPECT_EQ(soundtest::nonSilent(field()), 0);
  }
}

TEST_F(Program, CircleOfPlayerOneShowsTheNextBankThroughTheChip) {
  for (int bank = 1; bank <= 4; ++bank) {
    SCOPED_TRACE(bank);
    frame({ControlCircle});
    frame();
    EXPECT_EQ(machine::trun.CurrentBank(), bank % 4);
    EXPECT_EQ(word(kBankWindow + 0x200), 0xB000u + bank % 4);
  }
  frame({ControlCircle});
  frame();
  expectPicture("tivvery-bank1", 0x0a778ebf);
}

TEST_F(Program, ARoundEntersItsScoreInTheHighScoreTable) {
  frame({ControlStart});
  frame();
  ASSERT_EQ(*at(kInPlay), 1);
  for (int hit = 0; hit < 30; ++hit) {
    frame({ControlCross});
    frame();
  }
  frames(7 * 60);  // seven battles of a second each: the round ends
  EXPECT_EQ(*at(kInPlay), 0);
  // 600 points: below the 600 already there, above 500.
  EXPECT_EQ(std::memcmp(at(kHighScores + 5 * 15), "YOU\x00\x00\x06\x00", 7), 0);
  EXPECT_EQ(std::memcmp(at(kHighScores + 6 * 15), "EEL\x00\x00\x05\x00", 7), 0);
  EmulatorReadCMOS(kTivvery);
  EXPECT_EQ(std::memcmp(CMOS + 5 * 15, "YOU\x00\x00\x06\x00", 7), 0);
  expectPicture("tivvery-round-over", 0xf0abbee7);
}

}  // namespace
}  // namespace tivvery_test
