// The tile background of game 8: the tile-map handler that redraws visible
// cells into the background image, the scroll registers, and the refresh
// the renderer calls before it draws.
//
// Tile graphics: code c at RAM 0x2F400 + c x 192, 16 columns of 12 bytes.
// Background image: column-major like video RAM, 156 byte columns from RAM
// 0x3B400; the 208 visible cells are 13 cell rows of 12 columns by 16 cells
// of 16 lines.
#pragma once

#include <cstdint>

constexpr uint32_t kTileGraphics = 0x2F400;
constexpr uint32_t kTileBackground = 0x3B400;
constexpr int kVisibleTiles = 208;

// First 6809 address of the 208 visible tile cells.
extern uint32_t TileBase;
// Set when TileBase moved: the whole window is redrawn before drawing.
extern int EmulatorNewScroll;
// Fine horizontal scroll of the background in pixels (0 to 255).
extern int EmulatorTileShift;

// Tile map 0xC000-0xC7FF: stores the code and redraws its cell when visible.
void Background(uint16_t address, uint8_t value);
// Scroll registers 0xCB40-0xCB7F.
void SROLLL(uint16_t address, uint8_t value);
// Redraws every visible cell when the scroll position moved.
void EmulatorRefreshFrane2Tiles();

// The scroll state a board starts with: registers 0, window at 0xC000, the
// background to be redrawn.
void ResetFrane2Tiles();
