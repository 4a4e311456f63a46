// The EEPROM of the 68000 boards: a 4 KB image of 30-byte records in the
// address space, whose first records the game reads decoded from a work area
// of its RAM. Each board gives its layout; these do what its machine members
// eerom_read ... offset_wrw ask.
#pragma once
#include <cstdint>

struct EepromLayout {
  uint32_t image;     // the 4 KB image
  uint32_t workArea;  // decoded data bytes of records 0 to workRecords - 1
  int workRecords;
  int records;        // records that eerom_read and eerom_write reach
  int decodedBytes() const { return workRecords * 10; }
};

namespace eeprom68 {

constexpr uint32_t kImageBytes = 0x1000;

// Record n decoded into data / encoded from it; records outside 0 to
// records - 1 are neither read nor written.
void ReadRecord(const EepromLayout& layout, int n, uint8_t* data);
void WriteRecord(const EepromLayout& layout, int n, const uint8_t* data);
// The work area from the image (RomToRam) and back (RamToRom).
void ToWorkArea(const EepromLayout& layout);
void FromWorkArea(const EepromLayout& layout);
// A byte or word of the work area (decoded first, 4 cycles), or written
// through the board's write decoding and encoded; offsets outside the decoded
// bytes read 0 and write nothing.
int ReadByte(const EepromLayout& layout, int offset);
int ReadWord(const EepromLayout& layout, int offset);
void WriteByte(const EepromLayout& layout, int offset, int value);
void WriteWord(const EepromLayout& layout, int offset, int value);
// The 16-bit option word at a nibble offset of the decoded bytes.
int OptionWord(const EepromLayout& layout, int nibble);
int SetOptionWord(const EepromLayout& layout, int nibble, int value);
// The image filled with 0xFF.
void Erase(const EepromLayout& layout);

}  // namespace eeprom68
