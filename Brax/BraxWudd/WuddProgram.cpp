// WUDDLE's program objects and its pad mapping: two players, each from its
// own pad through the tank map, into the settings' control records and from
// there into the board's input word.
#include "CGameCart.h"
#include "ControlMaps.h"
#include "SetupWudd.h"
#include "glue.h"
#include "mac65_Wudd.h"
#include "pads.h"
#include "machine68.h"
#include "wudd_board.h"
#include "wudd_program.h"

CGameCart theGameCart;
InputSettings Settings;
SoundWudd Soundit;

void UpdateControls(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis) {
  int32_t players = 0;
  uint32_t combined = 0;
  if (!BraxControlPause(game, controls, players, combined)) return;
  for (int p = 0; p < InputSettings::kPlayers; ++p) {
    Settings.wuddRecord(p).ClearAction();
    uint32_t word = MapTankControls(MapControls(game, controls[p]));
    word = SuppressStart(word, p, uint32_t(players), ControlCross);  // Cross joins only through Start
    Settings.PlayerBits(p, word, xaxis + 2 * p, yaxis + 2 * p);
  }
  Settings.FinalEval();
  Settings.AssignHW();
}

void WuddlePowerOn() {
  theGameCart.GameDeInit();
  PowerOnBoardProgram(theGameCart, &theGameCart.colours[0][0], sizeof theGameCart.colours, Settings, Soundit,
                      wudd::kAlphaTiles, wudd::kLoadArea - wudd::kAlphaTiles);
  Settings.PowerOn();
  ResetControlMaps();
  wudd::BoardPowerOn();
  m65.PowerOn();
}
