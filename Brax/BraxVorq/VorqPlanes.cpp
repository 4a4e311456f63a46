/*
 * Draws the board's layers onto the framework's 8-bit surface. The play field and the priority map
 * share PlayfieldCells, which walks the scrolled window of the playfield RAM and hands on only
 * cells whose word changed. The tile plane keeps a wrapped pixel store and copies the visible
 * window from it. The priority map holds per-pixel bits that motion objects test. Motion objects
 * clear the screen region, then follow six linked lists.
 */
#include "VorqPlanes.h"

#include <algorithm>
#include <cstring>

namespace vorq {

namespace {
inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Forget fills the table with this value, so every cell whose word differs from it is drawn again
// on the next pass.
constexpr uint16_t kNotDrawn = 0xFFFF;
constexpr int kMotionLists = 6;
constexpr int kListEntries = 256;
// A motion object of priority class k is hidden where the map AND this is nonzero.
constexpr uint8_t kMobFlags[4] = {0x0F, 0x0E, 0x0C, 0x08};
}  // namespace

Surface8 currentSurface() {
  if (!gVideo || gWidth <= 0 || gHeight <= 0) return {nullptr, 0, 0, 0};
  return {reinterpret_cast<uint8_t*>(gVideo), gWidth, gWidth, gHeight};
}

// ---- play-field cells ----

PlayfieldCells::PlayfieldCells() : drawn(std::make_unique<uint16_t[]>(kColumns * kRows)) { Forget(); }

void PlayfieldCells::Forget() { std::fill_n(drawn.get(), kColumns * kRows, kNotDrawn); }

uint32_t PlayfieldCells::tileOf(uint16_t word) const {
  // Bit 10 picks the page, and the page value is ORed unshifted onto the low 10 bits: word 0x0005
  // with page0 0x0400 gives tile 0x0405.
  const uint16_t page = (word & 0x400) ? (src.page1 ? *src.page1 : 0) : (src.page0 ? *src.page0 : 0);
  // Pages 8-15 would reach past the 8192 tiles: wrap inside the store.
  return uint32_t((word & 0x3FF) | page) % kPlayfieldTiles;
}

template <class Draw>
void PlayfieldCells::forChangedCells(Draw draw) {
  if (!src.playfield) return;
  // The scroll registers hold pixel positions above bit 6, and the vertical one is kept to 0-511.
  const int h = src.hscroll ? *src.hscroll >> 6 : 0;
  const int v = src.vscroll ? (*src.vscroll >> 6) & 0x1FF : 0;
  const int firstRow = v >> 3, firstColumn = h >> 3;
  // 49 rows and 65 columns of 8-pixel cells cover the window plus a partly shown cell at each
  // edge; the masks wrap rows and columns around the map.
  for (int i = 0; i < 49; ++i) {
    const int r = (firstRow + i) & (kRows - 1);
    for (int j = 0; j < 65; ++j) {
      const int c = (firstColumn + j) & (kColumns - 1);
      const int cell = r * kColumns + c;
      const uint16_t word = le16(src.playfield + 2 * cell);
      if (drawn[cell] == word) continue;
      drawn[cell] = word;
      draw(r, c, word);
    }
  }
}

// ---- tile plane ----

VorqTilePlane::VorqTilePlane() : pixels(MakeClearedStore(size_t(kStoreWidth) * kStoreHeight)) {
  bytesPerPixel = 1;
}

int VorqTilePlane::Render() {
  if (palette) palette->UpdatePal();
  if (tiles) {
    forChangedCells([this](int r, int c, uint16_t word) {
      const uint8_t* tile = tiles[tileOf(word)].pixel;
      // The colour ORed into a tile row's eight pixels at once.
      const uint64_t colour = uint64_t(32 + 16 * ((word >> 11) & 7)) * 0x0101010101010101u;
      uint8_t* out = pixels.get() + size_t(8 * r) * kStoreWidth + 8 * c;
      for (int y = 0; y < 8; ++y, out += kStoreWidth) {
        uint64_t row;
        std::memcpy(&row, tile + 8 * y, sizeof row);
        row |= colour;
        std::memcpy(out, &row, sizeof row);
      }
    });
  }
  const Surface8 s = currentSurface();
  if (!s.pixels) return 0;
  // The 512 x 384 window from the scroll position, wrapping in the store.
  const int x0 = src.hscroll ? *src.hscroll >> 6 : 0;
  const int y0 = src.vscroll ? (*src.vscroll >> 6) & 0x1FF : 0;
  const int w = std::min(kScreenWidth, s.width), h = std::min(kScreenHeight, s.height);
  // Copies the bytes up to the store's right edge, then the rest of the row from column 0.
  const int first = std::min(w, kStoreWidth - x0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = pixels.get() + size_t((y0 + y) & (kStoreHeight - 1)) * kStoreWidth;
    uint8_t* out = s.pixels + size_t(y) * s.pitch;
    std::memcpy(out, row + x0, size_t(first));
    if (first < w) std::memcpy(out + first, row, size_t(w - first));
  }
  return 1;
}

// ---- priority map ----

VorqPriorityPlane::VorqPriorityPlane() : map(MakeClearedStore(size_t(kMapWidth) * kMapHeight)) {}

void VorqPriorityPlane::mark(int x, int y, const uint8_t* tile, uint8_t bit) {
  uint8_t* out = map.get() + size_t(y) * kMapWidth + x;
  // Only pixels with bit 3 set carry the cell's priority bit; the rest of the 8 x 8 block is
  // cleared.
  for (int r = 0; r < 8; ++r, out += kMapWidth)
    for (int c = 0; c < 8; ++c) out[c] = (tile[8 * r + c] & 8) ? bit : 0;
}

int VorqPriorityPlane::Render() {
  if (!tiles) return 1;
  forChangedCells([this](int r, int c, uint16_t word) {
    const uint8_t* tile = tiles[tileOf(word)].pixel;
    // Bits 14-15 give priority 0-3, stored as bit 1, 2, 4 or 8.
    const uint8_t bit = uint8_t(1 << ((word >> 14) & 3));
    mark(8 * c, 8 * r, tile, bit);
    // Copies of the first two columns and sixteen rows go past the edges, so reads beyond the wrap
    // see the same cells.
    if (c < 2) mark(8 * (c + kColumns), 8 * r, tile, bit);
    if (r < 16) mark(8 * c, 8 * (r + kRows), tile, bit);
    if (c < 2 && r < 16) mark(8 * (c + kColumns), 8 * (r + kRows), tile, bit);
  });
  return 1;
}

// ---- alphanumerics ----

int VorqAlphaPlane::Render() {
  if (palette) palette->UpdatePal();
  const Surface8 s = currentSurface();
  if (!s.pixels) return 0;
  if (!src.alpha || !tiles || originX < 0 || originY < 0) return 1;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const uint16_t word = le16(src.alpha + 2 * (r * kColumns + c));
      const int tile = word & 0x3FF;
      const int x0 = originX + 8 * c, y0 = originY + 8 * r;
      const int w = std::min(8, s.width - x0), h = std::min(8, s.height - y0);
      if (w <= 0 || h <= 0) continue;
      const uint8_t* pixels = tiles[tile].pixel;
      const uint8_t base = uint8_t(palette ? palette->outbits((word >> 13) & 7) : 0);
      for (int y = 0; y < h; ++y) {
        uint8_t* out = s.pixels + size_t(y0 + y) * s.pitch + x0;
        for (int x = 0; x < w; ++x) {
          // Tile 0 and pixel value 0 write 0; other pixels are offset by the palette base chosen
          // by bits 13-15.
          const uint8_t p = tile ? pixels[8 * y + x] : 0;
          out[x] = p ? uint8_t(p + base) : 0;
        }
      }
    }
  return 1;
}

// ---- motion objects ----

void VorqSpritePlane::drawObject(const Surface8& s, const uint16_t* w, int x) {
  // Bits 11-13 of word 1 give 1 to 8 tiles of 16 rows each; the object is 16 pixels wide.
  const int height = (((w[1] >> 11) & 7) + 1) * 16;
  const int y = (w[0] >> 6) & 0x1FF;
  const int bottom = (512 - y) & 511;
  // Positions count up from the bottom of a 512-line loop: y 20 and height 32 give bottom 492 and
  // top 460, which lies past the screen and becomes -52, so rows 52 onward show.
  int top = (bottom - height) & 511;
  if (top >= kScreenHeight) top -= 512;
  const int left = x >= 512 ? x - 1024 : x;
  const int screenW = std::min(kScreenWidth, s.width), screenH = std::min(kScreenHeight, s.height);
  const int c0 = std::max(0, -left), c1 = std::min(16, screenW - left);
  const int r0 = std::max(0, -top), r1 = std::min(height, screenH - top);
  if (c0 >= c1 || r0 >= r1) return;
  // The tile number comes from word 1 bits 0-10 and word 0 bits 0-2; the object's tiles are
  // consecutive 256-byte blocks, so row r starts r * 16 bytes in.
  const uint32_t tile = uint32_t(w[1] & 0x7FF) | uint32_t(w[0] & 7) << 11;
  if ((tile + uint32_t(height / 16)) > storeTiles) return;
  const uint8_t* source = store + size_t(tile) * 256;
  const bool flip = (w[1] & 0x4000) != 0;
  const uint8_t base = uint8_t(160 + 16 * ((w[3] >> 12) & 3));
  // An object of class k is hidden by map bits of priority k or higher, so class 2 is hidden by
  // bits 4 and 8.
  const uint8_t hidden = kMobFlags[(w[3] >> 14) & 3];
  const int hs = src.hscroll ? *src.hscroll >> 6 : 0;
  const int vs = src.vscroll ? *src.vscroll >> 6 : 0;
  for (int r = r0; r < r1; ++r) {
    const int sy = top + r;
    const uint8_t* row = source + size_t(r) * 16;
    uint8_t* out = s.pixels + size_t(sy) * s.pitch;
    for (int c = c0; c < c1; ++c) {
      const uint8_t v = row[flip ? 15 - c : c];
      if (!v) continue;
      const int sx = left + c;
      // The map is read in playfield coordinates, which are the screen position plus the scroll.
      if (priority && (priority->at((sy + vs) & 0x1FF, (sx + hs) & 0x3FF) & hidden)) continue;
      out[sx] = uint8_t(base + v);
    }
  }
}

int VorqSpritePlane::Render() {
  if (palette) palette->UpdatePal();
  const Surface8 s = currentSurface();
  if (!s.pixels) return 0;
  const int h = std::min(kScreenHeight, s.height), w = std::min(kScreenWidth, s.width);
  for (int y = 0; y < h; ++y) std::memset(s.pixels + size_t(y) * s.pitch, 0, size_t(w));
  if (!src.motionLists || !store) return 1;
  // previousX is kept across bands, so a chained first entry follows the previous band's last
  // object.
  int previousX = 0;
  for (int band = 0; band < kMotionLists; ++band) {
    const uint8_t* list = src.motionLists + band * kListEntries * 8;
    bool visited[kListEntries] = {};
    // Each list holds 256 entries of four words; the walk starts at entry 0 and ends at link 0 or
    // at an entry already visited.
    for (int entry = 0; !visited[entry];) {
      visited[entry] = true;
      uint16_t words[4];
      for (int i = 0; i < 4; ++i) words[i] = le16(list + entry * 8 + 2 * i);
      if (words[1] != 0) {
        // Bit 15 of word 1 places the object 16 pixels right of the last one; otherwise word 2
        // bits 6-15 give x. An entry with word 1 equal to 0 draws nothing, but its link is still
        // followed.
        const int x = (words[1] & 0x8000) ? previousX + 16 : (words[2] >> 6) & 0x3FF;
        previousX = x;
        drawObject(s, words, x);
      }
      entry = (words[3] >> 3) & 0xFF;
      if (entry == 0) break;
    }
  }
  return 1;
}

}  // namespace vorq
