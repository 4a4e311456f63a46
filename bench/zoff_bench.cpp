// zoff-bench [FIELDS]: ZOFF's host time per field on its test program: one
// DoCPU (the 68000's frame, the pads into the board), one UpdateFrame (play
// field and motion objects into a 16-bit surface) and one field of mixed
// sound (800 frames) while the program plays its samples through the sample
// chip. Both players move their markers and press their buttons in rounds.
// Build Release to measure.
#include <cstdlib>

#include "board_field_bench.h"
#include "zoff_content.h"
#include "zoff_program.h"

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  constexpr int kZoff = 17;
  testsupport::TempDisc disc;
  testsupport::ArchiveWriter archive;
  zoff::AddArchiveMembers(archive);
  switchInBenchGame(disc, kZoff, "ZOFF.sr", archive, ZoffPowerOn);

  constexpr uint32_t kStart = 0x10, kCross = 0x40000;
  constexpr uint32_t kDirections[4] = {0x200, 0x40, 0x100, 0x80};  // right, up, left, down
  runFieldBench("ZOFF", kZoff, fields, [&](int n, uint32_t* controls) {
    for (int p = 0; p < 2; ++p) {
      controls[p] = kDirections[(n / 40 + p) % 4];
      if ((n + 3 * p) % 8 == 0) controls[p] |= kCross;
      if (n % 1300 == 10 + p) controls[p] = kStart;  // a round every 1300 fields
    }
  });
  return 0;
}
