// HEXW's play field and motion objects.
//
// PF_TILE       the play-field cell word: bits 0-11 tile, 12-13 palette
//               selector, 15 horizontal flip; the selector's bank depends on
//               whether the tile is one of the track's (0-511) or not
// X_TilePlane   the 64 x 64 row-major play field drawn into its own 512 x 512
//               buffer, but only the cells the frame's raster bands show
//               (HexwEvents.h); the bands are copied to the surface one by one,
//               each with its own scroll
// X_SpritePlane the motion objects: strips one tile wide, linked lists in two
//               512-byte blocks of the page byte 0x860001 chooses, drawn on
//               the top 336 x 200 of the surface
#pragma once
#include <cstdint>

#include "KelpPlanes.h"
#include "Planes.h"

struct PF_TILE {
  static uint32_t Tile(uint16_t w) { return w & 0xFFFu; }
  static bool Flip(uint16_t w) { return (w & 0x8000) != 0; }
  // Palette bank of the cell: selectors 0-3 give 8, 12, 4, 7 for the track's
  // tiles (0-511) and 1, 2, 0, 3 for the others.
  static int Pal(uint16_t w);
};

class X_TilePlane : public metaTilePlane16H<64, 64, unsigned short, wintile8, unsigned short> {
public:
  X_TilePlane() : metaTilePlane16H(true) {}
  TileRef DecodeCell(unsigned short w) const override { return {PF_TILE::Tile(w), PF_TILE::Pal(w), PF_TILE::Flip(w)}; }
  // Closes the frame's events, draws the changed cells the bands show and
  // copies the bands to the surface.
  int Render() override;
  // The bands of the frame's events to `surface` (pitch pixels a row,
  // `height` rows) at the drawing origin.
  void TransferBands(uint16_t* surface, int pitch, int height) const;
};

class X_SpritePlane : public metaSpritePlane<MOTION, wintile8, Pixel16> {
public:
  static constexpr int kVisibleWidth = 336;
  static constexpr int kVisibleHeight = 200;
  static constexpr uint16_t kEmpty = 0xC800;

  // `objects`: motion-object RAM (eight 512-byte blocks); `pageLatch`: the
  // byte whose bits 4-5 choose the page.
  void AssignHW(const uint8_t* objects, const uint8_t* pageLatch) {
    cells = objects;
    latch = pageLatch;
  }
  int Render() override;
  // The tile and palette bank a code draws: codes from 0x6000 are moved down
  // by their group's offset and take its bank; what lands at 0x6000 or above
  // becomes tile 0.
  static void Translate(uint16_t code, uint32_t& tile, int& bank);

private:
  void drawEntry(const uint8_t* block, int k, uint16_t* target, int pitch, int width, int height) const;
  const uint8_t* latch = nullptr;
};
