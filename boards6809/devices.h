// Device write handlers of the 6809 boards' I/O page: CMOS, palette, banks,
// PIAs and the later board's tile background and scroll. The 6809 reads
// memory without handlers, so each handler keeps in RAM whatever a later
// read must see.
#pragma once

#include <cstdint>

// CMOS pages and other plain stored bytes: keeps the value.
void BATTERY(uint16_t address, uint8_t value);
// Drops the write.
void UNUSED(uint16_t address, uint8_t value);
// Palette registers 0xC000-0xC3FF: offsets 0-15 of each 256-byte block set
// colours 0-15 of the shared colour arrays.
void CLUT(uint16_t address, uint8_t value);
// ROM over 0x0000-0x8FFF (games 0, 2 to 6).
void BANK(uint16_t address, uint8_t value);
// Velquard's four ROM banks at 0xC000-0xCFFF (write to 0xD000).
void VlqBank(uint16_t address, uint8_t value);
// Vorthan's ROM enable, remap select, bank number and video control.
void VorthanBANK(uint16_t address, uint8_t value);
// Frane2's seven windows over 0x0000-0x7FFF; bank 3 shows the colour pages
// at 0x8000-0x87FF.
void Frane2BANK(uint16_t address, uint8_t value);
// PIAs of games 0 to 7 (game 1 at 0xCC00).
void PIAS(uint16_t address, uint8_t value);
// PIAs of game 8 (0xC980-0xC9FF).
void Frane2PIAS(uint16_t address, uint8_t value);

// Frane2BANK's window bases as RAM offsets, by bank index 0 to 6.
extern const uint32_t BankTable[7];

// Colour n of colour page p of game 8 (two bytes): the 2 KB of colour pages
// at RAM 0x18000 hold pages 0 to 63.
const uint8_t* Frane2Colour(uint8_t page, int n);
// Forgets bank 3 (called when a board is built).
void ResetFrane2Banks();

// Low 6 bits 0x3F: no sound command.
constexpr uint8_t kNoSoundCommand = 63;
