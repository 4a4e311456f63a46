// The 6809 boards' content of the demo disc: the test programs of games 0
// to 8 in "main.sr" (game 8 shares game 3's sound member), and the samples
// of Frane2's second sound board in "frane2.sr": a four-note tune as music
// track 1, and two effects.
#include "demo_disc.h"
#include "test_programs.h"
#include "wav_writer.h"

namespace {

const char* const kMainMembers[9] = {"plinset.dat", "velquard.dat", "velqu2.dat", "frane.dat", "kaltivor.dat",
                                     "murgaste.dat", "drupo.dat",   "vorthan.dat", "frane2.dat"};
const char* const kSoundMembers[8] = {"plinset.snd",  "velquard.snd", "velqu2.snd", "frane.snd",
                                      "kaltivor.snd", "murgaste.snd", "drupo.snd",  "vorthan.snd"};

std::vector<int16_t> tune()
{
    std::vector<int16_t> samples;
    for (double note : {440.0, 554.4, 659.3, 880.0}) {
        const std::vector<int16_t> n = testsupport::squareWave(22050, note, 12000, 22050 / 4);
        samples.insert(samples.end(), n.begin(), n.end());
    }
    return samples;
}

}  // namespace

DEMO_DISC_CONTENT(boards6809)
{
    testsupport::ArchiveWriter& main = disc.archive("main.sr");
    for (int game = 0; game < 9; ++game) {
        const testprograms::GameImages images = testprograms::BuildGameImages(game);
        main.add(kMainMembers[game], images.main);
        if (game < 8)
            main.add(kSoundMembers[game], images.sound);
    }
    disc.archive("frane2.sr")
        .add("1.WAV", testsupport::wavBytes(22050, 16, tune()))
        .add("30.WAV", testsupport::wavBytes(11025, 8, testsupport::squareWave(11025, 1000, 16000, 1650)))
        .add("80.WAV", testsupport::wavBytes(22050, 16, testsupport::squareWave(22050, 600, 12000, 8820), true));
}
