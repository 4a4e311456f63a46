// HOLMG end to end: VESKAL's menu, highlighting HOLMG's game, starts it;
// VESKAL executes HOLMG with the hand-off, which runs our 68000 test program
// from the demo disc in the ROM set of the four-player game. Players 1 and 3
// put in coins and join, their Fire plays their tones, player 3's round
// enters its score at the top of the high-score table, players 2 and 4 move
// their sticks, the pause menu returns to the menu (which saves the settings
// to the card), and a new start of the game shows that high score again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace holmg_run_test {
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
  pads.quitThroughPauseMenu(540);
  pads.press(760, "1:cross");
  pads.press(830, "1:cross");
  return pads.text();
}

TEST(HolmgRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  // VESKAL comes back to its menu with HOLMG's game (16) as the last one
  // played, auto-save on, the card in port 1 formatted and empty.
  GameRun run{.name = "holmg", .handoff = {0, 0, 16, 14, 1, 1}, .gamePads = padScript(), .fields = kFields,
              .formattedCard = true};
  ASSERT_NO_FATAL_FAILURE(run.start(kBin, "Handoff, HOLMG accepted game 16, settings block restored"));

  // The sound ring runs nine fields behind the pads.
  run.expectTone(250, 258, 523.25);
  run.expectTone(270, 278, 783.99);

  // The menu saved the settings block on the card: HOLMG's slot holds the
  // round's 260 points by YOU at the top of the table.
  run.expectTopScoreOnCard({0x00, 0x02, 0x60, 0x65, 0xF5});

  // After the new start (looked at): the high score is back.
  constexpr uint64_t kPicture = 14009156389550228380ull;
  run.finish(kPicture);
}

}  // namespace
}  // namespace holmg_run_test
