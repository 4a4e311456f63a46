// zoff-bench [FIELDS]: ZOFF's host time per field on its test program: one
// DoCPU (the 68000's frame, the pads into the board), one UpdateFrame (play
// field and motion objects into a 16-bit surface) and one field of mixed
// sound (800 frames) while the program plays its samples through the sample
// chip. Both players move their markers and press their buttons in rounds.
// Build Release to measure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "archive_writer.h"
#include "board_program.h"
#include "disc.h"
#include "disc_builder.h"
#include "game_interface.h"
#include "game_table.h"
#include "zoff_content.h"
#include "zoff_program.h"

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  constexpr int kZoff = 17;
  testsupport::TempDisc disc;
  testsupport::ArchiveWriter archive;
  zoff::AddArchiveMembers(archive);
  disc.archive("ZOFF.sr", archive);
  actAsBoardProgram(kZoff);
  ZoffPowerOn();
  hostSetDiscRoot(disc.path());
  InitEmulator(kZoff, nullptr, nullptr);
  EmulatorWriteCMOS(kZoff);
  EmulatorDifficulty(kZoff, DefaultLives[kZoff], 0, 0, DefaultDifficulty[kZoff], 0);

  constexpr uint32_t kStart = 0x10, kCross = 0x40000;
  constexpr uint32_t kDirections[4] = {0x200, 0x40, 0x100, 0x80};  // right, up, left, down
  std::vector<uint16_t> surface(1024 * 512);
  std::vector<int16_t> left(800), right(800);
  uint32_t controls[4] = {};
  uint16_t xaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
  uint16_t yaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};

  auto field = [&](int n) {
    for (int p = 0; p < 2; ++p) {
      controls[p] = kDirections[(n / 40 + p) % 4];
      if ((n + 3 * p) % 8 == 0) controls[p] |= kCross;
      if (n % 1300 == 10 + p) controls[p] = kStart;  // a round every 1300 fields
    }
    DoCPU(kZoff, controls, xaxis, yaxis);
    UpdateFrame(kZoff, reinterpret_cast<uint8_t*>(surface.data()), 1024, 512);
    EmulatorSound(kZoff, left.data(), right.data(), 800, 1);
  };
  for (int n = 0; n < 60; ++n) field(n);  // the program draws its screen

  const auto begin = std::chrono::steady_clock::now();
  long loud = 0;
  for (int n = 60; n < 60 + fields; ++n) {
    field(n);
    for (int16_t s : left) loud += s != 0;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("ZOFF: %d fields, %.3f ms host time per field (68000, play field, motion objects, mixing; %.0f%% "
              "of the fields' samples sound)\n",
              fields, seconds * 1000.0 / fields, 100.0 * double(loud) / (800.0 * fields));
  return 0;
}
