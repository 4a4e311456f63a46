// holmg-bench [FIELDS]: HOLMG's host time per field on its test program (the
// four-player ROM set): one DoCPU (the 68000's frame, the pads into the
// board), one UpdateFrame (play field, shadow copy, motion objects and alpha
// into a 16-bit surface) and one field of mixed sound (800 frames). Two
// players are in play, moving their balls and firing; the scroll moves, so
// play-field cells are drawn again every frame. Build Release to measure.
#include <cstdlib>

#include "board_field_bench.h"
#include "generic68.h"
#include "holmg_board.h"
#include "holmg_content.h"
#include "holmg_program.h"

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  constexpr int kHolmg = 16;
  testsupport::TempDisc disc;
  testsupport::ArchiveWriter archive;
  holmg::AddArchiveMembers(archive);
  unsigned char settings[kGameSettingsSize] = {4};
  switchInBenchGame(disc, kHolmg, "Holmg.sr", archive, HolmgPowerOn, settings);

  constexpr uint32_t kStart = 0x10, kCross = 0x40000;
  constexpr uint32_t kDirections[4] = {0x200, 0x40, 0x100, 0x80};  // right, up, left, down
  runFieldBench("HOLMG", kHolmg, fields, [&](int n, uint32_t* controls) {
    for (int p = 0; p < 4; ++p) {
      controls[p] = kDirections[(n / 40 + p) % 4];
      if ((n + 3 * p) % 8 == 0) controls[p] |= kCross;
    }
    // Players 1 and 2 put in coins and join again after each round.
    if (n % 320 == 20 || n % 320 == 40) controls[0] = controls[1] = kStart;
    // The board's horizontal scroll, moved as a game would.
    generic68::prog_space[holmg::kHscroll + 1] = uint8_t(n);
  });
  return 0;
}
