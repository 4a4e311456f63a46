// GLEDDO's settings bridge through the game interface: the trackball the pad's
// stick drives (its axes turned by 45 degrees), the speeds of Cross and
// Circle, coins into the sound latch's counters, the start switches, nothing
// reaching the board while paused, the option word, the players in play and
// the high-score block.
#include <cstring>

#include "Game.h"
#include "assertion_stop.h"
#include "game_interface.h"
#include "SetupGled.h"
#include "family_a.h"
#include "gled_board.h"
#include "gled_test.h"
#include "machine6502.h"
#include "machine68.h"
#include "pads.h"

namespace gled_test {
namespace {

using namespace gled;
using namespace family_a;

// The board runs a program that only waits with its interrupts masked, so
// nothing reads the coin counters or the switches but the test.
class Controls : public GledTest {
protected:
  void SetUp() override {
    GledTest::SetUp();
    std::vector<uint8_t> idle(kProgramRomBytes, 0);
    const uint8_t kVectors[] = {0x00, 0x40, 0x1E, 0x70, 0x00, 0x00, 0x04, 0x00};  // SP 0x401E70, PC 0x400
    std::memcpy(idle.data(), kVectors, sizeof kVectors);
    idle[0x400] = 0x60, idle[0x401] = 0xFE;  // BRA.S to itself
    writeArchive(board68test::replaced(standardArchive(), kProgramRom, idle));
    boot();
  }
  // Player p's trackball bytes as the board holds them.
  static int countX(int p) { return *at(kTrackball + 4 * uint32_t(p)); }
  static int countY(int p) { return *at(kTrackball + 4 * uint32_t(p) + 2); }
  // The change of player p's counts over one frame with the pad held and its
  // left stick at (x, y).
  void step(int p, uint32_t held, int x, int y, int& dx, int& dy) {
    const int x0 = countX(p), y0 = countY(p);
    xaxis[2 * p] = uint16_t(x);
    yaxis[2 * p] = uint16_t(y);
    controls[p] = held;
    DoCPU(game, controls, xaxis, yaxis);
    controls[p] = 0;
    xaxis[2 * p] = yaxis[2 * p] = 128;
    dx = int8_t(countX(p) - x0);
    dy = int8_t(countY(p) - y0);
  }
};

TEST_F(Controls, TheStickTurnsTheTrackballByFortyFiveDegrees) {
  struct Case {
    const char* what;
    int player;
    uint32_t held;
    int x, y;
    int dx, dy;
  };
  constexpr Case kCases[] = {
      {"fully right", 0, 0, 255, 128, -30, -30},
      {"fully down", 0, 0, 128, 255, 30, -30},
      {"fully up-left: b = a = -30", 0, 0, 0, 0, 0, 60},
      {"half right: 64 x 30 / 127 toward zero", 0, 0, 192, 128, -15, -15},
      {"centred", 0, 0, 128, 128, 0, 0},
      {"d-pad right on a centred stick: a full push", 0, ControlRight, 128, 128, -30, -30},
      {"Cross: fast", 0, ControlCross, 255, 128, -60, -60},
      {"Circle after Cross: slow", 0, ControlCross | ControlCircle, 255, 128, -10, -10},
      {"player 2's pad, player 2's bytes", 1, 0, 128, 0, -30, 30},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    frames(3);  // back to the normal speed
    int dx, dy;
    step(c.player, c.held, c.x, c.y, dx, dy);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
}

TEST_F(Controls, AFastSpeedLastsTwoFramesAfterCrossIsReleased) {
  const int kExpected[] = {60, 60, 60, 30, 30};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    int dx, dy;
    step(0, i == 0 ? uint32_t(ControlCross) : 0u, 255, 128, dx, dy);
    EXPECT_EQ(dx, -kExpected[i]);
  }
}

// A held coin counts once; player p's coins go to counter p of the latch.
TEST_F(Controls, CoinsCountOncePerPressInTheirPlayersCounter) {
  for (int i = 0; i < 4; ++i) frame({ControlTriangle});
  frame();
  frame({0, ControlTriangle});
  EXPECT_EQ(m65.coins, 0x05);  // counter 0 = 1, counter 1 = 1
  frame({ControlTriangle});
  EXPECT_EQ(m65.coins, 0x06);
}

TEST_F(Controls, StartSwitchesAreActiveLowAndNothingReachesThePausedBoard) {
  frame({ControlStart});
  EXPECT_EQ(*at(kStatus) & kStartSwitches, 0x02);
  frame({0, ControlStart});
  EXPECT_EQ(*at(kStatus) & kStartSwitches, 0x01);
  frame();
  EXPECT_EQ(*at(kStatus) & kStartSwitches, 0x03);

  // Paused: the records still move, the board's bytes do not.
  CGame::m_Paused = 1;
  const int x0 = countX(0), y0 = countY(0);
  uint16_t x = 255, y = 128;
  Settings.ClearAction();
  Settings.PlayerBits(0, ControlStart, &x, &y);
  Settings.AssignHW();
  EXPECT_EQ(countX(0), x0);
  EXPECT_EQ(countY(0), y0);
  EXPECT_EQ(*at(kStatus) & kStartSwitches, 0x03);
  EXPECT_EQ(Settings.gledRecords[0].xCount & 0xFF, (x0 - 30) & 0xFF);
  CGame::m_Paused = 0;
}

// Difficulty (1 to 5) into bits 0-2, the second option into bits 12-13; the
// rest of the program's factory word (free play, bit 7) is kept.
TEST_F(Controls, OptionsGoIntoTheOptionWord) {
  struct Case {
    uint8_t settings[2];
    int word;
  };
  constexpr Case kCases[] = {{{1, 0}, 0x0080}, {{3, 1}, 0x1082}, {{5, 1}, 0x1084}, {{2, 7}, 0x3081}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    writeArchive();
    unsigned char settings[8] = {c.settings[0], c.settings[1]};
    boot(settings);
    EXPECT_EQ(machine::eerom_readw(kOptionOffset), c.word);
    EXPECT_EQ(Settings.GMOPT, c.word);
    EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
  }
}

TEST_F(Controls, PlayersInPlayFromTheGamesRam) {
  struct Case {
    const char* what;
    uint16_t mode, count;
    uint8_t states[2];
    int players;
  };
  constexpr Case kCases[] = {
      {"mode 1: nobody", 1, 2, {1, 1}, 0},
      {"no player to examine", 0, 0, {1, 1}, 0},
      {"player 1", 0, 1, {1, 1}, 1},
      {"states 0 and 2 are out of play", 0, 2, {2, 0}, 0},
      {"both", 0, 2, {3, 0xFF}, 3},
      {"a count past the board's two players", 0, 0xFFFF, {1, 1}, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    pokeW(kGameMode, c.mode);
    pokeW(kPlayersToExamine, c.count);
    for (uint32_t p = 0; p < 2; ++p) *at(kPlayerStates + kPlayerStateStride * p) = c.states[p];
    const int32_t clocks = generic68::clocks;
    EXPECT_EQ(Settings.GetPlayState(), c.players);
    EXPECT_EQ(generic68::clocks, clocks);
  }
}

TEST_F(Controls, TheHighScoreBlockIsFiftyBytesOfWorkRam) {
  ASSERT_EQ(Settings.ResetHighScores(), 1);
  EXPECT_EQ(0, std::memcmp(at(kHighScores), InputSettings::defaultHS.data(), 50));
  EXPECT_EQ(*at(kHighScores + 1), 0x50);  // 005000 at the top
  unsigned char block[50];
  for (int i = 0; i < 50; ++i) block[i] = uint8_t(i + 1);
  Settings.LoadHighScores(block, 50);
  unsigned char back[50] = {};
  Settings.ReadHighScores(back, 50);
  EXPECT_EQ(0, std::memcmp(block, back, 50));
  EXPECT_EQ(*at(kHighScores + 49), 50);
  EXPECT_EQ(*at(kHighScores + 50), 0);  // the byte after the block untouched
}

TEST_F(Controls, AnyOtherHighScoreLengthIsABrokenInvariant) {
  uint8_t block[51] = {};
  EXPECT_ASSERTION_STOP(Settings.LoadHighScores(block, 49), "len == 50", "Brax/BraxGled/SetupGled", 548);
  EXPECT_ASSERTION_STOP(Settings.ReadHighScores(block, 51), "len == 50", "Brax/BraxGled/SetupGled", 554);
}

}  // namespace
}  // namespace gled_test
