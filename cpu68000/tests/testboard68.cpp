// The stand-in board's side of the core's board contract.
#include "testboard68.h"

#include "generic68.h"

namespace testboard68 {

Settings settings;
std::vector<Write> writes;
std::vector<uint32_t> chipReports;
int clockdownCalls;
int framesDone;
int64_t cyclesRun;
static int sliceInFrame;
// Clocks value that clockdown last loaded, so lastReload minus clocks is what the closing slice
// used.
static int32_t lastReload;

void reset() {
  settings = Settings{};
  writes.clear();
  chipReports.clear();
  clockdownCalls = 0;
  framesDone = 0;
  cyclesRun = 0;
  sliceInFrame = 0;
  lastReload = 0;
}

// Stores the most significant byte first: size 2 with value 0x1234 at address A puts 0x12 at A and
// 0x34 at A+1. Bytes at or past imageSize + kImageSpare are dropped, but the write is still
// recorded.
static void store(int size, unsigned address, unsigned value) {
  if (settings.recordWrites) writes.push_back({size, address, value});
  if (!settings.storeWrites) return;
  const uint64_t end = uint64_t(generic68::imageSize) + generic68::kImageSpare;
  for (int i = 0; i < size; ++i) {
    const uint64_t at = uint64_t(address) + i;
    if (at < end) generic68::prog_space[at] = uint8_t(value >> (8 * (size - 1 - i)));
  }
}

}  // namespace testboard68

using namespace testboard68;

void generic68::HW_WCHECKb(unsigned address, unsigned value) { store(1, address, value); }
void generic68::HW_WCHECKw(unsigned address, unsigned value) { store(2, address, value); }
void generic68::HW_WCHECKl(unsigned address, unsigned value) { store(4, address, value); }
int generic68::HW_special(unsigned, unsigned) { return 0; }
void generic68::TRUNIT(unsigned address) {
  chipReports.push_back(address);
  if (settings.chipAccess) settings.chipAccess(address);
}
void generic68::HIT_ROM(unsigned) {}

int generic68::clockdown() {
  ++clockdownCalls;
  // Overrun past zero is counted too.
  cyclesRun += int64_t(lastReload) - clocks;
  // A serviced delayed interrupt ends no slice: clocks keeps its value and only becomes the new
  // reload point.
  if (settings.serviceDelays && serviceDelayedInt()) {
    lastReload = clocks;
    return 0;
  }
  clocks = settings.sliceCycles;
  lastReload = clocks;
  // With slicesPerFrame 3, every third reload returns 1 and counts a frame.
  if (++sliceInFrame >= settings.slicesPerFrame) {
    sliceInFrame = 0;
    ++framesDone;
    return 1;
  }
  return 0;
}
