// Shell bench: host time per field of the front end's main loop, and the peak
// resident memory of every program.
//
//   shell-bench [fields]
//
// Part 1 runs VESKAL's start-up and main loop in this process, headless, with
// the scaffold game interface (the shell and the menus), and reports the host
// time of one main-loop turn at the menu, without and with the picture drawn. Part 2 starts each program headless for the same number
// of fields as a child process and reports its peak resident memory
// (getrusage ru_maxrss) and its wall time per field, start-up included; the
// board programs are started into their game with Cross.
// Run it from a Release build; the demo disc must have been built.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gs.h"
#include "host.h"
#include "kernel.h"
#include "process.h"
#include "shell.h"

namespace {
constexpr const char* kPrograms[] = {"VESKAL", "VIVUD", "TIVVERY", "GRAS",  "HEXW", "HOLMG",
                                     "WUDDLE", "GLEDDO", "ZOFF",   "CRUNDEL", "VORQS"};
constexpr long kMemoryLimitKilobytes = 64 * 1024;

int measurePrograms(int fields) {
  // Board programs open on their game's loading screen: Cross starts the game,
  // so that their measurement covers the game running.
  const std::filesystem::path padScript =
      std::filesystem::temp_directory_path() /
      ("shell-bench-pads-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt");
  std::ofstream(padScript) << "*10 -\n*3 1:cross\n";
  int overLimit = 0;
  std::printf("%-8s %12s %16s %s\n", "program", "peak RSS", "ms per field", "status");
  for (const char* program : kPrograms) {
    const bool menu = std::string(program) == "VESKAL" || std::string(program) == "VIVUD";
    const HostChildResult result =
        hostRunChild(hostProgramFolder() + program, {std::string("cdrom0:\\") + program + ".ELF;1"},
                     {{"TAK_VIDEO", "headless"},
                      {"TAK_PASSES", std::to_string(fields)},
                      {"TAK_CAPTURE", ""},
                      {"TAK_PADS", menu ? "" : padScript.string()}});
    const bool over = result.peakKilobytes > kMemoryLimitKilobytes;
    overLimit += over;
    std::printf("%-8s %9.1f MB %16.3f %d%s\n", program, result.peakKilobytes / 1024.0,
                1000.0 * result.seconds / fields, result.status, over ? "  OVER 64 MB" : "");
  }
  std::filesystem::remove(padScript);
  return overLimit;
}
}  // namespace

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  // Part 2 first: the children must not inherit this process's GS memory.
  const int overLimit = measurePrograms(fields);

  // Part 1: an empty card folder, so that the menu's automatic load puts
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
  auto perField = [&] {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < fields; ++i) ShellMainLoopTurn();
    return 1e6 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / fields;
  };
  // A menu field: the menu step, its three surfaces drawn (text included),
  // the preview, the sound, the uploads; the console's GS composes the
  // picture on its own, the headless stand-in does not.
  std::printf("menu field (menu, preview, text, sound), headless: %.1f us per field over %d fields\n",
              perField(), fields);
  // The same with the GS stand-in composing the picture, as in a window.
  gsDrawAlways(true);
  std::printf("menu field with the GS stand-in composing the picture: %.1f us per field over %d fields\n",
              perField(), fields);
  std::filesystem::remove_all(cards);
  std::fflush(stdout);
  return overLimit == 0 ? 0 : 1;
}
