// GLEDDO's planes through the game interface, drawn from video RAM the test
// sets (the program not run): the play field's cells, the shadow copy with
// its margins, and the motion objects: their clipping, the object bank, the
// covering play field and the bound of their tile codes.
#include <cstring>

#include "CGameCart.h"
#include "FrameSurface.h"
#include "GledPlanes.h"
#include "family_a.h"
#include "gled_board.h"
#include "gled_test.h"

namespace gled_test {
namespace {

using namespace gled;
using namespace family_a;

class Planes : public GledTest {
protected:
  void SetUp() override {
    GledTest::SetUp();
    writeArchive();
    boot();
    std::memset(at(kVideoRam), 0, 0x4000);
    std::memset(at(kColourRam), 0, 0x600);
    generic68::bus_writew(kVscroll, 0);
    *at(kPageLatch) = 0;
    // Play-field colours: bank b colour i is the word 0xF000 + 0x100 b + i,
    // so a drawn pixel tells its bank and index; objects likewise from 0xF800.
    for (uint32_t b = 0; b < 4; ++b)
      for (uint32_t i = 0; i < 32; ++i) pokeW(kFieldPalette + 64 * b + 2 * i, 0xF000 + 0x100 * b + i);
    for (uint32_t b = 0; b < 8; ++b)
      for (uint32_t i = 0; i < 16; ++i) pokeW(kObjectPalette + 32 * b + 2 * i, 0xF800 + 0x10 * b + i);
    endList(0);
  }
  void TearDown() override {
    CutOffMode = 0;
    GledTest::TearDown();
  }
  static uint16_t fieldColour(int bank, int index) { return KelpColorMap::PaletteMap[swap(0xF000 + 0x100 * bank + index)]; }
  static uint16_t objectColour(int bank, int index) { return KelpColorMap::PaletteMap[swap(0xF800 + 0x10 * bank + index)]; }
  static uint16_t swap(int w) { return uint16_t((w & 0xFF) << 8 | (w >> 8 & 0xFF)); }
  static uint8_t* objectTile(int n) { return theGameCart.tiles + kObjectTilesAt + 64 * size_t(n); }
  static uint8_t* fieldTile(int n) { return theGameCart.tiles + kFieldTilesAt + 64 * size_t(n); }
  static void cell(int column, int row, uint16_t w) { pokeW(kPlayfieldMap + 2 * uint32_t(row * 64 + column), w); }
  // Object n: x, p (its bottom line is 256 - p), height in tiles, code, bank.
  static void object(int n, int x, int p, int tiles, int code, int bank, bool flip = false, bool covered = false,
                     int link = -1) {
    const uint32_t at = kMotionObjects + 2 * uint32_t(n);
    pokeW(at, uint32_t(p) << 5 | uint32_t(tiles - 1) | (flip ? 0x8000 : 0));
    pokeW(at + 0x80, uint32_t(code) | uint32_t(bank) << 11);
    pokeW(at + 0x100, uint32_t(x) << 5 | (covered ? 0x8000 : 0));
    pokeW(at + 0x180, uint32_t(link < 0 ? n : link));
  }
  // Object n ends the list: it links to itself.
  static void endList(int n) { object(n, 0x1FF, 0x1FF, 1, 0, 0); }
  uint16_t pixel(int x, int y) const { return surface[size_t(y) * kWidth + x]; }
  // Rows of column x that hold `value`.
  std::vector<int> rowsOf(int x, uint16_t value) const {
    std::vector<int> rows;
    for (int y = 0; y < 240; ++y)
      if (pixel(x, y) == value) rows.push_back(y);
    return rows;
  }
  static const L_ShadowPlane& shadow() { return *static_cast<L_ShadowPlane*>(theGameCart.planes[CGame::Extra]); }
};

// Tile bits 0-11, bank bits 12-13 (bit 14 is not a bank bit), flip bit 15;
// the shadow copy holds bank x 32 + pixel, never flipped, and repeats column
// 0 right of column 511 and rows 0-15 below line 511.
TEST_F(Planes, FieldCellsAndTheirShadowCopy) {
  uint8_t* tile = fieldTile(0x123);
  for (int i = 0; i < 64; ++i) tile[i] = uint8_t(1 + (i & 7));  // columns 0-7 hold 1-8
  cell(1, 1, 0x2123);           // bank 2
  cell(2, 1, 0x8000 | 0x5123);  // bank 1 (bit 14 ignored), flipped
  cell(0, 2, 0x3123);
  draw();
  EXPECT_EQ(pixel(8, 8), fieldColour(2, 1));
  EXPECT_EQ(pixel(15, 8), fieldColour(2, 8));
  EXPECT_EQ(pixel(16, 8), fieldColour(1, 8));  // mirrored
  EXPECT_EQ(pixel(23, 8), fieldColour(1, 1));
  EXPECT_EQ(*shadow().PixAt(16, 8), 32 + 1);  // the shadow is not mirrored
  EXPECT_EQ(*shadow().PixAt(23, 8), 32 + 8);
  EXPECT_EQ(*shadow().PixAt(512 + 3, 16), *shadow().PixAt(3, 16));
  EXPECT_EQ(*shadow().PixAt(3, 16), 96 + 4);
  EXPECT_EQ(*shadow().PixAt(8 + 2, 512 + 8), 64 + 3);

  // The vertical scroll moves the window and which rows the shadow copies.
  generic68::bus_writew(kVscroll, 8);
  draw();
  EXPECT_EQ(pixel(8, 0), fieldColour(2, 1));
}

// An object p = 20, four tiles high, has its bottom line at 236 and its top
// at 204; with p = 10 its bottom 246 is cut to 240: 26 rows drawn.
TEST_F(Planes, ObjectsSitAboveTheirBottomLineAndAreCutAtTheScreen) {
  std::memset(objectTile(5), 3, 4 * 64);
  struct Case {
    int p;
    int first, rows;
  };
  constexpr Case kCases[] = {{20, 204, 32}, {10, 214, 26}, {250, 0, 6}, {300, 0, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.p);
    object(0, 100, c.p, 4, 5, 1);
    std::fill(surface.begin(), surface.end(), 0);
    draw();
    const std::vector<int> rows = rowsOf(100, objectColour(1, 3));
    ASSERT_EQ(int(rows.size()), c.rows);
    if (c.rows) {
      EXPECT_EQ(rows.front(), c.first);
      EXPECT_EQ(rows.back(), c.first + c.rows - 1);
    }
  }
}

// Columns near the edges: pixel i of the tile's rows holds i + 1, so the
// colour at a column tells which source pixel landed there.
TEST_F(Planes, ObjectsAreCutAtTheLeftAndRightEdgesWithAndWithoutFlip) {
  uint8_t* tile = objectTile(9);
  for (int i = 0; i < 64; ++i) tile[i] = uint8_t(1 + (i & 7));
  struct Case {
    const char* what;
    int x;
    bool flip, cutOff;
    int column, source;  // a screen column and the source pixel it shows (-1: nothing)
  };
  constexpr Case kCases[] = {
      {"left edge: x 508 shows pixels 4-7", 508, false, false, 0, 4},
      {"left edge flipped: pixels 3-0", 508, true, false, 0, 3},
      {"right edge: x 332 shows pixels 0-3", 332, false, false, 335, 3},
      {"right edge flipped: pixels 7-4", 332, true, false, 335, 4},
      {"past the right edge: nothing", 340, false, false, 335, -1},
      {"cut-off mode: x 4 is 4 pixels left of the screen", 4, false, true, 0, 4},
      {"cut-off mode: x 4, nothing beyond its pixels", 4, false, true, 4, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CutOffMode = c.cutOff ? 1 : 0;
    object(0, c.x, 100, 1, 9, 2, c.flip);
    std::fill(surface.begin(), surface.end(), 0);
    draw();
    EXPECT_EQ(pixel(c.column, 150), c.source < 0 ? 0 : objectColour(2, c.source + 1));
    for (int y = 0; y < 240; ++y) EXPECT_EQ(pixel(kWidth - 1, y), 0);
  }
}

// Byte 0x860001 bit 3 selects bank 1: its list starts at object 256, whose
// words lie 0x200 bytes further on; the list follows the links (the bank's
// base added) and stops at an object already drawn.
TEST_F(Planes, TheLatchSelectsTheObjectBankAndLinksChainTheList) {
  std::memset(objectTile(5), 3, 64);
  object(0, 20, 100, 1, 5, 1, false, false, 1);
  object(1, 40, 100, 1, 5, 1, false, false, 0);
  object(256, 60, 100, 1, 5, 2, false, false, 3);  // bank 1: links to 256 + 3
  object(259, 80, 100, 1, 5, 3, false, false, 0);  // back to 256: the list ends
  draw();
  EXPECT_EQ(pixel(20, 150), objectColour(1, 3));
  EXPECT_EQ(pixel(40, 150), objectColour(1, 3));
  EXPECT_EQ(pixel(60, 150), 0);
  *at(kPageLatch) = kMotionBankBit;
  std::fill(surface.begin(), surface.end(), 0);
  draw();
  EXPECT_EQ(pixel(20, 150), 0);
  EXPECT_EQ(pixel(60, 150), objectColour(2, 3));
  EXPECT_EQ(pixel(80, 150), objectColour(3, 3));
  EXPECT_EQ(static_cast<L_SpritePlane*>(theGameCart.planes[CGame::Sprites])->drawn, 2);
}

// A covered object draws the play field's pixels in its shape over what was
// drawn before it (here another object), and leaves the rest alone.
TEST_F(Planes, ACoveredObjectShowsThePlayFieldInItsShape) {
  uint8_t* field = fieldTile(7);
  for (int i = 0; i < 64; ++i) field[i] = uint8_t(1 + (i & 7));
  for (int c = 0; c < 43; ++c)
    for (int r = 0; r < 31; ++r) cell(c, r, 0x1007);  // bank 1 everywhere
  std::memset(objectTile(5), 3, 64);                  // a solid square
  uint8_t* ring = objectTile(6);                      // a square with a hole in its left half
  std::memset(ring, 1, 64);
  for (int y = 2; y < 6; ++y) ring[y * 8 + 1] = ring[y * 8 + 2] = 0;
  object(0, 100, 100, 1, 5, 1, false, false, 1);
  object(1, 100, 100, 1, 6, 2, false, true, 0);
  draw();
  // Screen lines 148-155: the field's column pixel (x AND 7) + 1 of bank 1.
  EXPECT_EQ(pixel(100, 150), fieldColour(1, 1 + (100 & 7)));
  EXPECT_EQ(pixel(107, 150), fieldColour(1, 1 + (107 & 7)));
  EXPECT_EQ(pixel(101, 150), objectColour(1, 3));  // the hole: the first object shows
  EXPECT_EQ(pixel(99, 150), fieldColour(1, 1 + (99 & 7)));  // outside: the play field as drawn
}

// Code 2047 sixteen tiles high runs 15 tiles past the 2048 of the store: the
// column of tiles continues from tile 0 instead of reading past the store.
TEST_F(Planes, ObjectCodesNearTheEndOfTheStoreWrapWithinIt) {
  std::memset(objectTile(2047), 4, 64);
  std::memset(objectTile(0), 5, 64);
  std::memset(objectTile(14), 6, 64);
  object(0, 100, 16, 16, 2047, 1);  // bottom line 240, top 112
  draw();
  EXPECT_EQ(pixel(100, 112), objectColour(1, 4));
  EXPECT_EQ(pixel(100, 120), objectColour(1, 5));
  EXPECT_EQ(pixel(100, 239), objectColour(1, 6));
}

}  // namespace
}  // namespace gled_test
