// ZOFF end to end: VESKAL's menu, highlighting ZOFF's game, starts it; VESKAL
// executes ZOFF with the hand-off, which runs our 68000 test program from the
// demo disc. Start joins a round (its start tune plays
// through the sample chip), the joysticks move the markers, Cross scores and
// plays its tone, the round's score enters the high-score table, the pause
// menu returns to the menu (which saves the settings to the card), and a new
// start of the game shows that high score again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capture_reading.h"
#include "card_save.h"
#include "handoff.h"
#include "png_reader.h"
#include "process.h"
#include "settings_block.h"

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
  std::vector<std::string> fields;
  auto press = [&](int field, const char* what, int n = 2) {
    if (fields.size() < size_t(field + n)) fields.resize(size_t(field + n), "-");
    for (int i = 0; i < n; ++i) fields[size_t(field + i)] = what;
  };
  press(56, "1:cross");
  press(104, "1:start");
  press(130, "1:right 2:down", 20);
  press(200, "1:cross", 1);
  for (int k = 0; k < 525; ++k) press(240 + 2 * k, "1:cross", 1);
  press(1320, "1:select");
  press(1335, "1:down");
  press(1340, "1:cross");
  press(1540, "1:cross");
  press(1610, "1:cross");
  std::string script = kVeskalStartsTheGame;
  for (const std::string& line : fields) script += line + "\n";
  return script;
}

TEST(ZoffRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  const std::filesystem::path capture =
      std::filesystem::temp_directory_path() /
      ("tak-zoff-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(capture);
  std::filesystem::create_directories(capture);
  std::ofstream(capture / "pads.txt") << padScript();
  testsupport::formatCard(capture / "cards", 0);
  // VESKAL comes back to its menu with ZOFF's game (17) as the last one
  // played, auto-save on, the card in port 1 formatted and empty.
  const HostChildResult result =
      runVeskal(kBin, HandoffValues{0, 0, 17, 14, 1, 1}, capture, kVeskalStartsTheGameFields + kFields);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Handoff, ZOFF accepted game 17, settings block restored"), std::string::npos)
      << result.output;

  // The sound ring runs nine fields behind the pads.
  const std::vector<uint8_t> wav = readFile(capture / "sound.wav");
  ASSERT_EQ(wav.size(), kWavHeaderBytes + size_t(kVeskalStartsTheGameFields + kFields) * kPairsPerField * 4);
  const int zoff = kVeskalStartsTheGameFields;  // ZOFF's field 0 in the run
  struct Tone {
    int from, to;
    double hz;
  };
  for (const Tone& t : {Tone{114, 118, 523.25}, Tone{119, 123, 659.25}, Tone{124, 128, 783.99},
                        Tone{210, 217, 440.0}}) {
    SCOPED_TRACE(t.from);
    const std::vector<int16_t> tone = leftChannel(wav, zoff + t.from, zoff + t.to);
    EXPECT_GT(loudest(tone), 4000);
    EXPECT_NEAR(risingCrossingsHz(tone), t.hz, t.hz * 0.03);
  }
  EXPECT_EQ(loudest(leftChannel(wav, zoff + 180, zoff + 205)), 0);

  // The menu saved the settings block on the card: ZOFF's slot holds the
  // round's 10520 points by YOU at the top of the table.
  const std::vector<uint8_t> save = testsupport::readCardSave(capture / "cards", 0, kSaveBufferSize);
  ASSERT_EQ(save.size(), size_t(kSaveBufferSize));
  const uint8_t kTop[] = {'Y', 'O', 'U', 0x00, 0x01, 0x05, 0x20};
  EXPECT_TRUE(std::equal(std::begin(kTop), std::end(kTop), save.begin() + ScoreSlotOffset(17)));

  // After the new start (looked at): the high score is back.
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = readPngRgb((capture / "frame.png").string(), width, height);
  ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
  constexpr uint64_t kPicture = 4449079481054492852ull;
  EXPECT_EQ(fnv1a(rgb), kPicture) << "picture kept in " << capture;
  if (!HasFailure()) std::filesystem::remove_all(capture);
}

}  // namespace
