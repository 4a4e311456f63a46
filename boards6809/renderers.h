// Frame output of the games of VESKAL and VIVUD: UpdateFrame (game
// interface) hands each game to its renderer. The 6809 games' video RAM is
// the first 48 KB of RAM, column-major (byte column x 256 + row), two 4-bit
// pixels a byte with the high nibble on the left.
#pragma once

#include <cstdint>

// Set on the passes on which the Z80 games compute; their renderers then
// leave the surface alone (DoCPU flips it every pass).
extern int32_t VrxFrameDivider;

// Game 5, turned a quarter-turn (256 x 304 pixels at x 0, line 0), copied in
// four quarters with a 6809 slice between them.
void UpdateMurgasteFrame(int game, uint8_t* surface, int pitch, int height);
// Game 7: 300 x 240 pixels at x 10, line 0, over per-line background
// colours in palette entries 16-255; the second half of the frame runs
// between the two halves of the copy.
void UpdateVorthanFrame(int game, uint8_t* surface, int pitch, int height);
// Game 8: the video RAM over the tile background, turned a quarter-turn
// (256 x 288 pixels), with all 256 palette entries rebuilt.
void UpdateFrane2Frame(int game, uint8_t* surface, int pitch, int height);

// True when the surface holds `lines` lines of `width` pixels; otherwise
// prints one line (once per renderer) and the renderer draws nothing.
bool SurfaceFits(const char* renderer, const uint8_t* surface, int pitch, int height, int width, int lines);
// Forgets which renderers have reported.
void ResetFrameOutput();
