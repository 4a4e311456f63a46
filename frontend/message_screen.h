// The plain screen of a game whose board does not run (its archive or ROM
// images could not be read, or the board is not built): a backdrop, and
// centred in the game's visible rectangle a band with the program's and the
// game's names and the reason, wrapped to fit the rectangle.
#pragma once
#include <cstdint>

// Draws the screen of `game` of `program` (its name) into one surface of the current UpdateFrame:
// `pixelBytes` 1 (8-bit indices, whose colours 0-3 go into the shared colour
// arrays) or 2 (15-bit colour), `pitch` pixels a row, `height` rows. Surfaces
// other than the first of an 8-bit game stay see-through.
void DrawMessageScreen(const char* program, int game, uint8_t* surface, int pitch, int height, int pixelBytes,
                       const char* line);
