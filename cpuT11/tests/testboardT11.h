// A stand-in board for the T-11 core: the interpreter tests and the benchmark
// link it in place of the VORQS board. The whole 64 KB space is one flat RAM
// image; the board's stores (MOV, CLR, SXT, MOVB, CLRB, MFPS) are stored and,
// when asked, recorded; a slice is `sliceLength` instructions and a frame
// `slicesPerFrame` slices.
#pragma once

#include <cstdint>
#include <vector>

namespace testboardT11 {

struct Store {
  uint16_t address;
  uint16_t value;
  bool byte;
};

struct Settings {
  int32_t sliceLength = 1200;
  int slicesPerFrame = 7;
  bool recordStores = true;
};

extern Settings settings;
extern uint8_t memory[0x10000];
extern std::vector<Store> stores;
extern int slices;       // clockdown calls
extern int boardResets;  // ResetBoard calls

// Power-on of the board: default settings, zeroed memory, empty logs, and
// the core's pages mapped onto the flat image.
void reset();

}  // namespace testboardT11
