// VORQS end to end: VESKAL's menu, highlighting VORQS's game, starts it;
// VESKAL executes VORQS, which runs our T-11 test program from the demo disc.
// The stick turns the ball, kick scores and plays its sample, jump enters the
// score into the high-score table and plays its own; the pause menu returns
// to the menu, and a new start of the game shows the high score kept through
// the exchange with the front end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace vorq_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 377;
using namespace capture;

// After VESKAL's part (kVeskalStartsTheGame), VORQS's, in its own fields:
//   56-57   Cross: VORQS leaves its loading screen
//   140-141 Start (a kick) starts a game for player 1 (in attract mode Cross
//           does not reach the game)
//   146-170 Cross held with the stick pushed right: the ball turns towards
//           the right, kick scores 1000 a field (its first field plays
//           "043.wav", 880 Hz)
//   176-177 Circle: jump enters the score (26000) into the table ("044.wav",
//           440 Hz)
//   196-197 Select pauses; Down (206) and Cross (210) choose Quit, Down (214)
//           and Cross (218) answer Yes; VORQS's menu opens
//   290-291 Cross starts the game again, 345-346 Cross leaves the loading screen.
constexpr const char* kPadScript =
    "*56 -\n*2 1:cross\n*82 -\n*2 1:start\n*4 -\n*25 1:cross,lx=255\n*5 -\n*2 1:circle\n*18 -\n"
    "*2 1:select\n*8 -\n*2 1:down\n*2 -\n*2 1:cross\n*2 -\n*2 1:down\n*2 -\n*2 1:cross\n"
    "*70 -\n*2 1:cross\n*53 -\n*2 1:cross\n";

TEST(VorqRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  GameRun run{.name = "vorq", .handoff = {0, 0, 15, 14, 1, 0}, .gamePads = kPadScript, .fields = kFields};
  ASSERT_NO_FATAL_FAILURE(run.start(kBin, "Handoff, VORQS accepted game 15"));

  // The sound ring runs some fields behind the pads: kick's sample plays from
  // VORQS's field 149 (Start) and again from 155 (Cross), jump's from 185,
  // each for 0.2 s; quiet in between and before.
  const std::vector<int16_t> kick = run.sound(157, 165), jump = run.sound(187, 195);
  EXPECT_LT(loudest(run.sound(100, 146)), 100);
  EXPECT_GT(loudest(kick), 2000);
  EXPECT_NEAR(risingCrossingsHz(kick), 880, 40);
  EXPECT_LT(loudest(run.sound(170, 183)), 100);
  EXPECT_GT(loudest(jump), 2000);
  EXPECT_NEAR(risingCrossingsHz(jump), 440, 30);

  // After the new start (looked at): the play field's bricks, the title, score
  // 0 and HIGH 26000 (Start's two fields and Cross's, entered by the jump, kept through the front end's
  // exchange), the ball turned towards the top by the stick pushed right.
  constexpr uint64_t kPicture = 12156695047181676969ull;
  run.finish(kPicture);
}

}  // namespace
}  // namespace vorq_run_test
