// WUDDLE's rotated video through UpdateFrame: the graphics decoders and the
// quarter turn of the tiles, the play field's cells on surface 0 through the
// scroll, the alpha layer on surface 2, the motion objects of the frame's
// bands on surface 1 against a model of where each pixel belongs (flips,
// scroll, edges, band ends, the priority mask), the draw list's bound, the
// palettes each surface exports, and the sprite plane kept out of the image.
#include <algorithm>
#include <cstring>
#include <vector>

#include "CGameCart.h"
#include "Game.h"
#include "WuddPlanes.h"
#include "generic68.h"
#include "machine68.h"
#include "wudd_board.h"
#include "wudd_content.h"
#include "wudd_fixture.h"

namespace wudd_test {
namespace {

using namespace wudd;

TEST(Decoders, EachSourceByteGivesFourPixelsFromItsNibbles) {
  struct Case {
    uint8_t a, b;
    uint8_t pixels[4];
  };
  // Pixel k: bit 0 from bit 3 - k, bit 1 from bit 7 - k of a; bits 2 and 3 likewise from b.
  constexpr Case kCases[] = {
      {0x80, 0x00, {2, 0, 0, 0}}, {0x08, 0x00, {1, 0, 0, 0}}, {0x01, 0x00, {0, 0, 0, 1}},
      {0x00, 0x88, {12, 0, 0, 0}}, {0x00, 0x11, {0, 0, 0, 12}}, {0xF0, 0x0F, {6, 6, 6, 6}},
      {0xA5, 0x3C, {2 | 4, 1 | 4, 2 | 8, 1 | 8}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.a) << 8 | c.b);
    std::vector<uint8_t> a(64, c.a), b(64, c.b), out(256, 0xEE);
    CGameCart::DeWuddMob(out.data(), a.data(), b.data(), 1);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(out[size_t(k)], c.pixels[k]) << k;
      EXPECT_EQ(out[size_t(252 + k)], c.pixels[k]) << k;  // the tile's last group
    }
    std::fill(out.begin(), out.end(), 0xEE);
    EXPECT_EQ(CGameCart::DeWuddPF(out.data(), a.data(), b.data(), 2), a.data() + 32);
    EXPECT_EQ(out[124], c.pixels[0]);
    EXPECT_EQ(out[128], 0xEE);  // two tiles: 128 pixels
    CGameCart::DeKelpBan(out.data(), a.data(), 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(out[size_t(k)], c.pixels[k] & 3) << k;
  }
}

TEST(Decoders, TheContentsEncodersAreTheirInverse) {
  std::vector<uint8_t> pixels(3 * 256);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 7 + i / 13) & 15);
  std::vector<uint8_t> a(3 * 64), b(3 * 64), out(pixels.size());
  wudd::EncodePlanar(pixels.data(), 3, 16, a.data(), b.data());
  CGameCart::DeWuddMob(out.data(), a.data(), b.data(), 3);
  EXPECT_EQ(out, pixels);
}

TEST(Decoders, RotateTileTurnsAQuarterTurn) {
  uint8_t tile[64];
  for (int i = 0; i < 64; ++i) tile[i] = uint8_t(i);
  CGameCart::RotateTile(tile);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(tile[r * 8 + c], c * 8 + (7 - r)) << r << "," << c;
  // The old right-hand column is the new top row.
  EXPECT_EQ(tile[0], 7);
  EXPECT_EQ(tile[7], 63);
}

// Every start decodes the graphics members into the same 68000 image,
// whatever start came before it.
class Restart : public WuddleTest {};

TEST_F(Restart, AStartAfterOneWithChangedImagesDecodesAsTheFirst) {
  for (const char* member : {kAlphaRom, kPlayfieldRom, kObjectRom})
    expectStartsAlike(standardArchive(), member, [] {
      return std::vector<uint8_t>(generic68::prog_space, generic68::prog_space + generic68::imageSize);
    });
}

// Power-on leaves the tile areas to the start that rewrites them: a start
// whose member is missing has blank tiles there, whatever came before it.
TEST_F(Restart, AStartWithoutAnImageAfterOneWithItHasBlankTiles) {
  struct Case {
    const char* member;
    uint32_t from, to;
  };
  constexpr Case kCases[] = {{kAlphaRom, kAlphaTiles, kPlayfieldTiles},
                             {kPlayfieldRom, kPlayfieldTiles, kObjectTiles},
                             {kObjectRom, kObjectTiles, kLoadArea}};
  const testsupport::ArchiveWriter standard = standardArchive();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.member);
    testsupport::ArchiveWriter without;
    for (const auto& m : standard.members())
      if (m.name != c.member) without.add(m.name, m.bytes, m.param1, m.param2, m.param3);
    restart(standard);
    ASSERT_TRUE(std::any_of(at(c.from), at(c.to), [](uint8_t b) { return b != 0; }));
    restart(without);
    EXPECT_TRUE(std::all_of(at(c.from), at(c.to), [](uint8_t b) { return b == 0; }));
  }
}

// The board with planes and no running program: the test writes the maps,
// tiles, palettes and objects itself.
class Video : public WuddleTest {
protected:
  void SetUp() override {
    WuddleTest::SetUp();
    testsupport::ArchiveWriter archive;
    archive.add(kProgramRom, wudd::ProgramRom());  // the graphics members are left out
    writeArchive(archive);
    boot();
  }
  static uint8_t* playfieldTile(int n) { return at(kPlayfieldTiles + uint32_t(n) * 64); }
  static uint8_t* objectTile(int n) { return at(kObjectTiles + uint32_t(n) * 256); }
  static void cell(int row, int column, uint32_t value) {
    pokeL(kPlayfieldMap + 4 * uint32_t(row * 128 + column), value);
  }
  static void scroll(int h, int v) {
    pokeW(kHorizontalScroll, uint32_t(h) << 6);
    pokeW(kVerticalScroll, uint32_t(v) << 6);
  }
  // Runs the board's timing to the end of the frame: its snapshots go to the renderer.
  static void endFrame() {
    while (!generic68::clockdown()) {
    }
  }
  uint8_t field(int row, int column) const { return surfaces[0].at(row, column); }
  uint8_t objects(int row, int column) const { return surfaces[1].at(row, column); }
};

TEST_F(Video, PlayfieldCellsAreDrawnTurnedThroughTheScroll) {
  uint8_t* tile = playfieldTile(100);
  for (int i = 0; i < 64; ++i) tile[i] = uint8_t((i * 5 + i / 8) & 15);
  struct Case {
    const char* what;
    int h, v, row, column;
    bool flip;
  };
  constexpr Case kCases[] = {
      {"no scroll", 0, 0, 5, 10, false},
      {"flipped: each turned line reversed", 0, 0, 5, 10, true},
      {"scrolled", 100, 200, 30, 20, false},
      {"the window wraps round the map's last column", 0x3FF, 0, 2, 127, false},
      {"and its last row", 0, 200, 63, 3, false},
      {"both at once", 0x3FF, 0x1FF, 0, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::memset(at(kPlayfieldMap), 0, 0x8000);
    theGameCart.planes[CGame::PlayField]->Forget();
    cell(c.row, c.column, 100 | (c.flip ? 0x8000u : 0) | 3u << 16);
    scroll(c.h, c.v);
    draw();
    int seen = 0;
    for (int bx = 0; bx < 8; ++bx)
      for (int by = 0; by < 8; ++by) {
        // Board pixel (x, y) of the tile; turned pixel (7 - bx, by), reversed by the flip.
        const int windowX = (8 * c.column + bx - c.h) & 1023, windowY = (8 * c.row + by - c.v) & 511;
        if (windowX >= 512 || windowY >= 384) continue;
        const uint8_t expected = uint8_t(tile[(7 - bx) * 8 + (c.flip ? 7 - by : by)] | 0x30);
        EXPECT_EQ(field(511 - windowX, windowY), expected) << bx << "," << by;
        ++seen;
      }
    EXPECT_GT(seen, 0);
  }
}

TEST_F(Video, OnlyChangedCellsAreDrawnAndEveryValueCounts) {
  scroll(0, 0);
  draw();
  auto* plane = static_cast<metaTilePlane8V*>(theGameCart.planes[CGame::PlayField]);
  draw();
  EXPECT_EQ(plane->cellsDrawn, 0);
  cell(4, 4, 7);
  draw();
  EXPECT_EQ(plane->cellsDrawn, 1);
  // A cell holding all ones is drawn like any other (tile 0x3FFF, bank 15).
  std::memset(playfieldTile(0x3FFF), 2, 64);
  cell(6, 6, 0xFFFFFFFF);
  draw();
  EXPECT_EQ(plane->cellsDrawn, 1);
  EXPECT_EQ(field(511 - 48, 48), 0xF2);
  plane->Forget();
  draw();
  EXPECT_EQ(plane->cellsDrawn, 49 * 65);
}

TEST_F(Video, AlphaCellsAreTurnedWithTheirBankAdded) {
  uint8_t* alphaTile = at(kAlphaTiles + 0x41 * 64);
  for (int i = 0; i < 64; ++i) alphaTile[i] = uint8_t(i % 4);
  struct Case {
    int row, column;  // surface cell
  };
  for (const Case& c : {Case{0, 0}, Case{63, 47}, Case{10, 20}}) {
    SCOPED_TRACE(c.row * 100 + c.column);
    std::memset(at(kAlphaMap), 0, 64 * 48 * 2);
    // Surface cell row i, column j shows map row j, column 63 - i.
    pokeW(kAlphaMap + 2 * uint32_t(c.column * 64 + (63 - c.row)), 0x5000 | 0x41);
    draw();
    for (int r = 0; r < 8; ++r)
      for (int k = 0; k < 8; ++k) {
        const uint8_t p = alphaTile[r * 8 + k];
        EXPECT_EQ(surfaces[2].at(8 * c.row + r, 8 * c.column + k), p ? p + 20 : 0) << r << "," << k;
      }
  }
  // An empty cell (tile 0) clears its square.
  pokeW(kAlphaMap + 2 * (20 * 64 + 53), 0x5000);
  draw();
  EXPECT_EQ(surfaces[2].at(80 + 1, 160 + 1), 0);
}

// Where the board puts the pixels of a frame's objects, worked out pixel by
// pixel: each object pixel at its board position (through the flips and,
// unless fixed to the screen, the scroll), kept only inside the window and its
// band and where no priority-1-7 play-field pixel of colour 8-15 lies.
class Objects : public Video {
protected:
  struct Object {
    int entry, code, tilesX, tilesY;  // tilesX along the line, tilesY across the lines
    int x, y, bank;
    bool hflip = false, vflip = false, fixed = true;
    int priorityClass = 0;
  };
  struct Band {
    int link, bottom;
  };

  static void write(const Object& o, int link) {
    const int lines = 16 * o.tilesY;
    const uint32_t at = kObjectRam + 8 * uint32_t(o.entry);
    const uint32_t field = uint32_t(511 - lines - o.y) & 0x1FF;
    pokeW(at, (o.fixed ? 0x8000u : 0) | field << 6 | uint32_t(o.tilesY - 1) << 3 | uint32_t(o.tilesX - 1));
    pokeW(at + 2, uint32_t(o.code) | (o.hflip ? 0x4000u : 0) | (o.vflip ? 0x8000u : 0));
    pokeW(at + 4, uint32_t(link) | uint32_t(o.priorityClass) << 13);
    pokeW(at + 6, uint32_t(o.x & 0x3FF) << 6 | uint32_t(o.bank));
  }
  // Lists the objects (each band's list in the given order) and runs a frame
  // whose bands end at the given lines.
  static void frameOf(const std::vector<Object>& list, const std::vector<Band>& bands) {
    std::memset(at(kObjectRam), 0, kObjectRamBytes);
    for (size_t i = 0; i < list.size(); ++i)
      write(list[i], i + 1 < list.size() ? list[i + 1].entry : list[i].entry);
    BoardPowerOn();
    for (size_t b = 0; b < bands.size(); ++b) {
      pokeW(kBandRegister, uint32_t(bands[b].link));
      while (machine::scanline < bands[b].bottom && machine::scanline != kLines - 1) generic68::clockdown();
      if (b + 1 < bands.size()) generic68::bus_writew(kBandRegister, uint32_t(bands[b + 1].link));
    }
    endFrame();
  }
  static uint8_t objectPixel(const Object& o, int j, int i) {
    const int tile = o.code + (i / 16) * o.tilesY + j / 16;
    return objectTile(tile)[(j % 16) * 16 + i % 16];
  }
  static bool hidden(int h, int v, int x, int y) {
    const int mx = (x + h) & 1023, my = (y + v) & 511;
    const uint32_t value = (uint32_t(word(kPlayfieldMap + 4 * uint32_t((my / 8) * 128 + mx / 8))) << 16) |
                           word(kPlayfieldMap + 4 * uint32_t((my / 8) * 128 + mx / 8) + 2);
    const uint8_t* tile = playfieldTile(int(value & 0x3FFF));
    const int bx = mx % 8, by = my % 8;
    const uint8_t p = tile[(7 - bx) * 8 + ((value & 0x8000) ? 7 - by : by)];
    return (p & 8) && ((value >> 21) & 7) != 0;
  }
  // The model: surface 1's 512 x 384 picture.
  static std::vector<uint8_t> model(const std::vector<Object>& list, const std::vector<Band>& bands, int h, int v) {
    std::vector<uint8_t> picture(512 * 384, 0);
    int top = 0;
    for (const Band& band : bands) {
      // The band's list: from its link to the end of the list.
      bool listed = false;
      for (const Object& o : list) {
        listed = listed || o.entry == band.link;
        if (!listed || o.code == 0) continue;
        const int w = 16 * o.tilesX, ht = 16 * o.tilesY;
        const int x0 = o.fixed ? o.x : o.x - h, y0 = o.fixed ? o.y : o.y - v;
        for (int j = 0; j < ht; ++j)
          for (int i = 0; i < w; ++i) {
            const uint8_t p = objectPixel(o, j, i);
            const int bx = (x0 + (o.hflip ? w - 1 - i : i)) & 1023, by = (y0 + (o.vflip ? ht - 1 - j : j)) & 511;
            if (p == 0 || bx >= 512 || by >= 384 || by < top || by >= band.bottom || hidden(h, v, bx, by)) continue;
            picture[size_t(511 - bx) * 384 + size_t(by)] = uint8_t(p + 16 * o.bank);
          }
      }
      top = band.bottom;
    }
    return picture;
  }
  void expectModel(const std::vector<Object>& list, const std::vector<Band>& bands, int h = 0, int v = 0) {
    scroll(h, v);
    frameOf(list, bands);
    draw();
    const std::vector<uint8_t> expected = model(list, bands, h, v);
    int wrong = 0, drawn = 0;
    for (int r = 0; r < 512; ++r)
      for (int c = 0; c < 384; ++c) {
        const uint8_t want = expected[size_t(r) * 384 + size_t(c)];
        drawn += want != 0;
        if (objects(r, c) != want && ++wrong < 5) ADD_FAILURE() << "row " << r << " column " << c;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(drawn, 0);
  }
  void SetUp() override {
    Video::SetUp();
    // Code 1: one tile; code 8: 2 x 3 tiles. Every pixel tells where it is.
    for (int t = 0; t < 8; ++t)
      for (int p = 0; p < 256; ++p) objectTile(t == 0 ? 1 : 7 + t)[p] = uint8_t(1 + (p * 3 + t * 5) % 15);
    // Play field: a cell of priority 3 with colours 8-15 and one of priority
    // 0, and one of priority 3 with colour 5.
    std::memset(playfieldTile(1), 12, 64);
    std::memset(playfieldTile(2), 5, 64);
    cell(25, 20, 1 | 3u << 21);  // board x 160-167, y 200-207: hides
    cell(25, 22, 1);             // x 176-183: priority 0, draws over
    cell(25, 24, 2 | 3u << 21);  // x 192-199: colour 5, draws over
  }
};

TEST_F(Objects, PlacedFlippedScrolledAndClippedLikeTheBoard) {
  struct Case {
    const char* what;
    Object object;
    int h, v;
  };
  const Case kCases[] = {
      {"one tile", {1, 1, 1, 1, 100, 50, 2}, 0, 0},
      {"2 x 3 tiles", {1, 8, 2, 3, 300, 150, 4}, 0, 0},
      {"flipped along the line", {1, 8, 2, 3, 300, 150, 4, true}, 0, 0},
      {"flipped across the lines", {1, 8, 2, 3, 300, 150, 4, false, true}, 0, 0},
      {"both flips", {1, 8, 2, 3, 300, 150, 4, true, true}, 0, 0},
      {"scrolled with the play field", {1, 8, 2, 3, 330, 170, 1, false, false, false}, 30, 20},
      {"fixed to the screen whatever the scroll", {1, 8, 2, 3, 330, 170, 1}, 30, 20},
      {"past the window's far end", {1, 8, 2, 3, 490, 150, 3}, 0, 0},
      {"straddling the window's start", {1, 8, 2, 3, 1010, 150, 3, true, true}, 0, 0},
      {"across the last line", {1, 8, 2, 3, 100, 370, 3}, 0, 0},
      {"wrapping in from above", {1, 8, 2, 3, 100, 500, 3, false, true}, 0, 0},
      {"over cells of priority 3 and 0", {1, 8, 2, 3, 165, 190, 5}, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    expectModel({c.object}, {{1, 384}}, c.h, c.v);
  }
}

TEST_F(Objects, EachBandDrawsItsListBetweenItsLines) {
  const Object upper = {1, 8, 2, 3, 200, 170, 2, false, true};
  const Object both = {2, 1, 1, 1, 260, 185, 3};
  const Object lower = {3, 8, 2, 3, 320, 180, 4};
  // Band 0 (to line 193) lists upper and both, band 1 lists both and lower.
  expectModel({upper, both, lower}, {{1, 193}, {2, 384}});
}

TEST_F(Objects, ANewBandAtEveryWriteAndTheLastAtTheFramesEnd) {
  const Object a = {1, 8, 2, 3, 50, 10, 1};
  expectModel({a}, {{1, 20}, {1, 30}, {1, 30}, {1, 384}});
}

// Six snapshots in a frame: the count wraps to 0 and none of its objects is drawn.
TEST_F(Objects, AFrameOfSixSnapshotsDrawsNothing) {
  const Object a = {1, 8, 2, 3, 50, 10, 1};
  frameOf({a}, {{1, 50}, {1, 100}, {1, 150}, {1, 200}, {1, 250}, {1, 384}});
  EXPECT_EQ(gMcount, 0);
  std::fill(surfaces[1].pixels.begin(), surfaces[1].pixels.end(), 0xEE);
  draw();
  for (int r = 0; r < 512; ++r)
    for (int c = 0; c < 384; ++c) ASSERT_EQ(objects(r, c), 0) << r << "," << c;
  EXPECT_EQ(objects(0, 384), 0xEE);  // the surface right of the picture is not touched
}

// 200 objects listed in each of two bands: the draw list keeps the first 256.
TEST_F(Objects, TheDrawListHoldsAtMost256Objects) {
  std::vector<Object> list;
  for (int e = 1; e <= 200; ++e) list.push_back({e, 1, 1, 1, (e * 7) % 480, (e * 13) % 360, 1});
  frameOf(list, {{1, 200}, {1, 384}});
  draw();
  auto* sprites = theGameCart.spritePlane();
  EXPECT_EQ(sprites->listed(), 256);
  EXPECT_EQ(sprites->mobptr, 0);
}

TEST_F(Video, EachSurfaceExportsItsOwnPalette) {
  for (int k = 0; k < 256; ++k) {
    pokeW(kPlayfieldPalette + 2 * uint32_t(k), uint32_t(k & 31) << 10);               // reds
    pokeW(kObjectPalette + 2 * uint32_t(k), uint32_t(k & 31) << 5);                   // greens
    if (k < 64) pokeW(kAlphaPalette + 2 * uint32_t(k), uint32_t(k & 31) | 0x8000);  // blues; bit 15 is no colour
  }
  draw();
  for (int k = 0; k < 256; ++k) {
    SCOPED_TRACE(k);
    const uint8_t level = uint8_t((k & 31) * 8);
    EXPECT_EQ(surfaces[0].red[size_t(k)], level);
    EXPECT_EQ(surfaces[0].green[size_t(k)], 0);
    EXPECT_EQ(surfaces[1].green[size_t(k)], level);
    EXPECT_EQ(surfaces[1].red[size_t(k)], 0);
    // The alpha palette writes entries 0-63; the rest stay as the objects' palette left them.
    EXPECT_EQ(surfaces[2].blue[size_t(k)], k < 64 ? level : 0);
    EXPECT_EQ(surfaces[2].green[size_t(k)], k < 64 ? 0 : level);
  }
  EXPECT_EQ(surfaces[0].usesPaletteAlpha, 0);
  EXPECT_EQ(surfaces[0].surfaceAlpha, 255);
  for (int s : {1, 2}) {
    EXPECT_EQ(surfaces[size_t(s)].usesPaletteAlpha, 1);
    EXPECT_EQ(surfaces[size_t(s)].alpha[0], 0);
    EXPECT_EQ(surfaces[size_t(s)].alpha[1], 255);
  }
}

TEST_F(Video, TheSpritePlaneLivesOutsideTheGamesMemory) {
  const uint8_t* plane = reinterpret_cast<const uint8_t*>(theGameCart.spritePlane());
  ASSERT_NE(plane, nullptr);
  EXPECT_TRUE(plane < generic68::prog_space || plane >= generic68::prog_space + generic68::imageSize);
  // The game sees what the board holds there: nothing was put into its memory.
  for (uint32_t a = 0x7A0000; a < 0x7C0000; ++a) ASSERT_EQ(*at(a), 0) << std::hex << a;
  theGameCart.GameDeInit();
  EXPECT_EQ(theGameCart.spritePlane(), nullptr);
  EXPECT_EQ(theGameCart.planes[CGame::Sprites], nullptr);
  EXPECT_NE(theGameCart.planes[CGame::PlayField], nullptr);
}

}  // namespace
}  // namespace wudd_test
