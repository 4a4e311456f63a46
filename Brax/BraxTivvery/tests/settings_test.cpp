// TIVVERY's settings bridge: pads into the control records and the board's
// input ports, options into the option word, players in play, and the
// high-score block with its checks.
#include <cstring>

#include "SetupTivvery.h"
#include "assertion_stop.h"
#include "generic68.h"
#include "machine68.h"
#include "tivvery_board.h"
#include "tivvery_fixture.h"
#include "pads.h"

namespace tivvery_test {
namespace {

using namespace tivvery;

class Settings_ : public TivveryTest {};

TEST_F(Settings_, PlayerBitsStepTheCountersFromStickOrDirections) {
  struct Case {
    const char* what;
    unsigned word;
    uint16_t x, y;
    int stepX, stepY;
    uint8_t buttons;
  };
  constexpr Case kCases[] = {
      {"stick in the dead zone", 0, 176, 128, 0, 0, 0},
      {"just past it: too small a step", 0, 177, 128, 0, 0, 0},
      {"full right", 0, 255, 128, -25, 0, 0},
      {"full right with Circle", ControlCircle, 255, 128, -50, 0, 2},
      {"full up", ControlCross, 128, 0, 0, 25, 1},
      {"past the threshold the pad reader adds the direction bit", ControlLeftStickRight, 255, 128, -8, 0, 0},
      {"direction bit with Circle", ControlLeftStickRight | ControlCircle, 255, 128, -16, 0, 2},
      {"digital left and up with Circle", ControlLeftStickLeft | ControlLeftStickUp | ControlCircle, 128, 128, 16, 16, 2},
      {"left and right together", ControlLeftStickLeft | ControlLeftStickRight | ControlLeftStickDown, 0, 128, 0, -8, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Settings.PowerOnRecords();
    GameProps::control& record = Settings.record(1);
    record.x = 100;
    record.y = 100;
    unsigned short x[2] = {c.x, 128}, y[2] = {c.y, 128};
    Settings.PlayerBits(1, c.word, x, y);
    EXPECT_EQ(record.x, uint8_t(100 + c.stepX));
    EXPECT_EQ(record.y, uint8_t(100 + c.stepY));
    EXPECT_EQ(record.buttons, c.buttons);
    EXPECT_EQ(Settings.record(0).x, 0);  // other players untouched
  }
  // Counters wrap at 8 bits.
  Settings.record(2).x = 5;
  unsigned short x[2] = {255, 128}, y[2] = {128, 128};
  Settings.PlayerBits(2, 0, x, y);
  EXPECT_EQ(Settings.record(2).x, 236);
}

TEST_F(Settings_, AssignHWWritesActiveLowButtonsCountersAndTheSharedStart) {
  std::memset(at(0x640000), 0xFF, 4);
  *at(kPlayer1Port) = 0xF7;  // self-test on: bit 3 clear, kept
  unsigned short x[2] = {128, 128}, y[2] = {128, 128};
  Settings.record(0).x = 0x11;
  Settings.record(0).y = 0x22;
  Settings.record(1).x = 0x33;
  Settings.record(2).y = 0x66;
  Settings.PlayerBits(0, ControlCross, x, y);
  Settings.PlayerBits(2, ControlCircle | ControlStart, x, y);
  Settings.AssignHW();
  EXPECT_EQ(*at(kPlayer1Port), 0xF6);  // Cross pressed
  EXPECT_EQ(*at(kPlayer2Port), 0xFF);
  EXPECT_EQ(*at(kPlayer3Port), 0xFD);  // Circle pressed
  EXPECT_EQ(*at(kStartPort), 0xF8);    // Start pressed: bit 0 low
  EXPECT_EQ(*at(0x6C0007), 0x11);
  EXPECT_EQ(*at(0x6C0005), 0x22);
  EXPECT_EQ(*at(0x6C0003), 0x33);
  EXPECT_EQ(*at(0x6C0000), 0x66);
  // Start lasts one frame: the glue clears the shared byte before the next.
  GameProps::control::common = 0;
  Settings.ClearRecords();
  Settings.AssignHW();
  EXPECT_EQ(*at(kStartPort), 0xF9);
  EXPECT_EQ(*at(kPlayer1Port), 0xF7);
}

TEST_F(Settings_, PlayStateComesFromThePlayerSlotsWhileAGameIsInPlay) {
  pokeW(kPlayerSlots, 0x8000);
  pokeW(kPlayerSlots + kPlayerSlotStride, 0x0001);  // not in play
  pokeW(kPlayerSlots + 2 * kPlayerSlotStride, 0x8002);
  *at(kInPlay) = 0;
  EXPECT_EQ(Settings.GetPlayState(), 0);
  *at(kInPlay) = 1;
  EXPECT_EQ(Settings.GetPlayState(), 0b101);
  pokeW(kPlayerSlots + kPlayerSlotStride, 0xFFFF);  // player number 3 from slot 1
  EXPECT_EQ(Settings.GetPlayState(), 0b1101);
}

TEST_F(Settings_, DifficultyAndBattlesGoIntoTheOptionWord) {
  struct Case {
    unsigned char lives;
    unsigned char difficulty;
    int low;  // option word bits 0-3
  };
  constexpr Case kCases[] = {
      {10, 3, 0b1010},  // difficulty 2 counted from 0, battles index 2
      {5, 1, 0b0000},
      {15, 2, 0b1101},
      {8, 2, 0b0001},   // a value not in the list: index 0
      {7, 0, 0b0111},   // (0 - 1) AND 3
      {7, 9, 0b0100},   // (9 - 1) AND 3
      {7, 7, 0b0110},   // (7 - 1) AND 3
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.lives) * 100 + c.difficulty);
    machine::ResetEE();
    offset_wrw(kOptionNibble, 0x0A50);
    unsigned char options[32] = {c.difficulty};
    testing::internal::CaptureStdout();
    Settings.SetDifficulty(c.lives, 0, 0, options, 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Settings.GMOPT, 0x0A50);
    EXPECT_EQ(offset_rdw(kOptionNibble), 0x0A50 | c.low);
    EXPECT_EQ(offset_rdw(kFactoryNibble), kFactoryWord);
    EXPECT_EQ(printed, "");
  }
}

// The block moves whole, in whatever format another game's save holds it.
TEST_F(Settings_, HighScoresMoveWholeWhateverTheirRecordsHold) {
  std::vector<uint8_t> block(150);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(0xFF - i * 7);  // no record of ours
  block[0] = 'a';
  block[149] = 0x5A;
  testing::internal::CaptureStdout();
  Settings.LoadHighScores(block.data(), 150);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(std::vector<uint8_t>(at(kHighScores), at(kHighScores) + 150), block);
  EXPECT_EQ(*at(kHighScores + 150), 0);  // nothing past the block

  std::vector<uint8_t> out(150, 0);
  Settings.ReadHighScores(out.data(), 150);
  EXPECT_EQ(std::memcmp(out.data(), at(kHighScores), 150), 0);
  Settings.ResetHighScores();
  EXPECT_EQ(std::memcmp(at(kHighScores), InputSettings::defaultHS.data(), 150), 0);
}

TEST_F(Settings_, AWrongHighScoreLengthStopsTheProgram) {
  std::vector<uint8_t> block(150);
  EXPECT_ASSERTION_STOP(Settings.LoadHighScores(block.data(), 149), "len == 150", "Brax/BraxTivvery/SetupTivvery", 510);
  EXPECT_ASSERTION_STOP(Settings.ReadHighScores(block.data(), 151), "len == 150", "Brax/BraxTivvery/SetupTivvery", 516);
}

}  // namespace
}  // namespace tivvery_test
