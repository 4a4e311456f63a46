// HEXW end to end: VESKAL's menu, highlighting HEXW's game, starts it; VESKAL
// executes HEXW with the hand-off, which runs our 68000 test program from the
// demo disc. A coin and Start begin a round, the d-pad turns the wheel (the
// road below the raster split moves, the sky above it does not), the pedal
// on the left stick revs the engine (its pitch rises in the capture), the
// round's score enters the high-score table, the pause menu returns to the
// menu (which saves the settings to the card), and a new start of the game
// shows that high score again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace hexw_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 1160;
using namespace capture;

// After VESKAL's part (kVeskalStartsTheGame), HEXW's, in its own fields:
//   56   Cross: HEXW leaves its loading screen
//   80   Triangle: a coin, read back by the program's coin query
//   110  Start: nobody plays, so Start is the pedal at 200: a round of ten
//        seconds starts with the engine idling
//   112  the left stick's y floored (on every line to 709): the pedal at
//        240 for the rest of the round; the engine revs one step every four
//        fields ("eng01.wav" from 1 to 28 revolutions by field 225, its pitch
//        rising)
//   120  the d-pad turns the wheel left for 12 fields
//   710  the round ends; its score enters the high-score table
//   760  Select pauses (no round in play); Down (775) and Cross (780) answer
//        Yes to "Quit and return to menu?": VESKAL's menu opens and saves
//        the settings to the card on entry
//   980  Cross starts the game again; 1050 Cross leaves the loading screen
std::string padScript() {
  PadScript pads;
  pads.press(56, "1:cross");
  pads.press(80, "1:triangle");
  pads.press(110, "1:start");
  pads.press(120, "1:left", 12);
  pads.press(112, "1:ly=0", 598);
  pads.quitThroughPauseMenu(760);
  pads.press(980, "1:cross");
  pads.press(1050, "1:cross");
  return pads.text();
}

TEST(HexwRun, ChosenInVeskalSplitsTheScreenRevsTheEngineAndKeepsItsHighScore) {
  // VESKAL comes back to its menu with HEXW's game (21) as the last one
  // played, auto-save on, the card in port 1 formatted and empty.
  GameRun run{.name = "hexw", .handoff = {0, 0, 21, 14, 1, 1}, .gamePads = padScript(), .fields = kFields,
              .formattedCard = true};
  ASSERT_NO_FATAL_FAILURE(run.start(kBin, "Handoff, HEXW accepted game 21, settings block restored"));

  // The engine (the sound runs nine fields behind): "eng01.wav" (200 Hz)
  // rising from about 870/1024 of its rate a few revolutions in to about
  // 990/1024 at 21 to 24 revolutions.
  const std::vector<int16_t> early = run.sound(130, 145);
  const std::vector<int16_t> late = run.sound(205, 220);
  EXPECT_GT(loudest(early), 4000);
  EXPECT_GT(loudest(late), 4000);
  EXPECT_NEAR(risingCrossingsHz(early), 172.0, 8.0);
  EXPECT_NEAR(risingCrossingsHz(late), 196.0, 8.0);
  EXPECT_GT(risingCrossingsHz(late), risingCrossingsHz(early) * 1.1);

  // The menu saved the settings block on the card: HEXW's slot holds the
  // game's block, whose first entry is the round's 5398 points (BCD) by
  // Y O U (three letters of five bits).
  run.expectTopScoreOnCard({0x00, 0x53, 0x98, 0x65, 0xF5});

  // After the new start (looked at): the split picture with the high score back.
  constexpr uint64_t kPicture = 14442965433707280293ull;
  run.finish(kPicture);
}

}  // namespace
}  // namespace hexw_run_test
