// ZOFF's planes through the game interface: the play field's cells with
// their banks and flips, the logo removal, and the motion objects' clipping
// and code bounds, drawn from memory the test sets (the program not run).
#include <algorithm>
#include <cstring>

#include "CGameCart.h"
#include "FrameSurface.h"
#include "ZoffPlanes.h"
#include "test_content.h"
#include "zoff_board.h"
#include "zoff_test.h"

namespace zoff_test {
namespace {

using namespace zoff;

class Planes : public ZoffTest {
protected:
  void SetUp() override {
    ZoffTest::SetUp();
    writeArchive();
    boot();
    std::memset(at(kRamStart), 0, 0x20000);
    // Play-field bank 1 colour 1 and bank 2 colour 1; object bank 1 colour 15.
    colour(kPlayfieldPalette, 16 + 1, 0x7C00);
    colour(kPlayfieldPalette, 32 + 1, 0x001F);
    colour(kMotionPalette, 16 + 15, 0x03E0);
  }
  static void colour(uint32_t palette, int index, uint16_t rgb) {
    uint8_t* entry = at(palette + 4 * uint32_t(index));
    entry[0] = uint8_t(rgb >> 8), entry[1] = 0, entry[2] = uint8_t(rgb), entry[3] = 0;
  }
  static void cell(int column, int row, uint16_t w, int bank) {
    pokeW(kPlayfieldMap + 2 * uint32_t(column * 32 + row), w);
    pokeW(kAttributeMap + 2 * uint32_t(column * 32 + row), uint32_t(bank) << 8);
  }
  // Object n alone in list k (drawn in lines 64k to 64k + 63), in bank 1: x,
  // word 3's y field, code, w x h tiles.
  static void object(int n, int x, int y, int code, int w, int h, int list = 0, bool flip = false) {
    for (int k = 0; k < 8; ++k) pokeW(kLinkHeads + 16 * uint32_t(k), 0);
    const uint32_t at = kMotionObjects + 8 * uint32_t(n);
    pokeW(at, uint32_t(n));  // links to itself: the list ends
    pokeW(at + 2, uint32_t(code));
    pokeW(at + 4, uint32_t(x) << 7 | 1);
    pokeW(at + 6, uint32_t(y) << 7 | uint32_t(w - 1) << 4 | uint32_t(h - 1) | (flip ? 8 : 0));
    pokeW(kLinkHeads + 16 * uint32_t(list), uint32_t(n));
  }
  uint16_t pixel(int x, int y) const { return surface[size_t(y) * kWidth + x]; }
  int countOf(uint16_t value) const {
    int n = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 336; ++x) n += pixel(x, y) == value;
    return n;
  }
};

// Tile 1 is solid colour 1; the glyph 'L' (tile 0x4C) shows the flip: its
// stem at column 1 (or 6 when flipped).
TEST_F(Planes, CellsTakeTheirBankFromTheAttributeMapAndFlipWithBit15) {
  cell(0, 29, 1, 1);
  cell(3, 2, 0x4C, 2);
  cell(5, 2, 0x804C, 2);
  draw();
  const uint16_t bank1 = pixel(0, 239), bank2 = pixel(3 * 8 + 1, 2 * 8);
  EXPECT_NE(bank1, bank2);
  EXPECT_NE(bank1, pixel(8, 239));  // a blank cell: bank 0's colour 0
  EXPECT_EQ(pixel(3 * 8 + 1, 2 * 8 + 3), bank2);
  EXPECT_NE(pixel(3 * 8 + 6, 2 * 8 + 3), bank2);
  EXPECT_EQ(pixel(5 * 8 + 6, 2 * 8 + 3), bank2);  // mirrored
  EXPECT_NE(pixel(5 * 8 + 1, 2 * 8 + 3), bank2);
}

// A cell's 14-bit tile number reaches every tile of the store, the motion
// objects' tiles from 8192 on included (the ball is object tile 5; the last
// tile gets a pattern of the test's).
TEST_F(Planes, CellsDrawAnyTileOfTheStore) {
  for (int p = 0; p < 16; ++p) colour(kPlayfieldPalette, 48 + p, uint16_t(0x0421 * p + 1));
  uint8_t* store = theGameCart.tiles;
  for (int i = 0; i < 64; ++i) store[(kTiles - 1) * 64 + i] = uint8_t((i / 8 + i % 8) & 15);
  const auto* palette = static_cast<const ZoffTilePlane*>(theGameCart.planes[CGame::PlayField])->palette.get();
  for (int tile : {kObjectTile + 5, kTiles - 1}) {
    SCOPED_TRACE(tile);
    const uint8_t* pixels = store + tile * 64;
    ASSERT_NE(std::memcmp(pixels, store + (tile & (kObjectTile - 1)) * 64, 64), 0) << "a tile of its own";
    cell(4, 6, uint16_t(tile), 3);
    draw();
    const uint16_t* colours = palette->outbits(3);
    EXPECT_NE(colours[1], colours[2]);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(pixel(4 * 8 + x, 6 * 8 + y), colours[pixels[y * 8 + x]]) << x << "," << y;
  }
}

TEST_F(Planes, TheLogoIsClearedFromTheMapOnlyWhenAllOfItShows) {
  struct Case {
    const char* what;
    bool whole;
  };
  for (const Case& c : {Case{"whole logo", true}, Case{"one cell differs", false}}) {
    SCOPED_TRACE(c.what);
    for (int col = 0; col < kGridColumns; ++col)
      for (int r = 0; r < kGridRows; ++r) cell(kGridFirstColumn + col, kGridFirstRow + r, logoGrid[col][r], 1);
    if (!c.whole) cell(kGridFirstColumn + 5, kGridFirstRow + 8, 0x1372, 1);
    draw();
    const uint32_t first = kPlayfieldMap + 2 * uint32_t((kGridFirstColumn + 2) * 32 + kGridFirstRow);
    EXPECT_EQ(word(first), c.whole ? 0u : 0x1356u);
    EXPECT_EQ(word(kPlayfieldMap + 2 * uint32_t((kGridFirstColumn + 5) * 32 + kGridFirstRow + 8)),
              c.whole ? 0u : 0x1372u);
  }
}

// Every colour of object bank 1 is green: the green pixels are the object's
// shape (the ball, code 5, 8 x 8; the marker, code 1, 16 x 16), pixel 0
// transparent.
TEST_F(Planes, ObjectsAreDrawnAtTheirPlaceAndClippedAtTheEdges) {
  constexpr uint16_t kGreen = 0x03E0;
  for (int i = 1; i < 16; ++i) colour(kMotionPalette, 16 + i, kGreen);
  auto shape = [](int size) {
    int n = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) n += testcontent::BallShade(x, y, size) != 0;
    return n;
  };
  struct Case {
    const char* what;
    int x, y, code, w, h;  // y: word 3's field; the top line is (512 - y) - 8h
    int list;
    int shown;             // green pixels
    int centreX, centreY;  // a pixel inside the shape, when shown
  };
  const Case kCases[] = {
      {"ball at (100, 20)", 100, 512 - 20 - 8, 5, 1, 1, 0, shape(8), 104, 24},
      {"marker at (200, 100) in list 1", 200, 512 - 100 - 16, 1, 2, 2, 1, shape(16), 208, 108},
      {"ball at (100, 60): lines 64 on are not list 0's", 100, 512 - 60 - 8, 5, 1, 1, 0, 22, 104, 62},
      {"y = 0, two tiles high: top 240, above the screen, cut away", 100, 0, 5, 1, 2, 0, 0, 0, 0},
      {"x = 336: right of the window, cut away", 336, 512 - 20 - 8, 5, 1, 1, 0, 0, 0, 0},
      {"x = 508: half left of the screen", 508, 512 - 20 - 8, 5, 1, 1, 0, shape(8) / 2, 0, 24},
      {"code 4095, 2 x 2 tiles past the tile store: not drawn", 100, 512 - 20 - 16, 4095, 2, 2, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    object(1, c.x, c.y, c.code, c.w, c.h, c.list);
    draw();
    EXPECT_EQ(countOf(kGreen), c.shown);
    if (c.shown) {
      EXPECT_EQ(pixel(c.centreX, c.centreY), kGreen);
    }
  }
  // Unlike the first board's, these objects are drawn while frames are skipped.
  std::fill(surface.begin(), surface.end(), 0);
  object(1, 100, 512 - 20 - 8, 5, 1, 1);
  gFrameSkip = 527;
  draw();
  gFrameSkip = 1;
  EXPECT_EQ(countOf(kGreen), shape(8));
}

}  // namespace
}  // namespace zoff_test
