// The host's side of a program's run, through real processes: settings
// checked before anything starts, an orderly end on SIGTERM, SIGINT and
// SIGHUP with both captures, captured runs whose memory stays flat, and the
// disc folder in use named at start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "card_save.h"
#include "disc_builder.h"
#include "forked_run.h"
#include "png_reader.h"
#include "process.h"
#include "test_folder.h"
#include "thread_call.h"

namespace host_run_test {
namespace {

namespace fs = std::filesystem;
using Environment = std::vector<std::pair<std::string, std::string>>;

const std::string kBin = TAK_BIN_DIR;
constexpr size_t kWavHeaderBytes = 44;
constexpr size_t kSoundBytesPerField = 800 * 4;

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

class HostRun : public ::testing::Test {
 protected:
  // VESKAL headless on the demo disc, capturing into folder/capture, with
  // `changes` made to that environment.
  Environment environment(const Environment& changes) const {
    Environment env = {{"TAK_DISC", ""},
                       {"TAK_VIDEO", "headless"},
                       {"TAK_PASSES", "5"},
                       {"TAK_CAPTURE", (folder / "capture").string()},
                       {"TAK_CARDS", (folder / "cards").string()},
                       {"TAK_PADS", ""},
                       {"TAK_FIELDS_RUN", ""}};
    for (const auto& [name, value] : changes)
      for (auto& setting : env)
        if (setting.first == name) setting.second = value;
    return env;
  }
  HostChildResult runVeskal(const Environment& changes) const {
    return hostRunChild(kBin + "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"}, environment(changes));
  }

  testsupport::TestFolder folder;
};

TEST_F(HostRun, MalformedSettingsAreRefusedBeforeAnythingStarts) {
  std::ofstream(folder / "bad-pads.txt") << "*3 -\n1:jump\n";
  std::ofstream(folder / "a-file") << "x";
  struct Case {
    const char* variable;
    std::string value;
  };
  const Case kCases[] = {
      {"TAK_PASSES", "abc"},
      {"TAK_PASSES", "-5"},
      {"TAK_PASSES", "12x"},
      {"TAK_VIDEO", "tv"},
      {"TAK_FIELDS_RUN", "-1"},
      {"TAK_PADS", (folder / "no-such-script").string()},
      {"TAK_PADS", (folder / "bad-pads.txt").string()},
      {"TAK_CAPTURE", (folder / "a-file" / "capture").string()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    const HostChildResult result = runVeskal({{c.variable, c.value}});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "") << "nothing started";
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_EQ(result.errors.rfind(std::string("Host: ") + c.variable + "=", 0), 0u) << result.errors;
    EXPECT_FALSE(fs::exists(folder / "capture" / "frame.png"));
  }
  // A bad pad script says which line.
  const HostChildResult result = runVeskal({{"TAK_PADS", (folder / "bad-pads.txt").string()}});
  EXPECT_NE(result.errors.find("line 2: unknown item \"jump\""), std::string::npos) << result.errors;
}

// A pad script that cannot be one ends the program before it starts, with
// one short line of printable text: nothing is read from a FIFO without a
// writer, a device that never ends or a folder, and a script too large to
// be one is refused unread.
TEST_F(HostRun, BadPadScriptsEndInOneReadableLine) {
  const fs::path fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(folder / "long-word.txt") << "*2 -\n1:cross " << std::string(100000, 'x') << "\n";
  std::ofstream(folder / "raw-word.txt") << "1:cross\x01\xFF\x1B[2J\n";
  std::ofstream(folder / "too-large.txt") << std::string(5u << 20, '#');
  struct Case {
    const char* what;
    fs::path script;
    std::string says;
  };
  const Case kCases[] = {
      {"a FIFO without a writer", fifo, "not a regular file: a pad script is a text file"},
      {"a device without end", "/dev/zero", "not a regular file: a pad script is a text file"},
      {"a random device", "/dev/urandom", "not a regular file: a pad script is a text file"},
      {"a folder", folder.path(), "a folder, not a pad script"},
      {"a word of 100,000 bytes", folder / "long-word.txt",
       "pad script line 2: unknown word \"" + std::string(40, 'x') + "...\""},
      {"a word of raw bytes", folder / "raw-word.txt", "pad script line 1: unknown item \"cross\\x01\\xFF\\x1B[2J\""},
      {"a file too large to be a script", folder / "too-large.txt", "pad script larger than 4 MB"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const HostChildResult result = runVeskal({{"TAK_PADS", c.script.string()}});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "") << "nothing started";
    EXPECT_EQ(result.errors, "Host: TAK_PADS=\"" + c.script.string() + "\": " + c.says + "\n");
  }
}

// Without a display and without TAK_VIDEO the run is headless, and says so
// in its second line, with how long it runs; asked for headless, it does not.
TEST_F(HostRun, AHeadlessRunForWantOfADisplaySaysSo) {
  auto withoutDisplay = [this](const Environment& changes) {
    Environment env = environment(changes);
    env.insert(env.end(), {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    return env;
  };
  const std::string kLine = "Host: no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless, without "
                            "picture or sound, ";
  HostChild child = hostStartChild(kBin + "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"},
                                   withoutDisplay({{"TAK_PASSES", ""}, {"TAK_VIDEO", ""}}));
  EXPECT_TRUE(hostChildWaitForOutput(child, kLine + "until stopped (Ctrl-C)\n", 30));
  hostSignalChild(child, SIGTERM);
  EXPECT_EQ(hostFinishChild(child).status, 0);

  struct Case {
    const char* video;
    std::string line;
  };
  for (const Case& c : {Case{"", kLine + "for 5 fields\n"}, Case{"headless", ""}}) {
    SCOPED_TRACE(c.video);
    const HostChildResult result =
        hostRunChild(kBin + "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"}, withoutDisplay({{"TAK_VIDEO", c.video}}));
    ASSERT_EQ(result.status, 0) << result.errors;
    const size_t second = result.output.find('\n') + 1;
    EXPECT_EQ(result.output.substr(second, c.line.size()), c.line) << result.output;
    EXPECT_EQ(result.output.find("running headless") != std::string::npos, !c.line.empty()) << result.output;
  }
}

// A windowed run that no display server answers gets one of SDL's drivers
// that show nothing (forced here, so that a display on this machine changes
// nothing), and says so. Sound and SDL's own files stay in the test's folder.
TEST_F(HostRun, AWindowThatNoDisplayShowsSaysSo) {
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    Environment env = environment({{"TAK_VIDEO", "window"}, {"TAK_CAPTURE", ""}});
    env.insert(env.end(), {{"SDL_VIDEODRIVER", driver},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"HOME", folder.path().string()},
                           {"XDG_CONFIG_HOME", (folder / "config").string()},
                           {"XDG_CACHE_HOME", (folder / "cache").string()}});
    const HostChildResult result = hostRunChild(kBin + "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"}, env);
    EXPECT_EQ(result.status, 0) << result.errors;
    const std::string line =
        std::string("Window: no display answered (SDL's ") + driver + " driver): nothing is shown and no keys are read\n";
    EXPECT_NE(result.output.find(line), std::string::npos) << result.output;
  }
}

TEST_F(HostRun, StopSignalEndsTheRunInOrderWithBothCaptures) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove_all(folder / "capture");
    // No field limit: the run goes on until it is stopped.
    HostChild child = hostStartChild(kBin + "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"},
                                     environment({{"TAK_PASSES", ""}}));
    // Lines arrive as they are printed, though the output is a pipe.
    ASSERT_TRUE(hostChildWaitForOutput(child, "Storage system: Initialized\n", 30));
    hostSignalChild(child, signal);
    const HostChildResult result = hostFinishChild(child);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output.rfind("Disc: folder ", 0), 0u) << result.output;

    uint32_t width = 0, height = 0;
    EXPECT_EQ(readPngRgb((folder / "capture" / "frame.png").string(), width, height).size(), 640u * 448u * 3u);
    // A whole WAV file of whole fields, its sizes fixed up.
    const std::vector<uint8_t> wav = testsupport::fileBytes(folder / "capture" / "sound.wav");
    ASSERT_GE(wav.size(), kWavHeaderBytes + kSoundBytesPerField);
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(le32(wav, 40), wav.size() - kWavHeaderBytes);
    EXPECT_EQ((wav.size() - kWavHeaderBytes) % kSoundBytesPerField, 0u);
  }
}

// True once the child's main thread sleeps in the system call `call`,
// within `seconds`.
bool waitsInCall(int pid, long call, double seconds) {
  const std::string proc = "/proc/" + std::to_string(pid);
  for (int tries = int(seconds * 100); tries > 0; --tries) {
    std::string stat;
    std::getline(std::ifstream(proc + "/stat"), stat);
    const size_t state = stat.rfind(')');
    if (threadCall(pid, pid).call == call && state != std::string::npos && stat.compare(state, 3, ") S") == 0)
      return true;
    usleep(10000);
  }
  return false;
}

// A stop ends the run whatever call it waits in, with status 0 and both
// captures: here a window's run, asleep between fields to keep their pace
// (no display answers, so SDL's offscreen driver shows nothing). The waits
// that once never ended (the open of a FIFO) are refused now; the platform
// tests break such a wait in a forked copy.
TEST_F(HostRun, StopSignalEndsARunWaitingInACall) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove_all(folder / "capture");
    Environment env = environment({{"TAK_VIDEO", "window"}, {"TAK_PASSES", ""}});
    env.insert(env.end(), {{"SDL_VIDEODRIVER", "offscreen"},
                           {"SDL_AUDIODRIVER", "dummy"},
                           {"HOME", folder.path().string()},
                           {"XDG_CONFIG_HOME", (folder / "config").string()},
                           {"XDG_CACHE_HOME", (folder / "cache").string()}});
    HostChild child = hostStartChild(kBin + "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"}, env);
    EXPECT_TRUE(waitsInCall(child.pid, SYS_clock_nanosleep, 30));
    hostSignalChild(child, signal);
    const HostChildResult result = hostFinishChildWithin(child, 30);
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    uint32_t width = 0, height = 0;
    EXPECT_EQ(readPngRgb((folder / "capture" / "frame.png").string(), width, height).size(), 640u * 448u * 3u);
    const std::vector<uint8_t> wav = testsupport::fileBytes(folder / "capture" / "sound.wav");
    ASSERT_GE(wav.size(), kWavHeaderBytes);
    EXPECT_EQ(le32(wav, 40), wav.size() - kWavHeaderBytes);
  }
}

TEST_F(HostRun, CapturedRunsKeepTheirMemoryFlat) {
  // Ten times the fields, ten times the sound written, the same memory.
  const HostChildResult shorter = runVeskal({{"TAK_PASSES", "1000"}});
  const HostChildResult longer = runVeskal({{"TAK_PASSES", "10000"}});
  ASSERT_EQ(shorter.status, 0) << shorter.errors;
  ASSERT_EQ(longer.status, 0) << longer.errors;
  EXPECT_EQ(fs::file_size(folder / "capture" / "sound.wav"), kWavHeaderBytes + 10000 * kSoundBytesPerField);
  EXPECT_LT(longer.peakKilobytes, shorter.peakKilobytes + 4096)
      << shorter.peakKilobytes << " KB after 1,000 fields, " << longer.peakKilobytes << " KB after 10,000";
}

TEST_F(HostRun, TheDiscFolderInUseIsNamedAtStartUp) {
  fs::create_directories(folder / "empty-disc");
  struct Case {
    const char* what;
    std::string disc;
    std::string firstLine;
  };
  const std::string missing = (folder / "no-disc").string(), empty = (folder / "empty-disc").string();
  const Case kCases[] = {
      {"missing", missing, "Disc: folder " + missing + " is missing; set TAK_DISC to a disc folder\n"},
      {"empty", empty, "Disc: folder " + empty + " is empty; set TAK_DISC to a disc folder\n"},
      {"the demo disc", "", "Disc: folder " + fs::path(kBin + "/../demo-disc").lexically_normal().string() + "\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const HostChildResult result = runVeskal({{"TAK_DISC", c.disc}, {"TAK_PASSES", "2"}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.substr(0, result.output.find('\n') + 1), c.firstLine);
    // A file that cannot be loaded is named in its line.
    const bool noFiles = !c.disc.empty();
    EXPECT_EQ(result.output.find("LoadFile, Unable to open file cdrom0:\\ICONS\\STATIC.ICO;1\n") != std::string::npos,
              noFiles)
        << result.output;
  }
}

// Each program finds its own folder from the path it was started by, with no
// /proc to ask (a bare container): the demo disc beside it is the default
// disc, and a hand-off starts the next program from that folder, whatever
// the current folder and however the path was written. Here VESKAL starts
// Vorq, which VORQS holds.
TEST_F(HostRun, EachProgramFindsItsFolderWithoutProc) {
  if (!testsupport::programsRunWithoutProc()) {
    std::printf("(no program of this build can be started without /proc here: left out)\n");
    return;
  }
  const fs::path bin = fs::canonical(kBin);
  fs::create_directories(folder / "links");
  fs::create_symlink(bin / "VESKAL", folder / "links" / "VESKAL");
  std::ofstream(folder / "vorq.txt") << "*60 -\n*2 1:cross\n";
  testsupport::formatCard(folder / "cards", 0);  // no question about the card
  struct Case {
    const char* how;
    fs::path from;
    std::string executable;
  };
  const Case kCases[] = {
      {"by its full path, from /", "/", (bin / "VESKAL").string()},
      {"by a path from the build folder", bin.parent_path(), (bin.filename() / "VESKAL").string()},
      {"by a path from its own folder", bin, "./VESKAL"},
      {"by a link in another folder", folder.path(), "links/VESKAL"},
  };
  const std::string demoDisc = "Disc: folder " + (bin.parent_path() / "demo-disc").string() + "\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    HostChildStart start;
    start.folder = c.from.string();
    start.prepare = testsupport::hideProc;
    HostChild child = hostStartChild(
        c.executable, {"cdrom0:\\VESKAL.ELF;1"},
        environment({{"TAK_PASSES", "150"}, {"TAK_PADS", (folder / "vorq.txt").string()}}), start);
    const HostChildResult result = hostFinishChildWithin(child, 60);
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_EQ(result.output.substr(0, result.output.find('\n') + 1), demoDisc);
    EXPECT_NE(result.output.find("Handoff, VORQS accepted game 15"), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace host_run_test
