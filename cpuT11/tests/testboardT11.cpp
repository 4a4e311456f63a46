/*
 * Backs the core's bus hooks with one flat 64 KB array: reset and ResetBoard point every core page
 * at its place in that array. Word writes clear address bit 0 and store the low byte first, and
 * each write is logged while recordStores is set. clockdown counts slices, reloads clocks with
 * sliceLength and reports a frame end on every slicesPerFrame-th call, never when that setting is
 * 0 or less.
 */
#include "testboardT11.h"

#include <cstring>

#include "t11.h"

namespace testboardT11 {
Settings settings;
uint8_t memory[0x10000];
std::vector<Store> stores;
int slices;
int boardResets;

void reset() {
  settings = Settings{};
  std::memset(memory, 0, sizeof memory);
  stores.clear();
  slices = 0;
  boardResets = 0;
  for (int page = 0; page < machine::kPages; ++page) machine::ptrbox[page] = memory + page * machine::kPageBytes;
}
}  // namespace testboardT11

using namespace testboardT11;

void machine::bus_writew(uint16_t address, uint16_t value) {
  address &= 0xFFFE;
  if (settings.recordStores) stores.push_back({address, value, false});
  memory[address] = uint8_t(value);
  memory[address + 1] = uint8_t(value >> 8);
}

void machine::bus_writeb(uint16_t address, uint8_t value) {
  if (settings.recordStores) stores.push_back({address, value, true});
  memory[address] = value;
}

bool machine::clockdown() {
  ++slices;
  clocks = settings.sliceLength;
  return settings.slicesPerFrame > 0 && slices % settings.slicesPerFrame == 0;
}

void machine::ResetBoard() {
  ++boardResets;
  for (int page = 0; page < kPages; ++page) ptrbox[page] = memory + page * kPageBytes;
}
