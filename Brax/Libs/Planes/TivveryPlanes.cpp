/*
 * Draws the first board's play field and motion objects. TivveryPlane::Render converts all 256
 * palette entries every frame, clears the bitmap and sets gFrameSkip when the logo rows match,
 * then copies the bitmap through that palette to the surface. H_SpritePlane::Render updates its
 * palette, then PreRender pushes each list's objects down from the top of mobstak, and ImageRender
 * draws from the top entry down, so an object pushed later is drawn over earlier ones. Image clips
 * each object to its band and to the surface.
 */
#include "TivveryPlanes.h"

#include <algorithm>
#include <cstring>

namespace {
using Map = ColorMapK<TivveryColor>;
constexpr int kScreenHeight = kWindowHeight;
// Each link list covers a band of 64 rows.
constexpr int kBandRows = 64;
}  // namespace

// ---- play field ----

TivveryPlane::TivveryPlane() : metaTilePlane16H(false) {}

bool TivveryPlane::showsLogo() const {
  // Row 14 (logoLine) is compared first, so most frames end after a single comparison.
  if (std::memcmp(bitmap + kLogoRows * kBitmapPitch, logoLine.data(), kLogoWidth) != 0) return false;
  for (int r = 0; r < kLogoRows; ++r)
    if (std::memcmp(bitmap + r * kBitmapPitch, logoHeader[r].data(), kLogoWidth) != 0) return false;
  return true;
}

int TivveryPlane::Render() {
  if (bitmap && showsLogo()) {
    std::memset(bitmap, 0, kLogoClearBytes);
    gFrameSkip = kLogoFrameSkip;
  }
  if (palette && palette->source) {
    const uint8_t* entry = palette->source;
    for (int i = 0; i < 256; ++i, entry += TivveryColor::kEntryBytes) pal[i] = Map::PaletteMap[TivveryColor::index(entry)];
  }
  if (!gVideo) return 0;
  if (!bitmap) return 1;
  // Columns and rows are clipped to the surface right of and below the origin. A negative origin
  // draws nothing but still returns 1.
  const int columns = std::min(kWindowWidth, gWidth - originX);
  const int rows = std::min(kWindowHeight, gHeight - originY);
  if (originX < 0 || originY < 0) return 1;
  const uint8_t* source = bitmap + (CutOffMode ? kCutOffLeft : 0);
  uint16_t* out = gVideo + originY * gWidth + originX;
  for (int r = 0; r < rows; ++r, source += kBitmapPitch, out += gWidth)
    for (int c = 0; c < columns; ++c) out[c] = pal[source[c]];
  return 1;
}

// ---- motion objects ----

uint16_t H_SpritePlane::word(int object, int n) const {
  const uint8_t* p = objects + object * 8 + n * 2;
  return uint16_t((p[0] << 8) | p[1]);
}

int H_SpritePlane::Render() {
  if (palette) palette->UpdatePal();
  PreRender();
  return ImageRender();
}

void H_SpritePlane::PreRender() {
  mobptr = kStack;
  if (!objects || !heads) return;
  int top = 0;
  // Marks the objects already met, so a looping list such as 6 -> 7 -> 6 pushes each object once.
  bool visited[kObjects];
  for (int k = 0; k < kLists; ++k) {
    const int bottom = std::min(top + kBandRows, kScreenHeight);
    std::fill(std::begin(visited), std::end(visited), false);
    // Odd byte = low byte of the big-endian head word.
    int object = heads[16 * k + 1];  // low byte of head word k
    while (!visited[object]) {
      visited[object] = true;
      // Code 0 is not drawn. The mobptr check keeps every push inside mobstak.
      if ((word(object, 1) & codeMask) != 0 && mobptr > 0) mobstak[--mobptr] = {object, top, bottom};
      object = word(object, 0) & 0xFF;
    }
    // Wraps for lists 4-7: k = 4 gives 256 & 255 = 0. For k = 3 the bottom is min(256, 240) = 240.
    top = (top + kBandRows) & 255;
  }
}

int H_SpritePlane::ImageRender() {
  if (skipsWithFrames && gFrameSkip >= 2) return 1;
  if (!gVideo) return 0;
  if (originX < 0 || originY < 0) return 1;
  destination = gVideo + originY * gWidth + originX;
  pitch = gWidth;
  clipWidth = gWidth - originX;
  const int lastRow = gHeight - originY;
  for (int i = kStack - 1; i >= mobptr; --i) {
    MIN_Y = mobstak[i].top;
    MAX_Y = std::min(mobstak[i].bottom, lastRow);
    Image(mobstak[i].object);
  }
  return 1;
}

void H_SpritePlane::Image(int object) {
  const uint16_t w1 = word(object, 1), w2 = word(object, 2), w3 = word(object, 3);
  const int ww = std::min(CutOffMode ? kCutOffWidth : kWindowWidth, clipWidth);
  const int cx = ((w3 >> 4) & 7) + 1, cy = (w3 & 7) + 1;
  const bool flip = w3 & 8;
  int w = cx * 8, h = cy * 8, skip = 0;

  int x = w2 >> 7;
  if (CutOffMode) x -= kCutOffLeft;
  // Computed before x is masked. For x = 500 and w = 32, right = 532 & 511 = 20, and the left-edge
  // case below then leaves w = 20 and skip = 12.
  const int right = (x + w) & 511;
  x &= 511;
  // The int16_t cast makes y signed. The top line is -(y + height).
  int top = -((int16_t(w3) >> 7) + h);
  int bottom = top + h;
  if (linesWrap) {
    top &= 255;
    bottom &= 255;
  }

  if (right > ww) {
    w -= right - ww;
    if (w <= 0) return;
    // A flipped object reads its row backwards, so the columns cut at the right come off the start
    // of the source. For x = 320 and w = 32: skip = 16, and the leftmost column shows pixel 31.
    if (flip) skip = right - ww;
  }
  if (bottom > MAX_Y) {
    h -= bottom - MAX_Y;
    if (h <= 0) return;
  }
  // Any x from 336 to 511 counts as wrapped past the left edge, with 512 - x columns hidden.
  if (x >= kWindowWidth) {  // starts left of the screen
    const int d = 512 - x;
    w -= d;
    if (w <= 0) return;
    if (!flip) skip = d;
    x = 0;
  }
  if (top >= kScreenHeight) {  // starts above the screen
    const int d = 256 - top;
    h -= d;
    if (h <= 0) return;
    // Each hidden row skips one full image row of cx * 8 bytes.
    skip += d * cx * 8;
    top = 0;
  }
  if (top < MIN_Y) {
    const int d = MIN_Y - top;
    h -= d;
    if (h <= 0) return;
    skip += d * cx * 8;
    top = MIN_Y;
  }

  const uint8_t* image = cache.Fetch(uint16_t(w1 & codeMask), {cx, cy});
  // A null fetch, such as codes past the tile store, skips the object.
  if (!image || !palette) return;
  const uint16_t* colours = palette->outbits(w2 & 15);
  const int imageWidth = cx * 8;
  const uint8_t* source = image + skip;
  uint16_t* out = destination + top * pitch + x;
  for (int r = 0; r < h; ++r, source += imageWidth, out += pitch) {
    if (flip) {
      for (int i = 0; i < w; ++i)
        if (const uint8_t p = source[w - 1 - i]) out[i] = colours[p];
    } else {
      for (int i = 0; i < w; ++i)
        if (const uint8_t p = source[i]) out[i] = colours[p];
    }
  }
}
