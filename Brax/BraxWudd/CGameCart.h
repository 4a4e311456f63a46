// WUDDLE's game class: decodes the graphics ROMs into the tile areas of the
// 68000 image (the 8 x 8 alpha and play-field tiles turned a quarter turn)
// and builds the four planes (WuddPlanes.h).
#pragma once
#include <cstdint>

#include "DecodedGraphics.h"
#include "Game68.h"

class W_SpritePlane;

class CGameCart : public CGame68 {
public:
  ~CGameCart() override { GameDeInit(); }
  void GameInit() override;
  void GameDeInit() override;

  // Planar ROM bytes to one byte a pixel. Each source byte gives four pixels:
  // pixel k takes bit 3 - k of the low nibble as bit 0 and bit 7 - k as bit 1;
  // a second source gives bits 2 and 3 the same way. Rows are consecutive
  // groups of source bytes, tiles follow each other.
  // One source, 8 x 8 tiles of 16 bytes.
  static void DeKelpBan(uint8_t* out, const uint8_t* in, int count);
  // Two sources, 8 x 8 tiles of 16 bytes each; returns the position after
  // the last byte read from the first source.
  static const uint8_t* DeWuddPF(uint8_t* out, const uint8_t* a, const uint8_t* b, int count);
  // Two sources, 16 x 16 tiles of 64 bytes each.
  static void DeWuddMob(uint8_t* out, const uint8_t* a, const uint8_t* b, int count);
  // Turns an 8 x 8 tile a quarter turn in place: new (r, c) = old (c, 7 - r).
  static void RotateTile(uint8_t* tile);

  W_SpritePlane* spritePlane() const { return sprites; }

  // The decoded tiles in the 68000 image; null until GameInit.
  uint8_t* alphaTiles = nullptr;
  uint8_t* playfieldTiles = nullptr;
  uint8_t* objectTiles = nullptr;

private:
  W_SpritePlane* sprites = nullptr;
  DecodedGraphics alphaGraphics, playfieldGraphics, objectGraphics;
};

extern CGameCart theGameCart;
