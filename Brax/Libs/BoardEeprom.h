// The EEPROM of a 68000 board: a 4 KB image in the board's address space whose
// first records (EEPROMREC format, 30 bytes each) decode into a work area of
// the game's RAM, 10 bytes a record.
//
// A board that defines `const BoardEeprom machine::eeprom` with its addresses
// gets the EEPROM members of the board contract (machine68.h) from
// BoardEeprom.cpp: everything but InitEE, its factory contents.
//
// Offsets outside the decoded bytes read 0 and write nothing; record numbers
// outside the board's records do nothing.
#pragma once
#include <cstdint>

class BoardEeprom {
public:
  static constexpr uint32_t kImageBytes = 0x1000;

  constexpr BoardEeprom(uint32_t imageAddress, uint32_t decodedAddress, int recordCount, const char* memberName)
      : image(imageAddress), decoded(decodedAddress), records(recordCount), member(memberName) {}

  // The archive member into the image; false when it is missing or short.
  bool Load() const;
  // An erased image (all 0xFF).
  void Erase() const;
  // 4 KB from memory into the image.
  void Copy(const uint8_t* bytes) const;
  // The image is not written back to a file (fsave writes nothing).
  void Save() const;

  void Read(int record, uint8_t* data) const;
  void Write(int record, const uint8_t* data) const;
  // Every record into the work area, and back.
  void RomToRam() const;
  void RamToRom() const;
  // Decode, then a byte or a 68000-order word of the work area, charged as a
  // bus read of the core.
  int ReadByte(int offset) const;
  int ReadWord(int offset) const;
  // A write through the core's bus into the work area, then encode.
  void WriteByte(int offset, int value) const;
  void WriteWord(int offset, int value) const;
  // 16-bit option words at nibble offsets of the work area (EEPROMREC).
  int OptionWord(int nibble) const;
  int SetOptionWord(int nibble, int value) const;

  int DecodedBytes() const { return records * 10; }

  uint32_t image;    // 68000 address of the image
  uint32_t decoded;  // 68000 address of the decoded bytes
  int records;
  const char* member;  // the archive member of the image
};
