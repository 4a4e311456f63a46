// The pads of one DoCPU into VORQS's board: the glue's shared pause steps,
// then one player's pad and stick through the control maps into the settings.
#include "VorqGame.h"
#include "glue.h"

void UpdateControls(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis) {
  int32_t players = 0;
  uint32_t combined = 0;
  if (!BraxControlPause(game, controls, players, combined)) return;
  uint32_t word = MapControls(game, combined);
  vorq::Settings.ClearAction();
  // Cross and Circle start games only while a player is in play.
  if (!(players & 3)) word &= ~uint32_t(0x40000 | 0x80000);
  // The stick of pad 1 when only player 2 is in play, else of pad 0.
  const int pad = players == 2 ? 1 : 0;
  vorq::Settings.PlayerBits(0, word, xaxis ? xaxis + 2 * pad : nullptr, yaxis ? yaxis + 2 * pad : nullptr);
  vorq::Settings.AssignHW();
}
