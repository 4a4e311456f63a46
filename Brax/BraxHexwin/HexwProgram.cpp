// HEXW's program objects and its pad mapping: one player steering with the
// wheel (a stick or the d-pad), the pedal (a stick or the d-pad), two buttons
// and a coin.
#include "CGameCart.h"
#include "ControlMaps.h"
#include "HexwEvents.h"
#include "SetupHexw.h"
#include "family_a.h"
#include "glue.h"
#include "hexw_program.h"
#include "machine6502.h"
#include "machine68.h"

CGameCart theGameCart;
InputSettings Settings;
SoundHX Soundit;

void UpdateControls(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis) {
  int32_t players = 0;
  uint32_t combined = 0;
  if (!BraxControlPause(game, controls, players, combined)) return;
  const uint32_t word = MapControls(game, combined);
  uint16_t wheel[2], pedal[2];
  MapDrivingControls(word, xaxis, yaxis, wheel, pedal);
  Settings.ClearAction();
  Settings.PadInputs(word, wheel[0], pedal[0], players);
  Settings.AssignHW();
}

void HexwPowerOn() {
  theGameCart.PowerOn();
  PowerOnBoardProgram(theGameCart, nullptr, 0, Settings, Soundit);
  Settings.PowerOn();
  Soundit.PowerOn();
  family_a::PowerOn();
  HexwEventsPowerOn();
  ResetControlMaps();
}
