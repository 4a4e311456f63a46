// The producer of the PCM stream: the running game's sound, or the menu-sound
// mixer in the menu, while the game is paused and while a one-shot menu sound
// plays (which replaces the game's sound; it is not mixed over it).
#include "game_interface.h"
#include "menu_sounds.h"
#include "pcm.h"
#include "shell.h"

namespace {

void gameOrMenuSound(int game, int16_t* left, int16_t* right, int count, int stride)
{
    if (game != kMenuGame && !UseMenuSoundInGame())
        EmulatorSound(game, left, right, count, stride);
    else
        EmulatorMenuSound(game, left, right, count, stride);
}

}  // namespace

void SetEmulatorSoundPointers(const int32_t* game, const int32_t* paused)
{
    directPCM.gpThisGame = game;
    directPCM.gpEmulationPaused = paused;
    directPCM.producer = gameOrMenuSound;
}
