// HOLMG's settings bridge through the game interface: pads into the four
// control bytes, coins into the sound board's counters, the option word, the
// players in play and the high-score block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "EEPROMREC.h"
#include "Game.h"
#include "SetupHolmg.h"
#include "assertion_stop.h"
#include "generic68.h"
#include "holmg_board.h"
#include "holmg_fixture.h"
#include "game_interface.h"
#include "holmg_program.h"
#include "machine68.h"

namespace holmg_test {
namespace {

using namespace holmg;

// Boots the standard archive with four players, then parks the 68000 so that every byte the tests
// check comes from the settings bridge alone.
class Bridge : public HolmgTest {
protected:
  void SetUp() override {
    HolmgTest::SetUp();
    writeArchive();
    bootWithPlayers(4);
    // The program waits in a loop of its own, so that only the bridge
    // writes the state bytes and the control bytes.
    code(0x7FF00, {0x60FE});
    // 0x60FE is a short BRA to itself, so between bridge calls the game's code never runs to
    // rewrite the ports.
    generic68::MPC = 0x7FF00;
  }
  // The control bytes sit two bytes apart, so player 2's byte is at kPlayerPort0 + 4.
  static uint8_t port(int p) { return *at(kPlayerPort0 + 2 * uint32_t(p)); }
  // Players 0 to 3 in play or not (four-player layout).
  static void inPlay(int mask) {
    // The state word is cleared and one byte per player is set to 1 for in play, all at the
    // four-player offset the game uses with four players.
    pokeW(kStateWord - kFourPlayerShift, 0);
    for (uint32_t p = 0; p < 4; ++p) *at(kStateBytes - kFourPlayerShift + p) = (mask >> p) & 1;
  }
};

TEST_F(Bridge, PadsBecomeActiveLowControlBytes) {
  struct Row {
    uint32_t pad;
    bool playing;
    uint8_t bits;
  };
  // Bits are active high here and inverted on the port: Up | Left | Cross gives 0x80 | 0x20 | 0x02
  // = 0xA2, so the port reads 0x5D. Circle sets bit 0 only while that player is in play, Triangle
  // sets nothing, and Start sets bit 0.
  const Row rows[] = {
      {0, false, 0x00},       {kUp, false, 0x80},     {kDown, false, 0x40},  {kLeft, false, 0x20},
      {kRight, false, 0x10},  {kCross, false, 0x02},  {kCircle, false, 0x00}, {kCircle, true, 0x01},
      {kTriangle, false, 0x00}, {kStart, false, 0x01}, {kUp | kLeft | kCross, true, 0xA2},
  };
  for (int p = 0; p < 4; ++p)
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << "player " << p << " pad " << std::hex << row.pad);
      inPlay(row.playing ? 1 << p : 0);
      // All four pads are cleared each row, so any bit on another port would be a leak; those
      // ports must read 0xFF, all released.
      controls[0] = controls[1] = controls[2] = controls[3] = 0;
      controls[p] = row.pad;
      DoCPU(kHolmg, controls, xaxis, yaxis);
      EXPECT_EQ(port(p), uint8_t(~row.bits));
      for (int other = 0; other < 4; ++other) {
        if (other != p) {
          EXPECT_EQ(port(other), 0xFF);
        }
      }
    }
}

// Start and Triangle both request a coin, and each player's count lands in a two-bit field taken
// from the top: player 0 adds 1 << 6 = 64, player 3 adds 1.
TEST_F(Bridge, ANewCoinRequestCountsInTheSlotOfThePlayerReversed) {
  inPlay(0);
  struct Row {
    int player;
    uint32_t pad;
  };
  for (const Row& row : {Row{0, kStart}, Row{1, kTriangle}, Row{2, kStart}, Row{3, kTriangle}}) {
    SCOPED_TRACE(row.player);
    m65.coins = 0;
    // A frame with nothing held comes before the press, so the press is a new request.
    frame();
    controls[0] = controls[1] = controls[2] = controls[3] = 0;
    controls[row.player] = row.pad;
    // Three bridge calls with the same pad held must still count exactly one coin.
    for (int i = 0; i < 3; ++i) DoCPU(kHolmg, controls, xaxis, yaxis);  // held: one coin
    EXPECT_EQ(m65.coins, 1 << (2 * (3 - row.player)));
  }
}

// While paused, a cleared record with a new pad bit written through AssignHW must leave the port
// as the unpaused Up left it, 0x7F.
TEST_F(Bridge, NothingReachesTheBoardWhilePaused) {
  frame({kUp});
  EXPECT_EQ(port(0), uint8_t(~0x80));
  CGame::m_Paused = 1;
  Settings.mirror.ClearAction();
  Settings.PadBits(0, 0x2000);
  Settings.mirror.AssignHW();
  EXPECT_EQ(port(0), uint8_t(~0x80));
  CGame::m_Paused = 0;
}

TEST_F(Bridge, DirectionValuesSetTheStickBits) {
  struct Row {
    int dx, dy;
    uint8_t bits;
  };
  // Only the sign of each value counts: dx -5 sets 0x20, dx 5 sets 0x10, dy -1 sets 0x40, dy 9
  // sets 0x80, and zero sets nothing.
  for (const Row& row : {Row{-5, 0, 0x20}, Row{5, 0, 0x10}, Row{0, -1, 0x40}, Row{0, 9, 0x80}, Row{0, 0, 0}}) {
    Settings.mirror.ClearAction();
    Settings.mirror.players[2].dx = row.dx;
    Settings.mirror.players[2].dy = row.dy;
    Settings.mirror.AssignHW();
    EXPECT_EQ(port(2), uint8_t(~row.bits));
  }
}

TEST_F(Bridge, OptionsBuildTheOptionWordInTheEeprom) {
  unsigned char o[5] = {4, 5, 1, 0, 1};
  Settings.SetDifficulty(0, 350, 0, o, 0);
  // Worked from the rows below: option 2 = 1 gives 0x4000, option 3 = 0 gives 0x0800 and option 4
  // = 1 gives 0x0400, so 0x4C00; the remaining 0xA8 comes from option 1 = 5 and bonus 350.
  EXPECT_EQ(Settings.GMOPT, 0x4CA8);
  EXPECT_EQ(machine::eerom_readw(kOptionOffset), 0x4CA8);
  EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
  uint8_t data[EEPROMREC::kDataBytes];
  // The same word is stored high byte first in bytes 6 and 7 of record kOptionRecord once RomToRam
  // decodes it.
  EEPROMREC::RomToRam(at(kEepromStart + kOptionRecord * EEPROMREC::kRecordBytes), data);
  EXPECT_EQ(data[6], 0x4C);
  EXPECT_EQ(data[7], 0xA8);

  // Each field alone; a health value outside the table counts as its first.
  struct Row {
    unsigned bonus;
    unsigned char o1, o2, o3, o4;
    uint16_t word;
  };
  const Row rows[] = {{100, 0, 0, 1, 0, 0x0000}, {2000, 0, 0, 1, 0, 0x001F}, {123, 0, 0, 1, 0, 0x0000},
                      {100, 7, 0, 1, 0, 0x00E0}, {100, 0, 1, 1, 0, 0x4000}, {100, 0, 0, 0, 0, 0x0800},
                      {100, 0, 0, 1, 1, 0x0400}, {100, 9, 3, 2, 3, 0x4420}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    unsigned char settings[5] = {4, row.o1, row.o2, row.o3, row.o4};
    EXPECT_EQ(InputSettings::OptionWord(row.bonus, settings), row.word);
  }
}

TEST_F(Bridge, PlayStateComesFromTheGamesStateBytes) {
  struct Row {
    int maxPlayers;
    uint16_t stateWord;
    uint8_t state[4];
    uint8_t slots[2];
    int players;
  };
  // A non-zero state word gives 0 in either layout. With four players, each non-zero state byte
  // sets its player's bit, so {1, 0, 3, 0} gives 0x5. With two players, the two slot bytes also
  // change the result, as the rows show.
  const Row rows[] = {
      {4, 0, {1, 0, 3, 0}, {0, 0}, 0x5},  {4, 1, {1, 1, 1, 1}, {0, 0}, 0},   {4, 0, {0, 0, 0, 9}, {0, 0}, 0x8},
      {2, 0, {0, 1, 16, 2}, {1, 3}, 0x3}, {2, 0, {0, 1, 16, 2}, {2, 0}, 0}, {2, 0, {5, 0, 0, 0}, {4, 1}, 0x1},
      {2, 7, {5, 5, 5, 5}, {0, 1}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.maxPlayers << " players, expected " << row.players);
    Settings.maxPlayers = row.maxPlayers;
    const uint32_t shift = row.maxPlayers == 4 ? kFourPlayerShift : 0;
    // The 0x200 bytes from 0x904830 are cleared so that values left by an earlier row cannot
    // change this one.
    std::memset(at(0x904830), 0, 0x200);
    pokeW(kStateWord - shift, row.stateWord);
    for (uint32_t i = 0; i < 4; ++i) *at(kStateBytes - shift + i) = row.state[i];
    if (row.maxPlayers == 2) {  // the four-player game keeps its state word here
      *at(kPlayerSlots) = row.slots[0];
      *at(kPlayerSlots + 1) = row.slots[1];
    }
    generic68::clocks = 1234;
    EXPECT_EQ(Settings.GetPlayState(), row.players);
    // Reading the play state must not charge any 68000 cycles.
    EXPECT_EQ(generic68::clocks, 1234);
  }
}

TEST_F(Bridge, HighScoresMoveAsTwoHundredBytes) {
  std::vector<uint8_t> block(200);
  // Because 7 and 256 share no factor, i * 7 gives 200 distinct bytes, so a shifted or partial
  // copy shows up.
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7);
  Settings.LoadHighScores(block.data(), 200);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), at(kHighScores)));
  std::vector<uint8_t> out(200);
  Settings.ReadHighScores(out.data(), 200);
  EXPECT_EQ(out, block);
  // Resetting loads defaultHS and reports 1.
  EXPECT_EQ(Settings.ResetHighScores(), 1);
  EXPECT_TRUE(std::equal(InputSettings::defaultHS.begin(), InputSettings::defaultHS.end(), at(kHighScores)));
  EXPECT_EQ(*at(kHighScores + 1), 0x02);  // 200 points at the top
  // Any length but 200 stops with the assertion text, file and line given here, in either
  // direction.
  EXPECT_ASSERTION_STOP(Settings.LoadHighScores(block.data(), 199), "len == 200", "Brax/BraxHolmg/SetupHolmg", 411);
  EXPECT_ASSERTION_STOP(Settings.ReadHighScores(block.data(), 75), "len == 200", "Brax/BraxHolmg/SetupHolmg", 417);
}

}  // namespace
}  // namespace holmg_test
