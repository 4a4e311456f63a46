// m68k-bench [FRAMES [PROGRAM]]: runs a CPU-bound 68000 workload (hand-encoded
// below) on the generic68 core in a program's variant (default WUDDLE; TIVVERY
// adds the bank-window tests, GRAS the address fold) and reports emulated cycles
// and instructions per host second. Build Release to measure.
#include <cstring>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "generic68.h"
#include "testboard68.h"

namespace {

// Fills 1024 longs, then loops forever over them: load, EOR, ROL, ADD, store,
// and a subroutine per element (MOVEM push, MULU, LSR, TST, Bcc, ADDQ, MOVEM pop, RTS).
constexpr uint32_t kStart = 0x1000;
constexpr uint16_t kProgram[] = {
    0x41F9, 0x0001, 0x0000,          // 1000 LEA     $10000,A0
    0x3E3C, 0x03FF,                  // 1006 MOVE.W  #1023,D7
    0x2C3C, 0x1234, 0x5678,          // 100A MOVE.L  #$12345678,D6
    0x20C6,                          // 1010 fill: MOVE.L D6,(A0)+
    0x0686, 0x9E37, 0x79B9,          // 1012 ADDI.L  #$9E3779B9,D6
    0x51CF, 0xFFF6,                  // 1018 DBF     D7,fill
    0x41F9, 0x0001, 0x0000,          // 101C outer: LEA $10000,A0
    0x3E3C, 0x03FF,                  // 1022 MOVE.W  #1023,D7
    0x7000,                          // 1026 MOVEQ   #0,D0
    0x2210,                          // 1028 loop: MOVE.L (A0),D1
    0xB181,                          // 102A EOR.L   D0,D1
    0xE799,                          // 102C ROL.L   #3,D1
    0xD081,                          // 102E ADD.L   D1,D0
    0x20C1,                          // 1030 MOVE.L  D1,(A0)+
    0x6100, 0x0008,                  // 1032 BSR.W   sub
    0x51CF, 0xFFF0,                  // 1036 DBF     D7,loop
    0x60E0,                          // 103A BRA.S   outer
    0x48E7, 0x3000,                  // 103C sub: MOVEM.L D2-D3,-(A7)
    0x3400,                          // 1040 MOVE.W  D0,D2
    0xC4C1,                          // 1042 MULU    D1,D2
    0x2602,                          // 1044 MOVE.L  D2,D3
    0xE68B,                          // 1046 LSR.L   #3,D3
    0x4A83,                          // 1048 TST.L   D3
    0x6702,                          // 104A BEQ.S   +2
    0x5283,                          // 104C ADDQ.L  #1,D3
    0x4CDF, 0x000C,                  // 104E MOVEM.L (A7)+,D2-D3
    0x4E75,                          // 1052 RTS
};

void putLong(uint32_t a, uint32_t v) {
  for (int i = 0; i < 4; ++i) generic68::prog_space[a + i] = uint8_t(v >> (24 - 8 * i));
}

int gUnregistered;
Program68 gProgram = Program68::Wuddle;

void powerOnWorkload() {
  generic68::powerOn(gProgram);
  // The workload must never reach an unregistered opcode (that resets the 68000).
  generic68::game.pause = [](int) { ++gUnregistered; };
  testboard68::reset();
  testboard68::settings.recordWrites = false;
  putLong(0, 0x8000);   // stack
  putLong(4, kStart);   // entry
  uint32_t a = kStart;
  for (uint16_t w : kProgram) {
    generic68::prog_space[a++] = uint8_t(w >> 8);
    generic68::prog_space[a++] = uint8_t(w);
  }
  generic68::Reset();
  generic68::clocks = 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
  if (frames <= 0) {
    std::printf("m68k-bench: frame count must be positive\n");
    return 2;
  }
  if (argc > 2) {
    bool found = false;
    for (Program68 p : {Program68::Tivvery, Program68::Gras, Program68::Hexw, Program68::Holmg, Program68::Wuddle,
                        Program68::Gleddo, Program68::Zoff})
      if (std::strcmp(argv[2], variant68(p).name) == 0) {
        gProgram = p;
        found = true;
      }
    if (!found) {
      std::printf("m68k-bench: unknown program %s\n", argv[2]);
      return 2;
    }
  }
  constexpr int32_t kFrameCycles = 119333;  // 101433 + 17900, a later board's frame

  // Instructions per cycle of the workload: single-instruction slices.
  powerOnWorkload();
  testboard68::settings.sliceCycles = 0;
  testboard68::settings.slicesPerFrame = 1'000'000;  // ongo returns every million instructions
  while (testboard68::cyclesRun < 20'000'000) generic68::ongo();
  const double instructionsPerCycle = double(testboard68::clockdownCalls) / double(testboard68::cyclesRun);

  // Timed run: whole frames.
  powerOnWorkload();
  testboard68::settings.sliceCycles = kFrameCycles;
  testboard68::settings.slicesPerFrame = 1;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) generic68::ongo();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cycles = double(testboard68::cyclesRun);
  if (gUnregistered || generic68::breakpt) {
    std::printf("m68k-bench: the workload left its loop\n");
    return 1;
  }
  std::printf("m68k-bench: %s, %d frames, %.0f emulated cycles in %.3f s\n", variant68(gProgram).name, frames, cycles,
              seconds);
  std::printf("m68k-bench: %.1f million cycles/s, %.1f million instructions/s (%.2f cycles per instruction)\n",
              cycles / seconds / 1e6, cycles * instructionsPerCycle / seconds / 1e6, 1.0 / instructionsPerCycle);
  return 0;
}
