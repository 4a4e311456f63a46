// HEXW's planes through the game: the play field's tile word and its bands,
// the motion objects' lists, codes, clipping and the bound of the 0x180000-
// byte object store.
#include <gtest/gtest.h>

#include <cstring>

#include "CGameCart.h"
#include "Game.h"
#include "HexwEvents.h"
#include "HexwPlanes.h"
#include "family_a.h"
#include "hexw_test.h"

namespace hexw_test {
namespace {

using namespace family_a;

TEST(HexwTiles, PaletteBanksOfTheTileWord) {
  struct Case {
    uint16_t word;
    int bank;
  };
  const Case cases[] = {{0x0001, 8}, {0x1001, 12}, {0x2001, 4}, {0x31FF, 7},
                        {0x0200, 1}, {0x1200, 2},  {0x2FFF, 0}, {0xB200, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(PF_TILE::Pal(c.word), c.bank);
  }
}

TEST(HexwSprites, CodesFrom0x6000AreMovedToTheirGroupAndBank) {
  struct Case {
    uint16_t code;
    uint32_t tile;
    int bank;
  };
  const Case cases[] = {{0x0123, 0x123, 0}, {0x5FFF, 0x5FFF, 0}, {0x6000, 0x1200, 1},
                        {0x9100, 0x1700, 5}, {0xF000, 0, 5},       {0xC800, 0x5300, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    uint32_t tile;
    int bank;
    X_SpritePlane::Translate(c.code, tile, bank);
    EXPECT_EQ(tile, c.tile);
    EXPECT_EQ(bank, c.bank);
  }
}

// The game booted with the test program's archive but not run: tests place
// objects, colours and tiles themselves, then draw.
class Sprites : public HexwTest {
protected:
  void SetUp() override {
    HexwTest::SetUp();
    writeArchive();
    boot();
    std::memset(at(kMotionObjects), 0, 0x1000);
    for (uint32_t block = 0; block < 8; ++block) pokeW(kMotionObjects + 0x200 * block + 128, 0xC800);
    for (int c = 1; c < 16; ++c) pokeW(hexw::kSpritePalette + 2 * uint32_t(c), 0xFF00);  // bank 0: red
    std::memset(theGameCart.objectTiles.get(), 0, hexw::kObjectRomBytes);
  }
  // Entry k of block 0: `tiles` high, bottom line 256 - p, at x, linked to `next`.
  static void entry(int k, uint16_t code, int x, int bottom, int tiles, int next, bool flip = false) {
    const uint32_t b = kMotionObjects + 2 * uint32_t(k);
    pokeW(b, uint32_t((256 - bottom) & 0x1FF) << 5 | uint32_t(tiles - 1) | (flip ? 0x8000 : 0));
    pokeW(b + 128, code);
    pokeW(b + 256, uint32_t(x & 0x1FF) << 5);
    pokeW(b + 384, uint32_t(next));
  }
  // Fills tile n with pixel value v (the last tile of the store included).
  static void fill(uint32_t tile, uint8_t v) { std::memset(theGameCart.objectTiles[tile].pixel, v, 64); }
  // Pixels that are not the backdrop (0) in the rectangle.
  int drawn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += surface[size_t(y) * kWidth + size_t(x)] != 0;
    return n;
  }
  void clear() { std::fill(surface.begin(), surface.end(), 0); }
};

TEST_F(Sprites, ListsSkipEmptyEntriesButFollowTheirLinks) {
  fill(5, 3);
  entry(0, 0xC800, 0, 0, 1, 1);  // empty, linked on
  entry(1, 5, 40, 100, 1, 2);
  entry(2, 5, 80, 100, 1, 1);  // back to a visited entry: the walk ends
  clear();
  draw();
  EXPECT_EQ(drawn(40, 92, 48, 100), 64);
  EXPECT_EQ(drawn(80, 92, 88, 100), 64);
  EXPECT_EQ(drawn(0, 0, 336, 240), 128);
}

TEST_F(Sprites, StripsAreClippedAtTheEdgesAndWrapAt512) {
  struct Case {
    const char* what;
    int x, bottom, tiles;
    int left, top, right, lineEnd;  // the rectangle drawn
  };
  const Case cases[] = {
      {"inside", 100, 60, 2, 100, 44, 108, 60},
      {"past the right edge", 332, 60, 1, 332, 52, 336, 60},
      {"x 508 counts as -4", 508, 60, 1, 0, 52, 4, 60},
      {"past line 200", 10, 205, 1, 10, 197, 18, 200},
      {"above the screen (top 508)", 10, 4, 2, 10, 0, 18, 4},
  };
  fill(7, 2);
  fill(8, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entry(0, 7, c.x, c.bottom, c.tiles, 0);
    clear();
    draw();
    const int area = (c.right - c.left) * (c.lineEnd - c.top);
    EXPECT_EQ(drawn(c.left, c.top, c.right, c.lineEnd), area);
    EXPECT_EQ(drawn(0, 0, kWidth, kHeight), area);
  }
}

TEST_F(Sprites, AFlippedStripMirrorsItsLines) {
  for (int y = 0; y < 8; ++y) theGameCart.objectTiles[9].pixel[y * 8] = 1;  // column 0 only
  entry(0, 9, 200, 100, 1, 0, true);
  clear();
  draw();
  EXPECT_EQ(drawn(207, 92, 208, 100), 8);
  EXPECT_EQ(drawn(200, 92, 207, 100), 0);
}

// Code 0x5FFF with sixteen tiles would read 15 tiles past the store: only the
// store's last tile is drawn.
TEST_F(Sprites, AStripRunningPastTheObjectStoreStopsAtItsEnd) {
  fill(CGameCart::kObjectTiles - 1, 4);
  entry(0, 0x5FFF, 100, 150, 16, 0);
  clear();
  draw();
  EXPECT_EQ(drawn(100, 22, 108, 30), 64);
  EXPECT_EQ(drawn(0, 0, kWidth, kHeight), 64);
}

}  // namespace
}  // namespace hexw_test
