// HOLMG end to end: VESKAL's menu, highlighting HOLMG's game, starts it;
// VESKAL executes HOLMG with the hand-off, which runs our 68000 test program
// from the demo disc in the ROM set of the four-player game. Players 1 and 3
// put in coins and join, their Fire plays their tones, player 3's round
// enters its score at the top of the high-score table, players 2 and 4 move
// their sticks, the pause menu returns to the menu (which saves the settings
// to the card), and a new start of the game shows that high score again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capture_checks.h"
#include "capture_reading.h"
#include "card_save.h"
#include "handoff.h"
#include "png_reader.h"
#include "process.h"
#include "settings_block.h"

namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 1100;
using namespace capture;

// After VESKAL's part (kVeskalStartsTheGame), HOLMG's, in its own fields:
//   56   Cross: HOLMG leaves its loading screen
//   200  Start of players 1 and 3: two coins, two credits
//   215  Start of players 1 and 3 again: both join (and put in a coin each)
//   240, 260  Fire of player 1, then player 3: their tones (523, 784 Hz)
//   280  25 presses of Fire by player 3: 260 points in all
//   340  players 2 and 4 push their sticks (up, left) for 40 fields
//   540  Select pauses (no round in play); Down (555) and Cross (560) answer
//        Yes to "Quit and return to menu?": the menu saves to the card
//   760  Cross starts the game again; 830 Cross leaves the loading screen;
//        134 frames later the saved high score reaches the game
std::string padScript() {
  PadScript pads;
  pads.press(56, "1:cross");
  pads.press(200, "1:start 3:start", 1);
  pads.press(215, "1:start 3:start", 1);
  pads.press(240, "1:cross", 1);
  pads.press(260, "3:cross", 1);
  for (int k = 0; k < 25; ++k) pads.press(280 + 2 * k, "3:cross", 1);
  for (int f = 340; f < 380; ++f) pads.press(f, "2:up 4:left", 1);
  pads.press(540, "1:select");
  pads.press(555, "1:down");
  pads.press(560, "1:cross");
  pads.press(760, "1:cross");
  pads.press(830, "1:cross");
  return kVeskalStartsTheGame + pads.text();
}

TEST(HolmgRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  const std::filesystem::path capture =
      freshCapture("holmg", padScript(), ::testing::UnitTest::GetInstance()->random_seed());
  testsupport::formatCard(capture / "cards", 0);
  // VESKAL comes back to its menu with HOLMG's game (16) as the last one
  // played, auto-save on, the card in port 1 formatted and empty.
  const HostChildResult result = runVeskal(kBin, HandoffValues{0, 0, 16, 14, 1, 1}, capture, kVeskalStartsTheGameFields + kFields);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Handoff, HOLMG accepted game 16, settings block restored"), std::string::npos)
      << result.output;

  // The sound ring runs nine fields behind the pads.
  const std::vector<uint8_t> wav = readFile(capture / "sound.wav");
  ASSERT_EQ(wav.size(), kWavHeaderBytes + size_t(kVeskalStartsTheGameFields + kFields) * kPairsPerField * 4);
  expectTones(wav, kVeskalStartsTheGameFields, {{250, 258, 523.25}, {270, 278, 783.99}});

  // The menu saved the settings block on the card: HOLMG's slot holds the
  // round's 260 points by YOU at the top of the table.
  expectSavedTopScore(capture / "cards", 16, {0x00, 0x02, 0x60, 0x65, 0xF5});

  // After the new start (looked at): the high score is back.
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = readPngRgb((capture / "frame.png").string(), width, height);
  ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
  constexpr uint64_t kPicture = 14009156389550228380ull;
  EXPECT_EQ(fnv1a(rgb), kPicture) << "picture kept in " << capture;
  if (!HasFailure()) std::filesystem::remove_all(capture);
}

}  // namespace
