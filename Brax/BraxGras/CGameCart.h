// GRAS's game class: the play field with its tile banks, its shadow copy, the
// motion objects and the alpha plane over the tile stores it loads from
// "pfmobemu.grs" and "anrom.grs" (8 x 8 tiles of one byte a pixel); the
// cheats, and the redraw when the play-field bank changes.
#pragma once
#include <cstdint>
#include <memory>

#include "Game68.h"
#include "KelpPlanes.h"
#include "Planes.h"
#include "gras_board.h"

// The play field's tile number: bits 0-11 of the cell plus the offset of the
// bank register's tile bank. In the banked-rows screen (game state 116) rows
// 20 to 35 take the banks of their own table; the other rows keep the bank
// register's (the table has no entry for them). A bank register above 7
// takes its low three bits (the offset table has eight entries).
class GrasTileNumbering : public TileNumbering {
public:
  void BeginFrame() override;
  uint32_t Tile(uint16_t word, int row) const override;
  // The offset of bank register value `bank`.
  static uint16_t Offset(int bank) { return gras::kTileOffsets[bank & 7]; }

  uint16_t PFB_offset = 0;
  bool bankedRows = false;
};

class CGameCart : public CGame68 {
public:
  static constexpr int kTiles = int(gras::kTileRomBytes / sizeof(wintile8));
  static constexpr int kAlphaTiles = int(gras::kAlphaRomBytes / sizeof(wintile8));

  ~CGameCart() override { GameDeInit(); }
  // 10 toggles the cheat bit of the Start byte; 9 stores 7 at 0x04BE05.
  void Cheat(int n) override;
  void DrawPause() override {}
  int InitialDelay() override { return 64; }
  // Once a frame: a new play-field bank, or the banked-rows screen turned on
  // or off, redraws the play field and its shadow (the cells' words stay the
  // same, their tiles do not).
  void ForgetCheck() override;
  void GameInit() override;
  void PowerOn();

  std::unique_ptr<wintile8[]> tiles = std::make_unique<wintile8[]>(kTiles);
  std::unique_ptr<wintile8[]> alphaTiles = std::make_unique<wintile8[]>(kAlphaTiles);
  GrasTileNumbering numbering;
  int32_t lastBank = 0xFF;
  bool lastBankedRows = false;
  const uint8_t* alphaBanks[32] = {};
  const uint8_t* fieldBanks[8] = {};
  const uint8_t* shadowBanks[8] = {};
};

extern CGameCart theGameCart;
