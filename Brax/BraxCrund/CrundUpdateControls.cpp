// The pads of one DoCPU into CRUNDEL's input port: the glue's shared pause
// steps, then each player's pad through the control maps into the settings.
#include "CrundGame.h"
#include "glue.h"

void UpdateControls(int game, uint32_t* controls, uint16_t*, uint16_t*) {
  int32_t players = 0;
  uint32_t combined = 0;
  if (!BraxControlPause(game, controls, players, combined)) return;
  for (int p = 0; p < 2; ++p) Settings.PlayerBits(p, MapFirePad(game, MapControls(game, controls[p])), nullptr, nullptr);
  Settings.UpdateHW();
}
