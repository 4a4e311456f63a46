// GRAS end to end: VESKAL's menu, highlighting GRAS's game, starts it; VESKAL
// executes GRAS with the hand-off, which runs our 68000 test program from
// the demo disc. Both players start their tanks from the pads (the board has
// no coin input), their Fire and player 1's mine play their tones, player
// 2's round enters its score at the top of the high-score table, both tanks
// drive on their sticks, the pause menu returns to the menu (which saves the
// settings to the card), and a new start of the game shows that high score
// again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture_checks.h"
#include "game_run.h"

namespace gras_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 950;
using namespace capture;

// After VESKAL's part (kVeskalStartsTheGame), GRAS's, in its own fields:
//   56   Cross: GRAS leaves its loading screen
//   120  Start of players 1 and 2: both tanks start a round of five seconds
//   140  Fire of player 1 (587 Hz); 160 Fire of player 2 (698 Hz)
//   180  Circle of player 1: a mine (330 Hz)
//   200  16 presses of Fire by player 2: 170 points in all
//   240  player 1 pushes both sticks up (both treads forward), player 2 its
//        left stick only (it turns), for 30 fields
//   460  Select pauses (the round is over); Down (475) and Cross (480) answer
//        Yes to "Quit and return to menu?": the menu saves to the card
//   680  Cross starts the game again; 750 Cross leaves the loading screen;
//        the saved high score reaches the game
std::string padScript() {
  PadScript pads;
  pads.press(56, "1:cross");
  pads.press(120, "1:start 2:start", 1);
  pads.press(140, "1:cross", 1);
  pads.press(160, "2:cross", 1);
  pads.press(180, "1:circle", 1);
  for (int k = 0; k < 16; ++k) pads.press(200 + 2 * k, "2:cross", 1);
  pads.press(240, "1:ly=0,ry=0 2:ly=0", 30);
  pads.press(460, "1:select");
  pads.press(475, "1:down");
  pads.press(480, "1:cross");
  pads.press(680, "1:cross");
  pads.press(750, "1:cross");
  return pads.text();
}

TEST(GrasRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  // VESKAL comes back to its menu with GRAS's game (25) as the last one
  // played, auto-save on, the card in port 1 formatted and empty.
  GameRun run{.name = "gras", .handoff = {0, 0, 25, 14, 1, 1}, .gamePads = padScript(), .fields = kFields,
              .formattedCard = true};
  ASSERT_NO_FATAL_FAILURE(run.start(kBin, "Handoff, GRAS accepted game 25, settings block restored"));

  // The sound ring runs nine fields behind the pads.
  run.expectTone(150, 158, 587.33);
  run.expectTone(170, 178, 698.46);
  run.expectTone(190, 195, 330.0);

  // The menu saved the settings block on the card: GRAS's slot holds the
  // round's 170 points by YOU at the top of the table.
  run.expectTopScoreOnCard({0x00, 0x01, 0x70, 0x65, 0xF5});

  // After the new start (looked at): the high score is back.
  constexpr uint64_t kPicture = 9905288182774397196ull;
  run.finish(kPicture);
}

// GRAS started from the disc: both players start their tanks; for 30 fields
// player 1 pushes both sticks up (both treads forward: its tank drives 60
// pixels up) and player 2 its left stick only (left tread forward: its tank
// turns, 60 pixels to the right here). The picture (looked at) shows both
// tanks moved off their starting places.
TEST(GrasRun, TheSticksDriveBothTanks) {
  PadScript pads;
  pads.press(56, "1:cross");
  pads.press(120, "1:start 2:start", 1);
  pads.press(140, "1:ly=0,ry=0 2:ly=0", 30);
  const std::filesystem::path capture = freshCapture("gras-sticks", pads.text());
  const HostChildResult result = runFromDisc(kBin, "GRAS", capture, capture / "cards", 200);
  ASSERT_EQ(result.status, 0) << result.output;
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = readPngRgb((capture / "frame.png").string(), width, height);
  ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
  auto green = [](const Rgb& p) { return p.green > 180 && p.red < 60 && p.blue < 60; };
  auto orange = [](const Rgb& p) { return p.red > 180 && p.green > 100 && p.green < 200 && p.blue < 60; };
  EXPECT_TRUE(green(pixelAt(rgb, 214, 134))) << "player 1's tank, driven up";
  EXPECT_TRUE(orange(pixelAt(rgb, 537, 240))) << "player 2's tank, turned right";
  EXPECT_FALSE(green(pixelAt(rgb, 214, 240))) << "player 1's starting place";
  EXPECT_FALSE(orange(pixelAt(rgb, 429, 240))) << "player 2's starting place";
  if (!HasFailure()) std::filesystem::remove_all(capture);
}

}  // namespace
}  // namespace gras_run_test
