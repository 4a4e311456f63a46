// The later 68000 programs' shared planes: the intensity colour word and its
// map, the gapped palette, the alpha plane with each program's cell bits, the
// column-major play field and its shadow copy in colour indexes (pixels).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "KelpPlanes.h"
#include "testing/kelp_scene.h"
#include "testing/surface_check.h"

namespace {

using namespace kelptest;
using planetest::Surface;

class KelpPlanes : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFrameSurface();
    const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    Map::InitializeMap(shifts, widths);
  }
};

TEST_F(KelpPlanes, IntensityScalesEachComponent) {
  struct Case {
    uint16_t word;
    int r, g, b;  // 8-bit components
  };
  constexpr Case kCases[] = {
      {0x0F00, 15, 0, 0},   {0xFF00, 240, 0, 0},    {0x0000, 0, 0, 0},
      {0x1234, 4, 6, 8},    {0xF0F0, 0, 240, 0},    {0x700F, 0, 0, 120},
      {0xFFFF, 240, 240, 240},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.word);
    const uint8_t entry[2] = {uint8_t(c.word >> 8), uint8_t(c.word)};
    int r = -1, g = -1, b = -1;
    KelpAcolor::rgb8(KelpAcolor::index(entry), r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(pixelOf(c.word), uint16_t((c.r >> 3) | (c.g >> 3) << 5 | (c.b >> 3) << 10));
  }
  // The map is indexed by the word with its bytes exchanged.
  EXPECT_EQ(Map::PaletteMap[0x00FF], 0x001E);
  EXPECT_EQ(Map::Convert(0x00FF, std::array<int, 3>{10, 5, 0}.data(), std::array<int, 3>{5, 5, 5}.data()), 0x7800);
  EXPECT_EQ(Map::BasicPalette[0], pixelOf(0xFFFF));
  EXPECT_EQ(Map::BasicPalette[1], pixelOf(0xF0FF));  // BasicMapping 0xFFF0, bytes exchanged
}

TEST_F(KelpPlanes, GapPaletteReadsEachBankFromItsOwnAddress) {
  Image image;
  // Alpha form: 32 banks of 4, banks 0-15 at 0x100 + 8b, 16-31 at 0x200 + 8(b - 16).
  const uint8_t* banks[32];
  FillBankTable(banks, 32, image.at(0x100), 8, 16, image.at(0x200));
  EXPECT_EQ(banks[15], image.at(0x178));
  EXPECT_EQ(banks[16], image.at(0x200));
  EXPECT_EQ(banks[31], image.at(0x278));
  metaPal16Gap<32, 4, Map, KelpAcolor> pal(banks);
  for (int b = 0; b < 32; ++b)
    for (int e = 0; e < 4; ++e) image.word(uint32_t(banks[b] - image.at(0)) + 2 * e, uint16_t(0xF000 | b << 4 | e));
  EXPECT_EQ(pal.UpdatePal(), 0xFFFFFFFFu);  // the first call converts everything
  EXPECT_EQ(pal.UpdatePal(), 0u);
  for (int b : {0, 15, 16, 31})
    for (int e = 0; e < 4; ++e) EXPECT_EQ(pal.outbits(b)[e], pixelOf(uint16_t(0xF000 | b << 4 | e))) << b << "," << e;

  image.word(0x200 + 8 + 4, 0xFF00);  // bank 17, colour 2
  EXPECT_EQ(pal.UpdatePal(), pbits[17]);
  EXPECT_EQ(pal.outbits(17)[2], pixelOf(0xFF00));
  image.word(0x180, 0x1234);  // between the two halves: no bank reads it
  image.word(0x1FE, 0x1234);
  EXPECT_EQ(pal.UpdatePal(), 0u);
}

// ---- alpha plane ----

using AlphaPlane = metaAlphaPlaneH<42, 30, 64, Pixel16, unsigned short, wintile8>;

TEST_F(KelpPlanes, AlphaCellsFollowEachProgramsBits) {
  struct Case {
    const char* what;
    AlphaCellBits bits;
    uint16_t word;
    bool drawn, opaque;
    int code, bank;
  };
  const Case kCases[] = {
      {"GRAS 0x8041: opaque, code 0x41, bank 0", kGrasAlphaCells, 0x8041, true, true, 0x41, 0},
      {"HEXW 0x8041: code 0x41, bank 0, not opaque", kHexwAlphaCells, 0x8041, true, false, 0x41, 0},
      {"GRAS bank bits 10-14", kGrasAlphaCells, 0x7C05, true, false, 5, 31},
      {"HOLMG: code 9 bits", kHolmgAlphaCells, 0x0BFF, true, false, 0x1FF, 2},
      {"HEXW opaque bit 13, bank bits 10-11", kHexwAlphaCells, 0x2C03, true, true, 3, 3},
      {"GLEDDO bank bits 10-12", kGleddoAlphaCells, 0x1C02, true, false, 2, 7},
      {"code 0, not opaque: not drawn", kGrasAlphaCells, 0x0400, false, false, 0, 1},
      {"code 0, opaque: drawn", kGrasAlphaCells, 0x8400, true, true, 0, 1},
  };
  Image image;
  const std::vector<wintile8> tiles = patternTiles(1024);
  // 32 banks of 4 colours: colour e of bank b = intensity 15, red e, blue b & 15.
  for (int n = 0; n < 128; ++n) image.word(0x8000 + 2 * uint32_t(n), uint16_t(0xF000 | (n & 3) << 8 | 1 << 4 | (n >> 2 & 15)));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    AlphaPlane plane(c.bits);
    plane.AssignTiles(tiles.data(), 1024);
    plane.AssignMap(image.at(0));
    plane.AssignPalette(new metaPal16<32, 4, Map, KelpAcolor>(image.at(0x8000)));
    std::fill_n(image.at(0), 64 * 30 * 2, 0);
    image.word(2 * (7 * 64 + 9), c.word);  // row 7, column 9
    Surface out(1024, 512, 0x1111);
    ASSERT_EQ(plane.Render(), 1);
    const int tile = c.code & int(plane.tileCount - 1);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const uint8_t p = tiles[size_t(tile)].pixel[y * 8 + x];
        const uint16_t want = !c.drawn || (p == 0 && !c.opaque) ? 0x1111 : plane.palette->outbits(c.bank)[p];
        ASSERT_EQ(out.at(72 + x, 56 + y), want) << x << "," << y;
      }
    EXPECT_EQ(out.at(71, 56), 0x1111);  // nothing else is drawn
    EXPECT_EQ(out.at(80, 63), 0x1111);
  }
}

TEST_F(KelpPlanes, AlphaPlaneDrawsNothingWithoutATarget) {
  Image image;
  AlphaPlane plane(kGrasAlphaCells);
  EXPECT_EQ(plane.Render(), 0);
  // A surface narrower and lower than the plane: the cells are clipped to it.
  const std::vector<wintile8> tiles = patternTiles(2);
  plane.AssignTiles(tiles.data(), 2);
  plane.AssignMap(image.at(0));
  plane.AssignPalette(new metaPal16<32, 4, Map, KelpAcolor>(image.at(0x8000)));
  for (int n = 0; n < 64 * 30; ++n) image.word(2 * uint32_t(n), 0x8001);
  Surface out(100, 50, 0x1111);
  EXPECT_EQ(plane.Render(), 1);
  EXPECT_EQ(out.at(99, 49), plane.palette->outbits(0)[tiles[1].pixel[1 * 8 + 3]]);
}

// ---- play field and shadow ----

TEST_F(KelpPlanes, PlayFieldWalksTheColumnMajorMapThroughTheScroll) {
  struct Case {
    int sx, sy;
  };
  for (const Case& c : {Case{0, 0}, Case{300, 400}, Case{511, 17}}) {
    SCOPED_TRACE(::testing::Message() << c.sx << "," << c.sy);
    FieldScene s;
    gScrollX = c.sx;
    gScrollY = c.sy;
    Surface out;
    ASSERT_EQ(s.field.Render(), 1);
    EXPECT_EQ(s.field.cellsDrawn, 43 * 31);
    int wrong = 0;
    for (int y = 0; y < 240 && wrong < 3; ++y)
      for (int x = 0; x < 336 && wrong < 3; ++x) {
        uint8_t p;
        int bank;
        s.pixel((x + c.sx) & 511, (y + c.sy) & 511, p, bank);
        if (out.at(x, y) != s.field.palette->outbits(bank)[p]) {
          ADD_FAILURE() << "pixel " << x << "," << y;
          ++wrong;
        }
      }
  }
}

TEST_F(KelpPlanes, PlayFieldRedrawsChangedCellsAndChangedBanksOnly) {
  FieldScene s;
  Surface out;
  s.field.Render();
  s.field.Render();
  EXPECT_EQ(s.field.cellsDrawn, 0);
  s.setCell(10, 20, 0x3005);  // column 10, row 20
  s.field.Render();
  EXPECT_EQ(s.field.cellsDrawn, 1);
  EXPECT_EQ(out.at(80, 160), s.field.palette->outbits(3)[s.tiles[5].pixel[0]]);
  int bank5 = 0;
  for (int c = 0; c < 43; ++c)
    for (int r = 0; r < 31; ++r) bank5 += ((s.cell(c, r) >> 12) & 7) == 5;
  s.image.word(0x8000 + 2 * (5 * 16 + 3), 0x0FFF);  // bank 5, colour 3
  s.field.Render();
  EXPECT_EQ(s.field.cellsDrawn, bank5);
}

TEST_F(KelpPlanes, ShadowHoldsColourIndexesWithItsMargins) {
  FieldScene s;
  s.setCell(2, 3, 0x3000 | 9);      // bank 3, tile 9; flip is not used here
  s.setCell(40, 5, 0xD000 | 17);    // flip bit, bank 5, tile 17
  s.setCell(1, 1, 0x7000 | 33);     // bank 7, tile 33
  s.setCell(50, 40, 0x2000 | 4);    // out of view
  EXPECT_EQ(s.shadow.Render(), 1);
  struct Case {
    int column, row;  // where the copy lies, in cells of the buffer
    int tile, bank;
  };
  constexpr Case kCases[] = {
      {2, 3, 9, 3},    {2, 67, 9, 3},                                // row 3 again 64 rows down
      {40, 5, 17, 5},  {40, 69, 17, 5},                              // not flipped
      {1, 1, 33, 7},   {65, 1, 33, 7}, {1, 65, 33, 7}, {65, 65, 33, 7},  // both margins
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(*s.shadow.PixAt(c.column * 8 + x, c.row * 8 + y), uint8_t(s.tiles[size_t(c.tile)].pixel[y * 8 + x] + c.bank * 16));
  }
  EXPECT_EQ(*s.shadow.PixAt(50 * 8, 40 * 8), 0);  // not visible: not drawn
  EXPECT_EQ(ShadowPlane::Pitch(), 576);

  // Only changed cells are drawn again; Forget draws them all.
  *s.shadow.PixAt(2 * 8, 3 * 8) = 0xEE;
  s.shadow.Render();
  EXPECT_EQ(*s.shadow.PixAt(2 * 8, 3 * 8), 0xEE);
  s.shadow.Forget();
  s.shadow.Render();
  EXPECT_EQ(*s.shadow.PixAt(2 * 8, 3 * 8), s.tiles[9].pixel[0] + 48);
  gScrollX = 50 * 8 - 8;
  gScrollY = 40 * 8 - 8;
  s.shadow.Render();  // scrolled into view
  EXPECT_EQ(*s.shadow.PixAt(50 * 8, 40 * 8), s.tiles[4].pixel[0] + 32);
}

TEST_F(KelpPlanes, Picture) {
  FieldScene s;
  Image alphaRam;
  const std::vector<wintile8> alphaTiles = patternTiles(512);
  AlphaPlane alpha(kHolmgAlphaCells);
  alpha.AssignTiles(alphaTiles.data(), 512);
  alpha.AssignMap(alphaRam.at(0));
  const uint8_t* banks[32];
  FillBankTable(banks, 32, alphaRam.at(0x8000), 8, 16, alphaRam.at(0x8100));
  alpha.AssignPalette(new metaPal16Gap<32, 4, Map, KelpAcolor>(banks));
  for (int n = 0; n < 0x200; n += 2) alphaRam.word(0x8000 + uint32_t(n), uint16_t(0xF000 | (n * 37 & 0xFFF)));
  for (int c = 4; c < 38; ++c) alphaRam.word(2 * uint32_t(2 * 64 + c), uint16_t((c % 2 ? 0x8000 : 0) | (c % 32) << 10 | (c * 7) % 512));
  gScrollX = 120;
  gScrollY = 60;
  Surface out;
  s.field.Render();
  alpha.Render();
  planetest::expectPicture("kelp_field_alpha", out, 0, 0, 336, 240, 0x4322728d);
}

}  // namespace
