// GLEDDO's game class: the tile store the three graphics members load into
// (alpha, play-field and motion-object tiles, 8 x 8 tiles of one byte a
// pixel, used as loaded) and the four planes over it.
#pragma once
#include <cstdint>

#include "Game68.h"
#include "gled_board.h"

class CGameCart : public CGame68 {
public:
  ~CGameCart() override { GameDeInit(); }
  void Cheat(int) override {}
  void DrawPause() override {}
  int InitialDelay() override { return 192; }
  void ForgetCheck() override {}
  void GameInit() override;
  void GameDeInit() override {}

  alignas(16) uint8_t tiles[gled::kTileStoreBytes] = {};
};

extern CGameCart theGameCart;
