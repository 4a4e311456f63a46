// wuddle-bench [FIELDS]: WUDDLE's board running our 68000 test program (the
// demo disc's "Wudd.sr") through the game interface, as the front end drives
// it: each field one DoCPU, UpdateFrame of the three 8-bit surfaces and the
// field's 800 sample pairs of sound, with both players in a round, paddling
// and throwing. Reports the host time of one field. Build Release to measure.
#include <cstdlib>
#include <vector>

#include "archive_writer.h"
#include "board_field_bench.h"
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
  constexpr uint32_t kStart = 0x10, kCross = 0x40000, kL2 = 0x1000000, kR2 = 0x2000000, kR1 = 0x800000;
  runFieldBench(
      "WUDDLE", kWuddle, fields,
      [](int n, uint32_t* controls) {
        // Start a round every 400 fields; throw every 8; paddle in turns.
        const int t = n % 400;
        controls[0] = (t == 20 ? kStart : 0) | (t % 8 == 0 ? kCross : 0) | ((n / 60) % 2 ? kL2 | kR2 : kR1);
        controls[1] = (t == 24 ? kStart : 0) | (t % 8 == 4 ? kCross : 0) | ((n / 45) % 2 ? kL2 : kR2);
      },
      [&](int game) {
        // The front end's pass over the three surfaces.
        for (int s = 0; s < 3; ++s) {
          TargetSurface = uint8_t(s);
          UpdateFrame(game, surfaces[size_t(s)].data(), 1024, 512);
        }
      });
  return 0;
}
