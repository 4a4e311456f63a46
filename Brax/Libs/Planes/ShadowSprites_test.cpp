// GRAS's and HOLMG's motion objects over the shadow plane: placement through
// the scroll with both axes wrapping at 512, bands, flip, pixel 1 showing the
// play field under it through the right palette, the link lists, and the
// margin of the shadow buffer (pixels against a model drawn pixel by pixel).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ShadowSprites.h"
#include "testing/kelp_scene.h"
#include "testing/surface_check.h"

namespace {

using namespace kelptest;
using planetest::Surface;

constexpr uint32_t kObjects = 0x2000;      // GRAS: 1024 objects of 8 bytes
constexpr uint32_t kHeads = 0x4000;        // GRAS: head k at + 16k
constexpr uint32_t kTables = 0x4100;       // HOLMG: four tables of 0x800 bytes
constexpr uint32_t kHolmgHeads = 0x6100;   // HOLMG: 64 head words
constexpr uint32_t kSpritePalette = 0x8200;

struct Object {
  int code, x, top, cx, cy, bank;
  bool flip;
  // The words: Y holds y with top = -(y + height) AND 0x1FF.
  uint16_t xWord() const { return uint16_t(x << 7 | bank); }
  uint16_t yWord() const {
    const int y = (-top - cy * 8) & 0x1FF;
    return uint16_t(y << 7 | (flip ? 0x40 : 0) | (cx - 1) << 3 | (cy - 1));
  }
};

struct SpriteScene : FieldScene {
  std::vector<wintile8> spriteTiles = std::vector<wintile8>(4096);

  SpriteScene() {
    // Tile t: pixel i is (i / 8 + t + i) % 5, so rows hold 0, 1 and colours 2 to 4.
    for (int t = 0; t < 4096; ++t)
      for (int i = 0; i < 64; ++i) spriteTiles[size_t(t)].pixel[i] = uint8_t((i / 8 + t + i) % 5);
    for (int n = 0; n < 256; ++n) image.word(kSpritePalette + 2 * uint32_t(n), uint16_t(0xF000 | (n & 15) << 8 | (n >> 4) << 4));
    field.Render();
    shadow.Render();
  }
  template <class Plane>
  void attach(Plane& plane) {
    plane.cache.AssignTiles(spriteTiles[0].pixel, int(spriteTiles.size()));
    plane.AssignPalette(new metaPal16<16, 16, Map, KelpAcolor>(image.at(kSpritePalette)));
    plane.hscroll = scrollX;
    plane.vscroll = scrollY;
  }
  std::unique_ptr<gras::H_SpritePlane> grasPlane() {
    auto plane = std::make_unique<gras::H_SpritePlane>(&shadow);
    attach(*plane);
    plane->fieldPalette = field.palette.get();
    plane->AssignHW(image.at(kObjects), image.at(kHeads));
    return plane;
  }
  std::unique_ptr<holmg::H_SpritePlane> holmgPlane() {
    auto plane = std::make_unique<holmg::H_SpritePlane>(&shadow);
    attach(*plane);
    plane->AssignHW(image.at(kTables), image.at(kHolmgHeads));
    return plane;
  }
  void putGras(int n, const Object& o, int link) {
    const uint32_t at = kObjects + 8 * uint32_t(n);
    image.word(at, uint16_t(o.code));
    image.word(at + 2, o.xWord());
    image.word(at + 4, o.yWord());
    image.word(at + 6, uint16_t(link));
  }
  void putHolmg(int n, const Object& o, int link) {
    const uint16_t words[4] = {uint16_t(o.code), o.xWord(), o.yWord(), uint16_t(link)};
    for (int t = 0; t < 4; ++t) image.word(kTables + 0x800 * uint32_t(t) + 2 * uint32_t(n), words[t]);
  }
  // The colour object `o` shows at screen (sx, sy), or -1: drawn pixel by
  // pixel from the tiles and the map, rows limited to [minY, maxY).
  int modelPixel(const Object& o, int sx, int sy, int minY, int maxY, bool fieldPaletteForBankZero) const {
    if (sx >= 336 || sy < minY || sy >= maxY) return -1;
    const int col = (sx + gScrollX - o.x) & 511, row = (sy + gScrollY - o.top) & 511;
    if (col >= o.cx * 8 || row >= o.cy * 8) return -1;
    const int c = o.flip ? o.cx * 8 - 1 - col : col;
    const int tile = o.code + (row / 8) * o.cx + c / 8;
    const uint8_t p = spriteTiles[size_t(tile)].pixel[(row % 8) * 8 + c % 8];
    if (p == 0) return -1;
    if (p >= 2) return pixelOf(image.word(kSpritePalette + 2 * uint32_t(o.bank * 16 + p)));
    uint8_t fp;
    int bank;
    pixel(o.x + col, o.top + row, fp, bank, false);
    const uint32_t palette = (o.bank == 0 && fieldPaletteForBankZero) ? 0x8000 : 0x8100;
    return pixelOf(image.word(palette + 2 * uint32_t(bank * 16 + fp)));
  }
};

class ShadowSprites : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFrameSurface();
    const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    Map::InitializeMap(shifts, widths);
  }
  // Every pixel of the window against the model.
  static void expectObject(const SpriteScene& s, const Surface& out, const Object& o, int minY, int maxY,
                           bool fieldPaletteForBankZero, uint16_t background) {
    int wrong = 0, drawn = 0;
    for (int y = 0; y < 260 && wrong < 4; ++y)
      for (int x = 0; x < 360 && wrong < 4; ++x) {
        const int want = s.modelPixel(o, x, y, minY, maxY, fieldPaletteForBankZero);
        drawn += want >= 0;
        if (out.at(x, y) != (want < 0 ? background : want)) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << out.at(x, y) << ", want " << want;
          ++wrong;
        }
      }
    EXPECT_GT(drawn, 0);
  }
};

TEST_F(ShadowSprites, GrasObjectsArePlacedThroughTheScrollAndClippedToTheirBand) {
  struct Case {
    const char* what;
    Object o;
    int list;         // the link list it is on
    int sx, sy;       // scroll
    int minY, maxY;   // rows it may show in
  };
  const Case kCases[] = {
      {"inside band 0", {100, 40, 30, 2, 2, 2, false}, 0, 0, 0, 0, 64},
      {"bank 0: pixel 1 through the play-field palette", {100, 40, 30, 2, 2, 0, false}, 0, 0, 0, 0, 64},
      {"rows 50-90 on list 1 show rows 64-89", {200, 100, 50, 3, 5, 3, false}, 1, 0, 0, 64, 128},
      {"flipped", {300, 60, 140, 4, 2, 5, true}, 2, 0, 0, 128, 192},
      {"64 wide at map x 500: its right part at screen 0, read from the margin",
       {400, 500, 70, 8, 3, 1, false}, 1, 0, 0, 64, 128},
      {"top map line 504 on list 0: its lower rows at the top", {500, 20, 504, 2, 2, 4, false}, 0, 0, 0, 0, 64},
      {"scrolled: list 1 covers screen rows 34-98", {600, 150, 60, 2, 2, 6, false}, 1, 100, 30, 34, 98},
      {"scrolled, wrapping band: list 0 covers rows 0-34", {600, 150, 40, 2, 2, 6, true}, 0, 100, 30, 0, 34},
      {"right edge", {700, 320, 200, 4, 2, 7, true}, 3, 0, 0, 192, 240},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetFrameSurface();  // the scene draws the play field into no surface
    SpriteScene s;
    gScrollX = c.sx;
    gScrollY = c.sy;
    s.shadow.Render();
    auto plane = s.grasPlane();
    s.putGras(5, c.o, 5);
    s.image.word(kHeads + 16 * uint32_t(c.list), 5);
    Surface out(1024, 512, 0x1111);
    ASSERT_EQ(plane->Render(), 1);
    expectObject(s, out, c.o, c.minY, c.maxY, true, 0x1111);
  }
}

TEST_F(ShadowSprites, GrasListsSkipCodeZeroAndStopAtTheFirstRepeat) {
  SpriteScene s;
  auto plane = s.grasPlane();
  // List 0: 3 (code 0) -> 9 -> 1000 -> 3; list 1 starts at 1000; the others
  // at object 0 (code 0, linked to itself).
  s.putGras(3, {0, 0, 0, 1, 1, 0, false}, 9);
  s.putGras(9, {20, 10, 10, 1, 1, 1, false}, 1000);
  s.putGras(1000, {30, 30, 10, 1, 1, 1, false}, 3);
  s.image.word(kHeads, 3);
  s.image.word(kHeads + 16, 0x8400 | 1000);  // bits above 9 are not part of the link
  plane->PreRender();
  const int kStack = gras::H_SpritePlane::kStack;
  ASSERT_EQ(plane->mobptr, kStack - 4);
  const int kOrder[4][2] = {{9, 0}, {1000, 0}, {1000, 64}, {9, 64}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(plane->mobstak[kStack - 1 - i].object, kOrder[i][0]);
    EXPECT_EQ(plane->mobstak[kStack - 1 - i].top, kOrder[i][1]);
    EXPECT_EQ(plane->mobstak[kStack - 1 - i].bottom, kOrder[i][1] + 64);
  }
  // Every object on every list: the draw list holds them all.
  for (int n = 0; n < 1024; ++n) s.putGras(n, {1 + n % 50, n % 300, n % 200, 1, 1, 1, false}, (n + 1) % 1024);
  plane->PreRender();
  // Lists 4-6 fall below the screen; list 7 (lines 448-511) wraps to an
  // empty band at the top and is walked all the same.
  EXPECT_EQ(plane->mobptr, kStack - 5 * 1024);
  Surface out;
  EXPECT_EQ(plane->ImageRender(), 1);
}

TEST_F(ShadowSprites, HolmgDrawsEachHeadsListOnceClippedToTheScreen) {
  SpriteScene s;
  auto plane = s.holmgPlane();
  const Object low{0x8000 + 40, 100, 236, 2, 2, 2, false};  // code bit 15 not part of it; rows 236-251
  s.putHolmg(5, low, 6);
  s.putHolmg(6, {60, 200, 20, 1, 1, 3, false}, 6);
  s.putHolmg(7, {70, 250, 40, 1, 1, 0, false}, 5);
  s.putHolmg(0, {80, 10, 10, 1, 1, 1, false}, 0);
  const uint16_t heads[] = {0, 5, 5, 7, 0x0405};  // 0: equals the start; 5 twice; 7 leads into 5, drawn
  for (int k = 0; k < 64; ++k) s.image.word(kHolmgHeads + 2 * uint32_t(k), k < 5 ? heads[k] : 0x0405);
  Surface out(1024, 512, 0x1111);
  ASSERT_EQ(plane->Render(), 1);
  EXPECT_EQ(plane->drawn, 3);  // 5, 6, 7; object 0 never
  Object model = low;
  model.code &= 0x7FFF;
  for (int y = 230; y < 256; ++y)
    for (int x = 90; x < 130; ++x) {
      const int want = s.modelPixel(model, x, y, 0, 240, false);
      ASSERT_EQ(out.at(x, y), want < 0 ? 0x1111 : want) << x << "," << y;
    }
  EXPECT_EQ(out.at(12, 12), 0x1111);  // object 0 not drawn

  // Forget empties the cache; without a surface nothing is drawn.
  EXPECT_GT(plane->cache.UsedBytes(), 0);
  plane->Forget();
  EXPECT_EQ(plane->cache.UsedBytes(), 0);
  gVideo = nullptr;
  EXPECT_EQ(plane->Render(), 0);
}

TEST_F(ShadowSprites, ObjectsOutsideTheTileStoreAreNotDrawn) {
  SpriteScene s;
  auto plane = s.grasPlane();
  s.putGras(5, {4094, 40, 30, 2, 2, 2, false}, 6);   // its tiles run past the store's 4096
  s.putGras(6, {0xFFFF, 80, 30, 1, 1, 2, false}, 6);
  s.image.word(kHeads, 5);
  Surface out(1024, 512, 0x1111);
  ASSERT_EQ(plane->Render(), 1);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 336; ++x) ASSERT_EQ(out.at(x, y), 0x1111);
}

TEST_F(ShadowSprites, Picture) {
  SpriteScene s;
  gScrollX = 40;
  gScrollY = 20;
  Surface out;
  s.field.Render();
  s.shadow.Render();
  auto plane = s.grasPlane();
  for (int n = 1; n < 40; ++n) s.putGras(n, {n * 9, 40 + (n * 53) % 330, 20 + (n * 37) % 230, 1 + n % 4, 1 + n % 3, n % 16, n % 2 == 0}, n + 1);
  s.putGras(40, {1000, 60, 40, 8, 8, 0, false}, 40);
  for (int k = 0; k < 8; ++k) s.image.word(kHeads + 16 * uint32_t(k), 1);
  plane->Render();
  planetest::expectPicture("kelp_shadow_sprites", out, 0, 0, 336, 240, 0xce74f2d9);
}

}  // namespace
