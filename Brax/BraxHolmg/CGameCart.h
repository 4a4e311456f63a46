// HOLMG's game class: the play field, its shadow copy, the motion objects and
// the alpha plane over the tile stores it loads from "pfmobrom.hlm" and
// "anrom.hlm" (8 x 8 tiles of one byte a pixel), and the ROM-set selector.
#pragma once
#include <cstdint>
#include <memory>

#include "Game68.h"
#include "KelpPlanes.h"
#include "Planes.h"
#include "holmg_board.h"

class CGameCart : public CGame68 {
public:
  static constexpr int kTiles = int(holmg::kTileRomBytes / sizeof(wintile8));
  static constexpr int kAlphaTiles = int(holmg::kAlphaRomBytes / sizeof(wintile8));

  ~CGameCart() override { GameDeInit(); }
  void DrawPause() override {}
  int InitialDelay() override { return 64; }
  void ForgetCheck() override {}
  void GameInit() override;
  // Selects ROM set n (0 to 2): 1 when that changes the set, 0 when it is the current one.
  int SetRoms(unsigned n) override;
  void GameDeInit() override {}
  virtual void SaveGame(const char*) {}
  virtual int LoadGame(const char*) { return 1; }
  int GetRoms() const { return roms; }
  // Power-on (tests): set 0, no planes, empty stores.
  void PowerOn();

  int32_t roms = 0;
  std::unique_ptr<wintile8[]> tiles = std::make_unique<wintile8[]>(kTiles);
  std::unique_ptr<wintile8[]> alphaTiles = std::make_unique<wintile8[]>(kAlphaTiles);
  MaskedTileNumbering numbering{0x7FF};
  const uint8_t* alphaBanks[32] = {};
};

extern CGameCart theGameCart;
// The selected ROM set, mirrored from the cart for the board.
extern int32_t ROMS;
