// wuddle-bench [FIELDS]: WUDDLE's board running our 68000 test program (the
// demo disc's "Wudd.sr") through the game interface, as the front end drives
// it: each field one DoCPU, UpdateFrame of the three 8-bit surfaces and the
// field's 800 sample pairs of sound, with both players in a round, paddling
// and throwing. Reports the host time of one field. Build Release to measure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive_writer.h"
#include "board_program.h"
#include "disc.h"
#include "disc_builder.h"
#include "game_interface.h"
#include "game_table.h"
#include "shell.h"
#include "wudd_content.h"
#include "wudd_program.h"

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  constexpr int kWuddle = 24;
  testsupport::TempDisc disc;
  testsupport::ArchiveWriter archive;
  wudd::AddArchiveMembers(archive);
  disc.archive("Wudd.sr", archive);
  hostSetDiscRoot(disc.path());
  actAsBoardProgram(kWuddle);
  WuddlePowerOn();
  uint8_t options[4] = {2, 3, 1, 4};
  InitEmulator(kWuddle, nullptr, nullptr);
  EmulatorWriteCMOS(kWuddle);
  EmulatorDifficulty(kWuddle, 3, 0, 0, options, 0);

  std::vector<std::vector<uint8_t>> surfaces(3, std::vector<uint8_t>(1024 * 512));
  std::vector<int16_t> left(800), right(800);
  uint32_t controls[4] = {};
  uint16_t xaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128}, yaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
  constexpr uint32_t kStart = 0x10, kCross = 0x40000, kL2 = 0x1000000, kR2 = 0x2000000, kR1 = 0x800000;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < fields; ++f) {
    // Start a round every 400 fields; throw every 8; paddle in turns.
    const int t = f % 400;
    controls[0] = (t == 20 ? kStart : 0) | (t % 8 == 0 ? kCross : 0) | ((f / 60) % 2 ? kL2 | kR2 : kR1);
    controls[1] = (t == 24 ? kStart : 0) | (t % 8 == 4 ? kCross : 0) | ((f / 45) % 2 ? kL2 : kR2);
    DoCPU(kWuddle, controls, xaxis, yaxis);
    for (int s = 0; s < 3; ++s) {
      TargetSurface = uint8_t(s);
      UpdateFrame(kWuddle, surfaces[size_t(s)].data(), 1024, 512);
    }
    EmulatorSound(kWuddle, left.data(), right.data(), 800, 1);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("wuddle-bench: %d fields in %.3f s: %.3f ms of host time a field\n", fields, seconds,
              seconds * 1000.0 / fields);
  return 0;
}
