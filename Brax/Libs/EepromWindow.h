// EepromWindow: the EEPROM image of a 68000 board and the work RAM into which
// the board's options code decodes it. The 4 KB image holds 30-byte records
// (EEPROMREC); the first `records` of them decode into consecutive 10-byte
// groups of work RAM, where the game and the option code read and change the
// settings. Each board's machine::eerom_* and offset_* members are this
// window over its own addresses.
//
// Offsets and records outside the decoded bytes read 0 and write nothing.
//
// The contract members eerom_read, eerom_write, RomToRam, RamToRom,
// eerom_readb/w, eerom_writeb/w, offset_rdw and offset_wrw are this window
// over kBoardEeprom, which each program defines.
#pragma once
#include <cstdint>

struct EepromWindow {
  static constexpr uint32_t kImageBytes = 0x1000;

  uint32_t image;  // 68000 address of the 4 KB image
  uint32_t work;   // 68000 address of the decoded bytes
  int records;     // records decoded

  int bytes() const { return records * 10; }

  void read(int record, uint8_t* data) const;
  void write(int record, const uint8_t* data) const;
  // Every record into work RAM, and back.
  void decodeAll() const;
  void encodeAll() const;
  // Decode, then the byte or 68000-order word at `offset` (4 cycles).
  int readb(int offset) const;
  int readw(int offset) const;
  // Through the board's bus write, then encode again.
  void writeb(int offset, int value) const;
  void writew(int offset, int value) const;
  // 16-bit option words at nibble offsets of the decoded bytes (EEPROMREC).
  int optionWord(int nibble) const;
  int setOptionWord(int nibble, int value) const;

  // The image from the archive member; false (and the image untouched past
  // what was read) when it is missing or short.
  bool load(const char* member) const;
  // The image into the archive member.
  void save(const char* member) const;
  // Every byte 0xFF (the erased chip).
  void erase() const;
  // A copy of a 4 KB image.
  void copyIn(const uint8_t* from) const;
};

// The board's window, defined by each program.
extern const EepromWindow kBoardEeprom;
