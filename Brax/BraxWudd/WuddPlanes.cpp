/*
 * Renders WUDDLE's four display planes into turned 8-bit surfaces. The play field and the priority
 * mask redraw only map cells that changed since they were last drawn, walking the scrolled window
 * through the shared walkChangedCells. The play field then copies its buffer to the surface
 * through the scroll. The motion-object plane gathers a draw list from the board's band snapshots
 * and then draws it, hiding pixels where the priority mask set by AssignPriority has a matching
 * bit, so the mask must be rendered before the objects. The alpha layer is redrawn whole each
 * time.
 */
#include "WuddPlanes.h"

#include <algorithm>
#include <cstring>

#include "debug.h"
#include "generic68.h"
#include "machine68.h"

using namespace wudd;

namespace {

uint8_t* surface8() { return reinterpret_cast<uint8_t*>(gVideo); }

// Reads map cell `index` as a big-endian 32-bit word, four bytes per cell.
uint32_t readCell32(const uint8_t* cells, int index) {
  const uint8_t* p = cells + size_t(index) * 4;
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// One play-field cell as the planes decode it.
struct PlayfieldCell {
  // Example: 0x00258003 gives tile 3, flip set, bank (0x25 & 15) = 5 and priority 0x25 >> 5 = 1.
  explicit PlayfieldCell(uint32_t v)
      : tile(v & 0x3FFF), flip((v & 0x8000) != 0), bank((v >> 16) & 15), priority((v >> 21) & 7) {}
  uint32_t tile;
  bool flip;
  uint32_t bank;
  uint32_t priority;
};

// Walks the cells of the window and one more in each direction (49 rows by 65
// columns from the scroll, wrapping round the map) and hands each one whose
// value changed since it was drawn to `draw(row, column, value)`.
template <class Plane, class Draw>
int walkChangedCells(Plane& plane, int h, int v, Draw draw) {
  constexpr int kRows = 49, kColumns = 65, kMapRows = 64, kMapColumns = 128;
  // Scroll is in pixels, so h = 1020 starts at map column 127, and the walk then wraps to columns
  // 0, 1 and onward.
  const int firstRow = v >> 3, firstColumn = h >> 3;
  int drawn = 0;
  for (int r = 0; r < kRows; ++r) {
    const int row = (firstRow + r) % kMapRows;
    for (int c = 0; c < kColumns; ++c) {
      const int column = (firstColumn + c) % kMapColumns;
      const int index = row * kMapColumns + column;
      const uint32_t value = readCell32(plane.cells, index);
      // The valid flags and mirror copies are kept per map cell, so a cell changed while off the
      // window is redrawn when the walk next reaches it.
      if (plane.valid[index] && plane.mirror[index] == value) continue;
      plane.mirror[index] = value;
      plane.valid[index] = 1;
      draw(row, column, value);
      ++drawn;
    }
  }
  return drawn;
}

}  // namespace

int wudd::scrollH() { return machine::Hscroll() & 0x3FF; }
int wudd::scrollV() { return machine::Vscroll() & 0x1FF; }

// Objects are drawn only when the whole 384 x 512 window lies inside the frame surface at the
// plane's origin.
bool wudd::surfaceFits(const metaPlane& plane) {
  return gVideo && plane.originX >= 0 && plane.originY >= 0 && gWidth - plane.originX >= kSurfaceColumns &&
         gHeight - plane.originY >= kSurfaceRows;
}

// ---- play field ----

metaTilePlane8V::metaTilePlane8V() : metaTilePlane(false) { AllocateBuffer(kPitch, kLines); }

int metaTilePlane8V::Render() {
  cellsDrawn = 0;
  // Returns 0 only when there is neither a buffer nor a surface; the palette is still updated when
  // only the surface is missing.
  if (!buffer && !gVideo) return 0;
  if (palette) palette->UpdatePal();
  // The play field is drawn in its own buffer; a plane without one stops.
  if (!buffer) dfAssertFailed("!(checkSurface && surface == 0 )", "Brax/Libs/ObjectStubs", 190);
  // The scroll is kept for Transfer, which runs after the cells are drawn.
  h = scrollH();
  v = scrollV();
  if (tiles && cells) {
    uint8_t* const target = buffer.get();
    cellsDrawn = walkChangedCells(*this, h, v, [&](int row, int column, uint32_t value) {
      const PlayfieldCell cell(value);
      const uint8_t* tile = tiles[cell.tile & tileMask].pixel;
      // A tile line at a time: its eight pixels with the bank bits, reversed when flipped.
      const uint64_t bankBits = uint64_t(cell.bank << 4) * 0x0101010101010101u;
      uint8_t* line = target + size_t(8 * (127 - column)) * kPitch + size_t(8 * row);
      for (int r = 0; r < 8; ++r, tile += 8, line += kPitch) {
        uint64_t pixels;
        std::memcpy(&pixels, tile, 8);
        pixels |= bankBits;
        // Reversing the eight bytes mirrors the tile line.
        if (cell.flip) pixels = __builtin_bswap64(pixels);
        std::memcpy(line, &pixels, 8);
      }
    });
  }
  // The buffer is updated even with no surface, so the cells drawn stay valid for later frames.
  if (gVideo) Transfer(buffer.get(), surface8(), gWidth);
  return 1;
}

void metaTilePlane8V::Transfer(const uint8_t* source, uint8_t* destination, int pitch) {
  if (originX < 0 || originY < 0) return;
  const int columns = std::min(kSurfaceColumns, pitch - originX);
  const int rows = std::min(kSurfaceRows, gHeight - originY);
  const int firstLine = (512 - h) & (kLines - 1);
  blitWrappedWindow(destination + size_t(originY) * size_t(pitch) + size_t(originX), pitch, source, kPitch, kLines,
                    1, v, firstLine, columns, rows);
}

// ---- priority mask ----

PriorityPlaneWrap::PriorityPlaneWrap() : mask(MakeClearedStore(size_t(kPitch) * kLines)) {
  bytesPerPixel = 1;
}

void PriorityPlaneWrap::writeCell(int line, int column, const uint8_t* tile, uint8_t bit, bool flip) {
  uint8_t* out = mask.get() + size_t(line) * kPitch + size_t(column);
  for (int r = 0; r < 8; ++r, tile += 8, out += kPitch)
    for (int c = 0; c < 8; ++c) out[flip ? 7 - c : c] = (tile[c] & 8) ? bit : 0;
}

int PriorityPlaneWrap::Render() {
  cellsDrawn = 0;
  // With no tiles or map, the mask keeps its old contents.
  if (!tiles || !cells) return 1;
  cellsDrawn = walkChangedCells(*this, scrollH(), scrollV(), [&](int row, int column, uint32_t value) {
    const PlayfieldCell cell(value);
    const uint8_t* tile = tiles[cell.tile & tileMask].pixel;
    // The byte stored comes from pbits, indexed by the cell's 3-bit priority.
    const uint8_t bit = uint8_t(pbits[cell.priority]);
    const bool wrapsColumn = column < 16, wrapsRow = row < 16;
    const int line = 8 * (143 - column), marginLine = 8 * (15 - column);
    const int at = 8 * row, marginAt = 8 * (row + 64);
    writeCell(line, at, tile, bit, cell.flip);
    if (wrapsColumn) writeCell(marginLine, at, tile, bit, cell.flip);
    if (wrapsRow) writeCell(line, marginAt, tile, bit, cell.flip);
    // A cell in both margins needs the fourth, corner copy.
    if (wrapsColumn && wrapsRow) writeCell(marginLine, marginAt, tile, bit, cell.flip);
  });
  return 1;
}

// ---- motion objects ----

// Every priority class is hidden by play-field pixels of priority 1 to 7.
const uint8_t W_SpritePlane::mobflags[16] = {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE,
                                             0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE};

namespace {
uint32_t entryWord(const uint8_t* entry, int n) { return (uint32_t(entry[2 * n]) << 8) | entry[2 * n + 1]; }
struct ObjectSize {
  // Bits 0-2 and 3-5 of word 0 give 1 to 8 tiles of 16 pixels each; low bits 0x1A give 3 tiles
  // across and 4 down.
  explicit ObjectSize(const uint8_t* entry)
      : tilesX(int(entryWord(entry, 0) & 7) + 1), tilesY(int((entryWord(entry, 0) >> 3) & 7) + 1) {}
  int tilesX, tilesY;
};
}  // namespace

W_SpritePlane::W_SpritePlane() : cache(kObjectTileCount, 0x400000, kObjectTileBytes) { bytesPerPixel = 1; }

int W_SpritePlane::Render() {
  h = scrollH();
  v = scrollV();
  if (palette) palette->UpdatePal();
  PreRender();
  return ImageRender();
}

void W_SpritePlane::PreRender() {
  // The list starts empty and fills downward from entry 255.
  mobptr = kListEntries;
  // The band count from the board is clamped to the snapshot slots.
  const int bands = std::clamp(int(gMcount), 0, kSnapshots);
  int top = 0;
  for (int band = 0; band < bands; ++band) {
    bool visited[kObjects] = {};
    const int bottom = std::clamp(int(mobbottom[band]), 0, kLines);
    // The band register is a 68000 word; entries are numbered by its low byte.
    uint32_t link = uint32_t(mobpbs[band]) & 0xFF;
    // A link returning to an entry already seen ends the band's chain, so each entry is listed at
    // most once per band and a looping chain still ends.
    while (!visited[link]) {
      visited[link] = true;
      const uint8_t* entry = memzone[band] + 8 * link;
      const uint16_t code = uint16_t(entryWord(entry, 1) & 0x3FFF);
      // Code 0 entries are skipped; once the list is full, the rest of the frame's entries are
      // left out.
      if (code != 0 && mobptr > 0) {
        const ObjectSize size(entry);
        // Only entries whose image the cache can supply are listed.
        if (cache.Fetch(code, _CSize{size.tilesX, size.tilesY})) mobstak[--mobptr] = DrawEntry{entry, top, bottom};
      }
      link = entryWord(entry, 2) & 0xFF;
    }
    // Each band starts on the line where the previous band ended; the first starts at 0.
    top = bottom;
  }
}

int W_SpritePlane::ImageRender() {
  if (!gVideo) return 0;
  // The picture needs the whole turned window of the surface.
  if (!surfaceFits(*this)) return 1;
  pitch = gWidth;
  base = surface8() + size_t(originY) * size_t(pitch) + size_t(originX);
  for (int row = 0; row < kSurfaceRows; ++row) std::memset(base + size_t(row) * pitch, 0, kSurfaceColumns);
  // Drawing from 255 down to mobptr follows the order of collection, so later entries overwrite
  // earlier ones.
  for (int i = kListEntries - 1; i >= mobptr; --i) Image(mobstak[i]);
  return 1;
}

void W_SpritePlane::Image(const DrawEntry& item) {
  const uint8_t* entry = item.entry;
  const uint32_t w0 = entryWord(entry, 0), w1 = entryWord(entry, 1), w2 = entryWord(entry, 2),
                 w3 = entryWord(entry, 3);
  const ObjectSize size(entry);
  const int fullWidth = 16 * size.tilesX, fullHeight = 16 * size.tilesY;
  const bool hflip = (w1 & 0x4000) != 0, vflip = (w1 & 0x8000) != 0;
  int width = fullWidth, height = fullHeight, skip = 0;
  int x = int(w3 >> 6);
  // Example: vertical position 100 with height 32 gives y = 511 - 32 - 100 = 379.
  int y = 511 - height - int((w0 >> 6) & 0x1FF);
  // Objects with bit 15 clear move with the scroll.
  if (!(w0 & 0x8000)) {
    x -= h;
    y -= v;
  }
  // Right and bottom wrap before x and y are masked; an object at x = 1000 with width 48 has right
  // = 24.
  const int right = (x + width) & 0x3FF, bottom = (y + height) & 0x1FF;
  x &= 0x3FF;
  y &= 0x1FF;
  // The part past the window is cut; a flipped object is read backwards, so the cut pixels are at
  // the start of each source line.
  if (right > 512) {
    const int cut = right - 512;
    width -= cut;
    if (width <= 0) return;
    if (hflip) skip += cut;
  }
  if (bottom > item.bottom) {
    const int cut = bottom - item.bottom;
    height -= cut;
    if (height <= 0) return;
    if (vflip) skip += cut * fullWidth;
  }
  // x = 1000 with width 48 loses 24 pixels and starts at surface x 0 with 24 pixels left.
  if (x >= 512) {  // starts left of the window
    const int cut = 1024 - x;
    width -= cut;
    if (width <= 0) return;
    x = 0;
    if (!hflip) skip += cut;
  }
  // y = 500 with height 32 loses 12 lines and starts at y 0 with 20 lines left.
  if (y >= 384) {  // starts above the window
    const int cut = 512 - y;
    height -= cut;
    if (height <= 0) return;
    y = 0;
    if (!vflip) skip += cut * fullWidth;
  }
  // Lines above the band's top belong to an earlier band and are cut the same way.
  if (y < item.top) {
    const int cut = item.top - y;
    height -= cut;
    if (height <= 0) return;
    y = item.top;
    if (!vflip) skip += cut * fullWidth;
  }
  // What is left lies inside the window and the band.
  if (x + width > 512 || y + height > kSurfaceColumns || skip + (height - 1) * fullWidth + width > fullWidth * fullHeight)
    return;
  const uint8_t* image = cache.Fetch(uint16_t(w1 & 0x3FFF), _CSize{size.tilesX, size.tilesY});
  if (!image) return;
  // The palette's outbits for the entry's bank lifts the object's pixel values into its palette.
  const uint8_t offset = uint8_t(palette ? palette->outbits(int(w3 & 15)) : 0);
  const uint8_t hide = mobflags[(w2 >> 13) & 7];
  const int maskLine = PriorityPlaneWrap::kLines - 1 - ((x + h) & 0x3FF);
  const int maskColumn = (y + v) & 0x1FF;
  const uint8_t* source = image + skip;
  for (int j = 0; j < height; ++j, source += fullWidth) {
    const int column = vflip ? y + height - 1 - j : y + j;
    const int mColumn = maskColumn + (vflip ? height - 1 - j : j);
    for (int i = 0; i < width; ++i) {
      const uint8_t pixel = hflip ? source[width - 1 - i] : source[i];
      if (pixel == 0) continue;
      // A pixel is hidden when the mask byte shares a bit with its class's hide value; with no
      // priority plane, nothing is hidden.
      if (priority && (priority->maskAt(maskLine - i, mColumn) & hide)) continue;
      // Board x turns into surface row 511 - x - i, and board line turns into the surface column.
      base[size_t(511 - x - i) * pitch + size_t(column)] = uint8_t(pixel + offset);
    }
  }
}

// ---- alpha ----

int metaAlphaPlaneV::Render() {
  if (palette) palette->UpdatePal();
  if (!gVideo) return 0;
  if (!tiles || !cells || originX < 0 || originY < 0) return 1;
  // The pitch is in bytes, gWidth times gPixSize.
  const int pitch = gWidth * gPixSize;
  uint8_t* const target = surface8() + size_t(originY) * size_t(pitch) + size_t(originX);
  // Surface rows and columns are counted in 8-pixel cells, clamped to the window: at most 64 by
  // 48.
  const int rows = std::min(kSurfaceRows, gHeight - originY) / 8;
  const int columns = std::min(kSurfaceColumns, pitch - originX) / 8;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      // Two big-endian bytes per cell; surface cell (0, 0) reads map cell 63.
      const uint8_t* cell = cells + 2 * size_t(j * kMapColumns + (kMapColumns - 1 - i));
      const uint32_t value = (uint32_t(cell[0]) << 8) | cell[1];
      uint8_t* out = target + size_t(8 * i) * size_t(pitch) + size_t(8 * j);
      const uint32_t tile = value & 0x7FF;
      // Empty cells are cleared to 0 because this layer is redrawn whole each time.
      if (tile == 0) {
        for (int r = 0; r < 8; ++r) std::memset(out + size_t(r) * pitch, 0, 8);
        continue;
      }
      // Bits 12-15 choose the palette bank.
      const int bank = palette ? palette->outbits(int(value >> 12)) : 0;
      asm_TileBlit0(tiles[tile & tileMask].pixel, out, pitch, bank);
    }
  return 1;
}
