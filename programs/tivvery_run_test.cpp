// TIVVERY end to end: VESKAL's menu, highlighting TIVVERY's game, starts it;
// VESKAL executes TIVVERY with the hand-off, which runs our 68000 test program
// from the demo disc. The three players move their balls and press their
// buttons (each player's Cross plays its own tone), a round enters its score
// at the top of the high-score table, the pause menu returns to the menu
// (which saves the settings to the card), and a new start of the game shows
// that high score again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "card_save.h"
#include "capture_reading.h"
#include "handoff.h"
#include "png_reader.h"
#include "process.h"
#include "settings_block.h"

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
  std::vector<std::string> fields;
  auto press = [&](int field, const char* what, int n = 2) {
    if (fields.size() < size_t(field + n)) fields.resize(size_t(field + n), "-");
    for (int i = 0; i < n; ++i) fields[size_t(field + i)] = what;
  };
  press(56, "1:cross");
  press(98, "1:start");
  for (int k = 0; k < 30; ++k) press(104 + 2 * k, "1:cross 2:cross 3:cross", 1);
  for (int f = 164; f < 184; ++f) press(f, "1:right 2:up 3:left", 1);
  press(200, "1:cross", 1);
  press(220, "2:cross", 1);
  press(240, "3:cross", 1);
  press(540, "1:select");
  press(555, "1:down");
  press(560, "1:cross");
  press(760, "1:cross");
  press(830, "1:cross");
  std::string script = kVeskalStartsTheGame;
  for (const std::string& line : fields) script += line + "\n";
  return script;
}

TEST(TivveryRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  const std::filesystem::path capture =
      std::filesystem::temp_directory_path() /
      ("tak-tivvery-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(capture);
  std::filesystem::create_directories(capture);
  std::ofstream(capture / "pads.txt") << padScript();
  testsupport::formatCard(capture / "cards", 0);
  // VESKAL comes back to its menu with TIVVERY's game (20) as the last one
  // played, auto-save on, the card in port 1 formatted and empty.
  const HostChildResult result =
      runVeskal(kBin, HandoffValues{0, 0, 20, 14, 1, 1}, capture, kVeskalStartsTheGameFields + kFields);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Handoff, TIVVERY accepted game 20, settings block restored"), std::string::npos)
      << result.output;

  // The sound ring runs nine fields behind the pads: each player's tone
  // plays for 0.15 s, silence between them.
  const std::vector<uint8_t> wav = readFile(capture / "sound.wav");
  ASSERT_EQ(wav.size(), kWavHeaderBytes + size_t(kVeskalStartsTheGameFields + kFields) * kPairsPerField * 4);
  struct Tone {
    int field;
    double hz;
  };
  for (const Tone& t : {Tone{210, 523.25}, Tone{230, 659.25}, Tone{250, 783.99}}) {
    SCOPED_TRACE(t.field);
    const int at = kVeskalStartsTheGameFields + t.field;  // TIVVERY's field in the run
    const std::vector<int16_t> tone = leftChannel(wav, at, at + 8);
    EXPECT_GT(loudest(tone), 8000);
    EXPECT_NEAR(risingCrossingsHz(tone), t.hz, t.hz * 0.03);
    EXPECT_EQ(loudest(leftChannel(wav, at + 10, at + 19)), 0);
  }

  // The menu saved the settings block on the card: TIVVERY's slot holds the
  // round's 1820 points by YOU at the top of the table.
  const std::vector<uint8_t> save = testsupport::readCardSave(capture / "cards", 0, kSaveBufferSize);
  ASSERT_EQ(save.size(), size_t(kSaveBufferSize));
  const uint8_t kTop[] = {'Y', 'O', 'U', 0x00, 0x00, 0x18, 0x20};
  EXPECT_TRUE(std::equal(std::begin(kTop), std::end(kTop), save.begin() + ScoreSlotOffset(20)));

  // After the new start (looked at): the high score is back, the counters and
  // balls as the players left them.
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = readPngRgb((capture / "frame.png").string(), width, height);
  ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
  constexpr uint64_t kPicture = 5954914027012349653ull;
  EXPECT_EQ(fnv1a(rgb), kPicture) << "picture kept in " << capture;
  if (!HasFailure()) std::filesystem::remove_all(capture);
}

}  // namespace
