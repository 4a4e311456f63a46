// WUDDLE end to end: VESKAL's menu, highlighting WUDDLE's game, starts it;
// VESKAL executes WUDDLE, which runs our 68000 test program from the demo
// disc with its three layers turned and laid over each other. A round is
// played (the start tune, each player's throw tone, the paddles' looped
// sound), its score enters the high-score table, the pause menu returns to
// WUDDLE's menu, and a new start of the game shows the score kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace wuddle_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 810;
using namespace capture;

// After VESKAL's part (kVeskalStartsTheGame), WUDDLE's, in its own fields:
//   56-57   Cross: WUDDLE leaves its loading screen (its program's first
//           frames follow some fields later)
//   110-111 Start: a round of six seconds with player 1 (the start tune, 523 Hz first)
//   140-149 three throws of player 1 (659 Hz each), 40 points each
//   152-153 player 2 joins (Start); 172-173 player 2 throws (880 Hz)
//   190-209 player 1 holds both forwards (L2, R2): the looped paddle sound (330 Hz)
//   about 470 the round ends (its tune, 523 Hz first)
//   520-543 Select pauses; Down and Cross choose Quit, Down and Cross answer
//           Yes; WUDDLE's menu opens
//   614-615 Cross starts the game again from the menu, 669-670 Cross leaves the
//           loading screen; the new start runs to the end.
const std::string kPadScript =
    "*56 -\n*2 1:cross\n*52 -\n*2 1:start\n*28 -\n"
    "*2 1:cross\n*2 -\n*2 1:cross\n*2 -\n*2 1:cross\n*2 -\n*2 2:start\n*18 -\n*2 2:cross\n*16 -\n"
    "*20 1:l2,r2\n*310 -\n"
    "*2 1:select\n*8 -\n*2 1:down\n*2 -\n*2 1:cross\n*2 -\n*2 1:down\n*2 -\n*2 1:cross\n"
    "*70 -\n*2 1:cross\n*53 -\n*2 1:cross\n";

TEST(WuddleRun, ChosenInVeskalPlaysARoundAndKeepsItsHighScore) {
  // VESKAL comes back to its menu with WUDDLE's game (24) as the last one
  // played, and auto-save off.
  GameRun run{.name = "wuddle", .handoff = {0, 0, 24, 14, 1, 0}, .gamePads = kPadScript, .fields = kFields};
  ASSERT_NO_FATAL_FAILURE(run.start(kBin, "Handoff, WUDDLE accepted game 24"));

  struct Tone {
    const char* what;
    int from, to;
    double hz;
  };
  // The sound ring plays about ten fields after the pads.
  const Tone kTones[] = {
      {"start tune", 121, 128, 523.25}, {"player 1's throw", 150, 158, 659.25},
      {"player 2's throw", 182, 189, 880.0}, {"paddles", 201, 215, 330.0},
      {"round over", 480, 486, 523.25},
  };
  for (const Tone& t : kTones) {
    SCOPED_TRACE(t.what);
    const std::vector<int16_t> sound = run.sound(t.from, t.to);
    EXPECT_GT(loudest(sound), 2000);
    EXPECT_NEAR(risingCrossingsHz(sound), t.hz, t.hz * 0.05);
  }

  // After the new start (looked at): the three layers, and the table with
  // player 1's 000120 fifth.
  constexpr uint64_t kPicture = 13074808882407303326ull;
  run.finish(kPicture);
}

}  // namespace
}  // namespace wuddle_run_test
