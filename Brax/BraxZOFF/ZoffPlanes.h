// ZOFF's play field: 64 columns of 32 cells, column-major, without scrolling,
// drawn straight into the frame surface every frame.
//
// Cell word (map 0x3F0000): bits 0-13 tile, bit 15 horizontal flip; the
// attribute word at the same index of 0x3F1000 gives the palette bank (bits
// 8-11). Every visible cell is drawn, pixel 0 included.
//
// Before drawing, the plane looks for the game's start-up logo in the map
// (the six columns 18-23, rows 16-24, equal to logoGrid) and clears those 54
// cells in the map itself, so the logo leaves the screen for good.
//
// ZOFF's palette entries are laid out like the first board's (TivveryColor):
// 256 four-byte entries per palette, read through TilePlanePal.
#pragma once
#include <array>
#include <cstdint>

#include "Palettes.h"
#include "Planes.h"

using ZoffColor = TivveryColor;

constexpr int kGridFirstColumn = 18;
constexpr int kGridColumns = 6;
constexpr int kGridFirstRow = 16;
constexpr int kGridRows = 9;
// The logo's cells, column by column, rows 16 to 24.
extern const std::array<std::array<uint16_t, kGridRows>, kGridColumns> logoGrid;

class ZoffTilePlane : public metaTilePlane16H<64, 32, unsigned short, wintile8, unsigned char> {
public:
  static constexpr int kMapRows = 32;
  ZoffTilePlane() : metaTilePlane16H(false) {}

  TileRef DecodeCell(unsigned short w) const override { return {uint32_t(w & 0x3FFF), 0, (w & 0x8000) != 0}; }
  int Render() override;
  // The map (written by the logo removal) and the attribute map.
  void AssignHW(uint8_t* map, const uint8_t* attributes) {
    writableMap = map;
    AssignMap(map);
    this->attributes = attributes;
  }
  // Clears the logo's cells when the map shows it; true when it did.
  bool RemoveLogo();

private:
  uint16_t cellAt(const uint8_t* words, int column, int row) const;
  uint8_t* writableMap = nullptr;
  const uint8_t* attributes = nullptr;
};
