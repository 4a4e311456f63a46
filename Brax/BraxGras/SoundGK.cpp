/*
 * Adds GRAS's own sound actions over the base sample player. Music plays 10 dB down, and each mine
 * is throttled by a tick counter that Update advances. A flag keeps attract tunes chaining only
 * until the attract stop.
 */
#include "CSound.h"
#include "SampleTables.h"
#include "SetupGras.h"
#include "debug.h"

const int32_t SoundGK::MINE_DELAY_LENGTH[kMines] = {36, 22};

namespace {
// The program's own actions.
constexpr int kMusicLoop = 14, kMusicOnce = 19, kMine = 38, kAttractStart = 39, kAttractNext = 40,
              kAttractStop = 41;
// Base actions they use.
constexpr int kPlayOnce = 4, kRandomOfGroup = 34;
constexpr int kMusicAttenuation = 10;  // dB
}  // namespace

void SoundGK::Init() { Sound65::Init(GrasSoundTable()); }
const char* SoundGK::PathName() { return kGrasSampleFolder; }

void SoundGK::PowerOn() {
  mineCounter[0] = mineCounter[1] = 0;
  attractMusic = false;
}

// Ticks once a call of the board's frame timing.
void SoundGK::Update() {
  ++mineCounter[0];
  ++mineCounter[1];
  Sound65::Update();
}

void SoundGK::Reset() {
  attractMusic = false;
  Sound65::Reset();
}

void SoundGK::Action(int id, const s_data* d, int action) {
  switch (action) {
    case kMusicLoop:
    case kMusicOnce:
      Sound65::Action(id, d, action);
      // The volume is set after the base action has started the music.
      if (music) music->Volume(kMusicAttenuation);
      return;
    case kMine: {
      const int mine = d->argument;
      if (mine < 0 || mine >= kMines) dfAssertFailed("sp->param < NUM_MINES", "Brax/BraxGras/SoundGK", 88);
      // The test is strictly greater: with a delay of 36, mine 0 sounds at most once in 37 ticks.
      // Requests inside the delay are dropped without resetting the counter.
      if (mineCounter[mine] > MINE_DELAY_LENGTH[mine]) {
        Sound65::Action(id, d, kPlayOnce);
        mineCounter[mine] = 0;
      }
      return;
    }
    case kAttractStart:
      attractMusic = true;
      BaseAction(d->argument);
      return;
    case kAttractNext:
      if (attractMusic) Sound65::Action(id, d, kRandomOfGroup);
      return;
    case kAttractStop:
      attractMusic = false;
      // Stops as many consecutive sounds as the argument gives, starting from the record's file
      // id.
      for (int i = 0; i < d->argument; ++i) Kill(d->file.id + i);
      return;
    default: Sound65::Action(id, d, action);
  }
}
