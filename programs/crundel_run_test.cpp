// CRUNDEL end to end: VESKAL's menu, highlighting CRUNDEL's game, starts it;
// VESKAL executes CRUNDEL, which runs our TMS34010 test program from the demo
// disc. Both sticks are pushed (each player's shot has its own sound and
// scores), the pause menu returns to the menu, and a new start of the game
// shows the high score kept through the exchange with the front end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "handoff.h"
#include "png_reader.h"
#include "process.h"

namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr size_t kWavHeaderBytes = 44;
constexpr int kPairsPerField = 800;

// The run's fields and its pad script carry on from VESKAL into CRUNDEL.
// VESKAL's part: its menu (at rest from field 54) takes Cross at 56-57 and
// starts the highlighted game, executing CRUNDEL after field 103.
constexpr int kVeskalFields = 104;
constexpr const char* kVeskalPads = "*56 -\n*2 1:cross\n*46 -\n";
// CRUNDEL's part, in fields of its own from its first:
//   56-57   Cross: CRUNDEL leaves its loading screen
//   146-165 player 1: left stick right, right stick up (shoots: "C4shot.wav", 880 Hz)
//   166-185 and player 2: left stick up, right stick right ("C5rifl.wav", 440 Hz)
//   196-197 Select pauses; Down (206) and Cross (210) choose Quit, Down (214)
//           and Cross (218) answer Yes to "Quit and return to menu?"; the
//           pause menu's veil fades out and CRUNDEL's menu opens
//   290-291 Cross starts the game again from the menu (at rest by then),
//   345-346 Cross leaves the loading screen.
constexpr int kCrundelFields = 377;
constexpr const char* kCrundelPads =
    "*56 -\n*2 1:cross\n*88 -\n*20 1:lx=255,ry=0\n*20 1:lx=255,ry=0 2:ly=0,rx=255\n*10 -\n"
    "*2 1:select\n*8 -\n*2 1:down\n*2 -\n*2 1:cross\n*2 -\n*2 1:down\n*2 -\n*2 1:cross\n"
    "*70 -\n*2 1:cross\n*53 -\n*2 1:cross\n";

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Left channel of fields [from, to) of a captured sound.wav.
std::vector<int16_t> leftChannel(const std::vector<uint8_t>& wav, int from, int to) {
  std::vector<int16_t> out;
  for (size_t i = kWavHeaderBytes + size_t(from) * kPairsPerField * 4;
       i + 1 < wav.size() && i < kWavHeaderBytes + size_t(to) * kPairsPerField * 4; i += 4)
    out.push_back(int16_t(wav[i] | wav[i + 1] << 8));
  return out;
}

double risingCrossingsHz(const std::vector<int16_t>& s) {
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return s.empty() ? 0 : crossings * 48000.0 / double(s.size());
}

int loudest(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  return peak;
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

TEST(CrundelRun, ChosenInVeskalRunsTheTestProgramAndKeepsItsHighScore) {
  const std::filesystem::path capture =
      std::filesystem::temp_directory_path() /
      ("tak-crundel-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(capture);
  std::filesystem::create_directories(capture);
  std::ofstream(capture / "pads.txt") << kVeskalPads << kCrundelPads;
  // VESKAL comes back to its menu with CRUNDEL's game (22) as the last one
  // played, and auto-save off (no card work before the menu takes input).
  HandoffArguments sent;
  EncodeHandoff(HandoffValues{0, 0, 22, 14, 1, 0}, nullptr, nullptr, sent);
  std::vector<std::string> args{"cdrom0:\\VESKAL.ELF;1"};
  args.insert(args.end(), sent.strings, sent.strings + sent.count);
  const HostChildResult result = hostRunChild(kBin + "/VESKAL", args,
                                              {{"TAK_DISC", ""},
                                               {"TAK_VIDEO", "headless"},
                                               {"TAK_PASSES", std::to_string(kVeskalFields + kCrundelFields)},
                                               {"TAK_CAPTURE", capture.string()},
                                               {"TAK_CARDS", (capture / "cards").string()},
                                               {"TAK_PADS", (capture / "pads.txt").string()}});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Handoff, CRUNDEL accepted game 22"), std::string::npos) << result.output;

  // sound.wav holds the whole run: VESKAL's fields, then CRUNDEL's.
  const std::vector<uint8_t> wav = readFile(capture / "sound.wav");
  ASSERT_EQ(wav.size(), kWavHeaderBytes + size_t(kVeskalFields + kCrundelFields) * kPairsPerField * 4);
  // The sound ring runs some fields behind the pads: the shot plays from
  // CRUNDEL's field 154, the rifle from 174, both for 0.2 s; quiet while
  // paused; the new start plays the start tune again (523 Hz first).
  auto crundelLeft = [&](int from, int to) { return leftChannel(wav, kVeskalFields + from, kVeskalFields + to); };
  const std::vector<int16_t> shot = crundelLeft(156, 164), rifle = crundelLeft(176, 184);
  EXPECT_GT(loudest(shot), 2000);
  EXPECT_NEAR(risingCrossingsHz(shot), 880, 40);
  EXPECT_GT(loudest(rifle), 2000);
  EXPECT_NEAR(risingCrossingsHz(rifle), 440, 30);
  EXPECT_LT(loudest(crundelLeft(200, 226)), 100);
  const std::vector<int16_t> tune = crundelLeft(359, 367);
  EXPECT_GT(loudest(tune), 2000);
  EXPECT_NEAR(risingCrossingsHz(tune), 523, 30);

  // After the new start (looked at): score 0, high score 40 (one point a field
  // while a right stick was held) from CMOS, the markers back at their start.
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = readPngRgb((capture / "frame.png").string(), width, height);
  ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
  constexpr uint64_t kPicture = 10482745332739520750ull;
  EXPECT_EQ(fnv1a(rgb), kPicture) << "picture kept in " << capture;
  if (!HasFailure()) std::filesystem::remove_all(capture);
}

}  // namespace
