// The Z80 games' test programs (games 10-13; game 9 boots from game 10's
// image) in main.sr, and game 12's samples in skelmor.sr.
#include <cstdio>

#include "demo_disc.h"
#include "test_images.h"

DEMO_DISC_CONTENT(z80_games)
{
    for (int game : {10, 11, 12, 13}) {
        const z80test::Images images = z80test::images(game);
        const z80test::Members names = z80test::memberNames(game);
        disc.archive("main.sr").add(names.mainName, images.main);
        if (names.soundName[0]) disc.archive("main.sr").add(names.soundName, images.sound);
    }
    for (const z80test::Sample& sample : z80test::skelmorSamples()) {
        char name[16];
        std::snprintf(name, sizeof name, "sklm_%02x.wav", sample.code);
        disc.archive("skelmor.sr").add(name, z80test::skelmorSampleWav(sample));
    }
}
