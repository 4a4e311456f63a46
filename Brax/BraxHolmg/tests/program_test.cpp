// HOLMG's test program through the game interface: each ROM set starts and
// reads its banks through the chip, the players' pads reach the board, coins
// become credits through the sound board, scores reach the high-score table,
// and the picture shows every plane.
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "CGameCart.h"
#include "SetupHolmg.h"
#include "game_interface.h"
#include "game_table.h"
#include "holmg_board.h"
#include "holmg_fixture.h"
#include "machine68.h"
#include "sound_fixtures.h"

namespace holmg_test {
namespace {

using namespace holmg;

class Program : public HolmgTest {
protected:
  void SetUp() override {
    HolmgTest::SetUp();
    writeArchive();
  }
  // The characters of alpha row `row`, columns `from` to `to`.
  static std::string alphaText(int row, int from, int to) {
    std::string s;
    for (int c = from; c < to; ++c) {
      const char ch = char(word(kAlphaMap + 2 * uint32_t(row * 64 + c)) & 0xFF);
      s += ch ? ch : ' ';
    }
    return s;
  }
};

TEST_F(Program, EachRomSetStartsAndReadsItsFourBanksThroughTheChip) {
  struct Case {
    int players, set;
    const char* banks;
  };
  for (const Case& c : {Case{2, 0, "B000 B001 B002 B003"}, Case{4, 1, "B010 B011 B012 B013"}}) {
    SCOPED_TRACE(c.players);
    TearDown();
    SetUp();
    bootWithPlayers(c.players);
    frames(10);
    EXPECT_EQ(theGameCart.GetRoms(), c.set);
    EXPECT_EQ(alphaText(0, 25, 26), std::string(1, char('0' + c.set)));
    EXPECT_EQ(alphaText(3, 7, 26), c.banks);
  }
}

TEST_F(Program, ThePictureShowsEveryPlane) {
  bootWithPlayers(4);
  frames(140);  // the saved high scores arrive after 134 frames
  expectPicture("holmg-attract", 52385426u);
}

// The mixed sound of one field (800 frames at 48000 Hz), left channel.
std::vector<int16_t> field() { return soundtest::mix(800).left; }

TEST_F(Program, CoinsJoinAndEachPlayersFirePlaysItsTone) {
  bootWithPlayers(4);
  frames(20);
  constexpr double kTones[4] = {523.25, 659.25, 783.99, 987.77};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    std::vector<uint32_t> held(4, 0);
    // Start is a coin, counted by the sound board: a credit. Start with a
    // credit joins (and is a coin again, so the next player joins at once).
    held[size_t(p)] = kStart;
    frame({held[0], held[1], held[2], held[3]});
    frames(10);
    if (p == 0) {
      EXPECT_EQ(alphaText(4, 38, 40), "01");
    }
    frame({held[0], held[1], held[2], held[3]});
    frame();
    EXPECT_EQ(Settings.GetPlayState() >> p & 1, 1);
    for (int i = 0; i < 20; ++i) {  // the join sound ends
      frame();
      (void)field();
    }
    held[size_t(p)] = kCross;
    frame({held[0], held[1], held[2], held[3]});
    (void)field();
    frame();
    std::vector<int16_t> sound = field();
    const std::vector<int16_t> more = field();
    sound.insert(sound.end(), more.begin(), more.end());
    EXPECT_GT(soundtest::nonSilent(sound), 1500);
    EXPECT_NEAR(soundtest::zeroCrossingHz(sound, 48000), kTones[p], kTones[p] * 0.03);
    EXPECT_EQ(alphaText(22 + p, 7, 11), "0010");
  }
}

TEST_F(Program, ARoundEntersItsScoreInTheHighScoreTable) {
  bootWithPlayers(4);
  frames(140);
  frame({0, 0, kStart});
  frames(10);
  frame({0, 0, kStart});
  frame();
  for (int hit = 0; hit < 25; ++hit) {
    frame({0, 0, kCross});
    frame();
  }
  for (int i = 0; i < 30; ++i) frame({0, 0, kRight | kUp});
  frames(300);  // the round of five seconds ends
  EXPECT_EQ(Settings.GetPlayState(), 0);
  // 250 points: above the 200 at the top, by YOU (25, 15, 21).
  const uint8_t kTop[] = {0x00, 0x02, 0x50, 0x65, 0xF5};
  EXPECT_EQ(std::memcmp(at(kHighScores), kTop, 5), 0);
  EXPECT_EQ(*at(kHighScores + 6), 0x02);  // the former top is second
  EmulatorReadCMOS(kHolmg);
  EXPECT_EQ(std::memcmp(CMOS, kTop, 5), 0);
  expectPicture("holmg-round-over", 3761230114u);
}

}  // namespace
}  // namespace holmg_test
