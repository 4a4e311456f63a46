// GRAS's settings bridge and SoundGK: the tank controls into the control
// bytes, no coins from the pads, the cheats, the option word, the players in
// play, the high-score block, the mines and the attract playlist.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "CGameCart.h"
#include "CSound.h"
#include "ControlMaps.h"
#include "DFSound.h"
#include "Game.h"
#include "SetupGras.h"
#include "assertion_stop.h"
#include "game_interface.h"
#include "generic68.h"
#include "gras_board.h"
#include "gras_fixture.h"
#include "gras_program.h"
#include "machine68.h"

namespace gras_test {
namespace {

using namespace gras;

class Bridge : public GrasTest {
protected:
  void SetUp() override {
    GrasTest::SetUp();
    writeArchive();
    boot();
    code(0x7FF00, {0x60FE});  // the program waits in a loop of its own
    generic68::MPC = 0x7FF00;
  }
};

TEST_F(Bridge, TankBitsBecomeActiveLowControlBytes) {
  frame();
  EXPECT_EQ(*at(kPlayer1Port), 0xFF);
  EXPECT_EQ(*at(kPlayer2Port), 0xFF);
  EXPECT_EQ(*at(kStartPort), 0xFF);
  struct Row {
    uint32_t tank;
    uint8_t bits;
  };
  const Row rows[] = {{0x80000, 0x01},          {0x40000, 0x02},           {kTurretLeft, 0x04},
                      {kTurretRight, 0x08},     {kLeftTreadForward, 0x10}, {kRightTreadForward, 0x20},
                      {kLeftTreadReverse, 0x40}, {kRightTreadReverse, 0x80}};
  for (int p = 0; p < 2; ++p)
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << p << " " << std::hex << row.tank);
      Settings.mirror.ClearAction();
      Settings.PadBits(p, row.tank);
      Settings.mirror.AssignHW();
      EXPECT_EQ(*at(p ? kPlayer2Port : kPlayer1Port), uint8_t(~row.bits));
    }
}

TEST_F(Bridge, DirectionSignsAddTheirTableBits) {
  struct Row {
    int x, y;
    uint8_t bits;
  };
  const Row rows[] = {{-3, -3, 0x40}, {0, -1, 0xC0}, {5, -9, 0x80}, {-1, 0, 0x60}, {0, 0, 0x00},
                      {1, 0, 0x90},   {-1, 2, 0x20}, {0, 7, 0x30},  {4, 4, 0x10}};
  for (const Row& row : rows) {
    InputSettings::control c;
    c.x = row.x;
    c.y = row.y;
    c.vote_count();
    EXPECT_EQ(c.bits, row.bits) << row.x << "," << row.y;
  }
}

TEST_F(Bridge, PadsStartPlayersButNeverPutInCoins) {
  frame({kStart, 0});
  EXPECT_EQ(*at(kStartPort), 0xFE);
  frame({0, kStart});
  EXPECT_EQ(*at(kStartPort), 0xFD);
  for (uint32_t pad : {kStart, kCross, kCircle, kUp, kDown, kLeft, kRight, uint32_t(0xFFFFFFF0)}) frame({pad, pad});
  EXPECT_EQ(m65.coins, 0);
}

TEST_F(Bridge, CheatsSetTheStartByteBitAndTheProgramByte) {
  theGameCart.Cheat(10);
  frame();
  EXPECT_EQ(*at(kStartPort), 0x7F);
  theGameCart.Cheat(10);
  frame();
  EXPECT_EQ(*at(kStartPort), 0xFF);
  theGameCart.Cheat(9);
  EXPECT_EQ(generic68::prog_space[kCheatByte], 7);
}

TEST_F(Bridge, OptionsGoIntoTheOptionWord) {
  machine::eerom_writew(kOptionOffset, kDefaultOptions);
  unsigned char o[6] = {0, 0, 0, 2, 1, 1};
  Settings.SetDifficulty(0, 0, 0, o, 0);
  EXPECT_EQ(Settings.GMOPT, 0x92A4);
  EXPECT_EQ(machine::eerom_readw(kOptionOffset), 0x92A4);
  EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
  unsigned char none[6] = {};
  Settings.SetDifficulty(0, 0, 0, none, 0);
  EXPECT_EQ(machine::eerom_readw(kOptionOffset), 0x8084);
}

TEST_F(Bridge, PlayStateIsEachPlayersByteEqualToOne) {
  struct Row {
    uint8_t one, two;
    int players;
  };
  for (const Row& row : {Row{1, 0, 1}, Row{0, 1, 2}, Row{1, 1, 3}, Row{2, 0xFF, 0}}) {
    *at(kPlayState[0]) = row.one;
    *at(kPlayState[1]) = row.two;
    generic68::clocks = 50;
    EXPECT_EQ(Settings.GetPlayState(), row.players);
    EXPECT_EQ(generic68::clocks, 50);
  }
}

TEST_F(Bridge, HighScoresMoveAsSeventyFiveBytes) {
  std::vector<uint8_t> block(75);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(3 * i + 1);
  Settings.LoadHighScores(block.data(), 75);
  std::vector<uint8_t> out(75);
  Settings.ReadHighScores(out.data(), 75);
  EXPECT_EQ(out, block);
  Settings.ResetHighScores();
  EXPECT_TRUE(std::equal(InputSettings::defaultHS.begin(), InputSettings::defaultHS.end(), at(kHighScores)));
  EXPECT_ASSERTION_STOP(Settings.LoadHighScores(block.data(), 74), "len == 75", "Brax/BraxGras/SetupGras", 230);
  EXPECT_ASSERTION_STOP(Settings.ReadHighScores(block.data(), 200), "len == 75", "Brax/BraxGras/SetupGras", 236);
}

// The mine counters count ticks of the sound layer (one a call of the
// board's frame timing, two or more a frame): requested at every tick, mine
// 0 sounds every 37th tick and mine 1 every 23rd.
TEST_F(Bridge, AMineSoundsAtMostOnceInItsTicks) {
  for (int mine = 0; mine < 2; ++mine) {
    SCOPED_TRACE(mine);
    Soundit.PowerOn();
    std::vector<int> sounded;
    for (int tick = 1; tick <= 100; ++tick) {
      Soundit.Update();
      Soundit.BaseAction(78 + mine);
      if (Soundit.mineCounter[mine] == 0) sounded.push_back(tick);
    }
    const int period = SoundGK::MINE_DELAY_LENGTH[mine] + 1;
    std::vector<int> expected;
    for (int tick = period; tick <= 100; tick += period) expected.push_back(tick);
    EXPECT_EQ(sounded, expected);
  }
  const s_data wrong{78, nullptr, 38, 2, 0};
  EXPECT_ASSERTION_STOP(Soundit.Action(78, &wrong, 38), "sp->param < NUM_MINES", "Brax/BraxGras/SoundGK", 88);
}

// Whether the sample of `id` is in the mixer's channels.
bool playing(int id) {
  uint32_t status = 0;
  const CSound* sound = Sound65::Sound(id);
  if (sound && sound->Buffer()) sound->Buffer()->GetStatus(&status);
  return status != 0;
}

// The attract playlist: 107 starts it with a random one of the seven ids
// from 200 (each pick kills the seven first); 108 stops it, killing 200 to
// 206 and nothing else.
TEST_F(Bridge, TheAttractPlaylistPlaysARandomMemberAndItsStopKillsSeven) {
  std::set<int> picked;
  for (unsigned seed = 1; seed <= 64; ++seed) {
    SCOPED_TRACE(seed);
    std::srand(seed);
    Soundit.BaseAction(seed == 1 ? 107 : 199);
    int playingMembers = 0;
    for (int id = 200; id <= 207; ++id)
      if (playing(id)) {
        ++playingMembers;
        picked.insert(id);
      }
    EXPECT_EQ(playingMembers, 1);
  }
  EXPECT_EQ(picked, (std::set<int>{200, 201, 202, 203, 204, 205, 206}));
  for (int id = 200; id <= 207; ++id) Soundit.BaseAction(id);
  for (int id = 200; id <= 207; ++id) ASSERT_TRUE(playing(id)) << id;
  Soundit.BaseAction(108);
  EXPECT_FALSE(Soundit.attractMusic);
  for (int id = 200; id <= 206; ++id) EXPECT_FALSE(playing(id)) << id;
  EXPECT_TRUE(playing(207));
}

TEST_F(Bridge, TheAttractPlaylistPlaysOnlyWhileItsFlagIsSet) {
  Soundit.BaseAction(199);  // flag clear: nothing
  EXPECT_FALSE(Soundit.attractMusic);
  Soundit.BaseAction(107);
  EXPECT_TRUE(Soundit.attractMusic);
  Soundit.BaseAction(108);
  EXPECT_FALSE(Soundit.attractMusic);
  Soundit.BaseAction(107);
  Soundit.Reset();
  EXPECT_FALSE(Soundit.attractMusic);
}

}  // namespace
}  // namespace gras_test
