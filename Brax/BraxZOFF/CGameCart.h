// ZOFF's game class: the graphics ROM decoded into 12288 tiles (the play
// field's from tile 0, the motion objects' from tile 8192), the play field
// and the motion-object plane.
#pragma once
#include <cstdint>

#include "DecodedGraphics.h"
#include "Game68.h"

class CGameCart : public CGame68 {
public:
  static constexpr int kTileBytes = 64;
  static constexpr int kTileStoreBytes = 12288 * kTileBytes;

  ~CGameCart() override { GameDeInit(); }
  void GameInit() override;
  void GameDeInit() override {}

  // n tiles of 16 steps: a byte of the first half and the byte at the same
  // place of the second (in + half) give four pixels: a >> 4, a AND 15,
  // b >> 4, b AND 15.
  static void DeZoff(uint8_t* out, const uint8_t* in, int half, int n);

  alignas(16) uint8_t tiles[kTileStoreBytes] = {};

private:
  DecodedGraphics graphics;
};

extern CGameCart theGameCart;
