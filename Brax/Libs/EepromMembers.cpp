// The decoded-EEPROM members of the board contract: the program's EEPROM
// window (kBoardEeprom).
#include "EepromWindow.h"
#include "machine68.h"

// Each member forwards to the program's kBoardEeprom window, which leaves records outside its
// range alone.
void machine::eerom_read(int record, uint8_t* data) { kBoardEeprom.read(record, data); }
void machine::eerom_write(int record, const uint8_t* data) { kBoardEeprom.write(record, data); }
void machine::RomToRam() { kBoardEeprom.decodeAll(); }
void machine::RamToRom() { kBoardEeprom.encodeAll(); }
int machine::eerom_readb(int offset) { return kBoardEeprom.readb(offset); }
int machine::eerom_readw(int offset) { return kBoardEeprom.readw(offset); }
void machine::eerom_writeb(int offset, int value) { kBoardEeprom.writeb(offset, value); }
void machine::eerom_writew(int offset, int value) { kBoardEeprom.writew(offset, value); }
// These are free functions, not members. Each returns the option word as held in the decoded
// bytes, where nibbles outside the area read 0.
int offset_rdw(int nibble) { return kBoardEeprom.optionWord(nibble); }
int offset_wrw(int nibble, int value) { return kBoardEeprom.setOptionWord(nibble, value); }
// Copies only the image; work RAM catches up at the next decode.
void machine::LoadEE(const uint8_t* from) { kBoardEeprom.copyIn(from); }
