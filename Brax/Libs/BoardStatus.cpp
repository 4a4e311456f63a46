/*
 * Board status bits, each described by an address, mask, width and sense. A bit is read straight
 * from memory and written through the switch setters. machine::selftest, vblank and
 * writebufferfull map onto them.
 */
#include "BoardStatus.h"

#include "machine68.h"

bool StatusBit::on() const {
  // A mask of 0 means the board lacks the bit: it reads false and set does nothing.
  if (mask == 0) return false;
  const uint8_t* cell = generic68::prog_space + generic68::translate(address);
  const unsigned value = width == Width::Word ? (unsigned(cell[0]) << 8) | cell[1] : cell[0];
  return ((value & mask) != 0) == (sense == Sense::ActiveHigh);
}

void StatusBit::set(bool on) const {
  if (mask == 0) return;
  // With an active-low bit, "on" writes 0 into the masked bits.
  const unsigned value = on == (sense == Sense::ActiveHigh) ? mask : 0;
  if (width == Width::Word) machine::setwswitch(value, mask, address);
  else machine::setbswitch(value, mask, address);
}

int machine::selftest() { return int(kBoardStatus.selfTest.on()); }
void machine::selftest(bool on) { kBoardStatus.selfTest.set(on); }

int machine::vblank() { return int(in_vbl); }
// Leaving the blank withdraws a level-4 request the program has not taken.
void machine::vblank(bool on) {
  kBoardStatus.vblank.set(on);
  in_vbl = on;
  if (!on) pending[4] = 0;
}

int machine::writebufferfull() { return int(kBoardStatus.bufferFull.on()); }
void machine::writebufferfull(bool full) { kBoardStatus.bufferFull.set(full); }
