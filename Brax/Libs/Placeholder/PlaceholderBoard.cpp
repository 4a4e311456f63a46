// The board program of a board that is not built yet: the real glue with a game
// object that never runs and shows the placeholder screen, a settings object
// with no player ever in play (Select pauses, and Quit in the pause menu
// returns to the menu), and the pause steps as its only pad mapping. Saved
// high scores pass through untouched.
#include "BraxSettings.h"
#include "Game.h"
#include "glue.h"

namespace {

class CGameCart : public CGame {
public:
  CGameCart() { SetMissingBoard("This board is not built yet."); }
  int GameSurfInit() override {
    initialised = 1;
    return 1;
  }
  void GameInit() override {}
};

CGameCart theGameCart;
GameProps Settings(GameProps::kMaxPlayers, nullptr, nullptr, nullptr);

}  // namespace

void CGame::ColorInit(int*, int*) {}

void UpdateControls(int game, uint32_t* controls, uint16_t*, uint16_t*) {
  int32_t players = 0;
  uint32_t combined = 0;
  BraxControlPause(game, controls, players, combined);
}
