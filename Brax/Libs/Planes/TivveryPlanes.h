// The first board's two display planes.
//
// TivveryPlane (play field): the board's 8-bit bitmap RAM (512 bytes a row)
// shown through the play-field palette, 336 x 240. When the bitmap's first 15
// rows equal logoHeader and logoLine the bitmap is cleared and the glue is
// asked to run 527 frames at once: the skip of the game's start-up logo. The
// two tables stand in for the logo's rows, which are data of the game's
// program ROM (not here): they hold a pattern of our own (below).
//
// H_SpritePlane (motion objects): object n (0-255) is four big-endian words at
// motion RAM + 8n:
//   word 0  bits 0-7: next object of the same link list
//   word 1  bits 0-14: code (first tile); 0 = no object
//   word 2  bits 7-15: x (9 bits); bits 0-3: palette bank
//   word 3  bits 7-15: y (9 bits, signed); bits 4-6: width - 1; bits 0-2:
//           height - 1 (in 8 x 8 tiles); bit 3: horizontal flip
// Eight link lists start at the heads (bits 0-7 of the word at heads + 16k);
// list k draws in the band of rows 64k .. 64k + 64 (below 240), lists 4-7 the
// same bands again. Objects are drawn in list order, later over earlier, with
// pixel 0 transparent.
//
// ZOFF's board has the same motion objects with three differences, set on its
// plane: a 12-bit code (codeMask), a vertical position that wraps at 256
// lines (linesWrap: the top line is (512 - y - height) AND 255, so an object
// near y 0 shows at the bottom of the screen), and objects drawn even while
// frames are skipped (skipsWithFrames false).
#pragma once

#include <array>
#include <cstdint>

#include "Palettes.h"
#include "Planes.h"
#include "SpriteCache.h"

// 68000 addresses of the board's video memory.
constexpr uint32_t kTivveryBitmap = 0x200004;
constexpr uint32_t kTivveryPlayfieldPalette = 0x3C0000;
constexpr uint32_t kTivveryMotionPalette = 0x3C0400;
constexpr uint32_t kTivveryMotionObjects = 0x3E0000;
constexpr uint32_t kTivveryLinkHeads = 0x3E3F40;

constexpr int kBitmapPitch = 512;
constexpr int kLogoRows = 14;
constexpr int kLogoWidth = 240;
constexpr int kLogoClearBytes = 80640;
constexpr int kLogoFrameSkip = 527;

// The rows the skip compares: rows 0-13 (logoHeader) and row 14 (logoLine),
// the first 240 bytes of each. The game's own logo rows are data of its
// program ROM, which is not here: these tables hold a pattern of our own
// (pixel (row, column) = 0x20 + ((column / 8 + row) & 0x1F)), so with the
// game's own ROM the skip never fires and the logo plays at its own pace
// until those rows are supplied.
constexpr uint8_t logoPixel(int row, int column) { return uint8_t(0x20 + ((column / 8 + row) & 0x1F)); }
using LogoRow = std::array<uint8_t, kLogoWidth>;
constexpr LogoRow makeLogoRow(int row) {
  LogoRow line{};
  for (int c = 0; c < kLogoWidth; ++c) line[c] = logoPixel(row, c);
  return line;
}
constexpr std::array<LogoRow, kLogoRows> makeLogoHeader() {
  std::array<LogoRow, kLogoRows> rows{};
  for (int r = 0; r < kLogoRows; ++r) rows[r] = makeLogoRow(r);
  return rows;
}
inline constexpr std::array<LogoRow, kLogoRows> logoHeader = makeLogoHeader();
inline constexpr LogoRow logoLine = makeLogoRow(kLogoRows);

class TivveryPlane : public metaTilePlane16H<64, 32, unsigned short, wintile8, unsigned char> {
public:
  TivveryPlane();
  // The bitmap is drawn directly: there are no cells to decode.
  TileRef DecodeCell(unsigned short) const override { return {0, 0, false}; }
  int Render() override;
  // The board's bitmap RAM (at least 240 rows of 512 bytes).
  void AssignHW(uint8_t* bitmap) { this->bitmap = bitmap; }

  uint8_t* bitmap = nullptr;
  uint16_t pal[256] = {};  // the play-field palette as output pixels

private:
  bool showsLogo() const;
};

class H_SpritePlane : public metaSpritePlane<MOTION, wintile8, Pixel16> {
public:
  // The draw list holds every push of the eight lists (8 x 256 objects).
  static constexpr int kObjects = 256;
  static constexpr int kLists = 8;
  static constexpr int kStack = kLists * kObjects;
  struct DrawEntry {
    int32_t object, top, bottom;
  };

  // The sprite cache's index entries and pool bytes.
  explicit H_SpritePlane(int cacheEntries = 32768, int cachePool = 0x200000) : cache(cacheEntries, cachePool, 64) {}

  // Motion RAM (256 objects of 8 bytes) and the link heads in the memory image.
  void AssignHW(const uint8_t* motionObjects, const uint8_t* linkHeads) {
    objects = motionObjects;
    heads = linkHeads;
  }
  int Render() override;
  // Collects the draw list from the link lists.
  virtual void PreRender();
  // Draws the list; 1 without drawing while frames are skipped (gFrameSkip 2
  // or more, when skipsWithFrames), 0 without a surface.
  virtual int ImageRender();
  // Draws one object clipped to the rows MIN_Y .. MAX_Y - 1.
  virtual void Image(int object);

  SpriteCache cache;
  DrawEntry mobstak[kStack] = {};
  int32_t mobptr = kStack;  // lowest filled entry; kStack = empty
  int32_t MIN_Y = 0, MAX_Y = 0;
  uint16_t* destination = nullptr;
  int32_t pitch = 0;
  // The code bits of word 1, and the vertical form (see above).
  uint16_t codeMask = 0x7FFF;
  bool linesWrap = false;
  bool skipsWithFrames = true;

protected:
  uint16_t word(int object, int n) const;

  const uint8_t* objects = nullptr;
  const uint8_t* heads = nullptr;
  int32_t clipWidth = 0;  // columns of the surface right of the origin
};
