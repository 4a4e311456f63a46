#include "GledPlanes.h"

#include <algorithm>
#include <cstring>

#include "gled_board.h"
#include "machine68.h"

int GledField::Vscroll() const { return machine::Vscroll(); }

// ---- the shadow copy ----

L_ShadowPlane::L_ShadowPlane() : shadow(MakeClearedStore(size_t(kPitch) * kLines)) {}

void L_ShadowPlane::Forget() { metaMirror::Forget(); }

void L_ShadowPlane::TileBlit(uint16_t word, int column, int row) {
  const uint8_t add = uint8_t(((word >> 12) & 3) * 32);
  const uint8_t* tile = TileAt(word & 0xFFF).pixel;
  uint8_t* out = shadow.get() + size_t(row) * 8 * kPitch + size_t(column) * 8;
  for (int y = 0; y < 8; ++y, out += kPitch, tile += 8)
    for (int x = 0; x < 8; ++x) out[x] = uint8_t(tile[x] + add);
}

// The visible window's cells (43 columns, 31 rows from the scroll, wrapping
// round the map) whose word changed. Rows 0-15 are copied again below line
// 511 and column 0 right of column 511.
int L_ShadowPlane::Render() {
  if (!tiles || !cells) return 1;
  const int firstRow = (machine::Vscroll() & 0x1FF) / 8;
  const int firstColumn = (machine::Hscroll() & 0x1FF) / 8;
  for (int r = 0; r < 31; ++r)
    for (int c = 0; c < 43; ++c) {
      const int row = (firstRow + r) & 63, column = (firstColumn + c) & 63;
      const int index = row * 64 + column;
      const uint16_t w = uint16_t((cells[2 * index] << 8) | cells[2 * index + 1]);
      if (valid[index] && mirror[index] == w) continue;
      mirror[index] = w;
      valid[index] = 1;
      TileBlit(w, column, row);
      if (row < 16) TileBlit(w, column, row + 64);
      if (column == 0) {
        TileBlit(w, 64, row);
        if (row < 16) TileBlit(w, 64, row + 64);
      }
    }
  return 1;
}

// ---- the motion objects ----

uint16_t L_SpritePlane::word(int object, int array) const {
  const uint8_t* p = objects + 2 * object + 0x80 * array;
  return uint16_t((p[0] << 8) | p[1]);
}

int L_SpritePlane::Render() {
  drawn = 0;
  if (palette) palette->UpdatePal();
  uint16_t* target;
  int pitch, targetWidth, targetHeight;
  if (buffer) {
    target = reinterpret_cast<uint16_t*>(buffer.get());
    pitch = targetWidth = width;
    targetHeight = height;
  } else if (gVideo) {
    target = gVideo;
    pitch = gWidth * gPixSize / 2;
    targetWidth = gWidth;
    targetHeight = gHeight;
  } else {
    return 0;
  }
  if (!objects || !latch || !palette || !tiles || originX < 0 || originY < 0) return 1;
  target += originY * pitch + originX;
  const int hs = machine::Hscroll() + (CutOffMode ? kCutOffLeft : 0), vs = machine::Vscroll();
  const int base = (*latch & gled::kMotionBankBit) ? kBankObjects : 0;
  bool visited[kObjects] = {};
  for (int n = base; !visited[n & 63]; n = base + (word(n, 3) & 0x3FF)) {
    visited[n & 63] = true;
    draw(n, target, pitch, targetWidth - originX, targetHeight - originY, hs, vs);
  }
  return 1;
}

// One object, clipped to the window (and to the target). The column of tiles
// is read tile by tile within the 2048 motion-object tiles, so a code near the
// end of the store never reads past it.
void L_SpritePlane::draw(int object, uint16_t* target, int pitch, int right, int bottom, int hs, int vs) {
  const uint16_t a = word(object, 2), b = word(object, 0), c = word(object, 1);
  const bool flip = (b & 0x8000) != 0;
  const int ww = CutOffMode ? kCutOffWidth : kWindowWidth;

  // Columns. In cut-off mode x stays a 9-bit position, so an object near the
  // left edge is cut like any other.
  int x = (a >> 5) & 0x1FF, w = 8, skipColumns = 0;
  if (CutOffMode) x = (x - kCutOffLeft) & 0x1FF;
  if (((x + 8) & 0x1FF) > ww) {
    const int cut = ((x + 8) & 0x1FF) - ww;
    w -= cut;
    if (flip) skipColumns = cut;
  }
  if (w <= 0) return;
  if (x >= ww) {
    const int cut = 512 - x;
    w -= cut;
    if (w <= 0) return;
    if (!flip) skipColumns = cut;
    x = 0;
  }

  // Rows: the bottom line is 256 - p.
  const int p = (b >> 5) & 0x1FF;
  int h = ((b & 15) + 1) * 8, skipRows = 0;
  const int lowest = (256 - p) & 0x1FF;
  int top = (256 - p - h) & 0x1FF;
  if (lowest >= 241) h += 240 - lowest;
  if (h <= 0) return;
  if (top >= 240) {
    const int cut = 512 - top;
    h -= cut;
    if (h <= 0) return;
    skipRows = cut;
    top = 0;
  }
  h = std::min(h, bottom - top);
  if (h <= 0 || x >= right) return;

  const bool covered = (a & 0x8000) != 0;
  const uint16_t* colours = covered ? (fieldPalette ? fieldPalette->outbits(0) : nullptr) : palette->outbits((c >> 11) & 7);
  if (!colours || (covered && !shadow)) return;
  const int code = c & 0x7FF;
  uint16_t* out = target + top * pitch + x;
  // A covered object takes the shadow byte under each of its pixels; the
  // shadow's margins hold the lines and columns past 511.
  const uint8_t* under = covered ? shadow->PixAt((x + hs) & 0x1FF, (top + vs) & 0x1FF) : nullptr;
  for (int r = 0; r < h; ++r, out += pitch) {
    const int line = skipRows + r;
    const uint8_t* source =
        TileAt(uint32_t(code + line / 8) & (gled::kObjectTiles - 1)).pixel + (line & 7) * 8 + skipColumns;
    for (int i = 0; i < w; ++i) {
      if (!source[i]) continue;
      const int column = flip ? w - 1 - i : i;
      if (x + column >= right) continue;
      out[column] = covered ? colours[under[column]] : colours[source[i]];
    }
    if (under) under += L_ShadowPlane::kPitch;
  }
  ++drawn;
}
