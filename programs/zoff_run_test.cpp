// ZOFF end to end: VESKAL's menu, highlighting ZOFF's game, starts it; VESKAL
// executes ZOFF with the hand-off, which runs our 68000 test program from the
// demo disc. Start joins a round (its start tune plays
// through the sample chip), the joysticks move the markers, Cross scores and
// plays its tone, the round's score enters the high-score table, the pause
// menu returns to the menu (which saves the settings to the card), and a new
// start of the game shows that high score again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace zoff_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 1720;
using namespace capture;

// After VESKAL's part (kVeskalStartsTheGame), ZOFF's, in its own fields:
//   56   Cross: ZOFF leaves its loading screen
//   104  Start: player 1 joins a round of twenty seconds (free play in the
//        factory options; the start tune: 523, 659, 784 Hz)
//   130  player 1's marker right, player 2's down, for 20 fields
//   200  Cross: player 1's tone (440 Hz)
//   240  525 presses of Cross, one every other field, to the round's end:
//        with the menu's difficulty (Medium, 20 points a press) 10520 points
//   1320 Select pauses (no round in play); Down (1335) and Cross (1340)
//        answer Yes to "Quit and return to menu?": VESKAL's menu opens and
//        saves the settings to the card on entry
//   1540 Cross starts the game again; 1610 Cross leaves the loading screen
std::string padScript() {
  PadScript pads;
  pads.press(56, "1:cross");
  pads.press(104, "1:start");
  pads.press(130, "1:right 2:down", 20);
  pads.press(200, "1:cross", 1);
  for (int k = 0; k < 525; ++k) pads.press(240 + 2 * k, "1:cross", 1);
  pads.quitThroughPauseMenu(1320);
  pads.press(1540, "1:cross");
  pads.press(1610, "1:cross");
  return pads.text();
}

TEST(ZoffRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  // VESKAL comes back to its menu with ZOFF's game (17) as the last one
  // played, auto-save on, the card in port 1 formatted and empty.
  GameRun run{.name = "zoff", .handoff = {0, 0, 17, 14, 1, 1}, .gamePads = padScript(), .fields = kFields,
              .formattedCard = true};
  ASSERT_NO_FATAL_FAILURE(run.start(kBin, "Handoff, ZOFF accepted game 17, settings block restored"));

  // The sound ring runs nine fields behind the pads.
  struct Tone {
    int from, to;
    double hz;
  };
  for (const Tone& t : {Tone{114, 118, 523.25}, Tone{119, 123, 659.25}, Tone{124, 128, 783.99},
                        Tone{210, 217, 440.0}}) {
    SCOPED_TRACE(t.from);
    const std::vector<int16_t> tone = run.sound(t.from, t.to);
    EXPECT_GT(loudest(tone), 4000);
    EXPECT_NEAR(risingCrossingsHz(tone), t.hz, t.hz * 0.03);
  }
  EXPECT_EQ(loudest(run.sound(180, 205)), 0);

  // The menu saved the settings block on the card: ZOFF's slot holds the
  // round's 10520 points by YOU at the top of the table.
  run.expectTopScoreOnCard({'Y', 'O', 'U', 0x00, 0x01, 0x05, 0x20});

  // After the new start (looked at): the high score is back.
  constexpr uint64_t kPicture = 4449079481054492852ull;
  run.finish(kPicture);
}

}  // namespace
}  // namespace zoff_run_test
