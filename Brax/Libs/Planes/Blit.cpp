/*
 * Copies pixel rectangles row by row with memcpy. memblit1 is the byte copy the others build on,
 * and memblit2 doubles both pitches and the width for 16-bit pixels. blitWrappedWindow cuts a
 * window of a wrapping buffer into up to four memblit1 calls. asm_TileBlit0 writes one 8 x 8 tile,
 * adding a saturating offset to its pixels.
 */
#include "Blit.h"

#include <algorithm>
#include <cstring>

void memblit1(void* destination, int destinationPitch, const void* source, int sourcePitch,
              int width, int rows) {
  // This guard is also what skips blitWrappedWindow's empty rectangles, which have a width or row
  // count of zero.
  if (width <= 0 || rows <= 0) return;
  auto* d = static_cast<uint8_t*>(destination);
  auto* s = static_cast<const uint8_t*>(source);
  for (int r = 0; r < rows; ++r, d += destinationPitch, s += sourcePitch) std::memcpy(d, s, size_t(width));
}

void memblit2(uint16_t* destination, int destinationPitch, const uint16_t* source, int sourcePitch,
              int width, int rows) {
  // Pitches and width are given in pixels; doubling them gives bytes. A pitch of 336 pixels
  // becomes 672 bytes.
  memblit1(destination, destinationPitch * 2, source, sourcePitch * 2, width * 2, rows);
}

void blitWrappedWindow(void* destination, int destinationPitch, const void* source, int bufferWidth,
                       int bufferHeight, int pixelBytes, int x0, int y0, int width, int rows) {
  if (width <= 0 || rows <= 0) return;
  // Example: with bufferWidth 512, x0 500 and width 336, rightPart is 324 and leftPart is 12. With
  // bufferHeight 512, y0 0 and rows 240, bottomPart is 0 and only the top rectangles copy
  // anything.
  const int rightPart = std::max(0, x0 + width - bufferWidth);   // columns wrapped to x 0
  const int bottomPart = std::max(0, y0 + rows - bufferHeight);  // rows wrapped to y 0
  const int leftPart = width - rightPart, topPart = rows - bottomPart;
  struct Rect {
    int left, top, width, rows, toX, toY;
  };
  const Rect rects[4] = {
      {x0, y0, leftPart, topPart, 0, 0},
      {0, y0, rightPart, topPart, leftPart, 0},
      {x0, 0, leftPart, bottomPart, 0, topPart},
      {0, 0, rightPart, bottomPart, leftPart, topPart},
  };
  auto* d = static_cast<uint8_t*>(destination);
  auto* s = static_cast<const uint8_t*>(source);
  const int sourcePitch = bufferWidth * pixelBytes;
  // The four rectangles land on separate parts of the destination, so the order of the copies does
  // not change the result.
  for (int i = 3; i >= 0; --i) {
    const Rect& r = rects[i];
    memblit1(d + r.toY * destinationPitch + r.toX * pixelBytes, destinationPitch,
             s + r.top * sourcePitch + r.left * pixelBytes, sourcePitch, r.width * pixelBytes, r.rows);
  }
}

void asm_TileBlit0(const uint8_t* tile, uint8_t* destination, int pitch, int add) {
  // Only the low byte of add counts. An add of 0x130 gives an offset of 48, so a pixel of 200
  // becomes 248 and a pixel of 220 clips to 255.
  const unsigned offset = unsigned(add) & 0xFF;
  for (int r = 0; r < 8; ++r, tile += 8, destination += pitch)
    for (int i = 0; i < 8; ++i) {
      const unsigned p = tile[i];
      destination[i] = uint8_t(p == 0 ? 0 : (p + offset > 255 ? 255 : p + offset));
    }
}
