// How a run ends, through real processes: whenever the end comes (the field
// limit, a stop signal, a stop while the program starts or hands over to
// another, a standard output that is gone), the run ends in order with status
// 0 and both captures, and a save the menu had begun is on the card whole or
// not at all, so that the next start loads the card without a word.
//
// Every run here gets TAK_GS_MEMORY emptied (or a memory file of the test's
// own), so that runs side by side never share GS memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "card_save.h"
#include "disc_builder.h"
#include "forked_run.h"
#include "game_table.h"
#include "gs.h"
#include "handoff.h"
#include "menu_catalogue.h"
#include "output_lines.h"
#include "png_reader.h"
#include "process.h"
#include "settings_block.h"
#include "shell.h"
#include "test_folder.h"

namespace run_end_test {
namespace {

namespace fs = std::filesystem;

const std::string kBin = TAK_BIN_DIR;
constexpr size_t kWavHeaderBytes = 44;
constexpr size_t kSoundBytesPerField = 800 * 4;
constexpr const char* kSaveName = "BISLUS-47312xx";
constexpr const char* kSaveBegins = "Make Dir: /BISLUS-47312xx\n";
constexpr const char* kSaveWritesItsFirstFile = "Create File: /BISLUS-47312xx/icon.sys\n";

// VESKAL started as from the disc with a formatted, empty card (its menu at
// rest from field 54): Circle and Cross open Vorq's options, three Downs reach
// "Tickets at start", Right changes it, Cross accepts, Triangle leaves the
// menus, and the auto-save writes the card.
constexpr const char* kChangeASettingAndSave =
    "*60 -\n*2 1:circle\n*4 -\n*2 1:cross\n*4 -\n*2 1:down\n*2 -\n*2 1:down\n*2 -\n*2 1:down\n*2 -\n"
    "*2 1:right\n*4 -\n*2 1:cross\n*4 -\n*2 1:triangle\n";
constexpr int kChangeASettingAndSaveFields = 200;
// The fields that save takes: TAK_PASSES=100 is the first limit whose run
// has begun it; a run that left it where the limit found it would print "Make
// Dir" from TAK_PASSES=102 on, have icon.sys on the card from 117 and the save
// file from 179. The range runs a few fields either side.
constexpr int kBeforeTheSave = 96;
constexpr int kAfterTheSave = 185;

// VESKAL as from the disc: Cross at 60 starts Vorq, held by VORQS.
constexpr const char* kStartVorq = "*60 -\n*2 1:cross\n";

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

std::string fromDisc(const std::string& program) { return "cdrom0:\\" + program + ".ELF;1"; }

// A headless run on the demo disc with its cards in <folder>/cards and its
// captures in <folder>/capture; `fields` < 0 runs until stopped.
HostEnvironment headless(const fs::path& folder, const fs::path& pads, long fields) {
  return {{"TAK_DISC", ""},
          {"TAK_VIDEO", "headless"},
          {"TAK_PASSES", fields < 0 ? "" : std::to_string(fields)},
          {"TAK_CAPTURE", (folder / "capture").string()},
          {"TAK_CARDS", (folder / "cards").string()},
          {"TAK_PADS", pads.string()},
          {"TAK_FIELDS_RUN", ""},
          {"TAK_GS_MEMORY", ""}};
}

// Gives `name` the value `value` in `env`.
void set(HostEnvironment& env, const std::string& name, const std::string& value) {
  for (auto& setting : env)
    if (setting.first == name) setting.second = value;
}

// The same in a window, paced at 60 fields a second, that no display shows
// (SDL's offscreen driver) and that keeps SDL's files in `folder`.
HostEnvironment window(const fs::path& folder, long fields) {
  HostEnvironment env = headless(folder, "", fields);
  set(env, "TAK_VIDEO", "window");
  env.insert(env.end(), {{"SDL_VIDEODRIVER", "offscreen"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"HOME", folder.string()},
                         {"XDG_CONFIG_HOME", (folder / "config").string()},
                         {"XDG_CACHE_HOME", (folder / "cache").string()}});
  return env;
}

// A folder with a formatted, empty card in port 0.
fs::path freshRunFolder(const fs::path& folder) {
  fs::remove_all(folder);
  testsupport::formatCard(folder / "cards", 0);
  return folder;
}

// The settings block the menu saves after kChangeASettingAndSave (Vorq's
// first setting one up from its default), or the defaults themselves.
std::vector<uint8_t> settingsBlock(bool changed) {
  ResetMenuCatalogue();
  ResetShellState();
  ResetSettingsBlock();
  if (changed) ++VorqDefaultSettings[0];
  UpdateToSaveBuffer();
  if (changed) --VorqDefaultSettings[0];
  return std::vector<uint8_t>(SaveBuffer, SaveBuffer + kSaveBufferSize);
}

// What the card in port 0 holds: "" for no save folder, "whole" for the
// five files of a save whose save file checks, else the folder's names.
std::string saveOnTheCard(const fs::path& cards) {
  const fs::path dir = cards / "0" / kSaveName;
  if (!fs::exists(dir)) return "";
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  const std::vector<std::string> whole = {kSaveName, "copy.ico", "delete.ico", "icon.sys", "static.ico"};
  if (names == whole && !testsupport::readCardSave(cards, 0, kSaveBufferSize).empty()) return "whole";
  std::string listed = "folder of";
  for (const std::string& name : names) listed += " " + name;
  return listed;
}

// frame.png a whole picture, sound.wav a WAV file whose header gives the
// sizes it has (of whole fields in a headless run; a window's sound is
// written as its device takes it).
void expectBothCaptures(const fs::path& capture, bool headlessRun = true) {
  uint32_t width = 0, height = 0;
  EXPECT_EQ(readPngRgb((capture / "frame.png").string(), width, height).size(), 640u * 448u * 3u)
      << capture / "frame.png";
  const std::vector<uint8_t> wav = testsupport::fileBytes(capture / "sound.wav");
  ASSERT_GE(wav.size(), kWavHeaderBytes) << capture / "sound.wav";
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
  EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
  EXPECT_EQ(le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(le32(wav, 40), wav.size() - kWavHeaderBytes);
  if (headlessRun) {
    EXPECT_EQ((wav.size() - kWavHeaderBytes) % kSoundBytesPerField, 0u);
  }
}

// VESKAL started again on the cards of `folder` (capturing into
// <folder>/next), for long enough to load the card automatically.
HostEnvironment nextStart(const fs::path& folder) {
  fs::create_directories(folder / "next");
  HostEnvironment env = headless(folder / "next", "", 120);
  set(env, "TAK_CARDS", (folder / "cards").string());
  return env;
}

// The next start says nothing about the card.
void expectACleanNextStart(const fs::path& folder) {
  const HostChildResult result = hostRunChild(kBin + "/VESKAL", {fromDisc("VESKAL")}, nextStart(folder));
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(testsupport::linesStartingWith(result.output, "MemoryCard, "), 0) << result.output;
}

// A program to start as from the disc, with its environment.
struct Start {
  std::string program;
  HostEnvironment environment;
};

// Starts every run of `runs` (eight at a time) and returns how each ended.
std::vector<HostChildResult> runSideBySide(const std::vector<Start>& runs) {
  std::vector<HostChildResult> results;
  for (size_t first = 0; first < runs.size(); first += 8) {
    std::vector<HostChild> children;
    for (size_t i = first; i < std::min(runs.size(), first + 8); ++i)
      children.push_back(hostStartChild(kBin + "/" + runs[i].program, {fromDisc(runs[i].program)},
                                        runs[i].environment));
    for (HostChild& child : children) results.push_back(hostFinishChildWithin(child, 60));
  }
  return results;
}

// The target of /proc/<pid>/<entry>, "" when there is none.
std::string procLink(int pid, const std::string& entry) {
  std::error_code ec;
  const fs::path target = fs::read_symlink("/proc/" + std::to_string(pid) + "/" + entry, ec);
  return ec ? std::string() : target.string();
}

// Waits, looking every `pause`, until `found` holds (true) or `seconds` have
// passed (false).
template <typename Found>
bool waitUntil(Found found, double seconds, std::chrono::microseconds pause) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!found()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(pause);
  }
  return true;
}

class RunEnd : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(folder / "save.txt") << kChangeASettingAndSave; }

  testsupport::TestFolder folder;
  const fs::path saveScript = folder / "save.txt";
};

// A field limit that falls anywhere in a save (the limit one field further
// each run, from before the save begins until after it ends) ends the run with
// status 0 and both captures, and the save is whole on the card when the run
// began it, else not there at all; the next start loads the card without a
// word about it.
TEST_F(RunEnd, AFieldLimitInsideASaveLeavesTheSaveWholeOrNotBegun) {
  std::vector<Start> runs, nextStarts;
  for (int fields = kBeforeTheSave; fields <= kAfterTheSave; ++fields)
    runs.push_back({"VESKAL", headless(freshRunFolder(folder / std::to_string(fields)), saveScript, fields)});
  const std::vector<HostChildResult> results = runSideBySide(runs);
  int begun = 0;
  for (int fields = kBeforeTheSave; fields <= kAfterTheSave; ++fields) {
    SCOPED_TRACE("TAK_PASSES=" + std::to_string(fields));
    const HostChildResult& result = results[size_t(fields - kBeforeTheSave)];
    const fs::path run = folder / std::to_string(fields);
    EXPECT_EQ(result.status, 0) << result.errors;
    expectBothCaptures(run / "capture");
    const bool saveBegan = result.output.find(kSaveBegins) != std::string::npos;
    begun += saveBegan;
    EXPECT_EQ(saveOnTheCard(run / "cards"), saveBegan ? "whole" : "") << result.output;
    EXPECT_EQ(testsupport::linesStartingWith(result.output, "MemoryCard, "), 0) << result.output;
    nextStarts.push_back({"VESKAL", nextStart(run)});
  }
  // The range starts before the save, which is made in it.
  EXPECT_GT(begun, 0);
  EXPECT_EQ(results.front().output.find(kSaveBegins), std::string::npos);
  EXPECT_EQ(testsupport::readCardSave(folder / std::to_string(kAfterTheSave) / "cards", 0, kSaveBufferSize),
            settingsBlock(true));

  const std::vector<HostChildResult> next = runSideBySide(nextStarts);
  for (int fields = kBeforeTheSave; fields <= kAfterTheSave; ++fields) {
    SCOPED_TRACE("the start after TAK_PASSES=" + std::to_string(fields));
    const HostChildResult& result = next[size_t(fields - kBeforeTheSave)];
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(testsupport::linesStartingWith(result.output, "MemoryCard, "), 0) << result.output;
  }
}

// VESKAL coming back from Vorq in a window, paced at 60 fields a second (a
// window takes no pad script): the changed settings are parked in GS memory
// with auto-save on, so that its menu saves them at once. A forked copy of the
// test plays the game that hands back: it parks the blocks in GS memory and
// starts VESKAL, which takes that memory over (this process's GS memory and
// environment stay as they were). `stop` gets the run once it has started
// and ends it, returning its status or a code of its own for a run that did
// not get where it should; the copy prints the run's output and ends with
// that status.
template <typename Stop>
testsupport::ForkedResult returnToTheMenuAndSave(const fs::path& run, Stop stop) {
  const std::vector<uint8_t> changed = settingsBlock(true), lastSaved = settingsBlock(false);
  std::vector<uint8_t> parked(kParkedBytes, 0);
  std::copy(changed.begin(), changed.end(), parked.begin());
  std::copy(lastSaved.begin(), lastSaved.end(), parked.begin() + kSaveBufferSize);
  HandoffArguments sent;
  // memcard_last 0, from_black, last game Vorq (15), the menu (14), one
  // player, auto-save on.
  EncodeHandoff(HandoffValues{0, 1, 15, 14, 1, 1}, nullptr, nullptr, sent);
  std::vector<std::string> args{fromDisc("VESKAL")};
  args.insert(args.end(), sent.strings, sent.strings + sent.count);
  return testsupport::runForked([&] {
    gsPowerOn();
    SendDataToGS(parked.data(), kParkedWidth, kParkedHeight);
    const char* gsMemory = std::getenv(kGsMemoryVariable);
    HostEnvironment env = window(run, -1);
    set(env, "TAK_GS_MEMORY", gsMemory ? gsMemory : "");
    HostChild child = hostStartChild(kBin + "/VESKAL", args, env);
    const int status = stop(child);
    const HostChildResult result = hostFinishChildWithin(child, 30);
    std::printf("%s%s", result.output.c_str(), result.errors.c_str());
    return status < 0 ? result.status : status;
  });
}

// Codes of a run that did not get where its test needs it.
constexpr int kNoSave = 99;        // the save never began
constexpr int kNoWait = 98;        // the run never waited in a write
constexpr int kStillRunning = 97;  // the stop did not end it (it was killed)
constexpr int kSaveWasOver = 96;   // the save was complete before the stop
constexpr int kNoFill = 95;        // its output could not be filled (the copy printed why)

// SIGTERM in the middle of a save (just as it writes its first file, in a
// window's run, whose fields keep their pace) ends the run in order, and the
// save is on the card whole, holding the changed setting.
TEST_F(RunEnd, AStopInsideASaveLetsTheSaveFinish) {
  const fs::path run = freshRunFolder(folder / "stopped");
  const testsupport::ForkedResult forked = returnToTheMenuAndSave(run, [](HostChild& child) {
    if (!hostChildWaitForOutput(child, kSaveWritesItsFirstFile, 30)) return kNoSave;
    hostSignalChild(child, SIGTERM);
    return -1;
  });
  EXPECT_EQ(forked.status, 0) << forked.output;
  EXPECT_NE(forked.output.find("Handoff, VESKAL accepted game 14, settings block restored"), std::string::npos)
      << forked.output;
  EXPECT_EQ(testsupport::linesStartingWith(forked.output, "MemoryCard, "), 0) << forked.output;
  expectBothCaptures(run / "capture", /*headlessRun=*/false);
  EXPECT_EQ(saveOnTheCard(run / "cards"), "whole");
  EXPECT_EQ(testsupport::readCardSave(run / "cards", 0, kSaveBufferSize), settingsBlock(true));
  expectACleanNextStart(run);
}

// Every signal a process can block.
std::vector<int> everySignal() {
  std::vector<int> all;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) all.push_back(signal);
  return all;
}

// A stop ends a run whose standard output and standard error are pipes that
// are full and that no one reads (a reader that never reads, a pager stopped
// at its full screen). Until the stop the run waits in its first line, as any
// program waits on a full pipe; the stop ends it in order, without the lines
// it cannot write. A stand-in started by hand waits in its line as well, and
// the program it starts ends the run. So it does whatever signals the run
// was started with blocked (a caller that takes its own through signalfd):
// the one the program breaks its waits with among them.
TEST_F(RunEnd, AStopEndsARunWhoseOutputIsFull) {
  struct Case {
    const char* program;
    int signal;
    const char* mask;  // what the run was started with blocked
    std::vector<int> blocked;
  };
  const Case kCases[] = {{"VESKAL", SIGTERM, "nothing", {}},
                         {"VESKAL", SIGINT, "nothing", {}},
                         {"VESKAL", SIGHUP, "nothing", {}},
                         {"HOMVA", SIGTERM, "nothing", {}},
                         {"VESKAL", SIGTERM, "SIGURG", {SIGURG}},
                         {"VESKAL", SIGINT, "every signal", everySignal()},
                         {"HOMVA", SIGTERM, "every signal", everySignal()}};
  int index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.program) + ", " + strsignal(c.signal) + ", " + c.mask + " blocked");
    const fs::path run = freshRunFolder(folder / ("full" + std::to_string(index++)));
    HostChildStart start;
    start.fullOutput = true;
    start.blockedSignals = c.blocked;
    HostChild child = hostStartChild(kBin + "/" + c.program, {fromDisc(c.program)}, headless(run, "", -1), start);
    ASSERT_GT(child.pid, 0) << child.problem;
    ASSERT_TRUE(waitUntil([&] { return hostChildWaitsInAWrite(child); }, 30, std::chrono::milliseconds(1)))
        << hostFinishChildWithin(child, 1).output;
    hostSignalChild(child, c.signal);
    const bool ended = hostChildWaitForEnd(child, 20);
    const HostChildResult result = hostFinishChildWithin(child, 0);
    EXPECT_TRUE(ended) << "still running 20 s after the stop";
    EXPECT_EQ(result.status, 0) << result.errors;
    expectBothCaptures(run / "capture");
  }
}

// The output with the line feeds that filled it taken off its front.
std::string withoutTheFill(const std::string& text) {
  const size_t first = text.find_first_not_of('\n');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Until a stop, SIGURG (the signal the program breaks its waits with once a
// stop has come) changes nothing: a run that waits at a full output and gets
// one about every millisecond for 300 ms waits on, and once its output is
// read every line arrives, as from a run left alone. Nor is it a stop: the
// run goes on to its field limit.
TEST_F(RunEnd, BeforeAStopSIGURGDropsNoLine) {
  constexpr long kFields = 120;
  const HostChildResult alone =
      hostRunChild(kBin + "/VESKAL", {fromDisc("VESKAL")}, headless(freshRunFolder(folder / "alone"), "", kFields));
  ASSERT_EQ(alone.status, 0) << alone.errors;
  ASSERT_NE(alone.output.find("Loading: "), std::string::npos) << alone.output;

  HostChildStart start;
  start.fullOutput = true;
  HostChild child = hostStartChild(kBin + "/VESKAL", {fromDisc("VESKAL")},
                                   headless(freshRunFolder(folder / "signalled"), "", kFields), start);
  ASSERT_GT(child.pid, 0) << child.problem;
  ASSERT_TRUE(waitUntil([&] { return hostChildWaitsInAWrite(child); }, 30, std::chrono::milliseconds(1)))
      << hostFinishChildWithin(child, 1).output;
  for (int sent = 0; sent < 300; ++sent) {
    hostSignalChild(child, SIGURG);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(hostChildWaitsInAWrite(child));
  const HostChildResult result = hostFinishChildWithin(child, 30);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(withoutTheFill(result.output), alone.output);
  EXPECT_EQ(withoutTheFill(result.errors), alone.errors);
}

// The same when the output fills part way into a save over an old save: the
// stop finishes the save, whole, and ends the run, so the card is free for
// every other program at once.
TEST_F(RunEnd, AStopEndsARunWhoseOutputFillsInsideASave) {
  const fs::path run = freshRunFolder(folder / "full");
  testsupport::writeCardSave(run / "cards", 0, settingsBlock(false));
  const testsupport::ForkedResult forked = returnToTheMenuAndSave(run, [&](HostChild& child) {
    if (!hostChildWaitForOutput(child, kSaveBegins, 30)) return kNoSave;
    std::string why;
    if (!hostFillChildOutput(child, why)) {
      std::printf("%s\n", why.c_str());
      return kNoFill;
    }
    if (!waitUntil([&] { return hostChildWaitsInAWrite(child); }, 30, std::chrono::milliseconds(1))) return kNoWait;
    if (testsupport::readCardSave(run / "cards", 0, kSaveBufferSize) != settingsBlock(false)) return kSaveWasOver;
    hostSignalChild(child, SIGTERM);
    return hostChildWaitForEnd(child, 20) ? -1 : kStillRunning;
  });
  EXPECT_EQ(forked.status, 0) << forked.output;
  expectBothCaptures(run / "capture", /*headlessRun=*/false);
  EXPECT_EQ(saveOnTheCard(run / "cards"), "whole");
  EXPECT_EQ(testsupport::readCardSave(run / "cards", 0, kSaveBufferSize), settingsBlock(true));
  expectACleanNextStart(run);
}

// The flags of the child's own ends of its standard output and standard
// error: the open files it shares with its caller.
std::pair<int, int> sharedFlags(const HostChild& child) {
  return {fcntl(child.childOutput, F_GETFL), fcntl(child.childErrors, F_GETFL)};
}

// A run's standard output and standard error are open files it shares with
// its caller (a shell's terminal or pipe, a service's log socket, a parent's
// socketpair): no end of the run changes their flags, not even for a moment,
// whatever the run may do with them (a socket cannot be opened anew, nor a
// pipe of another user). The test keeps the child's ends and looks at their
// flags all through the run's end and after it. A stop still ends a run whose
// outputs are full, in order; a SIGKILL part way through the orderly end (a
// window's, whose last fields keep their pace) leaves them as they were too.
TEST_F(RunEnd, NoEndOfTheRunChangesTheOutputItSharesWithItsCaller) {
  struct Case {
    const char* name;
    bool socket;  // else a pipe the program may not open anew
    bool full;
    bool window;
    bool killed;  // SIGKILL 50 ms after the stop
  };
  const Case kCases[] = {
      {"a full socket, a stop", true, true, false, false},
      {"a full pipe it may not open anew, a stop", false, true, false, false},
      {"a socket, a SIGKILL inside the orderly end", true, false, true, true},
  };
  int index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path run = freshRunFolder(folder / ("shared" + std::to_string(index++)));
    HostChildStart start;
    start.socketOutput = c.socket;
    start.outputCannotBeOpenedAnew = !c.socket;
    start.fullOutput = c.full;
    start.keepChildEnds = true;
    HostChild child = hostStartChild(kBin + "/VESKAL", {fromDisc("VESKAL")},
                                     c.window ? window(run, -1) : headless(run, "", -1), start);
    ASSERT_GT(child.pid, 0) << child.problem;
    const std::pair<int, int> before = sharedFlags(child);
    ASSERT_NE(before.first, -1);
    ASSERT_NE(before.second, -1);
    if (c.full) {
      ASSERT_TRUE(waitUntil([&] { return hostChildWaitsInAWrite(child); }, 30, std::chrono::milliseconds(1)))
          << hostFinishChildWithin(child, 1).output;
    } else {
      ASSERT_TRUE(hostChildWaitForOutput(child, "Storage system: Initialized\n", 30))
          << hostFinishChildWithin(child, 1).output;
    }
    hostSignalChild(child, SIGTERM);
    const auto stop = std::chrono::steady_clock::now();
    bool killed = false;
    std::pair<int, int> during = before;
    const bool ended = waitUntil(
        [&] {
          if (sharedFlags(child) != before) during = sharedFlags(child);
          if (hostChildWaitForEnd(child, 0)) return true;
          if (c.killed && !killed && std::chrono::steady_clock::now() - stop > std::chrono::milliseconds(50)) {
            hostSignalChild(child, SIGKILL);
            killed = true;
          }
          return false;
        },
        20, std::chrono::microseconds(50));
    EXPECT_TRUE(ended) << "still running 20 s after the stop";
    EXPECT_EQ(during, before) << "the flags changed during the end (O_NONBLOCK is " << O_NONBLOCK << ")";
    EXPECT_EQ(sharedFlags(child), before) << "the flags changed for good";
    const HostChildResult result = hostFinishChildWithin(child, 0);
    if (c.killed) {
      EXPECT_EQ(result.status, 128 + SIGKILL) << "the orderly end was over before the SIGKILL";
    } else {
      EXPECT_EQ(result.status, 0) << result.errors;
      expectBothCaptures(run / "capture");
    }
  }
}

// A stop that comes while the program is still checking its settings (a
// pad script of 3 MB takes a while) ends the run in order like any other:
// the program takes stop signals from its first statement.
TEST_F(RunEnd, AStopWhileTheProgramStartsEndsTheRunInOrder) {
  const fs::path script = folder / "large.txt";
  {
    std::ofstream out(script);
    for (int line = 0; line < 1500000; ++line) out << "-\n";
  }
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const fs::path run = freshRunFolder(folder / std::to_string(signal));
    HostChild child = hostStartChild(kBin + "/VESKAL", {fromDisc("VESKAL")}, headless(run, script, -1));
    // The script open is the settings check reading it (or, should that be
    // missed, the pads reading it after): main has begun.
    const std::string fds = "/proc/" + std::to_string(child.pid) + "/fd";
    const auto scriptOpen = [&] {
      std::error_code ec;
      for (fs::directory_iterator fd(fds, ec), end; !ec && fd != end; fd.increment(ec))
        if (fs::read_symlink(fd->path(), ec) == script) return true;
      return false;
    };
    EXPECT_TRUE(waitUntil(scriptOpen, 30, std::chrono::microseconds(0)));
    hostSignalChild(child, signal);
    const HostChildResult result = hostFinishChildWithin(child, 30);
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    expectBothCaptures(run / "capture");
  }
}

// A stop that comes while a run hands over to another program (here VESKAL
// starting Vorq, which VORQS holds), at any moment of the next program's
// loading and start, is carried over to it, which ends the run in order.
TEST_F(RunEnd, AStopDuringAHandOverIsCarriedToTheNextProgram) {
  std::ofstream(folder / "vorq.txt") << kStartVorq;
  const std::string vorqs = fs::canonical(kBin + "/VORQS").string();
  for (int milliseconds : {0, 1, 5, 20, 100}) {
    SCOPED_TRACE(std::to_string(milliseconds) + " ms after the hand-over");
    const fs::path run = freshRunFolder(folder / std::to_string(milliseconds));
    HostChild child =
        hostStartChild(kBin + "/VESKAL", {fromDisc("VESKAL")}, headless(run, folder / "vorq.txt", -1));
    ASSERT_TRUE(waitUntil([&] { return procLink(child.pid, "exe") == vorqs; }, 30, std::chrono::microseconds(200)))
        << hostFinishChildWithin(child, 1).output;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    hostSignalChild(child, SIGTERM);
    const HostChildResult result = hostFinishChildWithin(child, 30);
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_NE(result.output.find("Handoff, VORQS accepted game 15"), std::string::npos) << result.output;
    expectBothCaptures(run / "capture");
  }
}

// SIGHUP or SIGINT ignored when a run starts (as nohup starts a program, or a
// shell without job control a background job) stays ignored for the whole
// run, in every program it starts, the stand-ins too: the run goes on to its
// field limit. SIGTERM ends it in order all the same, as SIGHUP does in a run
// that ignores nothing.
TEST_F(RunEnd, AStopSignalIgnoredAtTheStartStaysIgnored) {
  std::ofstream(folder / "vorq.txt") << kStartVorq;
  // Long enough that the signal comes well before the limit on a busy machine.
  constexpr long kFields = 5000;
  struct Case {
    const char* name;
    const char* program;
    fs::path pads;
    const char* begun;  // a line of the program that takes the signal, once it has begun
    std::vector<int> ignored;
    int signal;
    bool stops;
  };
  const Case kCases[] = {
      {"SIGHUP ignored, in VESKAL", "VESKAL", "", "Disc: ", {SIGHUP}, SIGHUP, false},
      {"SIGINT ignored, in VESKAL", "VESKAL", "", "Disc: ", {SIGINT}, SIGINT, false},
      {"SIGHUP ignored, after a hand-off", "VESKAL", folder / "vorq.txt", "Handoff, VORQS accepted", {SIGHUP},
       SIGHUP, false},
      {"SIGINT ignored, after a hand-off", "VESKAL", folder / "vorq.txt", "Handoff, VORQS accepted", {SIGINT},
       SIGINT, false},
      {"both ignored, through a stand-in", "HOMVA", "", "Storage system: ", {SIGHUP, SIGINT}, SIGHUP, false},
      {"both ignored, through a stand-in", "HOMVA", "", "Storage system: ", {SIGHUP, SIGINT}, SIGINT, false},
      {"all three ignored, SIGTERM after a hand-off", "VESKAL", folder / "vorq.txt", "Handoff, VORQS accepted",
       {SIGHUP, SIGINT, SIGTERM}, SIGTERM, true},
      {"none ignored", "VESKAL", "", "Disc: ", {}, SIGHUP, true},
  };
  int index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + ", " + strsignal(c.signal));
    const fs::path run = freshRunFolder(folder / ("ignored" + std::to_string(index++)));
    HostChildStart start;
    start.ignoredSignals = c.ignored;
    HostChild child = hostStartChild(kBin + "/" + c.program, {fromDisc(c.program)}, headless(run, c.pads, kFields),
                                     start);
    ASSERT_TRUE(hostChildWaitForOutput(child, c.begun, 30)) << hostFinishChildWithin(child, 1).output;
    ASSERT_FALSE(hostChildWaitForEnd(child, 0)) << "the run ended before the signal";
    hostSignalChild(child, c.signal);
    const HostChildResult result = hostFinishChildWithin(child, 60);
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    expectBothCaptures(run / "capture");
    const uintmax_t wholeRun = kWavHeaderBytes + kFields * kSoundBytesPerField;
    if (c.stops) {
      EXPECT_LT(fs::file_size(run / "capture" / "sound.wav"), wholeRun);
    } else {
      EXPECT_EQ(fs::file_size(run / "capture" / "sound.wav"), wholeRun);
    }
    if (!HasFailure()) fs::remove_all(run);  // 16 MB of sound each
  }
}

// A standard output that its reader closed after 10 bytes (as `| head -c 10`
// does) costs the run its lines and nothing else: the save is made, the run
// ends with status 0 and its picture.
TEST_F(RunEnd, AStandardOutputClosedByItsReaderCostsOnlyTheLines) {
  const fs::path run = freshRunFolder(folder / "run");
  HostChild child = hostStartChild(kBin + "/VESKAL", {fromDisc("VESKAL")},
                                   headless(run, saveScript, kChangeASettingAndSaveFields));
  ASSERT_TRUE(hostChildWaitForOutput(child, "Disc: fold", 30));
  close(child.outputPipe);
  child.outputPipe = -1;
  const HostChildResult result = hostFinishChildWithin(child, 30);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(testsupport::readCardSave(run / "cards", 0, kSaveBufferSize), settingsBlock(true));
  uint32_t width = 0, height = 0;
  EXPECT_EQ(readPngRgb((run / "capture" / "frame.png").string(), width, height).size(), 640u * 448u * 3u);
}

// Runs `program` as from the disc with standard output closed and standard
// error into `errors`; returns its exit status (128 + the signal that ended
// it, or -1 when it had not ended within 30 s and was killed).
int runWithoutStandardOutput(const std::string& program, const HostEnvironment& environment, const fs::path& errors) {
  const std::string executable = kBin + "/" + program, argument = fromDisc(program);
  const pid_t pid = fork();
  if (pid == 0) {
    close(STDOUT_FILENO);
    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0 && fd != STDERR_FILENO) {
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    char* argv[] = {const_cast<char*>(argument.c_str()), nullptr};
    execv(executable.c_str(), argv);
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  const bool ended = waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30,
                               std::chrono::milliseconds(2));
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A program started with its standard output closed writes its lines
// nowhere, never into a file it opens in that descriptor's place: the save on
// the card, the picture and the sound come out as in any run. The program is
// handed a GS memory file, as the next program of a run is, so that the first
// file it opens itself is a capture's.
TEST_F(RunEnd, AClosedStandardOutputLeavesTheRunsFilesAlone) {
  const fs::path run = freshRunFolder(folder / "run");
  const int gsMemory = memfd_create("run-end-test GS memory", 0);
  ASSERT_GE(gsMemory, 0);
  ASSERT_EQ(ftruncate(gsMemory, off_t(kGsMemoryBytes)), 0);
  HostEnvironment env = headless(run, saveScript, kChangeASettingAndSaveFields);
  set(env, "TAK_GS_MEMORY", std::to_string(gsMemory));
  const int status = runWithoutStandardOutput("VESKAL", env, folder / "errors.txt");
  close(gsMemory);
  const std::vector<uint8_t> errors = testsupport::fileBytes(folder / "errors.txt");
  EXPECT_EQ(status, 0) << std::string(errors.begin(), errors.end());
  EXPECT_EQ(saveOnTheCard(run / "cards"), "whole");
  EXPECT_EQ(testsupport::readCardSave(run / "cards", 0, kSaveBufferSize), settingsBlock(true));
  expectBothCaptures(run / "capture");
  EXPECT_EQ(fs::file_size(run / "capture" / "sound.wav"),
            kWavHeaderBytes + kChangeASettingAndSaveFields * kSoundBytesPerField);
  expectACleanNextStart(run);
}

}  // namespace
}  // namespace run_end_test
