// WUDDLE's settings bridge through the game interface: the pads through the
// tank map into the board's input word, coins into the sound latch's counter,
// the players in play, the options into the EEPROM's option word, the
// high-score block and the sample table.
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SetupWudd.h"
#include "SoundWudd.h"
#include "assertion_stop.h"
#include "game_interface.h"
#include "game_table.h"
#include "generic68.h"
#include "mac65_Wudd.h"
#include "machine68.h"
#include "wudd_board.h"
#include "wudd_fixture.h"
#include "pads.h"

namespace wudd_test {
namespace {

using namespace wudd;

class Settings : public WuddleTest {
protected:
  void SetUp() override {
    WuddleTest::SetUp();
    // The controls menu's defaults: left stick "Left hand", right stick
    // "Right hand", d-pad "Movement"; difficulty 4.
    const uint8_t options[4] = {2, 3, 1, 4};
    std::memcpy(WuddleDefaultSettings, options, sizeof options);
  }
  void bootWithScores() {
    writeArchive();
    boot();
  }
  // The switches as the 68000 reads them (active high here).
  static uint32_t switches() { return ~word(kInputs) & 0x3FF; }
  // The 68000 program's record of who is in play.
  static void players(uint16_t mode, uint8_t one, uint8_t two, uint16_t flagsOne, uint16_t flagsTwo) {
    pokeW(kGameMode, mode);
    *at(kPlayerState) = one;
    *at(kPlayerState + 1) = two;
    pokeW(kPlayerFlags, flagsOne);
    pokeW(kPlayerFlags + 2, flagsTwo);
  }
};

TEST_F(Settings, PadsReachTheInputWordThroughTheTankMap) {
  bootWithScores();
  frames(2);
  players(kAttractMode, 0, 0, 0x40, 0x40);  // nobody in play: Cross does not throw
  struct Case {
    const char* what;
    uint32_t one, two;
    uint32_t bits;  // 0-3 player 2's paddles, 4-7 player 1's, 8 and 9 the throws
  };
  const Case kCases[] = {
      {"nothing", 0, 0, 0},
      {"d-pad up: both forwards", ControlUp, 0, 0xC0},
      {"d-pad down on pad 2: both reverses", 0, ControlDown, 0x03},
      // The front end's layout of this game: L2 and L1 the left hand's forward
      // and reverse, R2 and R1 the right hand's.
      {"R1 right reverse, L1 left reverse", ControlR1 | ControlL1, 0, 0x30},
      {"L2 left forward, R2 on pad 2 right forward", ControlL2, ControlR2, 0x48},
      {"Triangle and Square have no paddle", ControlTriangle, ControlSquare, 0},
      {"left stick up: the left hand forward", ControlLeftStickUp, 0, 0x40},
      {"right stick down on pad 2: the right hand back", 0, ControlRightStickDown, 0x01},
      {"Cross of a player not in play is left out", ControlCross, ControlCross, 0},
      {"Start throws for each pad", ControlStart, ControlStart, 0x300},
  };
  pokeW(kInputs, 0xA800);  // bits 10-15 are not the switches'
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    frame({c.one, c.two});
    EXPECT_EQ(switches(), c.bits);
    EXPECT_EQ(word(kInputs) & 0xFC00, 0xA800u);
  }
}

TEST_F(Settings, CrossThrowsOnlyForPlayersInPlay) {
  bootWithScores();
  frames(2);
  players(1, 1, 0, 0, 0x40);
  frame({ControlCross, ControlCross});
  EXPECT_EQ(switches(), 0x100u);
  players(1, 1, 1, 0, 0);
  frame({ControlCross, ControlCross});
  EXPECT_EQ(switches(), 0x300u);
}

TEST_F(Settings, EachNewCoinOfEitherPlayerCountsOnce) {
  bootWithScores();
  frames(2);
  const uint8_t before = m65.coins;
  frame({ControlCircle});
  frame({ControlCircle});  // held: no new coin
  frame({0, ControlCircle});
  EXPECT_EQ(m65.coins, uint8_t(before + 2));
  frame({ControlCircle, 0});
  frame({0, ControlCircle});
  frame({ControlCircle, 0});
  EXPECT_EQ(m65.coins & 3, 3);  // the counter saturates
}

TEST_F(Settings, PlayersInPlayFromTheGamesRecords) {
  struct Case {
    const char* what;
    uint16_t mode;
    uint8_t one, two;
    uint16_t flagsOne, flagsTwo;
    int players;
  };
  constexpr Case kCases[] = {
      {"attract mode, whatever the records say", kAttractMode, 1, 1, 0, 0, 0},
      {"player 1", 1, 1, 0, 0, 0x40, 0b01},
      {"state 14 is out", 1, 1, 14, 0, 0, 0b01},
      {"flag bit 6 is out", 1, 1, 1, 0x40, 0xFFBF, 0b10},
      {"both", 2, 3, 5, 0, 0, 0b11},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    players(c.mode, c.one, c.two, c.flagsOne, c.flagsTwo);
    generic68::clocks = 500;
    EXPECT_EQ(::Settings.GetPlayState(), c.players);
    EXPECT_EQ(generic68::clocks, 500);  // the probes cost the processor nothing
  }
}

TEST_F(Settings, OptionsGoIntoTheEepromsOptionWord) {
  struct Case {
    const char* what;
    uint8_t lives, difficulty;
    uint16_t before, after;
  };
  constexpr Case kCases[] = {
      {"lives 4, difficulty 2: bits 11-12 and 0-2, the rest kept", 4, 2, 0xFFFF, 0xF7F9},
      {"lives 2, difficulty 8", 2, 8, 0x0000, 0x0007},
      {"lives not offered: the first choice", 7, 1, 0x1800, 0x0000},
      {"difficulty 0: (0 - 1) AND 7", 3, 0, 0x0000, 0x0807},
      {"difficulty 9: (9 - 1) AND 7", 5, 9, 0x0000, 0x1800},
      {"difficulty 13: (13 - 1) AND 7", 5, 13, 0x0000, 0x1804},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    machine::ResetEE();
    machine::eerom_writew(kGameOptionOffset, c.before);
    machine::eerom_writew(kFactoryWordOffset, 0);
    uint8_t options[4] = {2, 3, 1, c.difficulty};
    testing::internal::CaptureStdout();
    EmulatorDifficulty(kWuddle, c.lives, 0, 0, options, 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "");
    EXPECT_EQ(machine::eerom_readw(kGameOptionOffset), c.after);
    EXPECT_EQ(machine::eerom_readw(kFactoryWordOffset), kFactoryWord);
    EXPECT_EQ(::Settings.GMOPT, c.after);
  }
}

TEST_F(Settings, TheHighScoreBlockIsTheFiftyBytesAt0xFFFF40) {
  std::vector<uint8_t> block(50);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i + 1);
  *at(kHighScores + 50) = 0x77;
  ::Settings.LoadHighScores(block.data(), 50);
  EXPECT_EQ(std::memcmp(at(kHighScores), block.data(), 50), 0);
  EXPECT_EQ(*at(kHighScores + 50), 0x77);
  std::vector<uint8_t> out(50);
  ::Settings.ReadHighScores(out.data(), 50);
  EXPECT_EQ(out, block);
  ::Settings.ResetHighScores();
  EXPECT_EQ(std::memcmp(at(kHighScores), InputSettings::defaultHS.data(), 50), 0);
  EXPECT_EQ(std::memcmp(at(kHighScores), "WUD\0\x05\0", 6), 0);  // 000500
}

TEST_F(Settings, AnyOtherLengthIsABrokenInvariant) {
  std::vector<uint8_t> block(50);
  EXPECT_ASSERTION_STOP(::Settings.LoadHighScores(block.data(), 49), "len == 50", "Brax/BraxWudd/SetupWudd", -1);
  EXPECT_ASSERTION_STOP(::Settings.ReadHighScores(block.data(), 51), "len == 50", "Brax/BraxWudd/SetupWudd", -1);
}

// The sample table, record by record, as the driver lists it: each action
// with its ids (a-b is every id from a to b), the argument of the kills and
// fades, the member of every sample; no other id has a record.
TEST(SampleTable, EveryRecordOfTheDriversList) {
  auto ids = [](const std::string& list) {
    std::vector<int> out;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
      const size_t dash = item.find('-');
      const int first = std::stoi(item), last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
      for (int id = first; id <= last; ++id) out.push_back(id);
    }
    return out;
  };
  struct Expected {
    int action, argument;
    std::string file;
  };
  std::map<int, Expected> expected;
  auto member = [](int id, const char* tail) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d%s", id, tail);
    return std::string(name);
  };
  for (int id : ids("4,10-13,17,19-31,33-41,45-47,50,53,56-60,67,70-73,76,79-89,92-108,133,141-154"))
    expected[id] = {3, 0, member(id, ".wav")};
  for (int id : ids("43,54,61,65,68,74,77,90,109,112,131")) expected[id] = {5, 0, member(id, "loop.wav")};
  for (int id : ids("49,52")) expected[id] = {13, 0, member(id, ".wav")};
  for (int id : ids("111,113-128,134,136-139")) expected[id] = {19, 0, member(id, ".wav")};
  for (auto [id, other] : {std::pair{32, 31}, {48, 46}, {55, 54}, {64, 61}, {66, 65}, {69, 68}, {75, 74}, {78, 77}, {91, 90}})
    expected[id] = {15, other, ""};
  for (auto [id, other] : {std::pair{16, 13}, {42, 41}, {44, 43}, {51, 52}, {110, 109}, {129, 128}, {132, 131}, {135, 134}, {140, 136}})
    expected[id] = {18, other, ""};
  expected[0] = {27, 0, ""};
  expected[1] = {24, 60, ""};
  expected[2] = {24, 0, ""};
  expected[255] = {0, 0, "NOT_a_file"};

  std::map<int, const s_data*> records;
  const s_data* d = SoundWudd::DATA.data();
  for (; d->id != -1; ++d) EXPECT_TRUE(records.emplace(d->id, d).second) << "id " << d->id << " twice";
  EXPECT_EQ(d, &SoundWudd::DATA.back()) << "the table ends with id -1";
  EXPECT_EQ(records.size(), expected.size());
  for (const auto& [id, e] : expected) {
    SCOPED_TRACE(id);
    const auto found = records.find(id);
    ASSERT_NE(found, records.end());
    EXPECT_EQ(found->second->action, e.action);
    EXPECT_EQ(found->second->argument, e.argument);
    EXPECT_EQ(found->second->priority, 0);
    if (!e.file.empty()) {
      EXPECT_STREQ(found->second->file.name, e.file.c_str());
    }
  }
}

}  // namespace
}  // namespace wudd_test
