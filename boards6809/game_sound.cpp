// EmulatorSound: the running game's sound hardware advanced by one 48000 Hz
// output sample per value, scaled by the volume setting.
#include <algorithm>

#include "boards6809.h"
#include "boardsz80.h"
#include "cpu6800.h"
#include "game_interface.h"
#include "menu_sounds.h"
#include "sample_players.h"
#include "shell.h"

namespace {

// (s x volume) / 9, truncated toward zero, halved for the games whose two
// sound chips add up; kept within 16 bits (a loud 6800 sound and a loud
// Frane2 sample together exceed them).
struct Scale {
    int volume;
    bool halve;
    int16_t operator()(int s) const
    {
        int v = s * volume / 9;
        if (halve)
            v >>= 1;
        return int16_t(std::clamp(v, -32768, 32767));
    }
};

template <class Source>
void fill(int16_t* left, int16_t* right, int count, int stride, const Scale& scale, Source next)
{
    for (int i = 0; i < count; ++i) {
        const int16_t v = scale(next());
        left[i * stride] = v;
        right[i * stride] = v;
    }
}

// Games 10, 11 and 13: the two AY-3-8910 of the sound board apart in stereo,
// mixed otherwise; `music` adds the wavetable music of game 11.
template <class Music>
void vrxSound(int16_t* left, int16_t* right, int count, int stride, const Scale& scale, Music music)
{
    if (EmulatorStereo == 1) {
        for (int i = 0; i < count; ++i) {
            const int m = music();
            left[i * stride] = scale(SynthVrxSoundBytes(0) + m);
            right[i * stride] = scale(SynthVrxSoundBytes(1) + m);
        }
        return;
    }
    fill(left, right, count, stride, scale, [&] { return SynthVrxSoundBytes(2) + music(); });
}

int noMusic() { return 0; }

}  // namespace

void EmulatorSound(int game, int16_t* left, int16_t* right, int count, int stride)
{
    if (!left)
        return;
    const Scale scale{EmulatorVolume, game == 10 || game == 11 || game == 13};
    if (game != kMenuGame && BoardNotRunning()) {
        fill(left, right, count, stride, scale, [] { return 0; });
        return;
    }
    switch (game) {
    case 8:
        cpu6800.trap = -1;
        fill(left, right, count, stride, scale, [] { return Run6800() + Frane2SoundSample(); });
        return;
    case 9:
        cpu6800.trap = 3;
        fill(left, right, count, stride, scale, [] {
            Run6800();  // the 6803 drives the AY-3-8910; its converter is not heard
            if (++sound6803.NMIdivider == 11) {
                Interrupt6800(0xFFFC);
                sound6803.NMIdivider = 0;
                Convert8910Registers();
            }
            return SynthSoundBytes();
        });
        return;
    case 10:
    case 13:
        vrxSound(left, right, count, stride, scale, noMusic);
        return;
    case 11:
        if (!EmulatorMusicEnable) {
            vrxSound(left, right, count, stride, scale, noMusic);
            return;
        }
        TevraSarpCommand(QivMusic ^ 16);
        QivMusic = 0;
        vrxSound(left, right, count, stride, scale, [] { return int(int16_t(SynthTevraSarp())); });
        return;
    case 12:
        fill(left, right, count, stride, scale, SkelmorSynthByte);
        return;
    case 14:
        EmulatorMenuSound(game, left, right, count, stride);
        return;
    default:
        cpu6800.trap = -1;
        fill(left, right, count, stride, scale, Run6800);
        return;
    }
}
