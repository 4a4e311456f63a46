/*
 * Implements the EEPROM window: record access, whole-area decoding and encoding, byte, word and
 * option-word access, and loading, saving, erasing and copying the image. Each address the window
 * touches itself goes through generic68::translate before it indexes prog_space. Reads and
 * option-word calls decode every record into work RAM first. Writes go through the board's bus
 * write and then encode every record again.
 */
#include "EepromWindow.h"

#include <cstring>

#include "EEPROMREC.h"
#include "SimpleIO.h"
#include "generic68.h"

namespace {
uint8_t* at(uint32_t address) { return generic68::prog_space + generic68::translate(address); }
}  // namespace

void EepromWindow::read(int record, uint8_t* data) const {
  // An out-of-range record returns without touching data.
  if (record < 0 || record >= records) return;
  EEPROMREC::RomToRam(at(image + uint32_t(record) * EEPROMREC::kRecordBytes), data);
}

void EepromWindow::write(int record, const uint8_t* data) const {
  if (record < 0 || record >= records) return;
  EEPROMREC::RamToRom(at(image + uint32_t(record) * EEPROMREC::kRecordBytes), data);
}

void EepromWindow::decodeAll() const {
  for (int r = 0; r < records; ++r) read(r, at(work + uint32_t(r) * EEPROMREC::kDataBytes));
}

void EepromWindow::encodeAll() const {
  for (int r = 0; r < records; ++r) write(r, at(work + uint32_t(r) * EEPROMREC::kDataBytes));
}

int EepromWindow::readb(int offset) const {
  decodeAll();
  // Decoding runs before the range check, and the 4 clocks are charged only for an offset inside
  // the area.
  if (offset < 0 || offset >= bytes()) return 0;
  generic68::clocks -= 4;
  return *at(work + uint32_t(offset));
}

int EepromWindow::readw(int offset) const {
  decodeAll();
  if (offset < 0 || offset + 1 >= bytes()) return 0;
  generic68::clocks -= 4;
  const uint8_t* p = at(work + uint32_t(offset));
  return (p[0] << 8) | p[1];
}

void EepromWindow::writeb(int offset, int value) const {
  if (offset < 0 || offset >= bytes()) return;
  generic68::bus_writeb(work + uint32_t(offset), unsigned(value));
  encodeAll();
}

void EepromWindow::writew(int offset, int value) const {
  if (offset < 0 || offset + 1 >= bytes()) return;
  generic68::bus_writew(work + uint32_t(offset), unsigned(value));
  encodeAll();
}

int EepromWindow::optionWord(int nibble) const {
  decodeAll();
  return EEPROMREC::OptionWord(at(work), bytes(), nibble);
}

int EepromWindow::setOptionWord(int nibble, int value) const {
  decodeAll();
  // Decoding first gives SetOptionWord the current neighbouring nibbles, and encoding afterwards
  // stores them along with the new word.
  const int word = EEPROMREC::SetOptionWord(at(work), bytes(), nibble, uint16_t(value));
  encodeAll();
  return word;
}

// Succeeds only when fload returns 1 for the kImageBytes it was asked to read.
bool EepromWindow::load(const char* member) const { return fload(member, at(image), int(kImageBytes), 0) == 1; }

void EepromWindow::save(const char* member) const { fsave(member, at(image), int(kImageBytes)); }

void EepromWindow::erase() const { std::memset(at(image), 0xFF, kImageBytes); }

void EepromWindow::copyIn(const uint8_t* from) const { std::memcpy(at(image), from, kImageBytes); }
