// HOLMG's program objects and its pad mapping: four players, each from its
// own pad, into the settings' mirror and from there into the board.
#include "CGameCart.h"
#include "ControlMaps.h"
#include "SetupHolmg.h"
#include "glue.h"
#include "holmg_program.h"
#include "machine6502.h"
#include "machine68.h"

CGameCart theGameCart;
InputSettings Settings;
SoundHD Soundit;

namespace {
constexpr uint32_t kCircle = 0x80000;
}

void UpdateControls(int game, uint32_t* controls, uint16_t*, uint16_t*) {
  int32_t players = 0;
  uint32_t combined = 0;
  if (!BraxControlPause(game, controls, players, combined)) return;
  Settings.mirror.ClearAction();
  for (int p = 0; p < InputSettings::kPlayers; ++p)
    Settings.PadBits(p, SuppressStart(MapControls(game, controls[p]), p, uint32_t(players), kCircle));
  Settings.mirror.AssignHW();
}

void HolmgPowerOn() {
  theGameCart.PowerOn();
  CGame::ResetToPowerOn();
  theGame = &theGameCart;
  theSettings = &Settings;
  theSound = &Soundit;
  Settings.PowerOn();
  generic68::powerOn(machine::program);
  machine::scanline = 0;
  machine::trun = Trunvel(Trunvel::Revision::Later);
  Trunvel::PowerOn();
  m65 = machine6502{};
}
