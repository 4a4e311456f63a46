// GLEDDO end to end: VESKAL's menu, highlighting GLEDDO's game, starts it;
// VESKAL executes GLEDDO with the hand-off, which runs our 68000 test program
// from the demo disc. Start begins a round (its start tune plays through the
// sound latch's sample table), the pad's d-pad with Cross drives the
// trackball, which moves the marker (every pixel it travels scores a point),
// the ball's bounces blip, the round's score enters the high-score table,
// the pause menu returns to the menu (which saves the settings to the card),
// and a new start of the game shows that high score again.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"

namespace gleddo_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 1200;
using namespace capture;

// After VESKAL's part (kVeskalStartsTheGame), GLEDDO's, in its own fields:
//   56   Cross: GLEDDO leaves its loading screen
//   110  Start: a round of ten seconds (free play in the program's factory
//        options; the start tune: 523, 659, 784 Hz)
//   130  58 legs of 10 fields with Cross held, right and down, then left and
//        up: 7.5 pixels a field on each axis, 150 points a leg, 8700 in all;
//        the ball's bounces blip at 880 Hz; the round ends about field 711
//        with its tune (392, 311, 262 Hz)
//   760  Select pauses (no round in play); Down (775) and Cross (780)
//        answer Yes to "Quit and return to menu?": VESKAL's menu opens and
//        saves the settings to the card on entry
//   980  Cross starts the game again; 1050 Cross leaves the loading screen
std::string padScript() {
  PadScript pads;
  pads.press(56, "1:cross");
  pads.press(110, "1:start", 1);
  for (int leg = 0; leg < 58; ++leg) pads.press(130 + 10 * leg, leg & 1 ? "1:left,up,cross" : "1:right,down,cross", 10);
  pads.quitThroughPauseMenu(760);
  pads.press(980, "1:cross");
  pads.press(1050, "1:cross");
  return pads.text();
}

TEST(GleddoRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  // VESKAL comes back to its menu with GLEDDO's game (18) as the last one
  // played, auto-save on, the card in port 1 formatted and empty.
  GameRun run{.name = "gleddo", .handoff = {0, 0, 18, 14, 1, 1}, .gamePads = padScript(), .fields = kFields,
              .formattedCard = true};
  ASSERT_NO_FATAL_FAILURE(run.start(kBin, "Handoff, GLEDDO accepted game 18, settings block restored"));

  // The sound ring runs nine fields behind the pads.
  struct Tone {
    int from, to;
    double hz;
  };
  for (const Tone& t : {Tone{120, 123, 523.25}, Tone{125, 128, 659.25}, Tone{130, 134, 783.99},
                        Tone{228, 230, 880.0}, Tone{720, 724, 392.0}, Tone{727, 731, 311.13},
                        Tone{734, 738, 261.63}})
    run.expectTone(t.from, t.to, t.hz, 4000);
  EXPECT_EQ(loudest(run.sound(90, 118)), 0);  // quiet before the round

  // The menu saved the settings block on the card: GLEDDO's slot holds the
  // round's 8700 points by YOU at the top of the table.
  run.expectTopScoreOnCard({0x00, 0x87, 0x00, 0x65, 0xF5});

  // After the new start (looked at): the high score is back.
  constexpr uint64_t kPicture = 11285170484125702484ull;
  run.finish(kPicture);
}

}  // namespace
}  // namespace gleddo_run_test
