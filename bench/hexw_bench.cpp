// hexw-bench [FIELDS]: HEXW's host time per field on its test program: one
// DoCPU (the 68000's frame with its raster-interrupt burst, the pads into the
// board), one UpdateFrame (the play field band by band, motion objects and
// alpha into a 16-bit surface) and one field of mixed sound (800 frames)
// while the engine's looped samples play. A coin and Start begin a round
// every 700 fields; the d-pad swings the wheel left and right.
// Build Release to measure.
#include <cstdlib>

#include "archive_writer.h"
#include "board_field_bench.h"
#include "board_program.h"
#include "disc.h"
#include "disc_builder.h"
#include "game_table.h"
#include "hexw_content.h"
#include "hexw_program.h"

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  constexpr int kHexw = 21;
  testsupport::TempDisc disc;
  testsupport::ArchiveWriter archive;
  hexw::AddArchiveMembers(archive);
  disc.archive("Hexwin.sr", archive);
  actAsBoardProgram(kHexw);
  HexwPowerOn();
  hostSetDiscRoot(disc.path());
  InitEmulator(kHexw, nullptr, nullptr);
  EmulatorWriteCMOS(kHexw);
  EmulatorDifficulty(kHexw, DefaultLives[kHexw], 0, 0, DefaultDifficulty[kHexw], 0);

  constexpr uint32_t kStart = 0x10, kTriangle = 0x100000, kLeft = 0x100, kRight = 0x200;
  runFieldBench("HEXW", kHexw, fields, [](int n, uint32_t* controls) {
    controls[0] = (n / 30) % 2 ? kLeft : kRight;
    if (n % 700 == 10) controls[0] = kTriangle;
    if (n % 700 == 30) controls[0] = kStart;
  });
  return 0;
}
