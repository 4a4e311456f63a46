// Movie clips (MPEG program streams ".PSS" in the disc's MOVIES folder): the
// input is the clip of VORQ's first bonus item, played to its end through
// the bonus pages' entry point; any stream ends with its pictures shown or
// one line, and the end poll reports it.
#include <vector>

#include "bonus_clips.h"
#include "cd.h"
#include "clip_writer.h"
#include "disc.h"
#include "disc_builder.h"
#include "frontend_power.h"
#include "fuzz_target.h"
#include "movie_hooks.h"
#include "pcm.h"
#include "picture_viewer.h"
#include "recording_game.h"

namespace {

testsupport::TempDisc& disc()
{
    static testsupport::TempDisc folder;
    return folder;
}

constexpr int kVorq = 15;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    powerOnFrontEnd();
    actAsVeskal();
    cdResetToPowerOn();
    hostSetDiscRoot(disc().path());
    SoundInit();
    DirectPCM_Play();
    disc().file("MOVIES/VORQ/VORQ-1.PSS", std::vector<uint8_t>(data, data + size));
    PlayOrPauseClip(kVorq, 0, 320, 84, 240, 180, 0);
    FuzzCheck(ClipJustReachedEnd() == 1, "a clip played to its end or refused reports its end");
    UnloadMpeg();
    PictureViewerPowerOn();
    BonusClipsPowerOn();
    return 0;
}

void fuzzSeeds(FuzzSeeds& seeds)
{
    testsupport::ClipRecipe still;
    still.pictures = 3;
    seeds.add("pictures", testsupport::makeClip(still));
    testsupport::ClipRecipe sound;
    sound.width = 64;
    sound.height = 48;
    sound.pictures = 4;
    sound.picturesBetweenIntra = 1;
    sound.toneHz = 700;
    seeds.add("pictures-and-sound", testsupport::makeClip(sound));
}
