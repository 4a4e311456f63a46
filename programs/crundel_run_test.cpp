// CRUNDEL end to end: VESKAL's menu, highlighting CRUNDEL's game, starts it;
// VESKAL executes CRUNDEL, which runs our TMS34010 test program from the demo
// disc. Both sticks are pushed (each player's shot has its own sound and
// scores), the pause menu returns to the menu, and a new start of the game
// shows the high score kept through the exchange with the front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace crundel_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 377;
using namespace capture;

// After VESKAL's part (kVeskalStartsTheGame), CRUNDEL's, in its own fields:
//   56-57   Cross: CRUNDEL leaves its loading screen
//   146-165 player 1: left stick right, right stick up (shoots: "C4shot.wav", 880 Hz)
//   166-185 and player 2: left stick up, right stick right ("C5rifl.wav", 440 Hz)
//   196-197 Select pauses; Down (206) and Cross (210) choose Quit, Down (214)
//           and Cross (218) answer Yes to "Quit and return to menu?"; the
//           pause menu's veil fades out and CRUNDEL's menu opens
//   290-291 Cross starts the game again from the menu (at rest by then),
//   345-346 Cross leaves the loading screen.
constexpr const char* kPadScript =
    "*56 -\n*2 1:cross\n*88 -\n*20 1:lx=255,ry=0\n*20 1:lx=255,ry=0 2:ly=0,rx=255\n*10 -\n"
    "*2 1:select\n*8 -\n*2 1:down\n*2 -\n*2 1:cross\n*2 -\n*2 1:down\n*2 -\n*2 1:cross\n"
    "*70 -\n*2 1:cross\n*53 -\n*2 1:cross\n";

TEST(CrundelRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  // VESKAL comes back to its menu with CRUNDEL's game (22) as the last one
  // played, and auto-save off (no card work before the menu takes input).
  GameRun run{.name = "crundel", .handoff = {0, 0, 22, 14, 1, 0}, .gamePads = kPadScript, .fields = kFields};
  ASSERT_NO_FATAL_FAILURE(run.start(kBin, "Handoff, CRUNDEL accepted game 22"));

  // The sound ring runs some fields behind the pads: the shot plays from
  // CRUNDEL's field 154 (over the end of the game's tune, which started late:
  // the game waits for the loading screen's sound to end), the rifle from
  // 174, both for 0.2 s; quiet while paused until the pause menu's own sounds
  // (its cursor from field 204); the new start plays the start tune again
  // (523 Hz first).
  const std::vector<int16_t> shot = run.sound(160, 166), rifle = run.sound(176, 184);
  EXPECT_GT(loudest(shot), 2000);
  EXPECT_NEAR(risingCrossingsHz(shot), 880, 40);
  EXPECT_GT(loudest(rifle), 2000);
  EXPECT_NEAR(risingCrossingsHz(rifle), 440, 30);
  EXPECT_LT(loudest(run.sound(190, 202)), 100);
  EXPECT_GT(loudest(run.sound(204, 214)), 2000);
  const std::vector<int16_t> tune = run.sound(359, 367);
  EXPECT_GT(loudest(tune), 2000);
  EXPECT_NEAR(risingCrossingsHz(tune), 523, 30);

  // After the new start (looked at): score 0, high score 40 (one point a field
  // while a right stick was held) from CMOS, the markers back at their start.
  constexpr uint64_t kPicture = 10482745332739520750ull;
  run.finish(kPicture);
}

}  // namespace
}  // namespace crundel_run_test
