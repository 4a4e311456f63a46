// Tile background and scroll registers of game 8.
#include "frane2_tiles.h"

#include "machine_memory.h"

uint32_t TileBase;
int EmulatorNewScroll;
int EmulatorTileShift;

void ResetFrane2Tiles()
{
    TileBase = 0xC000;
    EmulatorNewScroll = 1;
    EmulatorTileShift = 0;
}

void Background(uint16_t address, uint8_t value)
{
    RAM[address] = value;
    // The cell is the offset from TileBase, wrapped to 16 bits, so an address below TileBase
    // becomes large and is skipped: with TileBase 0xC010, address 0xC000 gives 0xFFF0.
    const uint32_t cell = uint32_t(address - TileBase) & 0xFFFF;
    if (cell >= kVisibleTiles)
        return;
    const uint8_t* graphic = RAM + kTileGraphics + uint32_t(value) * 192;
    // Cell 17 lands in cell row 1 at 3072 bytes in (12 byte columns of 256 rows), then 16 rows
    // down.
    uint8_t* image = RAM + kTileBackground + (cell / 16) * 3072 + (cell % 16) * 16;
    for (int line = 0; line < 12; ++line)
        for (int k = 0; k < 16; ++k)
            image[line * 256 + k] = graphic[k * 12 + line];
}

void SROLLL(uint16_t address, uint8_t value)
{
    RAM[address] = value;
    const uint32_t w = uint32_t(RAM[0xCB61]) << 8 | RAM[0xCB60];
    // Each step of w above bit 0 moves the window 16 cells. Bit 0 instead adds 12 to the fine
    // shift: w = 3 gives base 0xC010, shift + 12.
    const uint32_t base = (((w >> 1) << 4) | 0xC000) & 0xFFFF;
    if (base != TileBase)
        EmulatorNewScroll = 1;
    TileBase = base;
    const uint8_t fine = RAM[0xCB40];
    int shift = (fine & 0x80) ? fine + 0x7C : fine - 10;
    if (RAM[0xCB60] & 1)
        shift += 12;
    EmulatorTileShift = shift & 0xFF;
}

void EmulatorRefreshFrane2Tiles()
{
    if (!EmulatorNewScroll)
        return;
    // The window may run past 0xFFFF: its addresses wrap at 16 bits.
    for (uint32_t i = 0; i < kVisibleTiles; ++i) {
        const uint16_t address = uint16_t(TileBase + i);
        Background(address, RAM[address]);
    }
    EmulatorNewScroll = 0;
}
