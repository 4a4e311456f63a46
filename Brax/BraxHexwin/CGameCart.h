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

  CGameCart();
  ~CGameCart() override { GameDeInit(); }
  int InitialDelay() override { return 256; }
  void ForgetCheck() override {}
  void GameInit() override;
  void GameDeInit() override { ReleasePlanes(); }
  // Power-on (tests): the play-field and object stores cleared (the glue's
  // power-on clears the alpha store).
  void PowerOn();

  std::unique_ptr<wintile8[]> alphaTiles, fieldTiles, objectTiles;
};

extern CGameCart theGameCart;
