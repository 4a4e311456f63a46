// ZOFF's program objects and its pad mapping: two players, each from its own
// pad; a pad whose player is not in play cannot press Cross.
#include "CGameCart.h"
#include "ControlMaps.h"
#include "SetupZoff.h"
#include "glue.h"
#include "mac65_Zoff.h"
#include "machine68.h"
#include "zoff_program.h"

CGameCart theGameCart;
InputSettings Settings;
SoundZoff Soundit;

void UpdateControls(int game, uint32_t* controls, uint16_t*, uint16_t*) {
  int32_t players = 0;
  uint32_t combined = 0;
  if (!BraxControlPause(game, controls, players, combined)) return;
  Settings.ClearAction();
  for (int p = 0; p < InputSettings::kPlayers; ++p)
    Settings.PlayerInputs(p, SuppressStart(MapControls(game, controls[p]), p, uint32_t(players), 0x40000));
  Settings.AssignHW();
}

void ZoffPowerOn() {
  PowerOnBoardProgram(theGameCart, theGameCart.tiles, sizeof theGameCart.tiles, Settings, Soundit);
  for (InputSettings::Record& r : Settings.zoffRecords) r = {};
  Settings.GMOPT = 0;
  m65.PowerOnChip();
}
