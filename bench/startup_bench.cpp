// Start-up bench: wall time from starting a program to the end of its first
// field that shows what it was started for, run headless as a child process
// with its picture drawn, over many runs.
//
//   startup-bench [runs]
//
// A board program starts at its own game with Cross held in its first field:
// it shows its loading screen twice, powers its board on, takes the press and
// the release, clears the picture, runs its first game frame and shows it at
// the end of field 12, where the run ends (TAK_PASSES). VESKAL shows its first
// menu frame at the end of field 4. The capture folder has the GS stand-in
// draw those last fields, as in a window; the time includes writing frame.png
// and sound.wav at the end. Reports the median, fastest and slowest run of
// each program and the machine's load average before and after.
// Run it from a Release build; the demo disc must have been built.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gs.h"
#include "kernel.h"
#include "process.h"

namespace {

struct Start {
  const char* program;
  int fields;  // the run ends with the first field that shows the game
};

constexpr int kBoardFirstGameField = 12;
constexpr int kMenuFirstField = 4;
constexpr Start kStarts[] = {
    {"VESKAL", kMenuFirstField},        {"TIVVERY", kBoardFirstGameField}, {"GRAS", kBoardFirstGameField},
    {"HEXW", kBoardFirstGameField},     {"HOLMG", kBoardFirstGameField},   {"WUDDLE", kBoardFirstGameField},
    {"GLEDDO", kBoardFirstGameField},   {"ZOFF", kBoardFirstGameField},    {"CRUNDEL", kBoardFirstGameField},
    {"VORQS", kBoardFirstGameField},
};
constexpr double kLimitMilliseconds = 60;

std::string loadAverage() {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) != 3) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("startup-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder / "capture");
  const std::filesystem::path pads = folder / "pads.txt";
  std::ofstream(pads) << "1:cross\n";

  std::printf("load average before: %s (%u processors)\n", loadAverage().c_str(),
              unsigned(std::thread::hardware_concurrency()));
  std::printf("%-9s %6s %10s %8s %8s\n", "program", "fields", "median ms", "min", "max");
  int over = 0;
  for (const Start& start : kStarts) {
    std::vector<double> times;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
      const HostChildResult result = hostRunChild(hostProgramFolder() + start.program,
                                                  {std::string("cdrom0:\\") + start.program + ".ELF;1"},
                                                  {{"TAK_VIDEO", "headless"},
                                                   {"TAK_PASSES", std::to_string(start.fields)},
                                                   {"TAK_CAPTURE", (folder / "capture").string()},
                                                   {"TAK_CARDS", (folder / "cards").string()},
                                                   {"TAK_PADS", pads.string()},
                                                   {"TAK_FIELDS_RUN", ""},
                                                   {kGsMemoryVariable, ""}});
      failed += result.status != 0;
      times.push_back(1000 * result.seconds);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const bool tooSlow = median > kLimitMilliseconds;
    over += tooSlow;
    std::printf("%-9s %6d %10.1f %8.1f %8.1f%s%s\n", start.program, start.fields, median, times.front(),
                times.back(), tooSlow ? "  OVER 60 ms" : "", failed ? "  (a run failed)" : "");
  }
  std::printf("load average after: %s\n", loadAverage().c_str());
  std::filesystem::remove_all(folder);
  return over == 0 ? 0 : 1;
}
