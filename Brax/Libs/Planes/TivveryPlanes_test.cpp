// The first board's planes: the bitmap play field with its logo skip, and
// motion objects from the link lists (bands, clipping, flip, transparency,
// drawing order, frame skip, and the mended draw-list and fetch bounds).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "TivveryPlanes.h"
#include "testing/surface_check.h"

namespace {

using planetest::Surface;
using Map = ColorMapK<TivveryColor>;

constexpr uint32_t kVideoBase = 0x200000;  // the fixture holds 0x200000-0x3FFFFF
constexpr int kTileCount = 4096;
constexpr uint16_t kBackground = 0x5555;

// Tile t, pixel (x, y): 0 (transparent) on the diagonal x == y, else 1 + (t + x) % 15.
uint8_t tilePixel(int t, int x, int y) { return x == y ? 0 : uint8_t(1 + (t + x) % 15); }

struct Board {
  std::vector<uint8_t> memory = std::vector<uint8_t>(0x200000);
  std::vector<wintile8> tiles = std::vector<wintile8>(kTileCount);
  TivveryPlane playfield;
  H_SpritePlane sprites;

  Board() {
    for (int t = 0; t < kTileCount; ++t)
      for (int i = 0; i < 64; ++i) tiles[t].pixel[i] = tilePixel(t, i % 8, i / 8);
    // Motion palette: colour e of bank b = red e * 2, green b * 2, blue 31 - b.
    for (int b = 0; b < 16; ++b)
      for (int e = 0; e < 16; ++e) setColour(kTivveryMotionPalette, b * 16 + e, e * 2, b * 2, 31 - b);
    // Play-field palette: index i = grey i / 8, with a blue tint on odd indexes.
    for (int i = 0; i < 256; ++i) setColour(kTivveryPlayfieldPalette, i, i / 8, i / 8, (i & 1) ? 31 : i / 8);
    playfield.AssignPalette(new TilePlanePal(at(kTivveryPlayfieldPalette)));
    playfield.AssignHW(at(kTivveryBitmap));
    sprites.AssignPalette(new TilePlanePal(at(kTivveryMotionPalette)));
    sprites.AssignHW(at(kTivveryMotionObjects), at(kTivveryLinkHeads));
    sprites.cache.AssignTiles(tiles[0].pixel, kTileCount);
  }
  uint8_t* at(uint32_t address) { return memory.data() + (address - kVideoBase); }
  void setWord(uint32_t address, uint16_t v) {
    at(address)[0] = uint8_t(v >> 8);
    at(address)[1] = uint8_t(v);
  }
  void setColour(uint32_t palette, int index, int r, int g, int b) {
    const uint16_t word = uint16_t((r << 10) | (g << 5) | b);
    at(palette + 4 * index)[0] = uint8_t(word >> 8);
    at(palette + 4 * index)[2] = uint8_t(word);
  }
  uint16_t spriteColour(int bank, int e) {
    return Map::PaletteMap[TivveryColor::index(at(kTivveryMotionPalette + 4 * (bank * 16 + e)))];
  }
  // Object n: code, screen x (9 bits), top row, size in tiles, bank, flip, link.
  void object(int n, uint16_t code, int x, int top, int cx, int cy, int bank = 0, bool flip = false, int link = 0) {
    const int y = -(top + cy * 8);
    const uint32_t a = kTivveryMotionObjects + 8 * n;
    setWord(a, uint16_t(link));
    setWord(a + 2, code);
    setWord(a + 4, uint16_t(((x & 511) << 7) | bank));
    setWord(a + 6, uint16_t(((y & 511) << 7) | ((cx - 1) << 4) | (flip ? 8 : 0) | (cy - 1)));
  }
  void head(int list, int n) { setWord(kTivveryLinkHeads + 16 * list, uint16_t(n)); }
  // The colour object pixel (ix, iy) of an object of code `code`, cx tiles wide, shows.
  uint16_t objectPixel(int code, int cx, int bank, int ix, int iy) {
    const int t = code + (iy / 8) * cx + ix / 8;
    const uint8_t p = tilePixel(t, ix % 8, iy % 8);
    return p ? spriteColour(bank, p) : kBackground;
  }
};

class TivveryPlanesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFrameSurface();
    const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    Map::InitializeMap(shifts, widths);
    board = std::make_unique<Board>();
    // Every list starts at object 0, which has code 0 and links to itself.
    for (int k = 0; k < 8; ++k) board->head(k, 0);
  }
  std::unique_ptr<Board> board;
};

TEST_F(TivveryPlanesTest, ObjectPixelsThroughItsBankWithTransparentZero) {
  Board& b = *board;
  b.head(0, 1);
  b.object(1, 100, 100, 40, 2, 2, 3, false, 1);
  Surface out(1024, 512, kBackground);
  EXPECT_EQ(b.sprites.Render(), 1);
  for (int iy = 0; iy < 16; ++iy)
    for (int ix = 0; ix < 16; ++ix) ASSERT_EQ(out.at(100 + ix, 40 + iy), b.objectPixel(100, 2, 3, ix, iy)) << ix << "," << iy;
  EXPECT_EQ(out.at(99, 40), kBackground);
  EXPECT_EQ(out.at(116, 40), kBackground);
  EXPECT_EQ(out.at(100, 56), kBackground);
}

TEST_F(TivveryPlanesTest, ClippingAtTheEdgesAndBands) {
  struct Case {
    const char* what;
    int x, top, cx, cy;
    bool flip;
    int list;
    // Screen rectangle expected drawn, and the object pixel shown at its top-left.
    int left, right, firstRow, endRow, imageX, imageY;
  };
  const Case cases[] = {
      {"x 500, width 32: its right 20 columns at 0-19", 500, 10, 4, 1, false, 0, 0, 20, 10, 18, 12, 0},
      {"the same flipped: its left 20 columns reversed", 500, 10, 4, 1, true, 0, 0, 20, 10, 18, 19, 0},
      {"right edge: 336 - 320 = 16 of 32 columns", 320, 10, 4, 1, false, 0, 320, 336, 10, 18, 0, 0},
      {"right edge flipped shows the object's right end", 320, 10, 4, 1, true, 0, 320, 336, 10, 18, 31, 0},
      {"rows 50-90 in band 64-128 draw rows 64-89", 30, 50, 1, 5, false, 1, 30, 38, 64, 90, 0, 14},
      {"rows 50-90 in band 0-64 draw rows 50-63", 30, 50, 1, 5, false, 4, 30, 38, 50, 64, 0, 0},
      {"partly above the screen", 30, -5, 1, 2, false, 0, 30, 38, 0, 11, 0, 5},
      {"the last band ends at 240", 30, 230, 1, 3, false, 3, 30, 38, 230, 240, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Board& b = *board;
    b.object(1, 200, c.x, c.top, c.cx, c.cy, 5, c.flip);
    b.head(c.list, 1);
    Surface out(1024, 512, kBackground);
    b.sprites.Render();
    const int w = c.cx * 8;
    for (int y = 0; y < 260; ++y)
      for (int x = 0; x < 400; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.firstRow && y < c.endRow;
        if (!inside) {
          ASSERT_EQ(out.at(x, y), kBackground) << x << "," << y;
          continue;
        }
        int ix = c.imageX + (c.flip ? -(x - c.left) : x - c.left);
        const int iy = c.imageY + y - c.firstRow;
        ASSERT_GE(ix, 0);
        ASSERT_LT(ix, w);
        ASSERT_EQ(out.at(x, y), b.objectPixel(200, c.cx, 5, ix, iy)) << x << "," << y;
      }
  }
}

TEST_F(TivveryPlanesTest, ListOrderCodeZeroLoopsAndFrameSkip) {
  Board& b = *board;
  // List 0: object 5 (code 0, not drawn) -> 6 -> 7 -> 6 (loop).
  b.head(0, 5);
  b.object(5, 0, 100, 10, 2, 2, 1, false, 6);
  b.object(6, 300, 100, 10, 2, 2, 1, false, 7);
  b.object(7, 600, 104, 10, 2, 2, 2, false, 6);
  Surface out(1024, 512, kBackground);
  b.sprites.Render();
  EXPECT_EQ(b.sprites.mobptr, H_SpritePlane::kStack - 2);
  // Where both objects have pixels, the later one in the list shows.
  EXPECT_EQ(out.at(110, 11), b.objectPixel(600, 2, 2, 6, 1));
  EXPECT_EQ(out.at(102, 11), b.objectPixel(300, 2, 1, 2, 1));  // only the first object covers x 100-103

  Surface skipped(1024, 512, kBackground);
  gFrameSkip = 2;
  EXPECT_EQ(b.sprites.Render(), 1);
  EXPECT_EQ(skipped.at(110, 11), kBackground);
  gFrameSkip = 1;
  gVideo = nullptr;
  EXPECT_EQ(b.sprites.Render(), 0);
}

TEST_F(TivveryPlanesTest, EightFullListsFitTheDrawList) {
  Board& b = *board;
  // Every list chains all 256 objects; all but object 200 lie off screen.
  for (int n = 0; n < 256; ++n) b.object(n, uint16_t(10 + n), 400, 10, 1, 1, 0, false, (n + 1) & 255);
  b.object(200, 40, 60, 70, 1, 1, 4, false, 201);
  Surface out(1024, 512, kBackground);
  b.sprites.Render();
  EXPECT_EQ(b.sprites.mobptr, 0);
  EXPECT_EQ(out.at(61, 70), b.objectPixel(40, 1, 4, 1, 0));
}

TEST_F(TivveryPlanesTest, ObjectsBeyondTheTileStoreAreSkipped) {
  Board& b = *board;
  b.head(0, 1);
  b.object(1, kTileCount - 3, 10, 10, 2, 2, 0, false, 2);  // tiles 4093-4096: one past the store
  b.object(2, 0x7FFF, 40, 10, 8, 8, 0, false, 3);           // past the cache's index
  b.object(3, 7, 80, 10, 1, 1, 0, false, 3);
  Surface out(1024, 512, kBackground);
  b.sprites.Render();
  EXPECT_EQ(out.at(11, 10), kBackground);
  EXPECT_EQ(out.at(41, 10), kBackground);
  EXPECT_EQ(out.at(81, 10), b.objectPixel(7, 1, 0, 1, 0));
}

TEST_F(TivveryPlanesTest, SmallSurfaceClipsObjects) {
  Board& b = *board;
  b.head(0, 1);
  b.object(1, 100, 90, 40, 4, 4);
  Surface out(100, 50, kBackground);  // exactly this size: drawing past it would be caught
  b.sprites.Render();
  EXPECT_EQ(out.at(98, 49), b.objectPixel(100, 4, 0, 8, 9));
  EXPECT_NE(out.at(98, 49), kBackground);
}

TEST_F(TivveryPlanesTest, BitmapThroughThePlayFieldPalette) {
  Board& b = *board;
  uint8_t* bitmap = b.at(kTivveryBitmap);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 512; ++x) bitmap[y * 512 + x] = uint8_t(x + y * 3);
  auto colour = [&](uint8_t index) {
    return Map::PaletteMap[TivveryColor::index(b.at(kTivveryPlayfieldPalette + 4 * index))];
  };
  for (int cutOff : {0, 1}) {
    SCOPED_TRACE(cutOff);
    CutOffMode = cutOff;
    Surface out(1024, 512, kBackground);
    EXPECT_EQ(b.playfield.Render(), 1);
    for (int y = 0; y < 240; y += 7)
      for (int x = 0; x < 336; x += 5) ASSERT_EQ(out.at(x, y), colour(bitmap[y * 512 + x + cutOff * 8]));
    EXPECT_EQ(out.at(336, 0), kBackground);
    EXPECT_EQ(out.at(0, 240), kBackground);
  }
  CutOffMode = 0;
  b.setColour(kTivveryPlayfieldPalette, 3, 31, 0, 0);  // converted again every frame
  Surface out(1024, 512, kBackground);
  b.playfield.Render();
  EXPECT_EQ(out.at(3, 0), 0x001F);
  gVideo = nullptr;
  EXPECT_EQ(b.playfield.Render(), 0);
}

TEST_F(TivveryPlanesTest, LogoOnScreenRunsItsFramesAtOnce) {
  Board& b = *board;
  uint8_t* bitmap = b.at(kTivveryBitmap);
  for (int r = 0; r < kLogoRows; ++r) std::copy(logoHeader[r].begin(), logoHeader[r].end(), bitmap + r * 512);
  std::copy(logoLine.begin(), logoLine.end(), bitmap + kLogoRows * 512);
  bitmap[kLogoClearBytes] = 0x77;
  bitmap[kLogoClearBytes - 1] = 0x66;
  Surface out;
  b.playfield.Render();
  EXPECT_EQ(gFrameSkip, 527);
  EXPECT_EQ(bitmap[0], 0);
  EXPECT_EQ(bitmap[kLogoClearBytes - 1], 0);
  EXPECT_EQ(bitmap[kLogoClearBytes], 0x77);
  gFrameSkip = 1;
  b.playfield.Render();
  EXPECT_EQ(gFrameSkip, 1);

  // One byte off in the header: not the logo.
  for (int r = 0; r < kLogoRows; ++r) std::copy(logoHeader[r].begin(), logoHeader[r].end(), bitmap + r * 512);
  std::copy(logoLine.begin(), logoLine.end(), bitmap + kLogoRows * 512);
  bitmap[13 * 512 + 239] ^= 1;
  b.playfield.Render();
  EXPECT_EQ(gFrameSkip, 1);
  EXPECT_NE(bitmap[0], 0);
}

TEST_F(TivveryPlanesTest, Picture) {
  Board& b = *board;
  uint8_t* bitmap = b.at(kTivveryBitmap);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 512; ++x) bitmap[y * 512 + x] = uint8_t(((x / 16) ^ (y / 16)) & 1 ? 40 + y / 2 : 200 - x / 4);
  b.head(0, 1);
  b.object(1, 100, 40, 20, 4, 4, 2, false, 2);
  b.object(2, 300, 80, 40, 8, 2, 9, true, 2);
  // Object 3 wraps from the left edge and spans two bands: drawn by lists 1 and 2.
  b.head(1, 3);
  b.object(3, 900, 500, 100, 4, 8, 14, false, 3);
  b.head(2, 4);
  b.object(4, 1500, 200, 100, 8, 8, 6, false, 3);  // only in list 2: its rows above 128 are cut
  Surface out;
  b.playfield.Render();
  b.sprites.Render();
  planetest::expectPicture("tivvery_planes", out, 0, 0, 336, 240, 0x0567e763);
}

}  // namespace
