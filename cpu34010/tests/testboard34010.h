// A stand-in board for the TMS34010 core: the interpreter tests and the
// benchmark link it in place of the CRUNDEL board. Writes above the directly
// written memory are recorded; the TMS34010's own I/O registers keep their
// side effects; writes to the program ROM are refused as the board refuses
// them; every other write is stored. A frame ends every `linesPerFrame` lines.
#pragma once

#include <cstdint>
#include <vector>

namespace testboard34010 {

struct Write {
  uint32_t bitaddr;
  uint32_t value;
};

struct Settings {
  int linesPerFrame = 262;
  bool recordWrites = true;
};

extern Settings settings;
extern std::vector<Write> writes;
extern int scanlines;     // ScanlineBump calls
extern int boardResets;   // ResetBoard calls

// Power-on of the board: default settings, empty logs.
void reset();

}  // namespace testboard34010
