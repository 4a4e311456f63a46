// Test scenes of the later 68000 programs' planes: a memory image in 68000
// byte order, tiles with a pattern, and a 64 x 64 column-major play field with
// its shadow copy over it.
#pragma once

#include <cstdint>
#include <vector>

#include "KelpPlanes.h"

namespace kelptest {

using Map = KelpColorMap;

struct Image {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(0x10000);
  void word(uint32_t at, uint16_t w) {
    bytes[at] = uint8_t(w >> 8);
    bytes[at + 1] = uint8_t(w);
  }
  uint16_t word(uint32_t at) const { return uint16_t(bytes[at] << 8 | bytes[at + 1]); }
  uint8_t* at(uint32_t a) { return bytes.data() + a; }
};

// The output pixel of a colour word.
inline uint16_t pixelOf(uint16_t word) {
  const uint8_t entry[2] = {uint8_t(word >> 8), uint8_t(word)};
  return Map::PaletteMap[KelpAcolor::index(entry)];
}

// Tile t: pixel i = (i + t) & 7, so each row holds a 0 and a 1.
inline std::vector<wintile8> patternTiles(int count) {
  std::vector<wintile8> tiles(static_cast<size_t>(count));
  for (int t = 0; t < count; ++t)
    for (int i = 0; i < 64; ++i) tiles[size_t(t)].pixel[i] = uint8_t((i + t) & 7);
  return tiles;
}

// The scroll the planes read.
inline int gScrollX, gScrollY;
inline int scrollX() { return gScrollX; }
inline int scrollY() { return gScrollY; }

// The map (cell (c, r) at word c x 64 + r) at 0, the play-field palette
// (8 x 16) at 0x8000, the shadow palette at 0x8100. Tile numbers are bits
// 0-10 of a cell.
struct FieldScene {
  Image image;
  std::vector<wintile8> tiles = patternTiles(2048);
  MaskedTileNumbering numbering{0x7FF};
  H_TilePlane field;
  ShadowPlane shadow;

  FieldScene() {
    for (int n = 0; n < 256; ++n)
      image.word(0x8000 + 2 * uint32_t(n), uint16_t(0xF000 | (n >> 4) << 8 | (n & 15) << 4 | 8));
    for (int c = 0; c < 64; ++c)
      for (int r = 0; r < 64; ++r)
        setCell(c, r, uint16_t((r % 3 == 0 ? 0x8000 : 0) | ((c + r) % 8) << 12 | (c * 64 + r) % 2048));
    gScrollX = gScrollY = 0;
    for (ColumnMajorField* p : {static_cast<ColumnMajorField*>(&field), static_cast<ColumnMajorField*>(&shadow)}) {
      p->AssignTiles(tiles.data(), uint32_t(tiles.size()));
      p->AssignMap(image.at(0));
      p->hscroll = scrollX;
      p->vscroll = scrollY;
      p->numbering = &numbering;
    }
    field.AssignPalette(new metaPal16<8, 16, Map, KelpAcolor>(image.at(0x8000)));
    shadow.AssignPalette(new metaPal16<8, 16, Map, KelpAcolor>(image.at(0x8100)));
  }
  void setCell(int c, int r, uint16_t w) { image.word(2 * uint32_t(c * 64 + r), w); }
  uint16_t cell(int c, int r) const { return image.word(2 * uint32_t(c * 64 + r)); }
  // Tile pixel and bank of map pixel (x, y), both taken modulo 512; the
  // shadow copy draws its tiles unflipped.
  void pixel(int x, int y, uint8_t& p, int& bank, bool flips = true) const {
    x &= 511;
    y &= 511;
    const uint16_t w = cell(x / 8, y / 8);
    const int tx = (flips && (w & 0x8000)) ? 7 - x % 8 : x % 8;
    p = tiles[w & 0x7FF].pixel[(y % 8) * 8 + tx];
    bank = (w >> 12) & 7;
  }
};

}  // namespace kelptest
