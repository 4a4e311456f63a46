// TIVVERY's game class: the bitmap play field and the motion objects, whose
// tiles it decodes from the sprite ROM "mobrom.Tiv" into its tile store.
#pragma once
#include <cstdint>

#include "DecodedGraphics.h"
#include "Game68.h"

class CGameCart : public CGame68 {
public:
  static constexpr int kTileBytes = 64;
  static constexpr int kTileStoreBytes = 0x200000;  // 32768 tiles of 8 x 8 pixels
  static constexpr int kRomTiles = 4096;            // tiles the sprite ROM holds

  ~CGameCart() override { GameDeInit(); }
  int InitialDelay() override { return 240; }
  void GameInit() override;
  void GameDeInit() override {}

  // Each source byte b gives two pixels: the high nibble of NOT b, then its
  // low nibble; a tile is 32 source bytes.
  static void DeTivvery(uint8_t* destination, const uint8_t* source, int count);

  alignas(16) uint8_t tiles[kTileStoreBytes] = {};

private:
  DecodedGraphics graphics;
};

extern CGameCart theGameCart;
