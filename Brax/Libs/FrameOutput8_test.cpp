// The 8-bit frame output through the glue's UpdateFrame, on an 8-bit board
// program of our own (three planes over palettes of their own): which planes
// draw on which surface, the palette each surface exports and the
// transparency it gets; and the 8-bit palettes that fill the colour array.
#include "FrameOutput8.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "BraxSettings.h"
#include "Game.h"
#include "Palettes8.h"
#include "Planes.h"
#include "board_program.h"
#include "game_interface.h"
#include "glue.h"
#include "shell.h"
#include "video.h"

namespace {

// Palette words xBBBBBGGGGGRRRRR, low byte first (the index is the word).
struct TestColor {
  static constexpr int kEntryBytes = 2;
  static uint16_t index(const uint8_t* entry) { return uint16_t(entry[0] | entry[1] << 8); }
  static void rgb8(uint32_t index, int& r, int& g, int& b) {
    r = int(index & 31) * 8;
    g = int((index >> 5) & 31) * 8;
    b = int((index >> 10) & 31) * 8;
  }
};
using Map = ColorMapK8<TestColor>;

std::vector<std::string> gLog;

// Draws its pixel value over the whole surface after converting its palette.
class FlatPlane : public metaVideoPlaneDepth<uint16_t, wintile8, Pixel8> {
public:
  FlatPlane(std::string name, uint8_t value, int result = 1) : name(std::move(name)), value(value), result(result) {}
  int Render() override {
    gLog.push_back(name);
    if (palette) palette->UpdatePal();
    if (!gVideo) return 0;
    auto* pixels = reinterpret_cast<uint8_t*>(gVideo);
    std::fill(pixels, pixels + size_t(gWidth) * gHeight, value);
    return result;
  }
  std::string name;
  uint8_t value;
  int result;
};

class EightBitCart : public CGame {
public:
  int GameSurfInit() override { return 1; }
  void GameInit() override {}
};

// Palette RAM: 64 words, word k = red k & 31, green 31 - (k & 31), blue k >> 5.
std::array<uint8_t, 128> gPaletteRam = [] {
  std::array<uint8_t, 128> ram{};
  for (int k = 0; k < 64; ++k) {
    const int word = (k >> 5) << 10 | (31 - (k & 31)) << 5 | (k & 31);
    ram[size_t(2 * k)] = uint8_t(word);
    ram[size_t(2 * k + 1)] = uint8_t(word >> 8);
  }
  return ram;
}();

EightBitCart theCart;
GameProps theProps(2, nullptr, nullptr, nullptr);

}  // namespace

void CGame::ColorInit(int*, int*) { Map::InitializeMap(); }
void UpdateControls(int, uint32_t*, uint16_t*, uint16_t*) {}

namespace {

constexpr int kVorqs = 15;  // an 8-bit game with three surfaces

class FrameOutput8 : public ::testing::Test {
protected:
  void SetUp() override {
    actAsBoardProgram(kVorqs);
    theGame = &theCart;
    theSettings = &theProps;
    theCart.SetMissingBoard(nullptr);
    theCart.ReleasePlanes();
    gLog.clear();
    Map::InitializeMap();
    std::memset(theCart.colours, 0, sizeof theCart.colours);
    // Play field: 2 banks of 16 from entry 0; sprites: 1 bank of 16 from 32;
    // alpha: 4 banks of 4 from 16.
    auto* field = new FlatPlane("field", 0x12);
    field->AssignPalette(new metaPal8<2, 16, 0, Map>(gPaletteRam.data(), theCart.colours));
    auto* sprites = new FlatPlane("sprites", 0x25);
    sprites->AssignPalette(new metaPal8<1, 16, 32, Map>(gPaletteRam.data() + 64, theCart.colours));
    auto* alpha = new FlatPlane("alpha", 0x13);
    alpha->AssignPalette(new metaPal8<4, 4, 16, Map>(gPaletteRam.data() + 96, theCart.colours));
    theCart.planes[CGame::PlayField] = field;
    theCart.planes[CGame::Sprites] = sprites;
    theCart.planes[CGame::Alpha] = alpha;
    theCart.planes[CGame::Extra] = new FlatPlane("extra", 0);
  }
  void TearDown() override {
    theCart.ReleasePlanes();
    theGame = nullptr;
    theSettings = nullptr;
  }
  // UpdateFrame of one surface, as the front end's frame pass calls it.
  uint8_t draw(int surface) {
    TargetSurface = uint8_t(surface);
    UpdateFrame(kVorqs, pixels.data(), kWidth, kHeight);
    return pixels[5 * kWidth + 7];
  }
  static constexpr int kWidth = 64, kHeight = 32;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kWidth) * kHeight, 0xEE);
};

TEST_F(FrameOutput8, EachSurfaceDrawsItsPlanesAndExportsItsPalette) {
  struct Case {
    int surface;
    std::vector<std::string> planes;
    uint8_t pixel;
    int firstEntry, entries;  // the colour-array entries the surface's palette wrote
    int usesPaletteAlpha;
  };
  const Case kCases[] = {
      {0, {"field"}, 0x12, 0, 32, 0},
      {1, {"extra", "sprites"}, 0x25, 32, 16, 1},
      {2, {"alpha"}, 0x13, 16, 16, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.surface);
    gLog.clear();
    std::memset(theCart.colours, 0, sizeof theCart.colours);
    std::memset(EmulatorRed, 0xEE, 256);
    std::memset(EmulatorAlpha, 0x77, 256);
    UsesPaletteAlpha[c.surface] = uint8_t(1 - c.usesPaletteAlpha);
    EXPECT_EQ(draw(c.surface), c.pixel);
    EXPECT_EQ(gPixSize, 1);
    EXPECT_EQ(gLog, c.planes);
    for (int i = 0; i < 256; ++i) {
      const bool written = i >= c.firstEntry && i < c.firstEntry + c.entries;
      const int word = i - c.firstEntry + (c.surface == 1 ? 32 : c.surface == 2 ? 48 : 0);
      EXPECT_EQ(EmulatorRed[i], written ? (word & 31) * 8 : 0) << i;
      EXPECT_EQ(EmulatorGreen[i], written ? (31 - (word & 31)) * 8 : 0) << i;
      EXPECT_EQ(EmulatorBlue[i], written ? (word >> 5) * 8 : 0) << i;
    }
    EXPECT_EQ(UsesPaletteAlpha[c.surface], c.usesPaletteAlpha);
    if (c.surface == 0) {
      EXPECT_EQ(SurfaceAlpha[0], 255);
      EXPECT_EQ(EmulatorAlpha[0], 0x77);  // the opaque surface leaves the alphas alone
    } else {
      EXPECT_EQ(EmulatorAlpha[0], 0);  // colour 0 shows the surfaces below
      EXPECT_EQ(EmulatorAlpha[1], 255);
      EXPECT_EQ(EmulatorAlpha[255], 255);
    }
  }
}

TEST_F(FrameOutput8, APlaneWithoutASurfaceEndsThePassButThePaletteIsExported) {
  static_cast<FlatPlane*>(theCart.planes[CGame::Extra])->result = 0;
  std::memset(EmulatorRed, 0xEE, 256);
  draw(1);
  EXPECT_EQ(gLog, std::vector<std::string>{"extra"});
  EXPECT_EQ(EmulatorRed[40], 0);  // the colour array as it was
  TargetSurface = 3;  // a surface the front end does not have: nothing drawn
  gLog.clear();
  UpdateFrame(kVorqs, pixels.data(), kWidth, kHeight);
  EXPECT_TRUE(gLog.empty());
}

TEST(Palettes8, PaletteWritesItsEntriesOfTheColourArrayOnly) {
  Map::InitializeMap();
  uint8_t colours[256][4];
  std::memset(colours, 0xAB, sizeof colours);
  metaPal8<4, 4, 16, Map> palette(gPaletteRam.data(), colours);
  EXPECT_EQ(palette.UpdatePal(), 0u);
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    if (i < 16 || i >= 32) {
      EXPECT_EQ(colours[i][0], 0xAB);
      continue;
    }
    EXPECT_EQ(colours[i][0], ((i - 16) & 31) * 8);
    EXPECT_EQ(colours[i][3], 0);  // flags carry no colour
  }
  // Every call converts again: a change of palette RAM shows at once.
  std::array<uint8_t, 128> ram = gPaletteRam;
  palette.source = ram.data();
  ram[0] = 0x1F, ram[1] = 0x00;  // word 0: red 31
  palette.UpdatePal();
  EXPECT_EQ(colours[16][0], 248);
  EXPECT_EQ(colours[16][1], 0);
  // A bank is its first colour index; bank numbers wrap at the bank count.
  struct Case {
    int bank, first;
  };
  for (const Case& c : {Case{0, 16}, Case{3, 28}, Case{4, 16}, Case{-1, 28}}) EXPECT_EQ(palette.outbits(c.bank), c.first);
}

}  // namespace
