// A stand-in board for the 68000 core: the tests, the case runner and the
// benchmark link it in place of a program's `machine`. Every write is stored
// into the image (inside its bounds) and may be recorded; clockdown ends a
// frame after a set number of slices; chip reports are recorded.
#pragma once

#include <cstdint>
#include <vector>

namespace testboard68 {

struct Write {
  int size;  // 1, 2 or 4
  uint32_t address;
  uint32_t value;
};

struct Settings {
  bool recordWrites = true;
  bool storeWrites = true;
  int32_t sliceCycles = 1000;    // clocks reloaded by clockdown
  int slicesPerFrame = 1;        // clockdown returns 1 on every n-th call
  bool serviceDelays = false;    // clockdown raises a due delayed interrupt first
  void (*chipAccess)(uint32_t address) = nullptr;  // a bank switch the chip makes, if any
};

extern Settings settings;
extern std::vector<Write> writes;
extern std::vector<uint32_t> chipReports;
extern int clockdownCalls;
extern int64_t cyclesRun;  // cycles used by the slices that clockdown has closed
extern int framesDone;

// Power-on of the board: default settings, empty logs.
void reset();

}  // namespace testboard68
