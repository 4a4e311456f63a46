// gleddo-bench [FIELDS]: GLEDDO's host time per field on its test program:
// one DoCPU (the 68000's frame, the trackball and switches into the board),
// one UpdateFrame (play field, shadow copy, motion objects with the covering
// play field, alpha into a 16-bit surface) and one field of mixed sound (800
// frames). Player 1 starts a round every 700 fields and steers the marker
// round the arena; the vertical scroll moves every field, so play-field cells
// and their shadow copies are drawn again every frame. Build Release to
// measure.
#include <cstdlib>

#include "archive_writer.h"
#include "board_field_bench.h"
#include "disc_builder.h"
#include "family_a.h"
#include "generic68.h"
#include "gled_content.h"
#include "gled_program.h"

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  constexpr int kGleddo = 18;
  testsupport::TempDisc disc;
  testsupport::ArchiveWriter archive;
  gled::AddArchiveMembers(archive);
  switchInBenchGame(disc, kGleddo, "Gled.sr", archive, GleddoPowerOn);

  constexpr uint32_t kStart = 0x10, kCross = 0x40000;
  constexpr uint32_t kDirections[4] = {0x200 | 0x80, 0x40, 0x100, 0x80};  // right-down, up, left, down
  runFieldBench("GLEDDO", kGleddo, fields, [&](int n, uint32_t* controls) {
    controls[0] = kDirections[(n / 20) % 4] | ((n / 60) % 2 ? kCross : 0);
    if (n % 700 == 10) controls[0] = kStart;
    // The board's vertical scroll, moved as a game would.
    generic68::prog_space[family_a::kVscroll + 1] = uint8_t(n);
  });
  return 0;
}
