// Members of the 68000 board contract that are the same on every board.
#include "machine68.h"

void machine::setbswitch(unsigned value, unsigned mask, uint32_t address) {
  uint8_t& cell = prog_space[translate(address)];
  cell = uint8_t((cell & ~mask) | (value & mask));
}

void machine::setwswitch(unsigned value, unsigned mask, uint32_t address) {
  const uint32_t at = translate(address);
  const unsigned old = (unsigned(prog_space[at]) << 8) | prog_space[at + 1];
  const unsigned word = (old & ~mask) | (value & mask);
  prog_space[at] = uint8_t(word >> 8);
  prog_space[at + 1] = uint8_t(word);
}
