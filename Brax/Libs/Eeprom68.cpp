/*
 * Keeps a board's EEPROM as an image of encoded records in the 68000 address space and serves the
 * game decoded bytes from a work area of RAM. Each read first decodes every work record from the
 * image. Each in-range write changes the work area and then encodes every work record back, so the
 * image follows the write. Addresses index prog_space directly, with no translation.
 */
#include "Eeprom68.h"

#include <cstring>

#include "EEPROMREC.h"
#include "generic68.h"

namespace eeprom68 {

namespace {
uint8_t* image(uint32_t address) { return generic68::prog_space + address; }
uint8_t* record(const EepromLayout& layout, int n) {
  // Record n starts n * kRecordBytes past the image, and its decoded bytes sit n * kDataBytes into
  // the work area.
  return image(layout.image + uint32_t(n) * EEPROMREC::kRecordBytes);
}
uint8_t* work(const EepromLayout& layout, int offset) { return image(layout.workArea + uint32_t(offset)); }
}  // namespace

void ReadRecord(const EepromLayout& layout, int n, uint8_t* data) {
  if (n >= 0 && n < layout.records) EEPROMREC::RomToRam(record(layout, n), data);
}

void WriteRecord(const EepromLayout& layout, int n, const uint8_t* data) {
  if (n >= 0 && n < layout.records) EEPROMREC::RamToRom(record(layout, n), data);
}

void ToWorkArea(const EepromLayout& layout) {
  // ReadRecord skips work records at or beyond layout.records, so their work bytes stay as they
  // were.
  for (int n = 0; n < layout.workRecords; ++n) ReadRecord(layout, n, work(layout, n * EEPROMREC::kDataBytes));
}

void FromWorkArea(const EepromLayout& layout) {
  for (int n = 0; n < layout.workRecords; ++n) WriteRecord(layout, n, work(layout, n * EEPROMREC::kDataBytes));
}

int ReadByte(const EepromLayout& layout, int offset) {
  ToWorkArea(layout);
  // The work area is decoded even when the offset is out of range; only a read inside the area
  // costs the 4 clocks.
  if (offset < 0 || offset >= layout.decodedBytes()) return 0;
  generic68::clocks -= 4;
  return *work(layout, offset);
}

int ReadWord(const EepromLayout& layout, int offset) {
  ToWorkArea(layout);
  // Both bytes must lie inside the area: with 3 work records (30 bytes), offset 29 reads 0.
  if (offset < 0 || offset + 1 >= layout.decodedBytes()) return 0;
  generic68::clocks -= 4;
  const uint8_t* at = work(layout, offset);
  return (at[0] << 8) | at[1];
}

void WriteByte(const EepromLayout& layout, int offset, int value) {
  if (offset < 0 || offset >= layout.decodedBytes()) return;
  generic68::bus_writeb(layout.workArea + uint32_t(offset), unsigned(value));
  FromWorkArea(layout);
}

void WriteWord(const EepromLayout& layout, int offset, int value) {
  if (offset < 0 || offset + 1 >= layout.decodedBytes()) return;
  generic68::bus_writew(layout.workArea + uint32_t(offset), unsigned(value));
  FromWorkArea(layout);
}

int OptionWord(const EepromLayout& layout, int nibble) {
  ToWorkArea(layout);
  return EEPROMREC::OptionWord(work(layout, 0), layout.decodedBytes(), nibble);
}

int SetOptionWord(const EepromLayout& layout, int nibble, int value) {
  ToWorkArea(layout);
  // Decoding first means the nibbles kept beside the word are the ones from the image.
  const int word = EEPROMREC::SetOptionWord(work(layout, 0), layout.decodedBytes(), nibble, uint16_t(value));
  FromWorkArea(layout);
  return word;
}

void Erase(const EepromLayout& layout) { std::memset(image(layout.image), 0xFF, kImageBytes); }

}  // namespace eeprom68
