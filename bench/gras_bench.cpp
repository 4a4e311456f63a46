// gras-bench [FIELDS]: GRAS's host time per field on its test program: one
// DoCPU (the 68000's frame, the tank sticks into the board), one UpdateFrame
// (play field in its tile banks, shadow copy, motion objects and alpha into
// a 16-bit surface) and one field of mixed sound (800 frames). Both tanks
// drive, turn their turrets, fire and lay mines in rounds started from the
// pads; the scroll moves, so play-field cells are drawn again every frame.
// Build Release to measure.
#include <cstdlib>

#include "archive_writer.h"
#include "board_field_bench.h"
#include "board_program.h"
#include "disc.h"
#include "disc_builder.h"
#include "game_interface.h"
#include "game_table.h"
#include "generic68.h"
#include "gras_board.h"
#include "gras_content.h"
#include "gras_program.h"

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  constexpr int kGras = 25;
  testsupport::TempDisc disc;
  testsupport::ArchiveWriter archive;
  gras::AddArchiveMembers(archive);
  disc.archive("Gras.sr", archive);
  actAsBoardProgram(kGras);
  GrasPowerOn();
  hostSetDiscRoot(disc.path());
  InitEmulator(kGras, nullptr, nullptr);
  EmulatorWriteCMOS(kGras);
  EmulatorDifficulty(kGras, DefaultLives[kGras], 0, 0, DefaultDifficulty[kGras], 0);

  constexpr uint32_t kStart = 0x10, kCross = 0x40000, kCircle = 0x80000, kLeft = 0x100, kRight = 0x200;
  // Each stick drives its tread (up forward, down back): both forward, one
  // turning each way, both back.
  constexpr uint32_t kTreads[4] = {0x400 | 0x4000, 0x400, 0x4000, 0x800 | 0x8000};
  runFieldBench("GRAS", kGras, fields, [&](int n, uint32_t* controls) {
    for (int p = 0; p < 2; ++p) {
      controls[p] = kTreads[(n / 30 + p) % 4] | ((n / 50) % 2 ? kLeft : kRight);
      if ((n + 3 * p) % 8 == 0) controls[p] |= kCross;
      if ((n + p) % 12 == 0) controls[p] |= kCircle;
      // A round every 320 fields.
      if (n % 320 == 20 + p) controls[p] = kStart;
    }
    // The board's horizontal scroll, moved as a game would.
    generic68::prog_space[gras::kHscroll + 1] = uint8_t(n);
  });
  return 0;
}
