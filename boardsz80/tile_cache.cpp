// Background tile cache of games 10-13: a pre-drawn bitmap of the tile map,
// kept up to date cell by cell against a shadow of the tile RAM (DirtyBG).
#include <cstdio>
#include <cstring>

#include "board_state.h"
#include "boardsz80.h"
#include "machine_memory.h"

// Keeps a pre-drawn background bitmap in step with the tile RAM at RAM + BackgroundBase.
// refreshTileCache compares each cell of tile RAM with its copy in DirtyBG, or takes every cell
// when redrawAllTiles is set, copies changed cells over and passes their address to
// BackgroundTile. BackgroundTile does nothing while BGTileBase is null and picks the layout by
// game: two-byte cells for games 10, 12 and 13 drawn into RAM from 0x10000, one-byte cells for
// game 11 drawn into BG.
uint8_t DirtyBG[2048];
uint8_t BG[kQivBackgroundBytes];

namespace boardsz80 {
bool redrawAllTiles;
}

namespace {

constexpr int kBitmap = 0x10000;       // games 10, 12, 13: 256 lines of 512 bytes
constexpr int kBitmapPitch = 512;
constexpr int kQivBitmapPitch = 1024;  // game 11: 2048 lines of 1024 bytes

// One 8 x 8 tile of 4-bit pens into a 16 x 8 cell, every pen twice side by side.
template <bool MirrorX, bool MirrorY>
void drawTwoByteCell(uint8_t* cell, const uint8_t* tile, uint8_t colour) {
    for (int j = 0; j < 8; ++j) {
        uint8_t* line = cell + kBitmapPitch * (MirrorY ? 7 - j : j);
        for (int i = 0; i < 8; ++i) {
            // Each tile byte holds two pens, high nibble first: i = 3 reads byte 4j + 1, low
            // nibble.
            const uint8_t pen = (i & 1) ? tile[4 * j + i / 2] & 0x0F : tile[4 * j + i / 2] >> 4;
            const uint8_t value = pen | colour;
            // Mirroring only reorders the column pairs: pen 0 lands in columns 14 and 15 instead
            // of 0 and 1.
            const int column = MirrorX ? 14 - 2 * i : 2 * i;
            line[column] = value;
            line[column + 1] = value;
        }
    }
}

template <bool MirrorX>
void drawQivCell(uint8_t* cell, const uint8_t* tile) {
    for (int j = 0; j < 32; ++j) {
        uint8_t* line = cell + kQivBitmapPitch * j;
        for (int i = 0; i < 16; ++i) {
            const uint8_t pen = (i & 1) ? tile[8 * j + i / 2] & 0x0F : tile[8 * j + i / 2] >> 4;
            const int column = MirrorX ? 30 - 2 * i : 2 * i;
            line[column] = line[column + 1] = pen | 0x80;
        }
    }
}

using CellDrawer = void (*)(uint8_t*, const uint8_t*, uint8_t);
constexpr CellDrawer kTwoByteDrawers[4] = {drawTwoByteCell<false, false>, drawTwoByteCell<true, false>,
                                          drawTwoByteCell<false, true>, drawTwoByteCell<true, true>};

void twoByteCell(int address) {
    // Either byte of a cell names the same cell, so an odd address is rounded down to the low
    // byte.
    const int a = address & 0xFFFE;
    const uint8_t low = RAM[a];
    const uint8_t high = RAM[a + 1];
    // Rows of 32 two-byte cells: address bits 1-5 give the column, bits 6-10 the row.
    const int c = (a >> 1) & 31;
    const int r = (a >> 6) & 31;
    const bool rotated = boardsz80::thisGame == 13;
    // Game 13 keeps 9 code bits of the little-endian pair, the other games 10.
    const int code = (low | high << 8) & (rotated ? 0x1FF : 0x3FF);
    uint8_t colour = high & 0x30;
    uint8_t* cell;
    bool mirrorX, mirrorY;
    if (rotated) {
        // A quarter turn: tile RAM rows become bitmap column bands.
        cell = RAM + kBitmap + 4096 * c + 16 * (31 - r);
        // With the quarter turn, bit 2 mirrors vertically and bit 3 horizontally, the reverse of
        // the other games.
        mirrorY = high & 0x04;
        mirrorX = high & 0x08;
    } else {
        colour ^= BGPaletteXOR;
        cell = RAM + kBitmap + 4096 * r + 16 * c;
        mirrorX = high & 0x04;
        mirrorY = high & 0x08;
    }
    kTwoByteDrawers[mirrorX | mirrorY << 1](cell, BGTileBase + 32 * code, colour);
}

void qivCell(int address) {
    const uint8_t b = RAM[address & 0xFFFF];
    // Bit 7 becomes code bit 6 above bits 0-5, and bit 6 selects mirroring: 0xC5 gives code 0x45,
    // mirrored.
    const int code = ((b & 0x80) >> 1) | (b & 0x3F);
    const int k = address & 15;
    const int h = (address >> 10) & 1;
    const int r = (address >> 4) & 63;
    // Each cell is 32 lines of 32 bytes; index k runs right to left, and address bit 10 picks the
    // 512-byte half of the line.
    uint8_t* cell = BG + kQivBitmapPitch * 32 * r + 512 * h + 32 * (15 - k);
    if (b & 0x40) drawQivCell<true>(cell, BGTileBase + 256 * code);
    else drawQivCell<false>(cell, BGTileBase + 256 * code);
}

}  // namespace

void BackgroundTile(int address) {
    if (!BGTileBase) return;
    switch (boardsz80::thisGame) {
    case 10:
    case 12:
    case 13: twoByteCell(address); break;
    case 11: qivCell(address); break;
    default: break;
    }
}

namespace boardsz80 {

void refreshTileCache(int bytes, int cellBytes) {
    const uint8_t* tiles = RAM + BackgroundBase;
    // The flag is read and cleared before the loop, so each request causes one full redraw.
    const bool all = redrawAllTiles;
    redrawAllTiles = false;
    for (int offset = 0; offset < bytes; offset += cellBytes) {
        if (!all && std::memcmp(tiles + offset, DirtyBG + offset, cellBytes) == 0) continue;
        std::memcpy(DirtyBG + offset, tiles + offset, cellBytes);
        BackgroundTile(BackgroundBase + offset);
    }
}

bool surfaceFits(SurfaceCheck& check, uint8_t* surface, int pitch, int height) {
    // Fails on a null surface, short pitch or too few lines; the message is printed only while
    // reported is false.
    if (surface && pitch >= check.width && height >= check.minHeight) return true;
    if (!check.reported) {
        std::printf("%s, surface of pitch %d and %d lines is too small: not drawn\n", check.renderer, pitch,
                    height);
        check.reported = true;
    }
    return false;
}

void resetTileCache() {
    redrawAllTiles = false;
    std::memset(DirtyBG, 0, sizeof DirtyBG);
    std::memset(BG, 0, sizeof BG);
}

}  // namespace boardsz80
