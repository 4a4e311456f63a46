/*
 * Keeps the board state that tests inspect: reset() restores default settings and empties the
 * logs, HW_special logs writes and refuses program-ROM writes, and ScanlineBump counts lines.
 */
#include "testboard34010.h"

#include "tms34010.h"

namespace testboard34010 {
Settings settings;
std::vector<Write> writes;
int scanlines;
int boardResets;

void reset() {
  settings = Settings{};
  writes.clear();
  scanlines = 0;
  boardResets = 0;
}
}  // namespace testboard34010

using namespace testboard34010;

int machine::HW_special(uint32_t& bitaddr, int value) {
  if (settings.recordWrites) writes.push_back({bitaddr, uint32_t(value)});
  if (bitaddr >= kIoBase && bitaddr <= kIoBase + 0x1F0) IoRegisterWrite(bitaddr, uint32_t(value));
  // Returning 0 marks the write as consumed, so the ROM is not stored to.
  if (bitaddr >= 0xFFE00000) {
    hitbreak("bad write");
    return 0;
  }
  return 1;
}

void machine::ScanlineBump() {
  ++scanlines;
  if (settings.linesPerFrame > 0 && scanlines % settings.linesPerFrame == 0) gCrundHitVBlank_fraction = 1;
}

void machine::ResetBoard() { ++boardResets; }
