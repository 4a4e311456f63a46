// The planes' pixels: play-field tiles through the scroll window, the
// alphanumeric cells, the motion objects with clipping, links and priority,
// and the palettes' colour allocation.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "VorqPlanes.h"

namespace vorq {
namespace {

class PlanesTest : public ::testing::Test {
protected:
  void SetUp() override {
    surface.assign(size_t(kScreenWidth) * kScreenHeight, 0x77);
    gVideo = reinterpret_cast<uint16_t*>(surface.data());
    gWidth = kScreenWidth;
    gHeight = kScreenHeight;
    gPixSize = 1;
    std::memset(playfield, 0, sizeof playfield);
    std::memset(alpha, 0, sizeof alpha);
    std::memset(lists, 0, sizeof lists);
    hs = vs = page0 = page1 = 0;
    src = {playfield, alpha, lists, &hs, &vs, &page0, &page1};
    tiles = std::make_unique<wintile8[]>(8192);
    std::memset(tiles.get(), 0, sizeof(wintile8) * 8192);
  }
  void TearDown() override { gVideo = nullptr; }
  uint8_t pixel(int x, int y) const { return surface[size_t(y) * kScreenWidth + x]; }
  void cell(int r, int c, uint16_t word) {
    playfield[2 * (r * 128 + c)] = uint8_t(word);
    playfield[2 * (r * 128 + c) + 1] = uint8_t(word >> 8);
  }
  // A tile whose pixel (x, y) is (x + y) & 15, or `value` everywhere.
  void gradientTile(int n) {
    for (int i = 0; i < 64; ++i) tiles[n].pixel[i] = uint8_t(((i & 7) + (i >> 3)) & 15);
  }

  std::vector<uint8_t> surface;
  uint8_t playfield[0x4000];
  uint8_t alpha[0x4000];
  uint8_t lists[6 * 2048];
  uint16_t hs, vs, page0, page1;
  PlaneSources src;
  std::unique_ptr<wintile8[]> tiles;
  uint8_t colours[256][4] = {};
};

TEST_F(PlanesTest, PlayfieldCellsDrawTheirPagedTileWithThePalette) {
  gradientTile(0x0805);
  VorqTilePlane plane;
  plane.src = src;
  plane.tiles = tiles.get();
  page0 = 0x0800;
  cell(0, 0, 0x4805);  // tile 5 of page 0, palette 1, priority class 1
  ASSERT_EQ(plane.Render(), 1);
  EXPECT_EQ(pixel(0, 0), 48);
  EXPECT_EQ(pixel(7, 7), 48 | 14);
  EXPECT_EQ(pixel(8, 0), 32);  // cell 0: tile 0, palette 0
  // bit 10 takes page 1; pages 8-15 wrap inside the 8192 tiles
  gradientTile(0x1C05);
  page1 = 0x3C00;
  cell(0, 1, 0x0405);
  plane.Render();
  EXPECT_EQ(pixel(9, 0), 32 | 1);
}

TEST_F(PlanesTest, TheWindowFollowsTheScrollAndWraps) {
  for (int c = 0; c < 128; ++c) {
    tiles[c].pixel[0] = uint8_t(c & 15);
    cell(0, c, uint16_t(c));
  }
  VorqTilePlane plane;
  plane.src = src;
  plane.tiles = tiles.get();
  hs = uint16_t(24 << 6);  // 3 cells in
  plane.Render();
  EXPECT_EQ(pixel(0, 0), 32 | 3);
  hs = uint16_t(1016 << 6);  // the last cell, then the first
  plane.Render();
  EXPECT_EQ(pixel(0, 0), 32 | (127 & 15));
  EXPECT_EQ(pixel(8, 0), 32 | 0);
  EXPECT_EQ(pixel(16, 0), 32 | 1);
  vs = uint16_t((8 * 63) << 6);  // row 63 at the top, row 0 below it
  plane.Render();
  EXPECT_EQ(pixel(8, 8), 32 | 0);
}

// 49 rows and 65 columns of cells from the scroll position are visible and
// drawn (wrapping at 64 and 128); the cells beyond them are not.
TEST_F(PlanesTest, FortyNineRowsOfSixtyFiveCellsAreDrawn) {
  for (int i = 0; i < 64; ++i) tiles[1].pixel[i] = 1;
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 128; ++c) cell(r, c, 1);
  struct Case {
    int firstRow, firstColumn, lastRow, lastColumn;
  } const cases[] = {{0, 0, 48, 64}, {60, 100, 44, 36}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.firstRow << " " << k.firstColumn);
    VorqTilePlane plane;
    plane.src = src;
    plane.tiles = tiles.get();
    hs = uint16_t((8 * k.firstColumn + 3) << 6);
    vs = uint16_t((8 * k.firstRow + 5) << 6);
    plane.Render();
    auto drawn = [&](int r, int c) { return plane.store()[size_t(8 * r) * VorqTilePlane::kStoreWidth + 8 * c] != 0; };
    EXPECT_TRUE(drawn(k.firstRow, k.firstColumn));
    EXPECT_TRUE(drawn(k.lastRow, k.lastColumn));
    EXPECT_TRUE(drawn(k.firstRow, k.lastColumn));
    EXPECT_TRUE(drawn(k.lastRow, k.firstColumn));
    EXPECT_FALSE(drawn((k.lastRow + 1) & 63, k.firstColumn));
    EXPECT_FALSE(drawn(k.firstRow, (k.lastColumn + 1) & 127));
    EXPECT_FALSE(drawn((k.firstRow + 63) & 63, k.firstColumn));
    EXPECT_FALSE(drawn(k.firstRow, (k.firstColumn + 127) & 127));
  }
}

TEST_F(PlanesTest, OnlyChangedCellsAreRedrawnUntilForgotten) {
  VorqTilePlane plane;
  plane.src = src;
  plane.tiles = tiles.get();
  cell(0, 0, 2);
  plane.Render();
  EXPECT_EQ(pixel(0, 0), 32);
  tiles[2].pixel[0] = 9;  // same cell word: not redrawn
  plane.Render();
  EXPECT_EQ(pixel(0, 0), 32);
  plane.Forget();
  plane.Render();
  EXPECT_EQ(pixel(0, 0), 32 | 9);
}

TEST_F(PlanesTest, AlphanumericCellsDrawWholeSquaresAndEmptyCellsClear) {
  gradientTile(3);
  VorqAlphaPlane plane;
  plane.src = src;
  plane.tiles = tiles.get();
  plane.palette = std::make_unique<AlphaPalette>(alpha + 0x1080, colours);  // any palette source
  alpha[2] = 3;
  alpha[3] = 2 << 5;  // cell 1: tile 3, palette 2 (first colour 8)
  alpha[4] = 0;
  alpha[5] = 7 << 5;  // cell 2: tile 0 with a palette: still cleared
  plane.Render();
  EXPECT_EQ(pixel(8, 0), 0);       // pixel value 0 stays 0
  EXPECT_EQ(pixel(9, 0), 1 + 8);
  EXPECT_EQ(pixel(15, 7), (14 & 15) + 8);
  EXPECT_EQ(pixel(16, 0), 0);
  EXPECT_EQ(pixel(23, 7), 0);
  EXPECT_EQ(pixel(511, 383), 0);
}

// Motion-object entries of the test: tile, bottom row, x, options.
struct Object {
  uint16_t tile;
  int topRow;  // screen row of the top edge
  int x;
  int units = 1;
  bool flip = false, follow = false;
  int link = 0, palette = 0, priority = 0;
};
void putObject(uint8_t* list, int index, const Object& o) {
  const int bottom = (o.topRow + 16 * o.units) & 511;
  const int y = (512 - bottom) & 511;
  const uint16_t w[4] = {
      uint16_t(((o.tile >> 11) & 7) | y << 6),
      uint16_t((o.tile & 0x7FF) | (o.units - 1) << 11 | (o.flip ? 0x4000 : 0) | (o.follow ? 0x8000 : 0)),
      uint16_t((o.x & 0x3FF) << 6),
      uint16_t(o.link << 3 | o.palette << 12 | o.priority << 14)};
  for (int i = 0; i < 4; ++i) {
    list[index * 8 + 2 * i] = uint8_t(w[i]);
    list[index * 8 + 2 * i + 1] = uint8_t(w[i] >> 8);
  }
}

class SpritesTest : public PlanesTest {
protected:
  void SetUp() override {
    PlanesTest::SetUp();
    store = std::make_unique<uint8_t[]>(16 * 256);
    // tile 1: column c of every row holds c + 1 (1-16 -> values 1-15, 0 at c 15)
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 16; ++c) store[256 + r * 16 + c] = uint8_t((c + 1) & 15);
    plane.src = src;
    plane.store = store.get();
    plane.storeTiles = 16;
  }
  std::unique_ptr<uint8_t[]> store;
  VorqSpritePlane plane;
  VorqPriorityPlane map;
};

TEST_F(SpritesTest, ObjectsAreClippedAtTheEdges) {
  putObject(lists, 0, {1, 100, 1020, 1, false, false, 1});  // x 1020 = -4
  putObject(lists, 1, {1, 200, 500, 1, false, false, 2});
  putObject(lists, 2, {1, 384 + 112, 40, 1, false, false, 3});  // y 0: top 496 = -16, invisible
  putObject(lists, 3, {1, 376, 60, 2});  // 32 rows from 376: only 8 visible
  plane.Render();
  EXPECT_EQ(pixel(0, 100), 160 + 5);  // column 4 of the object
  EXPECT_EQ(pixel(10, 115), 160 + 15);
  EXPECT_EQ(pixel(11, 115), 0);  // column 15 holds 0: not drawn
  EXPECT_EQ(pixel(500, 200), 160 + 1);
  EXPECT_EQ(pixel(511, 215), 160 + 12);
  EXPECT_EQ(pixel(499, 200), 0);
  for (int x = 40; x < 56; ++x) EXPECT_EQ(pixel(x, 0), 0) << x;
  EXPECT_EQ(pixel(60, 383), 160 + 1);
  EXPECT_EQ(pixel(60, 375), 0);
}

TEST_F(SpritesTest, ListsFollowLinksOnceAndFlipAndFollowTheirX) {
  putObject(lists, 0, {1, 10, 100, 1, false, false, 5});
  putObject(lists, 5, {1, 10, 0, 1, true, true, 0 /* back to 0 */, 2});
  putObject(lists + 2048, 0, {1, 50, 300, 1, false, false, 0});
  plane.Render();
  EXPECT_EQ(pixel(100, 10), 160 + 1);
  EXPECT_EQ(pixel(116, 10), 0);  // flipped: column 0 shows column 15 (value 0)
  EXPECT_EQ(pixel(117, 10), 160 + 32 + 15);
  EXPECT_EQ(pixel(131, 10), 160 + 32 + 1);
  EXPECT_EQ(pixel(300, 50), 160 + 1);  // the next band's list
}

// An object that follows takes the previous drawn object's x + 16, also
// across bands; the first of a frame follows x 0. Entries that are not drawn
// leave the previous x alone.
TEST_F(SpritesTest, FollowingObjectsTakeTheLastDrawnXAcrossBands) {
  putObject(lists, 0, {1, 10, 0, 1, false, true, 1});        // follows x 0: at 16
  putObject(lists, 1, {1, 50, 300, 1, false, false, 2});
  putObject(lists, 2, {1, 300, 200, 1, false, false, 0});
  lists[2 * 8 + 2] = lists[2 * 8 + 3] = 0;                 // word 1 = 0: not drawn, x 200 unused
  putObject(lists + 2048, 0, {1, 100, 0, 1, false, true, 0});  // next band: 300 + 16
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    plane.Render();
    EXPECT_EQ(pixel(16, 10), 160 + 1);
    EXPECT_EQ(pixel(15, 10), 0);
    EXPECT_EQ(pixel(300, 50), 160 + 1);
    EXPECT_EQ(pixel(316, 100), 160 + 1);
    EXPECT_EQ(pixel(315, 100), 0);
    EXPECT_EQ(pixel(200, 300), 0);
  }
}

// A playfield pixel of class j hides an object of class k exactly when j >= k.
TEST_F(SpritesTest, EveryObjectClassAgainstEveryPlayfieldClass) {
  map.src = src;
  map.tiles = tiles.get();
  for (int i = 0; i < 64; ++i) tiles[7].pixel[i] = 8;
  for (int j = 0; j < 4; ++j) cell(0, 2 * j, uint16_t(7 | j << 14));  // class j at x 16 j .. 16 j + 7
  map.Render();
  plane.priority = &map;
  for (int k = 0; k < 4; ++k) {
    std::memset(lists, 0, sizeof lists);
    for (int j = 0; j < 4; ++j) putObject(lists, j, {1, 0, 16 * j, 1, false, false, j < 3 ? j + 1 : 0, 0, k});
    plane.Render();
    for (int j = 0; j < 4; ++j) {
      SCOPED_TRACE(testing::Message() << "object class " << k << ", playfield class " << j);
      EXPECT_EQ(pixel(16 * j, 0), j >= k ? 0 : 161);
      EXPECT_EQ(pixel(16 * j + 8, 0), 160 + 9);  // beside the marked cell
    }
  }
}

TEST_F(SpritesTest, PlayfieldPixelsHideObjectsByPriorityClass) {
  map.src = src;
  map.tiles = tiles.get();
  for (int i = 0; i < 64; ++i) tiles[7].pixel[i] = 8;  // every pixel marked
  cell(0, 0, uint16_t(7 | 3 << 14));  // class 3 at x 0-7
  cell(0, 2, uint16_t(7 | 1 << 14));  // class 1 at x 16-23
  map.Render();
  plane.priority = &map;
  struct Case {
    int objectClass;
    bool hiddenByClass3, hiddenByClass1;
  } const cases[] = {{0, true, true}, {1, true, true}, {2, true, false}, {3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objectClass);
    std::memset(lists, 0, sizeof lists);
    putObject(lists, 0, {1, 0, 0, 1, false, false, 1, 0, c.objectClass});
    putObject(lists, 1, {1, 0, 16, 1, false, false, 0, 0, c.objectClass});
    plane.Render();
    EXPECT_EQ(pixel(0, 0), c.hiddenByClass3 ? 0 : 161);
    EXPECT_EQ(pixel(16, 0), c.hiddenByClass1 ? 0 : 161);
    EXPECT_EQ(pixel(8, 8), 160 + 9);  // below the marked rows
  }
}

TEST_F(PlanesTest, PalettesFillTheirPartsOfTheColourArray) {
  KelpBColorMap::InitializeMap();
  uint8_t ram[0x200] = {};
  auto put = [&](int offset, uint16_t word) {
    ram[offset] = uint8_t(word);
    ram[offset + 1] = uint8_t(word >> 8);
  };
  put(0x00, 0xF00F);   // motion palette 0, colour 0 -> entry 175
  put(0x1E, 0x0F0F);   // colour 15 -> entry 160
  put(0x80, 0x00FF);   // alpha palette 0 colour 0 -> entry 0
  put(0x100, 0x888F);  // play-field palette 0 colour 0 -> entry 32
  MotionPalette(ram, colours).UpdatePal();
  AlphaPalette(ram + 0x80, colours).UpdatePal();
  PlayfieldPalette(ram + 0x100, colours).UpdatePal();
  EXPECT_EQ(colours[175][0], 240);
  EXPECT_EQ(colours[160][1], 240);
  EXPECT_EQ(colours[0][2], 240);
  EXPECT_EQ(colours[32][0], 128);
  EXPECT_EQ(MotionPalette(ram, colours).outbits(3), 208);
  EXPECT_EQ(AlphaPalette(ram, colours).outbits(7), 28);
  EXPECT_EQ(PlayfieldPalette(ram, colours).outbits(7), 144);
}

}  // namespace
}  // namespace vorq
