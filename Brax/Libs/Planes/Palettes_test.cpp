// Colour map and palette conversion: the first board's colour word into the
// front end's 15-bit pixel, conversion of changed entries only, bank masks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "Palettes.h"

namespace {

using Map = ColorMapK<TivveryColor>;
constexpr int kShifts[3] = {0, 5, 10};
constexpr int kWidths[3] = {5, 5, 5};

// Palette RAM of the first board: 256 entries of 4 bytes.
struct PaletteRam {
  std::array<uint8_t, 256 * 4> bytes{};
  void set(int entry, uint8_t first, uint8_t third) {
    bytes[entry * 4] = first;
    bytes[entry * 4 + 2] = third;
  }
};

class PaletteTest : public ::testing::Test {
protected:
  void SetUp() override { Map::InitializeMap(kShifts, kWidths); }
};

TEST_F(PaletteTest, ColourMapFromEntryBytes) {
  struct Case {
    const char* what;
    uint8_t first, third;
    uint16_t pixel;
  };
  const Case cases[] = {
      {"black", 0x00, 0x00, 0x0000},
      {"all bits", 0xFF, 0xFF, 0x7FFF},
      {"red 31", 0x7C, 0x00, 0x001F},
      {"green 31 (split over both bytes)", 0x03, 0xE0, 0x03E0},
      {"blue 31", 0x00, 0x1F, 0x7C00},
      {"bit 15 of the colour word is not colour", 0x80, 0x00, 0x0000},
      {"red 1, green 1, blue 1", 0x04, 0x21, 0x0421},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint8_t entry[4] = {c.first, 0xAA, c.third, 0x55};
    EXPECT_EQ(Map::PaletteMap[TivveryColor::index(entry)], c.pixel);
  }
  EXPECT_EQ(Map::BasicPalette[0], Map::PaletteMap[0xFFFF]);
  EXPECT_EQ(Map::BasicPalette[7], Map::PaletteMap[0xF333]);
}

TEST_F(PaletteTest, ShiftsAndWidthsPlaceTheComponents) {
  const int shifts[3] = {10, 5, 0}, widths[3] = {5, 6, 4};
  Map::InitializeMap(shifts, widths);
  // Red 31 to bits 10-14, green 31 (248 as 8 bits) to 6 bits at 5, blue 31 to 4 bits at 0.
  EXPECT_EQ(Map::PaletteMap[0x007C], 0x7C00);
  EXPECT_EQ(Map::PaletteMap[0xE003], 62 << 5);
  EXPECT_EQ(Map::PaletteMap[0x1F00], 0x000F);
}

// Colour index 0 is given a pixel other than 0 here, so that a colour left
// as constructed (0) tells from one converted.
TEST_F(PaletteTest, FirstUpdateConvertsEveryEntryEvenOfZeroRam) {
  Map::PaletteMap[0] = 0x1234;
  PaletteRam ram;
  TilePlanePal pal(ram.bytes.data());
  EXPECT_EQ(pal.UpdatePal(), 0xFFFFu);
  for (int bank = 0; bank < 16; ++bank)
    for (int e = 0; e < 16; ++e) EXPECT_EQ(pal.outbits(bank)[e], 0x1234) << bank << "," << e;
  Map::PaletteMap[0] = 0x4321;
  EXPECT_EQ(pal.UpdatePal(), 0u);
  EXPECT_EQ(pal.outbits(7)[3], 0x1234) << "unchanged entries are not converted again";
  Map::InitializeMap(kShifts, kWidths);
}

TEST_F(PaletteTest, OnlyChangedEntriesAreConvertedAndReportTheirBank) {
  PaletteRam ram;
  for (int i = 0; i < 256; ++i) ram.set(i, uint8_t(i), uint8_t(i >> 2));
  TilePlanePal pal(ram.bytes.data());
  pal.UpdatePal();
  const uint16_t before36 = pal.outbits(2)[4];

  struct Case {
    const char* what;
    int entry, byte;
    uint8_t value;
    uint32_t mask;
  };
  const Case cases[] = {
      {"entry 37, first byte", 37, 0, 0x7C, 0x0004},
      {"entry 37, third byte", 37, 2, 0x1F, 0x0004},
      {"second byte is not colour", 37, 1, 0x99, 0},
      {"fourth byte is not colour", 200, 3, 0x99, 0},
      {"entry 255 (bank 15)", 255, 0, 0x00, 0x8000},
      {"entry 0 (bank 0)", 0, 2, 0x40, 0x0001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ram.bytes[c.entry * 4 + c.byte] = c.value;
    EXPECT_EQ(pal.UpdatePal(), c.mask);
    EXPECT_EQ(pal.outbits(c.entry / 16)[c.entry % 16], Map::PaletteMap[TivveryColor::index(&ram.bytes[c.entry * 4])]);
    EXPECT_EQ(pal.UpdatePal(), 0u);
  }
  EXPECT_EQ(pal.outbits(2)[5], Map::PaletteMap[0x1F7C]);
  EXPECT_EQ(pal.outbits(2)[4], before36);

  // Two banks in one call.
  ram.set(3, 1, 2);
  ram.set(16 * 9 + 1, 3, 4);
  EXPECT_EQ(pal.UpdatePal(), 0x0201u);
}

TEST_F(PaletteTest, OutbitsPointsAtTheBankAndWrapsBankNumbers) {
  PaletteRam ram;
  TilePlanePal pal(ram.bytes.data());
  EXPECT_EQ(pal.outbits(3), pal.outbits(0) + 48);
  EXPECT_EQ(pal.outbits(19), pal.outbits(3));
  EXPECT_EQ(pal.outbits(-1), pal.outbits(15));  // taken as unsigned: wraps to the last bank
  EXPECT_EQ(pal.banks, 16);
}

TEST_F(PaletteTest, PaletteWithoutSourceConvertsNothing) {
  TilePlanePal pal;
  EXPECT_EQ(pal.UpdatePal(), 0u);
  EXPECT_EQ(pal.outbits(0)[0], 0);
}

}  // namespace
