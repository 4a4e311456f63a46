// A headless run of VESKAL on the demo disc, as the README's run command
// starts it, ending after a fixed number of fields with its captures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "capture_checks.h"
#include "capture_reading.h"
#include "png_reader.h"
#include "process.h"
#include "test_folder.h"
#include "wav_capture.h"

namespace headless_run_test {
namespace {

using namespace capture;

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 120;
// Headless, the sound output consumes 800 stereo 16-bit sample pairs a field.
constexpr size_t kSoundBytesPerField = kPairsPerField * 4;

struct Pixel {
  const char* what;
  int x, y;
  int red, green, blue;
};

void expectPixels(const std::vector<uint8_t>& rgb, std::initializer_list<Pixel> pixels) {
  ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(p.what);
    const size_t at = (static_cast<size_t>(p.y) * 640 + p.x) * 3;
    EXPECT_EQ(int{rgb[at]}, p.red);
    EXPECT_EQ(int{rgb[at + 1]}, p.green);
    EXPECT_EQ(int{rgb[at + 2]}, p.blue);
  }
}

class HeadlessRun : public ::testing::Test {
 protected:
  testsupport::TestFolder capture;
};

TEST_F(HeadlessRun, VeskalEndsAfterItsFieldsWithPictureAndSound) {
  // No TAK_DISC: the program finds the demo disc built beside build/bin.
  const HostChildResult result =
      hostRunChild(kBin + "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"},
                   {{"TAK_DISC", ""},
                    {"TAK_VIDEO", "headless"},
                    {"TAK_PASSES", std::to_string(kFields)},
                    {"TAK_CAPTURE", capture.string()},
                    {"TAK_CARDS", (capture / "cards").string()},
                    {"TAK_PADS", ""}});
  ASSERT_EQ(result.status, 0) << result.output;

  // A 640 x 448 8-bit RGB picture (the reader refuses any other format).
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = readPngRgb((capture / "frame.png").string(), width, height);
  EXPECT_EQ(width, 640u);
  EXPECT_EQ(height, 448u);

  // The menu at rest: its pictures; no card, so the automatic load shows its
  // question in yellow on the dark panel; Vorq's icon (top left) lit, Frane's
  // beside it not.
  expectMenuArt(rgb);
  EXPECT_LT(brightness(pixelAt(rgb, 320, 250)), brightness(pixelAt(rgb, 320, 430))) << "panel";
  EXPECT_GT(count(rgb, 170, 100, 470, 260, rowText), 100) << "dialog rows";
  EXPECT_GT(brightness(pixelAt(rgb, 62, 34)), brightness(pixelAt(rgb, 106, 34)) + 150) << "lit icon";

  const std::vector<uint8_t> wav = readFile(capture / "sound.wav");
  ASSERT_GE(wav.size(), kWavHeaderBytes);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
  EXPECT_EQ(wav.size(), kWavHeaderBytes + kFields * kSoundBytesPerField);
}

TEST_F(HeadlessRun, EveryProgramOpensOnItsStartingGame) {
  // Without a hand-off VESKAL opens on the menu and VIVUD on the way to the
  // bonus pages (its icon layer flashing white at field 40); a board program
  // opens on its own game's loading screen, and Cross starts the game, which
  // runs the test program of our own on the demo disc.
  struct Case {
    const char* program;
    Pixel middle, low;
  };
  constexpr Pixel kFlash = {"bonus pages' flash", 320, 240, 255, 255, 255};
  constexpr Pixel kTivveryTitle = {"title bar", 30, 30, 64, 32, 192};
  constexpr Pixel kTivveryPanel = {"panel", 600, 300, 56, 56, 72};
  constexpr Pixel kZoffPanel = {"title panel", 30, 30, 16, 24, 72};
  constexpr Pixel kZoffArena = {"arena", 40, 224, 40, 80, 40};
  // CRUNDEL runs its test program: its background colour in both places.
  constexpr Pixel kCrundelMiddle = {"test program's background", 40, 224, 24, 0, 48};
  constexpr Pixel kCrundelLow = {"test program's background", 320, 420, 24, 0, 48};
  // GRAS runs its test program: the alpha title bar, the play field's plain
  // top-left block.
  constexpr Pixel kGrasTitle = {"title bar", 610, 10, 16, 96, 16};
  constexpr Pixel kGrasField = {"play field", 30, 30, 24, 40, 16};
  // WUDDLE runs its test program: a motion object over the play field.
  constexpr Pixel kWuddleBar = {"test program's bar", 300, 284, 248, 64, 248};
  constexpr Pixel kWuddleWuddle = {"player 1's wuddle", 195, 368, 248, 176, 0};
  // VORQS runs its test program: a brick of its play field, and the mortar.
  constexpr Pixel kVorqMiddle = {"test program's brick", 40, 224, 17, 30, 30};
  constexpr Pixel kVorqLow = {"test program's mortar", 320, 420, 16, 16, 16};
  // HOLMG runs its test program: the alpha title bar, the play field.
  constexpr Pixel kHolmgTitle = {"title bar", 610, 10, 16, 16, 112};
  constexpr Pixel kHolmgField = {"play field", 320, 420, 16, 24, 80};
  // GLEDDO runs its test program: the title panel's backdrop, the grass.
  constexpr Pixel kGleddoPanel = {"title panel", 30, 30, 0, 16, 32};
  constexpr Pixel kGleddoGrass = {"grass", 40, 224, 16, 64, 16};
  // HEXW runs its test program: the hills above the raster split, the road below it.
  constexpr Pixel kHexwHills = {"hills", 40, 224, 12, 90, 12};
  constexpr Pixel kHexwRoad = {"road", 320, 420, 49, 49, 49};
  const Case kCases[] = {
      {"VESKAL", {}, {}},            {"VIVUD", kFlash, kFlash},         {"VORQS", kVorqMiddle, kVorqLow},
      {"HOLMG", kHolmgTitle, kHolmgField}, {"ZOFF", kZoffPanel, kZoffArena},    {"GLEDDO", kGleddoPanel, kGleddoGrass},
      {"TIVVERY", kTivveryTitle, kTivveryPanel}, {"HEXW", kHexwHills, kHexwRoad},
      {"CRUNDEL", kCrundelMiddle, kCrundelLow},
      {"WUDDLE", kWuddleBar, kWuddleWuddle}, {"GRAS", kGrasTitle, kGrasField}};
  const std::filesystem::path pads = capture / "pads.txt";
  std::ofstream(pads) << "*10 -\n*3 1:cross\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.program);
    const bool menu = std::string(c.program) == "VESKAL" || std::string(c.program) == "VIVUD";
    const HostChildResult result =
        hostRunChild(kBin + "/" + c.program, {std::string("cdrom0:\\") + c.program + ".ELF;1"},
                     {{"TAK_DISC", ""},
                      {"TAK_VIDEO", "headless"},
                      {"TAK_PASSES", "40"},
                      {"TAK_CAPTURE", capture.string()},
                      {"TAK_CARDS", (capture / "cards").string()},
                      {"TAK_PADS", menu ? "" : pads.string()}});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("Handoff"), std::string::npos) << result.output;
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = readPngRgb((capture / "frame.png").string(), width, height);
    if (std::string(c.program) == "VESKAL")
      expectMenuArt(rgb);  // the menu fading in over its pictures
    else
      expectPixels(rgb, {c.middle, c.low, {"border", 2, 2, 0, 0, 0}});
  }
}

// A board program started by hand waits on its own game's loading screen,
// which shows what each control does in that game (the pictures looked at:
// TIVVERY's "Rotate/speed up" and "Place/fire", GRAS's treads and turret,
// HEXW's gas and steering, HOLMG's magic, WUDDLE's hands and throw, GLEDDO's
// movement alone, ZOFF's flip, CRUNDEL's four fire directions, VORQS's jump
// and kick; "Start" and "Pause" by the Start button).
TEST_F(HeadlessRun, ABoardProgramStartedByHandShowsItsOwnGamesLoadingScreen) {
  struct Case {
    const char* program;
    uint64_t picture;
  };
  const Case kCases[] = {
      {"TIVVERY", 0xaf2c952a87e08a9bull}, {"GRAS", 0x0f09b3a380226fd5ull},  {"HEXW", 0x712737df57f3abf5ull},
      {"HOLMG", 0x560b67efe9701c58ull},   {"WUDDLE", 0x7864b24a099d0368ull}, {"GLEDDO", 0x6beff0c6e08e00dfull},
      {"ZOFF", 0x38da2df916f9e776ull},    {"CRUNDEL", 0x7d5a8dc0162edeffull}, {"VORQS", 0x5eba660f87cbd6e1ull},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.program);
    const std::filesystem::path folder = capture / c.program;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "pads.txt") << "*20 -\n";
    const HostChildResult result = runFromDisc(kBin, c.program, folder, capture / "cards", 20);
    ASSERT_EQ(result.status, 0) << result.output;
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = readPngRgb((folder / "frame.png").string(), width, height);
    ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
    EXPECT_EQ(fnv1a(rgb), c.picture) << std::hex << fnv1a(rgb) << ": picture kept in " << folder;
  }
}

// Links planted in the capture folder, each to a file outside it, never make
// a capture write there: every capture file is made anew in the link's place,
// also by a program that carries on the run's sound.wav (TAK_FIELDS_RUN set).
// The files outside are sound captures of ours, which a carried-on run would
// append to.
TEST_F(HeadlessRun, LinksPlantedInTheCaptureFolderAreReplacedNotWrittenThrough) {
  namespace fs = std::filesystem;
  constexpr int kLinkFields = 12;
  struct Case {
    const char* what;
    bool symbolic;
    bool continuesRun;
  };
  const Case kCases[] = {{"symbolic", true, false},
                         {"hard", false, false},
                         {"symbolic, run carried on", true, true},
                         {"hard, run carried on", false, true}};
  const int16_t samples[] = {0x1234, -0x1234};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = capture / c.what / "capture", outside = capture / c.what / "outside";
    fs::create_directories(folder);
    fs::create_directories(outside);
    std::ofstream(folder / "pads.txt") << "";
    const char* names[] = {"sound.wav", "frame.png", "frame.png.part"};
    for (const char* name : names) {
      WavCapture wav;
      ASSERT_TRUE(wav.open((outside / name).string(), false));
      wav.append(samples, 2);
      ASSERT_TRUE(wav.finish());
      if (c.symbolic)
        fs::create_symlink(outside / name, folder / name);
      else
        fs::create_hard_link(outside / name, folder / name);
    }
    const std::vector<uint8_t> outsideBytes = readFile(outside / "sound.wav");
    HostEnvironment environment = headlessOnTheDemoDisc(folder, folder / "cards", kLinkFields);
    environment.push_back({"TAK_FIELDS_RUN", c.continuesRun ? "0" : ""});
    const HostChildResult result = hostRunChild(kBin + "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"}, environment);
    ASSERT_EQ(result.status, 0) << result.output;

    for (const char* name : names) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(readFile(outside / name) == outsideBytes) << "the file outside was written";
      EXPECT_FALSE(fs::is_symlink(folder / name));
    }
    EXPECT_FALSE(fs::exists(folder / "frame.png.part"));
    uint32_t width = 0, height = 0;
    EXPECT_EQ(readPngRgb((folder / "frame.png").string(), width, height).size(), 640u * 448u * 3u);
    EXPECT_EQ(readFile(folder / "sound.wav").size(), kWavHeaderBytes + kLinkFields * kSoundBytesPerField);
  }
}

}  // namespace
}  // namespace headless_run_test
