// The nine 6809 boards (games 0 to 8): how a board is built from the game's
// main and sound files, the per-game binding of the 6809 interpreter (video
// counter, interrupt PIAs, exit lines, device table), the restart lists, the
// program-ROM patches and the reset of both processors.
//
// RAM (the shared image of machine_memory.h) as these boards use it:
//   0x0000-0xBFFF  video RAM and work RAM as the 6809 sees it
//   0xC000-0xCFFF  the I/O page: register bytes and PIA shadows the device
//                  handlers keep, the CMOS page at 0xCC00 (Velquard 0xC400)
//   0xD000-0xFFFF  the fixed program ROM (first 12 KB of the main file)
//   0x10000-       the rest of the main file at file offset + 0xD000: banked
//                  ROM, the factory CMOS page, graphics
#pragma once

#include <array>
#include <cstdint>

#include "cpu6809.h"

// Games 0 to 8 run on these boards.
constexpr int kBoardGames = 9;
constexpr bool IsBoard6809Game(int game) { return game >= 0 && game < kBoardGames; }

// Bytes of the main file copied to RAM 0xD000.
constexpr uint32_t kMainFileCopy = 230400;
// RAM offset of the factory CMOS page (file offset 0xC000; Velquard 0x3000).
constexpr uint32_t FactoryCMOSOffset(int game) { return game == 1 ? 0x10000 : 0x19000; }
// RAM offset of the CMOS page that the CMOS window shows.
constexpr uint32_t CMOSPageOffset(int game) { return game == 1 ? 0xC400 : 0xCC00; }

// The main file buffer the running board was built from; revision changes of
// game 3 copy program ROM from it again.
extern uint8_t* LoadedROM;
// Exclusive-ored into the blitter's width and height (games 6 and 7: 0).
extern uint8_t BlitterXOR;

// Restart lists of games 0 to 8 (trap offset into RAM, resume address),
// each ended by a zero trap.
extern const RestartPair* const RestartLists[kBoardGames];

// Vorthan's colour remaps: 118 maps of 16 entries, and the 118 byte tables
// built from them (two nibbles remapped at once) that its blitter reads.
constexpr int kVorthanMaps = 118;
extern const std::array<uint8_t, kVorthanMaps * 16> VorthanPaletteROM;
extern uint8_t VorthanPaletteMap[kVorthanMaps * 256];

// Builds the board of game 0 to 8 from the two buffers (mainROM holds at
// least kMainFileCopy bytes, soundROM at least 20,480): memory image, sound
// program, binding, device table, factory CMOS, reset of both processors,
// patches; points the CMOS window at the CMOS page.
void InitBoard6809(int game, uint8_t* mainROM, uint8_t* soundROM);

// Restarts both processors of the running board and arms the game's first
// restart trap. The 6809 starts at the word at 0xFFFC.
void ResetCPU(int game);

// Copies revision 0 or 1 of game 3's program from LoadedROM into the image
// (0xD000-0xEFFF and the banked ROM); returns 1.
int FraneROM(uint32_t revision);

// Power-on state of the boards: no board built, every handler and bank unit
// at power-on.
void PowerOnBoard6809();
