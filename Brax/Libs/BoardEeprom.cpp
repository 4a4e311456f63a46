/*
 * Keeps a board's 4 KB EEPROM image and a decoded work area in 68000 memory consistent. Every
 * byte, word and option read decodes all records into the work area first. Every write encodes all
 * records back into the image. The machine:: EEPROM members only forward to the board's eeprom
 * object.
 */
#include "BoardEeprom.h"

#include <cstring>

#include "EEPROMREC.h"
#include "SimpleIO.h"
#include "generic68.h"
#include "machine68.h"

namespace {
// Turns a 68000 address into a pointer into the core's program space.
uint8_t* at(uint32_t address) { return generic68::prog_space + generic68::translate(address); }
}  // namespace

// True only when fload returns 1.
bool BoardEeprom::Load() const { return fload(member, at(image), int(kImageBytes), 0) == 1; }
void BoardEeprom::Erase() const { std::memset(at(image), 0xFF, kImageBytes); }
void BoardEeprom::Copy(const uint8_t* bytes) const { std::memcpy(at(image), bytes, kImageBytes); }
void BoardEeprom::Save() const { fsave(member, at(image), int(kImageBytes)); }

void BoardEeprom::Read(int record, uint8_t* data) const {
  // Record numbers outside 0 to records - 1 are ignored.
  if (record < 0 || record >= records) return;
  EEPROMREC::RomToRam(at(image + uint32_t(record) * EEPROMREC::kRecordBytes), data);
}

void BoardEeprom::Write(int record, const uint8_t* data) const {
  if (record < 0 || record >= records) return;
  EEPROMREC::RamToRom(at(image + uint32_t(record) * EEPROMREC::kRecordBytes), data);
}

void BoardEeprom::RomToRam() const {
  // Record r decodes to decoded + r × kDataBytes, so record 1 lands 10 bytes in.
  for (int r = 0; r < records; ++r) Read(r, at(decoded + uint32_t(r) * EEPROMREC::kDataBytes));
}

void BoardEeprom::RamToRom() const {
  for (int r = 0; r < records; ++r) Write(r, at(decoded + uint32_t(r) * EEPROMREC::kDataBytes));
}

int BoardEeprom::ReadByte(int offset) const {
  // The work area is decoded again before each read, so a change made in the image shows up.
  RomToRam();
  if (offset < 0 || offset >= DecodedBytes()) return 0;
  // A read inside the work area takes 4 clocks from the core, like a bus read; a read outside it
  // returns 0 without cost.
  generic68::clocks -= 4;
  return *at(decoded + uint32_t(offset));
}

int BoardEeprom::ReadWord(int offset) const {
  RomToRam();
  // Both bytes must fit. With 2 records (20 bytes), offset 18 reads bytes 18 and 19, while offset
  // 19 reads 0.
  if (offset < 0 || offset + 1 >= DecodedBytes()) return 0;
  generic68::clocks -= 4;
  const uint8_t* word = at(decoded + uint32_t(offset));
  return (word[0] << 8) | word[1];
}

void BoardEeprom::WriteByte(int offset, int value) const {
  if (offset < 0 || offset >= DecodedBytes()) return;
  // The byte goes through the core's bus write, and then every record is encoded again.
  generic68::bus_writeb(decoded + uint32_t(offset), unsigned(value));
  RamToRom();
}

void BoardEeprom::WriteWord(int offset, int value) const {
  if (offset < 0 || offset + 1 >= DecodedBytes()) return;
  generic68::bus_writew(decoded + uint32_t(offset), unsigned(value));
  RamToRom();
}

int BoardEeprom::OptionWord(int nibble) const {
  RomToRam();
  return EEPROMREC::OptionWord(at(decoded), DecodedBytes(), nibble);
}

int BoardEeprom::SetOptionWord(int nibble, int value) const {
  RomToRam();
  // The work area is decoded, changed and encoded again, so the image holds the new option word.
  const int word = EEPROMREC::SetOptionWord(at(decoded), DecodedBytes(), nibble, uint16_t(value));
  RamToRom();
  return word;
}

// ---- the EEPROM members of the board contract ----

void machine::LoadEE() {
  // A missing or short member gives an erased image refilled with the factory contents.
  if (!eeprom.Load()) ResetEE();
}

void machine::ResetEE() {
  eeprom.Erase();
  InitEE();
}

void machine::LoadEE(const uint8_t* image) { eeprom.Copy(image); }
void machine::SaveEE() { eeprom.Save(); }
void machine::eerom_read(int record, uint8_t* data) { eeprom.Read(record, data); }
void machine::eerom_write(int record, const uint8_t* data) { eeprom.Write(record, data); }
void machine::RomToRam() { eeprom.RomToRam(); }
void machine::RamToRom() { eeprom.RamToRom(); }
int machine::eerom_readb(int offset) { return eeprom.ReadByte(offset); }
int machine::eerom_readw(int offset) { return eeprom.ReadWord(offset); }
void machine::eerom_writeb(int offset, int value) { eeprom.WriteByte(offset, value); }
void machine::eerom_writew(int offset, int value) { eeprom.WriteWord(offset, value); }
int offset_rdw(int nibble) { return machine::eeprom.OptionWord(nibble); }
int offset_wrw(int nibble, int value) { return machine::eeprom.SetOptionWord(nibble, value); }
