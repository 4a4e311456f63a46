// HEXW's game class: the alpha, play-field and motion-object tile stores it
// loads from "anrom.hxw", "traksix2.hxw" + "pfrom.hxw" and "mobrom.hxw" (8 x 8
// tiles of one byte a pixel), the play field drawn band by band, the alpha
// plane and the motion objects.
#pragma once
#include <cstdint>
#include <memory>

#include "Game68.h"
#include "Planes.h"
#include "hexw_board.h"

class CGameCart : public CGame68 {
public:
  static constexpr int kAlphaTiles = int(hexw::kAlphaRomBytes / sizeof(wintile8));
  static constexpr int kFieldTiles = int(hexw::kPlayfieldStoreBytes / sizeof(wintile8));
  static constexpr int kObjectTiles = int(hexw::kObjectRomBytes / sizeof(wintile8));

  ~CGameCart() override { GameDeInit(); }
  int InitialDelay() override { return 256; }
  void ForgetCheck() override {}
  // Makes the three tile stores, loads them and builds the planes.
  void GameInit() override;
  // Releases the planes and the three tile stores.
  void GameDeInit() override;
  // Power-on (tests): no planes and no stores, as constructed.
  void PowerOn() { GameDeInit(); }

  // Null until GameInit.
  std::unique_ptr<wintile8[]> alphaTiles, fieldTiles, objectTiles;
};

extern CGameCart theGameCart;
