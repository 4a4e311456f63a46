// tivvery-bench [FIELDS]: TIVVERY's host time per field on its test program:
// one DoCPU (the 68000's frame, the pads into the board), one UpdateFrame
// (bitmap play field and motion objects into a 16-bit surface) and one
// field of mixed sound (800 frames) while the program plays its tones. The
// three players keep moving their balls and pressing their buttons. Build
// Release to measure.
#include <cstdlib>

#include "DFSound.h"
#include "board_field_bench.h"
#include "tivvery_content.h"
#include "tivvery_program.h"

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  constexpr int kTivvery = 20;
  testsupport::TempDisc disc;
  testsupport::ArchiveWriter archive;
  tivvery::AddArchiveMembers(archive);
  switchInBenchGame(disc, kTivvery, "Tivvery.sr", archive, TivveryPowerOn);

  constexpr uint32_t kStart = 0x10, kCross = 0x40000, kCircle = 0x80000;
  constexpr uint32_t kDirections[4] = {0x200, 0x40, 0x100, 0x80};  // right, up, left, down
  runFieldBench("TIVVERY", kTivvery, fields, [&](int n, uint32_t* controls) {
    for (int p = 0; p < 3; ++p) {
      controls[p] = kDirections[(n / 40 + p) % 4];
      if ((n + 3 * p) % 8 == 0) controls[p] |= kCross;
    }
    if (n % 60 == 30) controls[0] |= kCircle;
    if (n % 600 == 100) controls[0] = kStart;
  });
  return 0;
}
