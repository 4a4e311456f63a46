// TIVVERY end to end: VESKAL's menu, highlighting TIVVERY's game, starts it;
// VESKAL executes TIVVERY with the hand-off, which runs our 68000 test program
// from the demo disc. The three players move their balls and press their
// buttons (each player's Cross plays its own tone), a round enters its score
// at the top of the high-score table, the pause menu returns to the menu
// (which saves the settings to the card), and a new start of the game shows
// that high score again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace tivvery_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 1100;
using namespace capture;

// After VESKAL's part (kVeskalStartsTheGame), TIVVERY's, in its own fields:
//   56   Cross: TIVVERY leaves its loading screen
//   98   Start: a round of seven seconds with player 1
//   104  thirty presses of Cross on all three pads (players 2 and 3 join with
//        their first): 88 hits of 20 points
//   164  the three balls move: right, up, left
//   200, 220, 240  Cross of player 1, 2, 3: their tones (523, 659, 784 Hz)
//   540  Select pauses (no round in play); Down (555) and Cross (560) answer
//        Yes to "Quit and return to menu?": TIVVERY's menu opens
//        and saves the settings to the card on entry
//   760  Cross starts the game again
//   830  Cross leaves the loading screen; 241 frames later the saved high
//        score reaches the game
std::string padScript() {
  PadScript pads;
  pads.press(56, "1:cross");
  pads.press(98, "1:start");
  for (int k = 0; k < 30; ++k) pads.press(104 + 2 * k, "1:cross 2:cross 3:cross", 1);
  for (int f = 164; f < 184; ++f) pads.press(f, "1:right 2:up 3:left", 1);
  pads.press(200, "1:cross", 1);
  pads.press(220, "2:cross", 1);
  pads.press(240, "3:cross", 1);
  pads.quitThroughPauseMenu(540);
  pads.press(760, "1:cross");
  pads.press(830, "1:cross");
  return pads.text();
}

TEST(TivveryRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  // VESKAL comes back to its menu with TIVVERY's game (20) as the last one
  // played, auto-save on, the card in port 1 formatted and empty.
  GameRun run{.name = "tivvery", .handoff = {0, 0, 20, 14, 1, 1}, .gamePads = padScript(), .fields = kFields,
              .formattedCard = true};
  ASSERT_NO_FATAL_FAILURE(run.start(kBin, "Handoff, TIVVERY accepted game 20, settings block restored"));

  // The sound ring runs nine fields behind the pads: each player's tone
  // plays for 0.15 s, silence between them (but for the few steps that the
  // output's DC blocker takes to settle after a tone).
  struct Tone {
    int field;
    double hz;
  };
  for (const Tone& t : {Tone{210, 523.25}, Tone{230, 659.25}, Tone{250, 783.99}}) {
    SCOPED_TRACE(t.field);
    const std::vector<int16_t> tone = run.sound(t.field, t.field + 8);
    EXPECT_GT(loudest(tone), 8000);
    EXPECT_NEAR(risingCrossingsHz(tone), t.hz, t.hz * 0.03);
    EXPECT_LT(loudest(run.sound(t.field + 10, t.field + 19)), 8);
  }

  // The menu saved the settings block on the card: TIVVERY's slot holds the
  // round's 1820 points by YOU at the top of the table.
  run.expectTopScoreOnCard({'Y', 'O', 'U', 0x00, 0x00, 0x18, 0x20});

  // After the new start (looked at): the high score is back, the counters and
  // balls as the players left them.
  constexpr uint64_t kPicture = 5954914027012349653ull;
  run.finish(kPicture);
}

}  // namespace
}  // namespace tivvery_run_test
