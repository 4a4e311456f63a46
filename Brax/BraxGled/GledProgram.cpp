// GLEDDO's program objects and its pad mapping: two players, each from its
// own pad; the left stick (after the game's stick mode) drives the trackball.
#include "CGameCart.h"
#include "ControlMaps.h"
#include "family_a.h"
#include "SetupGled.h"
#include "glue.h"
#include "gled_program.h"
#include "machine6502.h"
#include "machine68.h"

CGameCart theGameCart;
InputSettings Settings;
SoundGP Soundit;

// Pad p's sticks are entries 2p (left) and 2p + 1 (right) of the axis arrays.
void UpdateControls(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis) {
  int32_t players = 0;
  uint32_t combined = 0;
  if (!BraxControlPause(game, controls, players, combined)) return;
  Settings.ClearAction();
  for (int p = 0; p < InputSettings::kPlayers; ++p) {
    MapAnalogStick(game, xaxis + 2 * p, yaxis + 2 * p);
    Settings.PlayerBits(p, MapControls(game, controls[p]), xaxis + 2 * p, yaxis + 2 * p);
  }
  Settings.AssignHW();
}

void GleddoPowerOn() {
  PowerOnBoardProgram(theGameCart, theGameCart.tiles, sizeof theGameCart.tiles, Settings, Soundit);
  Settings.PowerOn();
  machine::trun = Trunvel(Trunvel::Revision::Later);
  family_a::PowerOn();
  m65 = machine6502{};
}
