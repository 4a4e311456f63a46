// The tile plane's standard render: only changed cells are drawn (counted and
// checked by pixels), palette-bank redraws, Forget, the scrolled window copy
// with wrap-around, and the mended faults (wide bank tags, a mirror that can
// hold every cell value, tile numbers kept inside the store).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Planes.h"
#include "testing/surface_check.h"

namespace {

using planetest::Surface;
using Map = ColorMapK<TivveryColor>;

constexpr int kW = 64, kH = 32;
constexpr int kTiles = 16;
constexpr int kVisibleCells = 43 * 31;

// Cell word: bit 15 flip, bits 11-14 palette bank, bits 0-10 tile.
constexpr uint16_t cell(int tile, int bank, bool flip = false) {
  return uint16_t((flip ? 0x8000 : 0) | (bank << 11) | tile);
}

class TestPlane : public metaTilePlane16H<kW, kH, uint16_t, wintile8, unsigned char> {
public:
  TileRef DecodeCell(uint16_t v) const override { return {uint32_t(v & 0x7FF), (v >> 11) & 15, (v & 0x8000) != 0}; }
  int Hscroll() const override { return scrollX; }
  int Vscroll() const override { return scrollY; }
  int scrollX = 0, scrollY = 0;
};

// The same plane over a column-major map.
class ColumnMajorPlane : public TestPlane {
public:
  int Render() override {
    cellsDrawn = 0;
    drawChangedCells(true);
    Transfer(buffer.get(), gVideo, gWidth);
    return 1;
  }
};

// Memory image: the cell map (68000 byte order), palette RAM of 16 banks of
// 16 four-byte entries, and a store of 16 tiles.
template <class Plane>
struct SceneOf {
  std::vector<uint8_t> map = std::vector<uint8_t>(kW * kH * 2);
  std::vector<uint8_t> paletteRam = std::vector<uint8_t>(256 * 4);
  std::vector<wintile8> tiles = std::vector<wintile8>(kTiles);
  Plane plane;

  SceneOf() {
    // Tile t: pixel (x, y) = colour (x + y + t) & 15, so every row differs
    // from its mirror image.
    for (int t = 0; t < kTiles; ++t)
      for (int i = 0; i < 64; ++i) tiles[t].pixel[i] = uint8_t(((i % 8) + (i / 8) + t) & 15);
    // Colour e of bank b: red e * 2, green b * 2, blue 31 - e.
    for (int b = 0; b < 16; ++b)
      for (int e = 0; e < 16; ++e) setColour(b, e, e * 2, b * 2, 31 - e);
    for (int r = 0; r < kH; ++r)
      for (int c = 0; c < kW; ++c) setCell(c, r, cell((c + r) % kTiles, (c / 4) % 16, r % 3 == 0));
    plane.AssignTiles(tiles.data(), kTiles);
    plane.AssignMap(map.data());
    plane.AssignPalette(new TilePlanePal(paletteRam.data()));
  }
  void setCell(int c, int r, uint16_t v) {
    map[(r * kW + c) * 2] = uint8_t(v >> 8);
    map[(r * kW + c) * 2 + 1] = uint8_t(v);
  }
  uint16_t cellAt(int c, int r) const { return uint16_t((map[(r * kW + c) * 2] << 8) | map[(r * kW + c) * 2 + 1]); }
  void setColour(int bank, int e, int r, int g, int b) {
    const uint16_t word = uint16_t((r << 10) | (g << 5) | b);  // xRRRRRGGGGGBBBBB
    uint8_t* entry = &paletteRam[(bank * 16 + e) * 4];
    entry[0] = uint8_t(word >> 8);
    entry[2] = uint8_t(word);
  }
  // The pixel a cell shows at (x, y) inside it.
  uint16_t expected(int c, int r, int x, int y) const {
    const uint16_t v = cellAt(c, r);
    const bool flip = v & 0x8000;
    const int tile = (v & 0x7FF) & (kTiles - 1);
    const int bank = (v >> 11) & 15;
    const uint8_t p = tiles[tile].pixel[y * 8 + (flip ? 7 - x : x)];
    const uint8_t* entry = &paletteRam[(bank * 16 + p) * 4];
    return Map::PaletteMap[TivveryColor::index(entry)];
  }
};

using Scene = SceneOf<TestPlane>;

class TilePlaneTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFrameSurface();
    const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    Map::InitializeMap(shifts, widths);
  }
  // Every pixel of the 336 x 240 window against the map, for scroll (sx, sy).
  template <class Plane>
  static void expectWindow(const SceneOf<Plane>& s, const Surface& out, int sx, int sy) {
    int wrong = 0;
    for (int y = 0; y < 240 && wrong < 5; ++y)
      for (int x = 0; x < 336 && wrong < 5; ++x) {
        const int bx = (sx + x) & 511, by = (sy + y) & 255;
        const uint16_t want = s.expected(bx / 8, by / 8, bx % 8, by % 8);
        if (out.at(x, y) != want) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << out.at(x, y) << ", want " << want;
          ++wrong;
        }
      }
  }
};

TEST_F(TilePlaneTest, DrawsOnlyWhatChanged) {
  Scene s;
  Surface out;
  EXPECT_EQ(s.plane.Render(), 1);
  EXPECT_EQ(s.plane.cellsDrawn, kVisibleCells);
  expectWindow(s, out, 0, 0);

  EXPECT_EQ(s.plane.Render(), 1);
  EXPECT_EQ(s.plane.cellsDrawn, 0);

  s.setCell(5, 7, cell(9, 3, true));
  s.setCell(50, 7, cell(9, 3));  // out of view (columns 0-42 show)
  s.plane.Render();
  EXPECT_EQ(s.plane.cellsDrawn, 1);
  expectWindow(s, out, 0, 0);

  s.plane.scrollX = 64;  // columns 8-50 now: column 50 and the new columns 43-50
  s.plane.Render();
  EXPECT_EQ(s.plane.cellsDrawn, 8 * 31);
  expectWindow(s, out, 64, 0);

  s.plane.Forget();
  s.plane.Render();
  EXPECT_EQ(s.plane.cellsDrawn, kVisibleCells);
}

TEST_F(TilePlaneTest, PaletteChangeRedrawsTheCellsOfThatBankOnly) {
  for (int bank : {2, 9, 10}) {  // banks above 7 need tags wider than a byte
    SCOPED_TRACE(bank);
    Scene s;
    Surface out;
    s.plane.Render();
    int cellsOfBank = 0;
    for (int r = 0; r < 31; ++r)
      for (int c = 0; c < 43; ++c) cellsOfBank += ((s.cellAt(c, r) >> 11) & 15) == bank;
    ASSERT_GT(cellsOfBank, 0);
    s.setColour(bank, 6, 31, 31, 31);
    s.plane.Render();
    EXPECT_EQ(s.plane.cellsDrawn, cellsOfBank);
    expectWindow(s, out, 0, 0);
  }
}

TEST_F(TilePlaneTest, EveryCellValueIsDrawnIncludingAllOnes) {
  Scene s;
  for (int r = 0; r < kH; ++r)
    for (int c = 0; c < kW; ++c) s.setCell(c, r, 0xFFFF);  // tile 0x7FF, bank 15, flipped
  Surface out;
  s.plane.Render();
  EXPECT_EQ(s.plane.cellsDrawn, kVisibleCells);
  expectWindow(s, out, 0, 0);  // tile 0x7FF wraps to tile 15 of the 16-tile store
}

TEST_F(TilePlaneTest, OddTileStoreSizesWrapAtAPowerOfTwo) {
  Scene s;
  s.plane.AssignTiles(s.tiles.data(), 11);  // numbers wrap at 8
  EXPECT_EQ(s.plane.tileMask, 7u);
  s.plane.AssignTiles(s.tiles.data(), 0);   // no store: nothing drawn
  Surface out(1024, 512, 0x1234);
  EXPECT_EQ(s.plane.Render(), 1);
  EXPECT_EQ(s.plane.cellsDrawn, 0);
}

TEST_F(TilePlaneTest, ColumnMajorMapsAreWalkedColumnByColumn) {
  SceneOf<ColumnMajorPlane> s;
  std::vector<uint8_t> columns(s.map.size());
  for (int r = 0; r < kH; ++r)
    for (int c = 0; c < kW; ++c) {
      columns[(c * kH + r) * 2] = s.map[(r * kW + c) * 2];
      columns[(c * kH + r) * 2 + 1] = s.map[(r * kW + c) * 2 + 1];
    }
  s.plane.AssignMap(columns.data());
  s.plane.scrollX = 100;
  Surface out;
  s.plane.Render();
  EXPECT_EQ(s.plane.cellsDrawn, kVisibleCells);
  expectWindow(s, out, 100, 0);
  columns[(20 * kH + 3) * 2] ^= 0x40;  // column 20, row 3: one cell changes
  s.plane.Render();
  EXPECT_EQ(s.plane.cellsDrawn, 1);
}

TEST_F(TilePlaneTest, WindowCopyWrapsInBothDirections) {
  struct Case {
    int sx, sy;
  };
  const Case cases[] = {{0, 0}, {400, 100}, {176, 16}, {8, 200}, {511, 255}, {-8, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sx << "," << c.sy);
    Scene s;
    s.plane.scrollX = c.sx;
    s.plane.scrollY = c.sy;
    Surface out(1024, 512, 0x7777);
    s.plane.Render();
    expectWindow(s, out, c.sx, c.sy);
    EXPECT_EQ(out.at(336, 0), 0x7777);  // nothing right of the window
    EXPECT_EQ(out.at(0, 240), 0x7777);  // nothing below it
  }
}

TEST_F(TilePlaneTest, CutOffModeShows320ColumnsFrom8In) {
  Scene s;
  CutOffMode = 1;
  Surface out(1024, 512, 0x7777);
  s.plane.Render();
  for (int y = 0; y < 240; y += 17)
    for (int x = 0; x < 320; x += 13) ASSERT_EQ(out.at(x, y), s.expected((x + 8) / 8, y / 8, (x + 8) % 8, y % 8));
  EXPECT_EQ(out.at(320, 10), 0x7777);
}

TEST_F(TilePlaneTest, OriginAndASmallSurfaceClipTheCopy) {
  Scene s;
  // Exactly 200 x 100 pixels: the copy at origin (150, 50) must stay inside.
  Surface out(200, 100, 0x7777);
  s.plane.SetOrigin(150, 50);
  s.plane.Render();
  EXPECT_EQ(out.at(149, 50), 0x7777);
  EXPECT_EQ(out.at(150, 49), 0x7777);
  for (int y = 50; y < 100; ++y)
    for (int x = 150; x < 200; ++x) ASSERT_EQ(out.at(x, y), s.expected((x - 150) / 8, (y - 50) / 8, (x - 150) % 8, (y - 50) % 8));
  s.plane.SetOrigin(250, 0);  // entirely right of the surface: nothing copied
  s.plane.Render();
  EXPECT_EQ(out.at(199, 0), 0x7777);
}

TEST_F(TilePlaneTest, WithoutSurfaceTheBufferIsStillDrawn) {
  Scene s;
  EXPECT_EQ(s.plane.Render(), 1);
  EXPECT_EQ(s.plane.cellsDrawn, kVisibleCells);
  Surface out;
  s.plane.Render();
  EXPECT_EQ(s.plane.cellsDrawn, 0);
  expectWindow(s, out, 0, 0);  // the copy shows what was drawn while there was no surface
}

TEST_F(TilePlaneTest, Picture) {
  Scene s;
  s.plane.scrollX = 200;
  s.plane.scrollY = 180;
  Surface out;
  s.plane.Render();
  planetest::expectPicture("tileplane_scene", out, 0, 0, 336, 240, 0x33e44fe5);
}

TEST(TileBlit, AddsThePaletteOffsetToNonZeroPixels) {
  alignas(16) uint8_t tile[64] = {};
  tile[0] = 0x05;
  tile[1] = 0xF8;
  tile[2] = 0x00;
  tile[63] = 0xEF;
  alignas(8) uint8_t out[16 * 8];
  std::fill(std::begin(out), std::end(out), 0x33);
  asm_TileBlit0(tile, out, 16, 0x110);  // only the low byte of the offset counts
  EXPECT_EQ(out[0], 0x15);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0x00);
  EXPECT_EQ(out[7 * 16 + 7], 0xFF);
  EXPECT_EQ(out[8], 0x33);  // outside the tile's row
}

TEST(MemBlit, CopiesRowsWithOwnPitchesAndIgnoresEmptyRectangles) {
  uint8_t src[4 * 10], dst[6 * 10] = {};
  for (int i = 0; i < 40; ++i) src[i] = uint8_t(i + 1);
  memblit1(dst, 6, src, 4, 3, 10);
  EXPECT_EQ(dst[0], 1);
  EXPECT_EQ(dst[6 * 9 + 2], 4 * 9 + 3);
  EXPECT_EQ(dst[3], 0);
  memblit1(dst, 6, src, 4, 0, 10);
  memblit1(dst, 6, src, 4, 3, -1);
  uint16_t w[4] = {1, 2, 3, 4}, wd[4] = {};
  memblit2(wd, 2, w, 2, 1, 2);
  EXPECT_EQ(wd[0], 1);
  EXPECT_EQ(wd[1], 0);
  EXPECT_EQ(wd[2], 3);
}

}  // namespace
