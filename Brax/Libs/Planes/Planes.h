// Display-plane templates of the board programs.
//
// A game object owns up to four planes (play field, alpha, sprites, extra) and
// calls Render on each every frame, over the front end's 16-bit surface
// (FrameSurface.h). The family:
//   metaPlane                      pixel buffer, drawing origin, Render/Forget
//   metaVideoPlane<Cell, Tile>     + tile store and emulated cell map
//   metaVideoPlaneDepth<.., Pixel> + the palette (owned), output pixel size
//   metaMirror<Base, W, H>         + what was last drawn in every map cell
//   metaTilePlane<W, H, Pixel, ..> + the whole map drawn in an off-screen
//                                    buffer; Transfer copies the scrolled
//                                    window of it to the surface with wrap
//   metaTilePlane16<.., Tag>       + per-cell palette-bank tags (16-bit pixels)
//   metaTilePlane16H<..>           + the standard render: only cells whose map
//                                    value changed, or whose palette bank
//                                    changed, are drawn again
//   metaSpritePlane<MOTION, ..>    base of the motion-object planes
//
// A board supplies its cell decoding (DecodeCell), its scroll (Hscroll,
// Vscroll) and, where it differs, its own Render. Map cells are read from the
// memory image in 68000 byte order (the high byte first). Tile numbers wrap
// within the tile store; palette banks wrap within the palette.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>  // users of the planes rely on it
#include <memory>

#include "Blit.h"
#include "KeptStore.h"
#include "FrameSurface.h"
#include "Palettes.h"
#include "Palettes8.h"  // the 8-bit palette base, before any Pixel8 plane

// Decoded tiles, one byte a pixel, row by row.
struct alignas(16) wintile8 {
  static constexpr int kSide = 8;
  uint8_t pixel[64];
};
struct alignas(16) wintile16 {
  static constexpr int kSide = 16;
  uint8_t pixel[256];
};

// Output pixel policies.
struct Pixel16 {
  using Out = uint16_t;
  static constexpr int kBytes = 2;
};
struct Pixel8 {
  using Out = uint8_t;
  static constexpr int kBytes = 1;
};

// One motion object: four words as the board's table holds them.
struct MOTION {
  uint16_t word[4];
};

// The window a play field shows: 336 x 240, or 320 x 240 starting 8 pixels in
// when CutOffMode is set.
constexpr int kWindowWidth = 336;
constexpr int kCutOffWidth = 320;
constexpr int kCutOffLeft = 8;
constexpr int kWindowHeight = 240;

class metaPlane {
public:
  virtual ~metaPlane() = default;
  // Draws the plane; 0 when there was no surface to draw on.
  virtual int Render() = 0;
  // Everything is drawn again by the next Render.
  virtual void Forget() {}
  void SetOrigin(int x, int y) {
    originX = x;
    originY = y;
  }

  ClearedStore buffer;  // the plane's own pixels, or null
  int32_t width = 0, height = 0;      // of the buffer, in pixels
  int32_t bytesPerPixel = 0;
  int32_t originX = 0, originY = 0;   // drawing origin in the frame surface

protected:
  void AllocateBuffer(int w, int h) {
    width = w;
    height = h;
    buffer = MakeClearedStore(size_t(w) * size_t(h) * size_t(bytesPerPixel));
  }
};

template <class Cell, class Tile>
class metaVideoPlane : public metaPlane {
public:
  using CellType = Cell;
  using TileType = Tile;

  // `count` decoded tiles; a number inside the store is used as it is, one
  // past its end wraps at the largest power of two not above the count, so a
  // decoded number never leaves the store.
  void AssignTiles(const Tile* store, uint32_t count) {
    tiles = count ? store : nullptr;
    tileCount = count;
    tileMask = count ? std::bit_floor(count) - 1 : 0;
  }
  const Tile& TileAt(uint32_t n) const { return tiles[n < tileCount ? n : n & tileMask]; }
  // The cell map in the memory image.
  void AssignMap(const uint8_t* map) { cells = map; }

  const Tile* tiles = nullptr;
  uint32_t tileCount = 0;
  uint32_t tileMask = 0;
  const uint8_t* cells = nullptr;
};

template <class Cell, class Tile, class Pixel>
class metaVideoPlaneDepth : public metaVideoPlane<Cell, Tile> {
public:
  using Out = typename Pixel::Out;
  metaVideoPlaneDepth() { this->bytesPerPixel = Pixel::kBytes; }
  // Takes ownership of the palette.
  void AssignPalette(basePal<Out>* p) { palette.reset(p); }

  std::unique_ptr<basePal<Out>> palette;
};

// The mirror of a W x H map: the value last drawn in each cell and whether it
// is still valid (a separate flag, so every cell value can be drawn).
template <class Base, int W, int H>
class metaMirror : public Base {
public:
  using Cell = typename Base::CellType;
  static constexpr int kCells = W * H;

  metaMirror() : mirror(std::make_unique<Cell[]>(kCells)), valid(std::make_unique<uint8_t[]>(kCells)) {}
  void Forget() override { std::fill_n(valid.get(), kCells, uint8_t(0)); }

  std::unique_ptr<Cell[]> mirror;
  std::unique_ptr<uint8_t[]> valid;
};

template <int W, int H, class Pixel, class Cell, class Tile>
class metaTilePlane : public metaMirror<metaVideoPlaneDepth<Cell, Tile, Pixel>, W, H>, public Pixel {
public:
  using Out = typename Pixel::Out;
  static constexpr int kSide = Tile::kSide;
  static constexpr int kBufferWidth = W * kSide;
  static constexpr int kBufferHeight = H * kSide;
  static_assert(std::has_single_bit(unsigned(kBufferWidth)) && std::has_single_bit(unsigned(kBufferHeight)));
  static_assert(kBufferWidth >= kWindowWidth && kBufferHeight >= kWindowHeight,
                "the window wraps at most once in each direction");

  // A plane that draws straight into the surface needs no buffer.
  explicit metaTilePlane(bool withBuffer = true) {
    if (withBuffer) this->AllocateBuffer(kBufferWidth, kBufferHeight);
  }

  // The board's scroll of the play field in pixels.
  virtual int Hscroll() const { return 0; }
  virtual int Vscroll() const { return 0; }

  // Copies the visible window of `source` (a buffer of this plane's size) to
  // `destination` (pitch pixels a row, gHeight rows) at the drawing origin,
  // clipped to the destination.
  virtual void Transfer(const uint8_t* source, Out* destination, int pitch) {
    int x0 = Hscroll() & (kBufferWidth - 1);
    if (CutOffMode) x0 = (x0 + kCutOffLeft) & (kBufferWidth - 1);
    const int y0 = Vscroll() & (kBufferHeight - 1);
    const int w = std::min(CutOffMode ? kCutOffWidth : kWindowWidth, pitch - this->originX);
    const int h = std::min(kWindowHeight, gHeight - this->originY);
    if (w <= 0 || h <= 0 || this->originX < 0 || this->originY < 0) return;
    blitWrappedWindow(destination + this->originY * pitch + this->originX, pitch * int(sizeof(Out)), source,
                      kBufferWidth, kBufferHeight, int(sizeof(Out)), x0, y0, w, h);
  }

  Out* pixels() { return reinterpret_cast<Out*>(this->buffer.get()); }
};

// Draws one tile through a colour table; with flip each row is written right to left.
template <int Side, class Out>
inline void drawTile(const uint8_t* tile, const Out* colours, Out* destination, int pitch, bool flip) {
  // A tile line at a time: one read of its pixels and one write of their colours.
  for (int r = 0; r < Side; ++r, tile += Side, destination += pitch) {
    uint8_t pixels[Side];
    std::memcpy(pixels, tile, Side);
    Out line[Side];
    if (flip)
      for (int i = 0; i < Side; ++i) line[Side - 1 - i] = colours[pixels[i]];
    else
      for (int i = 0; i < Side; ++i) line[i] = colours[pixels[i]];
    std::memcpy(destination, line, sizeof line);
  }
}

// 16-bit tile plane with per-cell bank tags. Tags keep the whole bank mask
// whatever Tag's width, so banks above 7 still trigger a redraw.
template <int W, int H, class Cell, class Tile, class Tag>
class metaTilePlane16 : public metaTilePlane<W, H, Pixel16, Cell, Tile> {
public:
  using TagWord = uint32_t;
  static constexpr int kCells = W * H;

  explicit metaTilePlane16(bool withBuffer = true)
      : metaTilePlane<W, H, Pixel16, Cell, Tile>(withBuffer), tags(std::make_unique<TagWord[]>(kCells)) {
    std::fill_n(tags.get(), kCells, ~TagWord(0));
  }
  void Forget() override {
    std::fill_n(tags.get(), kCells, ~TagWord(0));
    metaTilePlane<W, H, Pixel16, Cell, Tile>::Forget();
  }

  std::unique_ptr<TagWord[]> tags;
};

// The horizontal tile plane with the standard render.
template <int W, int H, class Cell, class Tile, class Tag>
class metaTilePlane16H : public metaTilePlane16<W, H, Cell, Tile, Tag> {
public:
  static constexpr int kSide = Tile::kSide;
  static constexpr int kColumns = (kWindowWidth + kSide - 1) / kSide + 1;  // 43 for 8-pixel tiles
  static constexpr int kRows = (kWindowHeight + kSide - 1) / kSide + 1;    // 31
  static_assert(kColumns <= W && kRows <= H);

  explicit metaTilePlane16H(bool withBuffer = true) : metaTilePlane16<W, H, Cell, Tile, Tag>(withBuffer) {}

  struct TileRef {
    uint32_t tile;  // number in the tile store (wraps within it)
    int bank;       // palette bank
    bool flip;      // horizontal flip
  };
  // The board's decoding of one map cell (as a 68000 word or long).
  virtual TileRef DecodeCell(Cell value) const = 0;
  // The same for the cell at a map row and column, for boards whose decoding
  // depends on where the cell lies.
  virtual TileRef DecodeCellAt(Cell value, int /*row*/, int /*column*/) const { return DecodeCell(value); }

  // Draws into the plane's buffer, then copies the window to the surface;
  // 0 for a plane without a buffer.
  int Render() override {
    cellsDrawn = 0;
    if (!this->buffer) return 0;
    if (this->palette && this->tiles && this->cells) drawChangedCells(columnMajor);
    if (gVideo) this->Transfer(this->buffer.get(), gVideo, gWidth);
    return 1;
  }

  // Cells drawn by the last Render.
  int cellsDrawn = 0;
  // The map holds the cells column by column (see drawChangedCells).
  bool columnMajor = false;

protected:
  Cell readCell(int index) const {
    const uint8_t* p = this->cells + size_t(index) * sizeof(Cell);
    Cell v = 0;
    for (size_t i = 0; i < sizeof(Cell); ++i) v = Cell((v << 8) | p[i]);
    return v;
  }

  // The visible cells (from the scroll, wrapping round the map) whose value
  // or palette bank changed since they were drawn. A row-major map holds the
  // cell of column c, row r at c + r * W and is walked row by row; a
  // column-major one at c * H + r, walked column by column.
  void drawChangedCells(bool columnMajor = false) {
    invalidateBanks(this->palette->UpdatePal());
    const uint16_t* bankColours[32];
    const int banks = colourBanks(bankColours);
    const int firstColumn = (this->Hscroll() & (this->kBufferWidth - 1)) / kSide;
    const int firstRow = (this->Vscroll() & (this->kBufferHeight - 1)) / kSide;
    const int outer = columnMajor ? kColumns : kRows, inner = columnMajor ? kRows : kColumns;
    for (int o = 0; o < outer; ++o)
      for (int i = 0; i < inner; ++i) {
        const int row = (firstRow + (columnMajor ? i : o)) % H;
        const int column = (firstColumn + (columnMajor ? o : i)) % W;
        drawCellIfChanged(row, column, bankColours, banks, columnMajor);
      }
  }

  // Cells whose palette bank is among `changed` are drawn again.
  void invalidateBanks(uint32_t changed) {
    if (!changed) return;
    for (int i = 0; i < W * H; ++i)
      if (this->tags[i] & changed) this->valid[i] = 0;
  }
  // The converted colours of each bank of the palette; returns the bank count.
  int colourBanks(const uint16_t** bankColours) const {
    const int banks = std::clamp(int(this->palette->banks), 1, 32);
    for (int b = 0; b < banks; ++b) bankColours[b] = this->palette->outbits(b);
    return banks;
  }
  // Draws the cell at map row `row`, column `column` into the buffer when its
  // value changed since it was drawn (or it was invalidated).
  void drawCellIfChanged(int row, int column, const uint16_t* const* bankColours, int banks,
                         bool columnMajor = false) {
    const int index = columnMajor ? column * H + row : row * W + column;
    const Cell v = readCell(index);
    if (this->valid[index] && this->mirror[index] == v) return;
    this->mirror[index] = v;
    this->valid[index] = 1;
    const TileRef ref = DecodeCellAt(v, row, column);
    unsigned bank = unsigned(ref.bank);
    if (bank >= unsigned(banks)) bank %= unsigned(banks);
    this->tags[index] = pbits[bank];
    drawTile<kSide>(this->TileAt(ref.tile).pixel, bankColours[bank],
                    this->pixels() + row * kSide * this->kBufferWidth + column * kSide, this->kBufferWidth, ref.flip);
    ++cellsDrawn;
  }
};

// Base of the motion-object planes.
template <class Motion, class Tile, class Pixel>
class metaSpritePlane : public metaVideoPlaneDepth<Motion, Tile, Pixel> {};
