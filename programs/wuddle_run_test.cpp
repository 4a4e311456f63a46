// WUDDLE end to end: VESKAL's menu, highlighting WUDDLE's game, starts it;
// VESKAL executes WUDDLE, which runs our 68000 test program from the demo
// disc with its three layers turned and laid over each other. A round is
// played (the start tune, each player's throw tone, the paddles' looped
// sound), its score enters the high-score table, the pause menu returns to
// WUDDLE's menu, and a new start of the game shows the score kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture_reading.h"
#include "png_reader.h"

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
const std::string kPadScript = std::string(kVeskalStartsTheGame) +
    "*56 -\n*2 1:cross\n*52 -\n*2 1:start\n*28 -\n"
    "*2 1:cross\n*2 -\n*2 1:cross\n*2 -\n*2 1:cross\n*2 -\n*2 2:start\n*18 -\n*2 2:cross\n*16 -\n"
    "*20 1:l2,r2\n*310 -\n"
    "*2 1:select\n*8 -\n*2 1:down\n*2 -\n*2 1:cross\n*2 -\n*2 1:down\n*2 -\n*2 1:cross\n"
    "*70 -\n*2 1:cross\n*53 -\n*2 1:cross\n";

TEST(WuddleRun, ChosenInVeskalPlaysARoundAndKeepsItsHighScore) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tak-wuddle-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "pads.txt") << kPadScript;
  // VESKAL comes back to its menu with WUDDLE's game (24) as the last one
  // played, and auto-save off.
  const HostChildResult result =
      runVeskal(kBin, HandoffValues{0, 0, 24, 14, 1, 0}, folder, kVeskalStartsTheGameFields + kFields);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Handoff, WUDDLE accepted game 24"), std::string::npos) << result.output;

  const std::vector<uint8_t> wav = readFile(folder / "sound.wav");
  ASSERT_EQ(wav.size(), kWavHeaderBytes + size_t(kVeskalStartsTheGameFields + kFields) * kPairsPerField * 4);
  struct Tone {
    const char* what;
    int from, to;
    double hz;
  };
  // The sound ring plays about ten fields after the pads; WUDDLE's fields
  // follow VESKAL's in sound.wav.
  const Tone kTones[] = {
      {"start tune", 121, 128, 523.25}, {"player 1's throw", 150, 158, 659.25},
      {"player 2's throw", 182, 189, 880.0}, {"paddles", 201, 215, 330.0},
      {"round over", 480, 486, 523.25},
  };
  for (const Tone& t : kTones) {
    SCOPED_TRACE(t.what);
    const int at = kVeskalStartsTheGameFields;
    const std::vector<int16_t> sound = leftChannel(wav, at + t.from, at + t.to);
    EXPECT_GT(loudest(sound), 2000);
    EXPECT_NEAR(risingCrossingsHz(sound), t.hz, t.hz * 0.05);
  }

  // After the new start (looked at): the three layers, and the table with
  // player 1's 000120 fifth.
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = readPngRgb((folder / "frame.png").string(), width, height);
  ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
  constexpr uint64_t kPicture = 13074808882407303326ull;
  EXPECT_EQ(fnv1a(rgb), kPicture) << "picture kept in " << folder;
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

}  // namespace
