// ZOFF's settings bridge: pads into the control records and the board's
// active-low input ports (Cross only for a player in play), options into the
// option word, players in play, and the high-score block.
#include <cstring>

#include "SetupZoff.h"
#include "assertion_stop.h"
#include "game_interface.h"
#include "generic68.h"
#include "machine68.h"
#include "zoff_board.h"
#include "zoff_test.h"
#include "pads.h"

namespace zoff_test {
namespace {

using namespace zoff;

// Each test runs against the standard archive, booted and then held still, so the tests alone set
// the game mode, player words and ports they check.
class Settings_ : public ZoffTest {
protected:
  void SetUp() override {
    ZoffTest::SetUp();
    writeArchive();
    boot();
    // The opcode 0x60FE branches back onto itself, so the program loops forever. Without it, the
    // running program could overwrite the game mode, player states and port bytes between a test's
    // writes and its checks.
    code(generic68::MPC, {0x60FE});  // BRA.S to itself: the program leaves memory alone
  }
  // The program's play state: a game with `players` (bits) in play.
  static void inPlay(int players) {
    // Bit p of players stands for player p + 1. A set bit writes state 0 (in play) and a clear bit
    // writes 1. For example, players = 1 gives mode 2, player 1 state 0 and player 2 state 1.
    pokeW(kGameMode, players ? 2 : 0);
    for (int p = 0; p < 2; ++p) pokeW(kPlayerStates + 2 * uint32_t(p), (players >> p) & 1 ? 0 : 1);
  }
};

// The d-pad reaches the stick bits through the front end's d-pad mode.
TEST_F(Settings_, PadsGoToTheActiveLowPortsOfTheirPlayers) {
  struct Case {
    const char* what;
    int players;
    uint32_t pad1, pad2;
    uint8_t port1, port2, coins;
  };
  // Ports are active low: bit 0 is the button and bit 7 is up (up alone gives 0x7F, with the
  // button 0x7E). Down, left and right clear bits 6, 5 and 4, so 0xFF becomes 0x8F.
  constexpr Case kCases[] = {
      {"nothing held", 0, 0, 0, 0xFF, 0xFF, 0xFF},
      {"player 1 in play: up and Cross", 1, ControlUp | ControlCross, 0, 0x7E, 0xFF, 0xFF},
      {"not in play: Cross is dropped, up stays", 0, ControlUp | ControlCross, 0, 0x7F, 0xFF, 0xFF},
      {"not in play: Start is the button", 0, ControlStart, ControlStart, 0xFE, 0xFE, 0xFF},
      {"player 2: down, left, right", 3, 0, ControlDown | ControlLeft | ControlRight, 0xFF, 0x8F, 0xFF},
      {"Triangle: no coin, nothing", 0, ControlTriangle, ControlTriangle, 0xFF, 0xFF, 0xFF},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    inPlay(c.players);
    *at(kCoinPort) = 0xFF;
    frame({c.pad1, c.pad2});
    EXPECT_EQ(*at(kPlayer1Port), c.port1);
    EXPECT_EQ(*at(kPlayer2Port), c.port2);
    EXPECT_EQ(*at(kCoinPort), c.coins);
  }
}

TEST_F(Settings_, TheSelfTestSwitchSurvivesThePads) {
  machine::selftest(true);
  frame({0, ControlDown});
  // Self-test on clears bit 3, and Down clears bit 6: 0xFF minus 0x08 and 0x40 gives 0xB7.
  EXPECT_EQ(*at(kPlayer2Port), 0xB7);
  EXPECT_EQ(machine::selftest(), 1);
  Settings.UpdateHW();  // cleared records: every input released
  EXPECT_EQ(*at(kPlayer2Port), 0xF7);
}

TEST_F(Settings_, DifficultyGoesIntoBits5And6OfTheOptionWord) {
  struct Case {
    unsigned char difficulty;
    int bits;
  };
  // Difficulty 1 gives bits 0x00, 2 gives 0x20 and 4 gives 0x60. The cases expect 5 to give 0x00
  // and 0 to give 0x60.
  constexpr Case kCases[] = {{1, 0x00}, {2, 0x20}, {4, 0x60}, {5, 0x00}, {0, 0x60}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.difficulty));
    // The option word starts with bits 5-6 clear, so the result is 0xFF9F OR the difficulty bits.
    // The factory word is zeroed to show that SetDifficulty restores kFactoryWord.
    machine::eerom_writew(kOptionOffset, 0xFF9F);
    machine::eerom_writew(kFactoryOffset, 0);
    unsigned char options[32] = {c.difficulty};
    Settings.SetDifficulty(3, 0, 0, options, 0);
    EXPECT_EQ(machine::eerom_readw(kOptionOffset), 0xFF9F | c.bits);
    EXPECT_EQ(Settings.GMOPT, 0xFF9F | c.bits);
    EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
  }
}

TEST_F(Settings_, PlayStateComesFromThePlayerWordsWhileAGameIsPlayed) {
  struct Case {
    uint16_t mode, state1, state2;
    int players;
  };
  // Mode 1 gives 0, the same as mode 0. Only the value 1 counts as not in play, so state 5 still
  // puts player 2 in play and gives players = 2.
  constexpr Case kCases[] = {{0, 0, 0, 0}, {2, 1, 1, 0}, {2, 0, 1, 1}, {2, 1, 5, 2}, {2, 0, 0, 3}, {1, 0, 0, 0}};
  for (const Case& c : kCases) {
    // The trace packs the case into decimal digits: mode 2 with states 1 and 5 reads 215.
    SCOPED_TRACE(c.mode * 100 + c.state1 * 10 + c.state2);
    pokeW(kGameMode, c.mode);
    pokeW(kPlayerStates, c.state1);
    pokeW(kPlayerStates + 2, c.state2);
    EXPECT_EQ(Settings.GetPlayState(), c.players);
  }
}

TEST_F(Settings_, HighScoresMoveAsOneHundredBytes) {
  std::vector<uint8_t> block(100);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7);
  Settings.LoadHighScores(block.data(), 100);
  EXPECT_EQ(std::memcmp(at(kHighScores), block.data(), 100), 0);
  std::vector<uint8_t> out(100, 0);
  Settings.ReadHighScores(out.data(), 100);
  EXPECT_EQ(out, block);
  Settings.ResetHighScores();
  // The reset block's first entry is "ZOF" followed by the score bytes 00 01 00 00.
  EXPECT_EQ(std::memcmp(at(kHighScores), InputSettings::defaultHS.data(), 100), 0);
  EXPECT_EQ(std::memcmp(at(kHighScores), "ZOF\x00\x01\x00\x00", 7), 0);  // 10000 at the top
  // Both 99 and 101 bytes stop at the length assertion, so only exactly 100 bytes moves.
  EXPECT_ASSERTION_STOP(Settings.LoadHighScores(block.data(), 99), "len == 100", "Brax/BraxZOFF/SetupZoff", 282);
  EXPECT_ASSERTION_STOP(Settings.ReadHighScores(block.data(), 101), "len == 100", "Brax/BraxZOFF/SetupZoff", 288);
}

}  // namespace
}  // namespace zoff_test
