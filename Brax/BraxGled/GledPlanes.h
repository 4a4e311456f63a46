// GLEDDO's planes over board family A's video RAM (gled_board.h):
//
//   GledField      the 64 x 64 row-major play field (standard render, no
//                  horizontal scroll): bits 0-11 tile, 12-13 bank, 15 flip
//   L_ShadowPlane  the play field again as 8-bit colour indexes (bank x 32 +
//                  tile pixel, never flipped) in a 520 x 640 buffer whose
//                  last 8 columns and 128 lines repeat map column 0 and rows
//                  0-15, so an object near the map's edge reads on without
//                  wrapping; draws nothing on the screen
//   L_SpritePlane  the motion objects: one tile wide, a column of up to 16
//                  tiles; a covered object (x word bit 15) shows the play
//                  field's pixels in its shape, read from the shadow plane
#pragma once
#include <cstdint>
#include <memory>

#include "KelpPlanes.h"
#include "Planes.h"

class GledField : public metaTilePlane16H<64, 64, unsigned short, wintile8, unsigned char> {
public:
  GledField() : metaTilePlane16H(true) {}
  TileRef DecodeCell(unsigned short w) const override { return {uint32_t(w & 0xFFF), (w >> 12) & 3, (w & 0x8000) != 0}; }
  int Vscroll() const override;
};

class L_ShadowPlane : public metaMirror<metaVideoPlane<unsigned short, wintile8>, 64, 64> {
public:
  static constexpr int kPitch = 520;
  static constexpr int kLines = 640;

  L_ShadowPlane();
  // Cells of the visible window whose word changed since they were copied.
  int Render() override;
  // Every cell is copied again by the next Render.
  void Forget() override;
  // The 64 bytes of the cell's tile at cell (column, row) of the buffer,
  // each plus bank x 32.
  void TileBlit(uint16_t word, int column, int row);
  const uint8_t* PixAt(int x, int y) const { return shadow.get() + size_t(y) * kPitch + size_t(x); }

private:
  ClearedStore shadow;
};

class L_SpritePlane : public metaSpritePlane<MOTION, wintile8, Pixel16> {
public:
  static constexpr int kObjects = 64;
  static constexpr int kBankObjects = 256;  // object index of bank 1's first object

  explicit L_SpritePlane(const L_ShadowPlane* shadow) : shadow(shadow) {}
  // The motion-object RAM and the latch byte whose bit 3 picks the bank.
  void AssignHW(const uint8_t* objectRam, const uint8_t* bankLatch) {
    objects = objectRam;
    latch = bankLatch;
  }
  int Render() override;

  // The play field's palette: a covered object's pixels take its colours.
  const basePal<uint16_t>* fieldPalette = nullptr;
  // Objects drawn by the last Render.
  int drawn = 0;

private:
  uint16_t word(int object, int array) const;
  void draw(int object, uint16_t* target, int pitch, int right, int bottom, int hs, int vs);

  const L_ShadowPlane* shadow;
  const uint8_t* objects = nullptr;
  const uint8_t* latch = nullptr;
};
