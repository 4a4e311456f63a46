// GRAS's program objects and its pad mapping: two tank players, each from
// its own pad through the tank map, into the settings' mirror and from there
// into the board.
#include "CGameCart.h"
#include "ControlMaps.h"
#include "SetupGras.h"
#include "glue.h"
#include "gras_program.h"
#include "machine68.h"
#include "menu_catalogue.h"

CGameCart theGameCart;
InputSettings Settings;
SoundGK Soundit;

void UpdateControls(int game, uint32_t* controls, uint16_t*, uint16_t*) {
  int32_t players = 0;
  uint32_t combined = 0;
  if (!BraxControlPause(game, controls, players, combined)) return;
  Settings.mirror.ClearAction();
  EmulatorDPadMode[game] = 1;
  for (int p = 0; p < InputSettings::kPlayers; ++p)
    Settings.PadBits(p, MapTankControls(MapControls(game, controls[p])));
  Settings.mirror.AssignHW();
}

void GrasPowerOn() {
  theGameCart.PowerOn();
  CGame::ResetToPowerOn();
  theGame = &theGameCart;
  theSettings = &Settings;
  theSound = &Soundit;
  Settings.PowerOn();
  Soundit.PowerOn();
  generic68::powerOn(machine::program);
  machine::scanline = 0;
  m65 = machine6502{};
}
