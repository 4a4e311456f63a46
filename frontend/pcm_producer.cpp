// The producer of the PCM stream: the running game's sound, or the menu-sound
// mixer in the menu, while the game is paused and while a one-shot menu sound
// plays (which replaces the game's sound; it is not mixed over it).
#include <algorithm>
#include <cmath>

#include "game_interface.h"
#include "menu_sounds.h"
#include "pcm.h"
#include "shell.h"

namespace {

// The boards' sound outputs were AC-coupled; their emulation is not: a 6800
// board's CVSD integrator rests near -16384, the Z80 sound board's silence
// reads as -128 x 256. A DC-blocking high-pass (one pole, about 3.7 Hz) where
// the game's sound enters the output takes the offset away, so that a game's
// start or end is no thump and its sound keeps the whole headroom.
constexpr double kDCPole = 1.0 - 1.0 / 2048;

void blockDC(double& in, double& out, int16_t* samples, int count, int stride)
{
    for (int i = 0; i < count; ++i) {
        const double x = samples[i * stride];
        out = x - in + kDCPole * out;
        in = x;
        samples[i * stride] = int16_t(std::clamp(std::lround(out), -32768L, 32767L));
    }
}

void blockGameDC(int game, int16_t* left, int16_t* right, int count, int stride)
{
    DirectPCMState& s = directPCM;
    if (count <= 0)
        return;
    // A game's first sample (or its first after the menu) is its rest: it
    // starts at 0, not with a step down to its offset.
    if (!s.dcPrimed || s.dcGame != game) {
        s.dcIn[0] = left[0];
        s.dcIn[1] = right[0];
        s.dcOut[0] = s.dcOut[1] = 0;
        s.dcGame = game;
        s.dcPrimed = 1;
    }
    blockDC(s.dcIn[0], s.dcOut[0], left, count, stride);
    blockDC(s.dcIn[1], s.dcOut[1], right, count, stride);
}

void gameOrMenuSound(int game, int16_t* left, int16_t* right, int count, int stride)
{
    if (game == kMenuGame)
        directPCM.dcPrimed = 0;
    if (game != kMenuGame && !UseMenuSoundInGame()) {
        EmulatorSound(game, left, right, count, stride);
        blockGameDC(game, left, right, count, stride);
    } else {
        EmulatorMenuSound(game, left, right, count, stride);
    }
}

}  // namespace

void SetEmulatorSoundPointers(const int32_t* game, const int32_t* paused)
{
    directPCM.gpThisGame = game;
    directPCM.gpEmulationPaused = paused;
    directPCM.producer = gameOrMenuSound;
}
