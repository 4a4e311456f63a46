// TIVVERY's program objects and its pad mapping: three players, each from its
// own pad, into the settings' control records and from there into the board.
#include "CGameCart.h"
#include "ControlMaps.h"
#include "SetupTivvery.h"
#include "glue.h"
#include "mac65_Tivvery.h"
#include "machine68.h"
#include "tivvery_program.h"

CGameCart theGameCart;
InputSettings Settings;
SoundTivvery Soundit;

void UpdateControls(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis) {
  int32_t players = 0;
  uint32_t combined = 0;
  if (!BraxControlPause(game, controls, players, combined)) return;
  GameProps::control::common = 0;
  for (int p = 0; p < InputSettings::kPlayers; ++p) {
    const uint32_t word = MapControls(game, controls[p]);
    MapAnalogStick(game, xaxis + 2 * p, yaxis + 2 * p);
    Settings.record(p).ClearAction();
    Settings.PlayerBits(p, word, xaxis + 2 * p, yaxis + 2 * p);
  }
  Settings.AssignHW();
}

void TivveryPowerOn() {
  PowerOnBoardProgram(theGameCart, theGameCart.tiles, sizeof theGameCart.tiles, Settings, Soundit);
  Settings.GMOPT = 0;
  machine::trun = Trunvel(Trunvel::Revision::First);
  m65.PowerOn();
}
