// The programs under a file-size limit (ulimit -f, here 1 MiB) smaller than
// GS memory's 4 MB memory file: each runs its fields to status 0, with GS
// memory in ordinary memory and one line saying so, instead of ending at its
// start on SIGXFSZ without a word.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "capture_reading.h"
#include "forked_run.h"
#include "gs.h"
#include "process.h"
#include "test_folder.h"

namespace file_size_limit_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr rlim_t kLimit = 1 << 20;
constexpr int kFields = 12;
constexpr const char* kNoMemoryFile =
    "GS: no memory file (File too large), GS memory will not survive a program switch\n";

int countOf(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++n;
  return n;
}

// Starts a run from a copy of this process that has the file-size limit,
// which the programs inherit. The copy prints the run's output and ends with
// its status.
testsupport::ForkedResult underTheLimit(const std::function<HostChildResult()>& run) {
  return testsupport::runForked([&]() -> int {
    struct rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = std::min(kLimit, limit.rlim_max);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      std::printf("setrlimit failed\n");
      return -1;
    }
    const HostChildResult result = run();
    std::fputs(result.output.c_str(), stdout);
    std::fputs(result.errors.c_str(), stdout);
    return result.status;
  });
}

// Runs `program` headless on the demo disc under the limit.
testsupport::ForkedResult runLimited(const std::string& program, const std::filesystem::path& folder,
                                     int fields = kFields) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "pads.txt") << "";
  return underTheLimit([&] { return capture::runFromDisc(kBin, program, folder, folder / "cards", fields); });
}

// Every program of the set, and the stand-in for those outside it (started
// without hand-off strings it goes back to VESKAL, which then runs).
TEST(FileSizeLimitRun, EveryProgramRunsWithGsMemoryInOrdinaryMemory) {
  testsupport::TestFolder root;
  for (const char* program : {"VESKAL", "VIVUD", "TIVVERY", "GRAS", "HEXW", "HOLMG", "WUDDLE", "GLEDDO", "ZOFF",
                              "CRUNDEL", "VORQS", "WEXLO"}) {
    SCOPED_TRACE(program);
    const testsupport::ForkedResult run = runLimited(program, root / program);
    EXPECT_EQ(run.status, 0) << (run.status == 128 + SIGXFSZ ? "ended by SIGXFSZ\n" : "") << run.output;
    EXPECT_EQ(countOf(run.output, kNoMemoryFile), 1) << run.output;
    EXPECT_FALSE(capture::readFile(root / program / "frame.png").empty());
    EXPECT_GT(capture::readFile(root / program / "sound.wav").size(), capture::kWavHeaderBytes);
  }
}

// A sound capture that outgrows the limit (340 fields of 3200 bytes) is lost
// with one line; the run still ends as asked, with its picture.
TEST(FileSizeLimitRun, ASoundCaptureThatOutgrowsTheLimitIsLostWithOneLine) {
  testsupport::TestFolder root;
  const testsupport::ForkedResult run = runLimited("VESKAL", root.path(), 340);
  EXPECT_EQ(run.status, 0) << (run.status == 128 + SIGXFSZ ? "ended by SIGXFSZ\n" : "") << run.output;
  EXPECT_EQ(countOf(run.output, "SPU2: unable to write " + (root / "sound.wav").string() + "\n"), 1) << run.output;
  EXPECT_EQ(countOf(run.output, kNoMemoryFile), 1) << run.output;
  EXPECT_FALSE(capture::readFile(root / "frame.png").empty());
  // What reached the file is a WAV file whose header tells its true length.
  const std::vector<uint8_t> wav = capture::readFile(root / "sound.wav");
  ASSERT_GT(wav.size(), capture::kWavHeaderBytes);
  const uint32_t dataBytes = uint32_t(wav[40] | wav[41] << 8 | wav[42] << 16 | uint32_t(wav[43]) << 24);
  EXPECT_GT(dataBytes, 0u);
  EXPECT_LE(dataBytes, wav.size() - capture::kWavHeaderBytes);
  EXPECT_GT(dataBytes + 4, wav.size() - capture::kWavHeaderBytes);
}

// VESKAL's menu starts HOLMG's game: the settings block it parks has no
// memory file to travel in, and HOLMG says that none came with the hand-off
// instead of claiming to have restored it.
TEST(FileSizeLimitRun, AHandOffSaysThatNoSettingsBlockCameWithIt) {
  testsupport::TestFolder root;
  std::ofstream(root / "pads.txt") << capture::kVeskalStartsTheGame;
  const testsupport::ForkedResult run = underTheLimit([&] {
    return capture::runVeskal(kBin, HandoffValues{0, 0, 16, 14, 1, 0}, root.path(),
                              capture::kVeskalStartsTheGameFields + kFields);
  });
  EXPECT_EQ(run.status, 0) << (run.status == 128 + SIGXFSZ ? "ended by SIGXFSZ\n" : "") << run.output;
  EXPECT_EQ(countOf(run.output, kNoMemoryFile), 2) << run.output;
  EXPECT_EQ(countOf(run.output, "Handoff, HOLMG accepted game 16, no settings block came with it\n"), 1) << run.output;
  EXPECT_EQ(run.output.find("settings block restored"), std::string::npos) << run.output;
}

// The stand-in for the programs outside the set started by hand, its output
// going to a file that has reached the limit: the line it prints is lost
// when it flushes it, and it still goes back to VESKAL, which runs to its
// end, instead of ending there on the limit's signal.
TEST(FileSizeLimitRun, TheOutsideProgramWritingPastTheLimitStillGoesBackToVeskal) {
  testsupport::TestFolder root;
  std::ofstream(root / "pads.txt") << "";
  const std::filesystem::path log = root / "output.txt";
  std::ofstream(log).close();
  std::filesystem::resize_file(log, kLimit);
  const testsupport::ForkedResult run = underTheLimit([&] {
    const int output = open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (output < 0 || dup2(output, STDOUT_FILENO) < 0) return HostChildResult{-1, 0, 0.0, {}, {}};
    for (const auto& [name, value] : capture::headlessOnTheDemoDisc(root.path(), root / "cards", kFields))
      setenv(name.c_str(), value.c_str(), 1);
    unsetenv(kGsMemoryVariable);
    // As from a shell, with the limit's signal at its default.
    std::signal(SIGXFSZ, SIG_DFL);
    const std::string program = kBin + "/WEXLO";
    char* const argv[] = {const_cast<char*>("cdrom0:\\WEXLO.ELF;1"), nullptr};
    execv(program.c_str(), argv);
    return HostChildResult{-1, 0, 0.0, {}, {}};
  });
  EXPECT_EQ(run.status, 0) << (run.status == 128 + SIGXFSZ ? "ended by SIGXFSZ" : "");
  EXPECT_EQ(std::filesystem::file_size(log), kLimit);
  EXPECT_FALSE(capture::readFile(root / "frame.png").empty()) << "VESKAL ran";
}

}  // namespace
}  // namespace file_size_limit_run_test
