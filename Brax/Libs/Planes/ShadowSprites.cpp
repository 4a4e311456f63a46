/*
 * Draws motion objects whose pixel value 1 shows the play field beneath them, for two boards that
 * keep their objects differently. The shared base reads the frame's scroll and takes the surface
 * at the drawing origin. It then draws one object from its code, X and Y words, clipping columns
 * to the window and rows to MIN_Y..MAX_Y. The GRAS plane first walks its link lists into a draw
 * list that grows downward, each entry carrying its list's screen band, then draws that list. The
 * HOLMG plane walks its heads' lists and draws each object at once over the whole window.
 */
#include "ShadowSprites.h"

#include <algorithm>

namespace {
uint16_t bigEndian(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
}  // namespace

bool ShadowSpritePlane::lockSurface() {
  if (!gVideo) return false;
  destination = gVideo + originY * gWidth + originX;
  pitch = gWidth;
  clipWidth = gWidth - originX;
  clipHeight = gHeight - originY;
  return originX >= 0 && originY >= 0;
}

void ShadowSpritePlane::storeScroll() {
  h = hscroll ? hscroll() : 0;
  v = vscroll ? vscroll() : 0;
}

void ShadowSpritePlane::drawObject(uint16_t code, uint16_t xWord, uint16_t yWord, bool flip,
                                   const uint16_t* fieldColours) {
  const int cx = ((yWord >> 3) & 7) + 1, cy = (yWord & 7) + 1;
  const int objectWidth = cx * 8, objectHeight = cy * 8;
  const int mapX = xWord >> 7;
  const int mapTop = -((yWord >> 7) + objectHeight) & 0x1FF;

  // Columns: an object whose screen x is 336 or more starts left of the screen.
  const int windowWidth = std::min(CutOffMode ? kCutOffWidth : kWindowWidth, clipWidth);
  int x = (mapX - h - (CutOffMode ? kCutOffLeft : 0)) & 511, firstColumn = 0;
  // Screen x wraps at 512: at x 500 the object's columns from 12 fall at screen 0, so a 64-wide
  // object shows 52 columns.
  if (x >= kWindowWidth) {
    firstColumn = 512 - x;
    x = 0;
  }
  const int w = std::min(objectWidth - firstColumn, windowWidth - x);
  if (w <= 0) return;

  // Rows: a screen top of 240 or more starts above the screen; then the rows
  // between MIN_Y and MAX_Y.
  int top = (mapTop - v) & 511, firstRow = 0;
  // As with columns, a wrapped top above the screen skips the rows lying above row 0.
  if (top >= kWindowHeight) {
    firstRow = 512 - top;
    top = 0;
  }
  if (top < MIN_Y) {
    firstRow += MIN_Y - top;
    top = MIN_Y;
  }
  const int rows = std::min(objectHeight - firstRow, std::min(int(MAX_Y), int(clipHeight)) - top);
  if (rows <= 0) return;

  const uint8_t* image = cache.Fetch(code, {cx, cy});
  if (!image || !palette) return;
  const uint16_t* colours = palette->outbits(xWord & 15);
  // Without a shadow or field colours, pixel 1 takes the object's own bank colours.
  if (!shadow || !fieldColours) fieldColours = colours;
  for (int r = 0; r < rows; ++r) {
    const int objectRow = firstRow + r;
    const uint8_t* source = image + objectRow * objectWidth;
    // The shadow row is read in screen order from the first shown column, so flip changes only
    // which object pixel is taken, not the field pixel under it.
    const uint8_t* under = shadow ? shadow->PixAt(mapX + firstColumn, mapTop + objectRow) : nullptr;
    uint16_t* out = destination + (top + r) * pitch + x;
    for (int i = 0; i < w; ++i) {
      const int column = firstColumn + i;
      const uint8_t p = source[flip ? objectWidth - 1 - column : column];
      if (p == 0) continue;
      out[i] = (p == 1 && under) ? fieldColours[under[i]] : colours[p];
    }
  }
}

// ---- GRAS ----

namespace gras {

uint16_t H_SpritePlane::word(int object, int n) const { return bigEndian(objects + object * 8 + n * 2); }

int H_SpritePlane::Render() {
  if (palette) palette->UpdatePal();
  PreRender();
  return ImageRender();
}

// List k covers the 64 map lines from 64k; its band is where they fall on
// the screen after the vertical scroll.
void H_SpritePlane::PreRender() {
  storeScroll();
  // Resetting mobptr empties the draw list before any early return, so a frame without object RAM
  // draws nothing.
  mobptr = kStack;
  if (!objects || !heads) return;
  int top = -v & 0x1FF, bottom = (64 - v) & 0x1FF;
  bool visited[kObjects];
  for (int k = 0; k < kLists; ++k, top = (top + 64) & 0x1FF, bottom = (bottom + 64) & 0x1FF) {
    const int bandTop = bottom < top ? 0 : top;
    const int bandBottom = bottom < top ? bottom : std::min(top + 64, kWindowHeight);
    if (bandTop >= kWindowHeight) continue;
    // visited is cleared per list, so an object reached from two lists is pushed once for each,
    // with each band.
    std::fill(std::begin(visited), std::end(visited), false);
    int object = bigEndian(heads + 16 * k) & 0x3FF;
    while (!visited[object]) {
      visited[object] = true;
      // Code 0 marks no object, and a full draw list drops further pushes.
      if (word(object, 0) != 0 && mobptr > 0) mobstak[--mobptr] = {object, bandTop, bandBottom};
      object = word(object, 3) & 0x3FF;
    }
  }
}

int H_SpritePlane::ImageRender() {
  // Without video nothing is drawn and 0 is returned; a negative origin draws nothing but still
  // reports 1.
  if (!lockSurface()) return gVideo ? 1 : 0;
  // Entries are drawn in the order pushed, from the stack's top end down, so later objects cover
  // earlier ones.
  for (int i = kStack - 1; i >= mobptr; --i) {
    MIN_Y = mobstak[i].top;
    MAX_Y = mobstak[i].bottom;
    Image(mobstak[i].object);
  }
  return 1;
}

void H_SpritePlane::Image(int object) {
  const uint16_t x = word(object, 1), y = word(object, 2);
  // Bank 0 sees the play field through fieldPalette, other banks through the shadow plane's
  // palette.
  const basePal<uint16_t>* through = (x & 15) ? (shadow ? shadow->palette.get() : nullptr) : fieldPalette;
  drawObject(word(object, 0), x, y, (y & 0x40) != 0, through ? through->outbits(0) : nullptr);
}

}  // namespace gras

// ---- HOLMG ----

namespace holmg {

uint16_t H_SpritePlane::word(int table, int object) const {
  return bigEndian(tables + table * 0x800 + object * 2);
}

int H_SpritePlane::Render() {
  drawn = 0;
  if (palette) palette->UpdatePal();
  // visited spans all heads, so each object is drawn at most once per frame however many lists
  // reach it.
  bool visited[kObjects] = {};
  if (!lockSurface()) return gVideo ? 1 : 0;
  storeScroll();
  if (!tables || !heads) return 1;
  MIN_Y = 0;
  MAX_Y = kWindowHeight;
  uint16_t previous = 0;
  for (int k = 0; k < kHeads; ++k) {
    const uint16_t head = bigEndian(heads + 2 * k);
    int object = head & 0x3FF;
    // A head word equal to the one before it, including a first head of 0, or a start already
    // drawn is skipped.
    const bool skip = head == previous || visited[object];
    previous = head;
    if (skip) continue;
    while (!visited[object]) {
      visited[object] = true;
      Image(object);
      object = word(3, object) & 0x3FF;
    }
  }
  return 1;
}

void H_SpritePlane::Image(int object) {
  ++drawn;
  const basePal<uint16_t>* through = shadow ? shadow->palette.get() : nullptr;
  // Only 15 code bits name the first tile, and HOLMG objects are never flipped.
  drawObject(word(0, object) & 0x7FFF, word(1, object), word(2, object), false,
             through ? through->outbits(0) : nullptr);
}

}  // namespace holmg
