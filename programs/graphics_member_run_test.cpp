// A board program whose archive lacks a graphics member, end to end: the
// program says so in one line and its game runs on with those tiles blank
// (every program alike), where a missing program ROM shows the screen of a
// board that does not run. The disc is the demo disc with the member's name
// changed in a copy of the program's archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture_checks.h"
#include "capture_reading.h"
#include "png_reader.h"
#include "process.h"
#include "test_folder.h"

namespace graphics_member_run_test {
namespace {

using namespace capture;
namespace fs = std::filesystem;

const std::string kBin = TAK_BIN_DIR;

// The demo disc with `archive` (in DATA) copied and `member` renamed in its
// index, so that the program finds no such member; the rest is linked.
void discWithoutMember(const fs::path& disc, const std::string& archive, const std::string& member) {
  const fs::path demo = fs::path(kBin) / ".." / "demo-disc";
  fs::create_directories(disc / "DATA");
  for (const fs::directory_entry& entry : fs::directory_iterator(demo))
    if (entry.path().filename() != "DATA") fs::create_directory_symlink(fs::absolute(entry.path()), disc / entry.path().filename());
  for (const fs::directory_entry& entry : fs::directory_iterator(demo / "DATA"))
    if (entry.path().filename() != archive) fs::create_symlink(fs::absolute(entry.path()), disc / "DATA" / entry.path().filename());
  std::vector<uint8_t> bytes = readFile(demo / "DATA" / archive);
  const std::string named = " " + member + " ";  // as the index holds it
  const auto at = std::search(bytes.begin(), bytes.end(), named.begin(), named.end());
  ASSERT_NE(at, bytes.end()) << member;
  at[1] = '#';
  std::ofstream(disc / "DATA" / archive, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 std::streamsize(bytes.size()));
}

struct Case {
  const char* program;
  const char* archive;
  const char* member;
  int x, y;  // a pixel the running game draws without the member
  Rgb shown;
};

TEST(GraphicsMemberRun, AMissingGraphicsMemberIsNamedAndTheGameRunsOn) {
  const Case kCases[] = {
      {"TIVVERY", "TIVVERY.SR", "mobrom.Tiv", 30, 30, {64, 32, 192}},  // the title bar
      {"GRAS", "GRAS.SR", "anrom.grs", 30, 30, {24, 40, 16}},          // the play field
      {"HOLMG", "HOLMG.SR", "anrom.hlm", 320, 420, {16, 24, 80}},      // the play field
      {"HEXW", "HEXWIN.SR", "mobrom.hxw", 40, 224, {12, 90, 12}},      // the hills
      {"ZOFF", "ZOFF.SR", "pfrom.Zof", 40, 224, {16, 24, 72}},         // the backdrop where the arena was
      {"GLEDDO", "GLED.SR", "mobrom.gld", 40, 224, {16, 64, 16}},      // the grass
      {"WUDDLE", "WUDD.SR", "mobrom.Wdl", 195, 368, {0, 48, 160}},     // the water where a wuddle was
  };
  const testsupport::TestFolder root;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.program);
    const fs::path folder = root / c.program;
    discWithoutMember(folder / "disc", c.archive, c.member);
    std::ofstream(folder / "pads.txt") << "*10 -\n*3 1:cross\n";
    const HostChildResult result = hostRunChild(kBin + "/" + c.program, {std::string("cdrom0:\\") + c.program + ".ELF;1"},
                                                {{"TAK_DISC", (folder / "disc").string()},
                                                 {"TAK_VIDEO", "headless"},
                                                 {"TAK_PASSES", "40"},
                                                 {"TAK_CAPTURE", folder.string()},
                                                 {"TAK_CARDS", (folder / "cards").string()},
                                                 {"TAK_PADS", (folder / "pads.txt").string()}});
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string line = std::string(c.program) + ": graphics member " + c.member + " is missing; its tiles are blank\n";
    const size_t first = result.output.find(line);
    EXPECT_NE(first, std::string::npos) << result.output;
    EXPECT_EQ(result.output.find(line, first + 1), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("does not run"), std::string::npos) << result.output;
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = readPngRgb((folder / "frame.png").string(), width, height);
    ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
    const Rgb pixel = pixelAt(rgb, c.x, c.y);
    EXPECT_EQ(pixel.red, c.shown.red);
    EXPECT_EQ(pixel.green, c.shown.green);
    EXPECT_EQ(pixel.blue, c.shown.blue);
  }
}

}  // namespace
}  // namespace graphics_member_run_test
