// The planes the later 68000 programs share (GRAS, HEXW, HOLMG, GLEDDO):
//
//   KelpAcolor       colour word IIIIRRRRGGGGBBBB (4-bit intensity scales the
//                    three 4-bit components); the colour map ColorMap16 is
//                    indexed by the word as the host reads it (bytes exchanged)
//   metaPal16Gap     a 16-bit palette whose banks lie at addresses of their own
//   metaAlphaPlaneH  the alpha (text) plane: Columns x Rows cells of a map
//                    MapWords words wide, every cell drawn every frame; each
//                    program gives the bits of its cells (AlphaCellBits)
//   H_TilePlane      the 64 x 64 play field whose map is column-major (the cell
//                    of column c, row r at word c x 64 + r) (GRAS, HOLMG)
//   ShadowPlane      the same map drawn as 8-bit colour indexes (bank x 16 +
//                    pixel) into a 576 x 576 buffer whose right and bottom
//                    margins repeat the first 8 columns and rows, so objects
//                    near the map's edges read past pixel 511 without wrapping
//
// Play-field cell word W: bits 12-14 palette bank, bit 15 horizontal flip; the
// tile number comes from the program's TileNumbering (HOLMG: W AND 0x7FF; GRAS
// adds the offset of its tile banks). Both play-field planes read the scroll
// through the board's readers given to them.
#pragma once

#include <cstdint>
#include <memory>

#include "Palettes.h"
#include "Planes.h"

struct KelpAcolor {
  static constexpr int kEntryBytes = 2;
  // The entry read low byte first: the 68000 word with its bytes exchanged.
  static uint16_t index(const uint8_t* entry) { return uint16_t(entry[0] | entry[1] << 8); }
  // Each component c becomes c x (intensity + 1): 0 to 240.
  static void rgb8(uint32_t index, int& r, int& g, int& b) {
    const uint32_t word = ((index & 0xFF) << 8) | ((index >> 8) & 0xFF);
    const int scale = int(word >> 12) + 1;
    r = int((word >> 8) & 15) * scale;
    g = int((word >> 4) & 15) * scale;
    b = int(word & 15) * scale;
  }
};
using KelpColorMap = ColorMap16<KelpAcolor>;

// B banks of E colours; bank b reads from its own address in the memory image.
template <int B, int E, class Map, class Color>
class metaPal16Gap : public metaPal16<B, E, Map, Color> {
public:
  // `bankSources`: B addresses, one per bank; the table is kept by pointer.
  explicit metaPal16Gap(const uint8_t* const* bankSources) : bankAt(bankSources) {
    this->source = bankSources ? bankSources[0] : nullptr;
  }
  uint32_t UpdatePal() override {
    if (!bankAt) return 0;
    uint32_t mask = 0;
    for (int b = 0; b < B; ++b) mask |= this->convertBank(b, bankAt[b]);
    this->primed = true;
    return mask;
  }

  const uint8_t* const* bankAt;
};

// Fills a gap palette's table: banks below `split` at first + stride x b, the
// others at second + stride x (b - split).
void FillBankTable(const uint8_t** table, int banks, const uint8_t* first, int stride, int split,
                   const uint8_t* second);

// Where an alpha cell keeps its tile code, palette bank and opaque flag.
struct AlphaCellBits {
  uint16_t codeMask;
  int bankShift;
  uint16_t bankMask;
  uint16_t opaqueBit;
};
constexpr AlphaCellBits kGrasAlphaCells{0x3FF, 10, 0x1F, 0x8000};
constexpr AlphaCellBits kHolmgAlphaCells{0x1FF, 10, 0x1F, 0x8000};
constexpr AlphaCellBits kHexwAlphaCells{0x1FF, 10, 0x3, 0x2000};
constexpr AlphaCellBits kGleddoAlphaCells{0x1FF, 10, 0x7, 0x2000};

template <class Cell, class Tile, class Pixel>
class metaAlphaPlane : public metaVideoPlaneDepth<Cell, Tile, Pixel> {
public:
  explicit metaAlphaPlane(AlphaCellBits bits) : cellBits(bits) {}
  AlphaCellBits cellBits;
};

// Every cell of the plane, every frame: an opaque cell writes all 64 pixels
// (pixel 0 included); any other cell with a code skips pixels of value 0,
// and a cell with code 0 that is not opaque is not drawn at all.
template <int Columns, int Rows, int MapWords, class Pixel, class Cell, class Tile>
class metaAlphaPlaneH : public metaAlphaPlane<Cell, Tile, Pixel> {
  static_assert(sizeof(typename Pixel::Out) == 2, "the alpha plane draws 16-bit pixels");
  static_assert(Columns <= MapWords);

public:
  static constexpr int kSide = Tile::kSide;
  using metaAlphaPlane<Cell, Tile, Pixel>::metaAlphaPlane;

  int Render() override {
    if (this->palette) this->palette->UpdatePal();
    uint16_t* target;
    int pitch, targetWidth, targetHeight;
    if (this->buffer) {
      target = reinterpret_cast<uint16_t*>(this->buffer.get());
      pitch = targetWidth = this->width;
      targetHeight = this->height;
    } else if (gVideo) {
      target = gVideo;
      pitch = gWidth * gPixSize / 2;
      targetWidth = gWidth;
      targetHeight = gHeight;
    } else {
      return 0;
    }
    if (!this->palette || !this->tiles || !this->cells || this->originX < 0 || this->originY < 0) return 1;
    const int right = targetWidth - this->originX, bottom = targetHeight - this->originY;
    target += this->originY * pitch + this->originX;
    const AlphaCellBits& bits = this->cellBits;
    for (int r = 0; r < Rows; ++r) {
      const uint8_t* row = this->cells + size_t(r) * MapWords * 2;
      for (int c = 0; c < Columns; ++c) {
        const uint16_t w = uint16_t((row[2 * c] << 8) | row[2 * c + 1]);
        const uint16_t code = w & bits.codeMask;
        const bool opaque = (w & bits.opaqueBit) != 0;
        if (!opaque && code == 0) continue;
        const uint16_t* colours = this->palette->outbits((w >> bits.bankShift) & bits.bankMask);
        const uint8_t* tile = this->TileAt(code).pixel;
        const int x0 = c * kSide, y0 = r * kSide;
        const int w8 = right - x0 < kSide ? right - x0 : kSide;
        const int h8 = bottom - y0 < kSide ? bottom - y0 : kSide;
        uint16_t* out = target + y0 * pitch + x0;
        for (int y = 0; y < h8; ++y, out += pitch)
          for (int x = 0; x < w8; ++x) {
            const uint8_t p = tile[y * kSide + x];
            if (p || opaque) out[x] = colours[p];
          }
      }
    }
    return 1;
  }
};

// How a play-field cell word becomes a tile number.
class TileNumbering {
public:
  virtual ~TileNumbering() = default;
  // Once a frame, before the play field is drawn (GRAS picks its tile bank).
  virtual void BeginFrame() {}
  // The tile of the cell in map row `row` (0-63).
  virtual uint32_t Tile(uint16_t word, int row) const = 0;
};

// The tile number is some low bits of the word.
class MaskedTileNumbering : public TileNumbering {
public:
  explicit MaskedTileNumbering(uint16_t mask) : mask(mask) {}
  uint32_t Tile(uint16_t word, int) const override { return word & mask; }
  uint16_t mask;
};

// What H_TilePlane and ShadowPlane share: the column-major 64 x 64 map, the
// board's scroll readers and the tile numbering.
class ColumnMajorField : public metaTilePlane16H<64, 64, unsigned short, wintile8, unsigned char> {
public:
  using ScrollReader = int (*)();
  explicit ColumnMajorField(bool withBuffer) : metaTilePlane16H(withBuffer) { columnMajor = true; }

  TileRef DecodeCell(unsigned short w) const override { return DecodeCellAt(w, 0, 0); }
  TileRef DecodeCellAt(unsigned short w, int row, int) const override {
    return {numbering ? numbering->Tile(w, row & 63) : w, (w >> 12) & 7, (w & 0x8000) != 0};
  }
  int Hscroll() const override { return hscroll ? hscroll() : 0; }
  int Vscroll() const override { return vscroll ? vscroll() : 0; }

  ScrollReader hscroll = nullptr, vscroll = nullptr;
  TileNumbering* numbering = nullptr;
};

// The play field: the standard render over the column-major map, into its own
// 512 x 512 buffer, then the scrolled window to the surface.
class H_TilePlane : public ColumnMajorField {
public:
  H_TilePlane() : ColumnMajorField(true) {}
  int Render() override;
};

// The play field as colour indexes of its own palette (8 banks of 16), for
// the motion objects whose pixel 1 shows the play field under them. Draws
// nothing on the screen.
class ShadowPlane : public ColumnMajorField {
public:
  static constexpr int kMargin = 64;                    // 8 cells
  static constexpr int kPitch = 512 + kMargin;          // 576
  static constexpr int kLines = 512 + kMargin;

  ShadowPlane();
  int Render() override;
  // The cell's tile (no flip) at map cell (column, row), every pixel plus
  // bank x 16; the tile number is taken for map row `row` AND 63.
  void TileBlit(uint16_t word, int column, int row);
  uint8_t* PixAt(int x, int y) { return shadow.get() + size_t(y) * kPitch + size_t(x); }
  const uint8_t* PixAt(int x, int y) const { return shadow.get() + size_t(y) * kPitch + size_t(x); }
  static constexpr int Pitch() { return kPitch; }

private:
  ClearedStore shadow;
};
