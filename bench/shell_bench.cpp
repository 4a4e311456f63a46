// Shell bench: host time per field of the front end's main loop, and the peak
// resident memory of every program.
//
//   shell-bench [fields]
//
// The menu field: VESKAL's start-up and main loop run in this process,
// headless, with VESKAL's own game interface (the menu is its game 14), and
// the host time of one main-loop turn at the menu is reported, without and
// with the picture drawn. The programs: each starts headless for the same number
// of fields as a child process and reports its peak resident memory
// (getrusage ru_maxrss) and its wall time per field, start-up included; the
// board programs are started into their game with Cross, and VIVUD is run
// once more through its picture viewer and a clip.
// Run it from a Release build; the demo disc must have been built.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gs.h"
#include "host.h"
#include "kernel.h"
#include "process.h"
#include "shell.h"

namespace {
constexpr const char* kPrograms[] = {"VESKAL", "VIVUD", "TIVVERY", "GRAS",  "HEXW", "HOLMG",
                                     "WUDDLE", "GLEDDO", "ZOFF",   "CRUNDEL", "VORQS"};
// A program on its own game stays within 40 MB; VIVUD playing a clip (the
// movie libraries loaded, their decoder's buffers) within 64 MB.
constexpr long kGameMemoryLimitKilobytes = 40 * 1024;
constexpr long kClipMemoryLimitKilobytes = 64 * 1024;

int measurePrograms(int fields) {
  // Board programs open on their game's loading screen: Cross starts the game,
  // so that their measurement covers the game running.
  const std::filesystem::path padScript =
      std::filesystem::temp_directory_path() /
      ("shell-bench-pads-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt");
  std::ofstream(padScript) << "*10 -\n*3 1:cross\n";
  // VIVUD once more with its pictures and a clip: Cross shows the gallery's
  // first picture full-screen, L1 zooms it, Right pans it, Triangle leaves
  // it; L1 twice goes to the interviews, where Cross plays their first clip
  // (some 150 fields long).
  const std::filesystem::path clipScript = padScript.string() + "-clip";
  std::ofstream(clipScript) << "*110 -\n*2 1:cross\n*6 -\n*2 1:l1\n*2 -\n*2 1:l1\n*2 -\n*40 1:right\n*4 -\n"
                               "*2 1:triangle\n*8 -\n*2 1:l1\n*4 -\n*2 1:l1\n*20 -\n*2 1:cross\n";
  int overLimit = 0;
  auto measure = [&](const char* label, const char* program, const std::string& pads, int passes,
                     long limitKilobytes) {
    const HostChildResult result =
        hostRunChild(hostProgramFolder() + program, {std::string("cdrom0:\\") + program + ".ELF;1"},
                     {{"TAK_VIDEO", "headless"},
                      {"TAK_PASSES", std::to_string(passes)},
                      {"TAK_CAPTURE", ""},
                      {"TAK_PADS", pads}});
    const bool over = result.peakKilobytes > limitKilobytes;
    overLimit += over;
    std::printf("%-11s %9.1f MB %16.3f %d%s\n", label, result.peakKilobytes / 1024.0,
                1000.0 * result.seconds / passes, result.status,
                over ? (" OVER " + std::to_string(limitKilobytes / 1024) + " MB").c_str() : "");
  };
  std::printf("%-11s %12s %16s %s\n", "program", "peak RSS", "ms per field", "status");
  for (const char* program : kPrograms) {
    const bool menu = std::string(program) == "VESKAL" || std::string(program) == "VIVUD";
    measure(program, program, menu ? "" : padScript.string(), fields, kGameMemoryLimitKilobytes);
  }
  measure("VIVUD clip", "VIVUD", clipScript.string(), std::max(fields, 400), kClipMemoryLimitKilobytes);
  std::filesystem::remove(clipScript);
  std::filesystem::remove(padScript);
  return overLimit;
}
}  // namespace

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  // The programs first: the children must not inherit this process's GS memory.
  const int overLimit = measurePrograms(fields);

  // The menu field: an empty card folder, so that the menu's automatic load puts
  // its question on the screen: the menu rests with text to draw.
  const std::filesystem::path cards =
      std::filesystem::temp_directory_path() /
      ("shell-bench-cards-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  setenv("TAK_VIDEO", "headless", 1);
  setenv("TAK_CARDS", cards.c_str(), 1);
  unsetenv("TAK_PASSES");
  unsetenv("TAK_CAPTURE");
  unsetenv("TAK_PADS");
  hostReloadSettings();
  char path[] = "cdrom0:\\VESKAL.ELF;1";
  char* args[] = {path};
  ShellStartUp(1, args);
  for (int i = 0; i < 70; ++i) ShellMainLoopTurn();  // the menu's fade-in, then at rest
  // Each field timed on its own: the median is what a field costs when the
  // machine's other work leaves it alone.
  auto perField = [&] {
    std::vector<double> times;
    for (int i = 0; i < fields; ++i) {
      const auto start = std::chrono::steady_clock::now();
      ShellMainLoopTurn();
      times.push_back(1e6 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  // A menu field: the menu step, its three surfaces drawn (text included),
  // the preview, the sound, the uploads; the console's GS composes the
  // picture on its own, the headless stand-in does not.
  std::printf("menu field (menu, preview, text, sound), headless: %.1f us per field (median of %d fields)\n",
              perField(), fields);
  // The same with the GS stand-in composing the picture, as in a window.
  gsDrawAlways(true);
  std::printf("menu field with the GS stand-in composing the picture: %.1f us per field (median of %d fields)\n",
              perField(), fields);
  std::filesystem::remove_all(cards);
  std::fflush(stdout);
  return overLimit == 0 ? 0 : 1;
}
