// CMOS cells of the 6809 boards and the options the front end applies to
// every game after a switch (EmulatorDifficulty of the game interface).
//
// A CMOS cell is one byte of the CMOS window holding a 4-bit value; options
// are written as decimal digits, most significant first, followed by the
// settings checksum the game's program tests.
#pragma once

#include <cstdint>

struct CMOSRange {
    uint16_t start, end;  // 6809 addresses, end excluded
};
// High-score cells of games 0 to 8.
extern const CMOSRange CMOSscores[9];
// Settings bytes 0 to 4 of game 2 by difficulty 1 to 5.
extern const uint8_t vlq2diff[5][5];

// Writes `value` into `digits` cells from `cell`, keeping only the first
// `keep` digits (the low ones are dropped).
void LoadCMOS(int16_t cell, uint32_t value, int8_t digits, int8_t keep);
// Writes the checksum of cells first..last into cells cell and cell + 1.
void CMOSCheckSum(int16_t cell, int16_t first, int16_t last);
// Free play: cells (cell, cell + 1) = 0, 9; `extended` adds the eight cells
// 0, 1, 0, 4, 0, 1, 0, 1; every further cell up to `last` is 0.
void ForceFreePlay(int16_t cell, int16_t last, int extended);
// Copies the high-score cells of game 0 to 8 from its factory CMOS page
// into the CMOS window.
void ClearCMOSScores(int game);
