// Damaged discs end to end: a program started headless on a copy of the demo
// disc with one archive or icon damaged prints one line about it and shows the
// message screen of a board that does not run, inside the game's picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "capture_reading.h"
#include "archive_writer.h"
#include "disc_builder.h"
#include "handoff.h"
#include "png_reader.h"
#include "process.h"

namespace damaged_disc_run_test {
namespace {

namespace fs = std::filesystem;
const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 80;

// The screen's colours as the capture shows them (15-bit colours widened).
bool isBand(const uint8_t* p) { return p[0] < 80 && p[2] > p[0] && p[2] >= 80; }
bool isInk(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

class DamagedDiscRun : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("tak-damaged-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    // The demo disc, each file linked, DATA and ICONS folders of their own.
    const fs::path demo = fs::path(kBin) / ".." / "demo-disc";
    const fs::path ownFolders[] = {"DATA", "ICONS"};
    for (const fs::path& own : ownFolders) {
      fs::create_directories(folder / "disc" / own);
      for (const fs::directory_entry& e : fs::directory_iterator(demo / own))
        fs::create_symlink(fs::absolute(e.path()), folder / "disc" / own / e.path().filename());
    }
    for (const fs::directory_entry& e : fs::directory_iterator(demo))
      if (std::find(std::begin(ownFolders), std::end(ownFolders), e.path().filename()) == std::end(ownFolders))
        fs::create_symlink(fs::absolute(e.path()), folder / "disc" / e.path().filename());
    fs::create_directories(folder / "capture");
    std::ofstream(folder / "pads.txt") << "*40 -\n*2 1:start\n*40 -\n";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder);
  }

  void damage(const std::string& archive, const std::vector<uint8_t>& bytes) {
    const fs::path file = folder / "disc" / "DATA" / archive;
    fs::remove(file);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Starts `program` on the disc; `fields` 0 runs it until it is stopped.
  HostChild start(const std::string& program, const std::vector<std::string>& handoff = {},
                  int fields = kFields) {
    std::vector<std::string> args{"cdrom0:\\" + program + ".ELF;1"};
    args.insert(args.end(), handoff.begin(), handoff.end());
    return hostStartChild(kBin + "/" + program, args,
                          {{"TAK_DISC", (folder / "disc").string()},
                           {"TAK_VIDEO", "headless"},
                           {"TAK_PASSES", fields > 0 ? std::to_string(fields) : ""},
                           {"TAK_CAPTURE", (folder / "capture").string()},
                           {"TAK_CARDS", (folder / "cards").string()},
                           {"TAK_PADS", (folder / "pads.txt").string()}});
  }
  // Runs it to its end; one that waits for ever is killed after a minute.
  HostChildResult run(const std::string& program, const std::vector<std::string>& handoff = {}) {
    HostChild child = start(program, handoff);
    return hostFinishChildWithin(child, 60);
  }

  // The lines of a run that are not the start-up's own.
  static std::string diagnostics(const std::string& output) {
    std::istringstream in(output);
    std::string line, kept;
    while (std::getline(in, line))
      if (line.rfind("Disc: folder", 0) != 0 && line.rfind("Loading: ", 0) != 0 &&
          line.rfind("Storage system", 0) != 0 && line.rfind("Handoff, ", 0) != 0)
        kept += line + "\n";
    return kept;
  }

  // The captured picture shows the band across its middle row, with text
  // that keeps clear of the picture's left and right edges.
  void expectMessageScreen() {
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = readPngRgb((folder / "capture" / "frame.png").string(), width, height);
    ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
    auto at = [&](uint32_t x, uint32_t y) { return rgb.data() + (size_t(y) * 640 + x) * 3; };
    // The picture fills x 20 to 619 of the capture, inside its border.
    EXPECT_TRUE(isBand(at(40, 224))) << "picture kept in " << folder;
    int inked = 0;
    uint32_t left = 640, right = 0;
    for (uint32_t y = 0; y < 448; ++y)
      for (uint32_t x = 0; x < 640; ++x)
        if (isInk(at(x, y))) {
          ++inked;
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_GT(inked, 1000) << "picture kept in " << folder;
    EXPECT_GE(left, 30u);
    EXPECT_LE(right, 610u);
  }

  fs::path folder;
};

TEST_F(DamagedDiscRun, BoardProgramWithAGarbageArchiveSaysSoOnce) {
  damage("TIVVERY.SR", {0xD9, 0xB4, 0x1D, 0x1C, 0x7E, 0xA3, 0x8A});
  const HostChildResult result = run("TIVVERY");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(diagnostics(result.output),
            "archive: Tivvery.sr is not an archive (no record count, record size and base at its start)\n");
  expectMessageScreen();
}

// The demo disc's archive with one byte of its header line damaged. A
// letter for the base's last digit ("4572" read as 457) would put every
// member inside the index: the board says so instead. The byte after the
// base is skipped whatever it is: with a letter for the line end the program
// runs as on the intact disc.
TEST_F(DamagedDiscRun, BoardProgramWithADamagedHeaderLine) {
  std::ifstream in(fs::path(kBin) / ".." / "demo-disc" / "DATA" / "TIVVERY.SR", std::ios::binary);
  const std::vector<uint8_t> archive{std::istreambuf_iterator<char>(in), {}};
  const auto lineEnd = std::find(archive.begin(), archive.end(), uint8_t('\n'));
  ASSERT_NE(lineEnd, archive.end());
  ASSERT_TRUE(std::isdigit(*(lineEnd - 1)));
  const HostChildResult intact = run("TIVVERY");
  ASSERT_EQ(intact.status, 0) << intact.output;
  ASSERT_EQ(diagnostics(intact.output), "");
  const std::vector<uint8_t> picture = capture::readFile(folder / "capture" / "frame.png");
  const std::vector<uint8_t> sound = capture::readFile(folder / "capture" / "sound.wav");
  struct Case { const char* what; ptrdiff_t at; const char* line; };
  const Case cases[] = {
      {"last digit of the base", -1, "archive: Tivvery.sr is damaged (record 0: member lies inside the header or index)\n"},
      {"line end", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> damaged = archive;
    damaged[size_t(lineEnd - archive.begin() + c.at)] = 'x';
    damage("TIVVERY.SR", damaged);
    const HostChildResult result = run("TIVVERY");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(diagnostics(result.output), c.line);
    if (*c.line) {
      expectMessageScreen();
    } else {
      EXPECT_TRUE(capture::readFile(folder / "capture" / "frame.png") == picture) << "picture kept in " << folder;
      EXPECT_TRUE(capture::readFile(folder / "capture" / "sound.wav") == sound);
    }
  }
}

TEST_F(DamagedDiscRun, VeskalGameWithADamagedArchiveShowsTheMessageScreen) {
  damage("MAIN.SR", testsupport::bytesOf("1 30 0\n"));
  // VESKAL handed its game 0 (Plinset) as the game to start.
  HandoffArguments sent;
  EncodeHandoff(HandoffValues{0, 0, 0, 0, 1, 1}, nullptr, nullptr, sent);
  const HostChildResult result = run("VESKAL", std::vector<std::string>(sent.strings, sent.strings + sent.count));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(diagnostics(result.output), "archive: main.sr is damaged (index runs past the end of the file)\n");
  expectMessageScreen();
}

// An archive the file layer refuses (not a regular file, or too large for
// it) is named in one line with the reason, and the board then fails as with
// a missing archive: no wait on a FIFO, no second line from the archive.
TEST_F(DamagedDiscRun, BoardProgramWithAnUnreadableArchiveSaysWhyOnce) {
  testsupport::DiscBuilder disc(folder / "disc");
  for (const testsupport::UnreadableEntry& e : testsupport::kUnreadableEntries) {
    SCOPED_TRACE(e.what);
    disc.unreadable("DATA/TIVVERY.SR", e.kind);
    const HostChildResult result = run("TIVVERY");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(diagnostics(result.output), std::string("Could not open cdrom0:\\DATA\\TIVVERY.SR;1") + e.reason + "\n");
    expectMessageScreen();
  }
}

// An icon that is a FIFO is refused at once: the run goes on past it, and a
// stop then ends it with status 0 and its capture.
TEST_F(DamagedDiscRun, FifoIconNeitherHoldsUpTheRunNorItsStop) {
  testsupport::DiscBuilder(folder / "disc").unreadable("ICONS/STATIC.ICO", testsupport::Unreadable::Fifo);
  HostChild child = start("VESKAL", {}, 0);
  EXPECT_TRUE(hostChildWaitForOutput(child, "Loading: cdrom0:\\ICONS\\COPY.ICO;1\n", 30));
  hostSignalChild(child, SIGTERM);
  const HostChildResult result = hostFinishChildWithin(child, 30);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(diagnostics(result.output), "LoadFile, Unable to open file cdrom0:\\ICONS\\STATIC.ICO;1 (not a regular file)\n");
  uint32_t width = 0, height = 0;
  EXPECT_EQ(readPngRgb((folder / "capture" / "frame.png").string(), width, height).size(), 640u * 448u * 3u);
}

}  // namespace
}  // namespace damaged_disc_run_test
