// VORQS's sample player: the game's sound table and the skateboard's rolling
// sound on the framework's sample player.
#pragma once

#include "Sound65.h"
#include "VorqSkate.h"

namespace vorq {

class SoundVorq : public Sound65 {
public:
  static constexpr int kRecords = 196;  // with the terminator
  static const s_data DATA[kRecords];

  // Where ids repeat, the later record of the table takes effect (the
  // framework's set-up keeps the first, so the earlier ones are left out).
  static const s_data* EffectiveTable();

  void Init() override;
  void Action(int id, const s_data* d, int action) override;
  const char* PathName() override { return "..\\..\\..\\..\\Sound\\Vorq\\"; }

  // The rolling sound; its player plays through this object's sound objects.
  SkateMachine skate;
};

extern SoundVorq Soundit;  // the program's sample player (VorqGame.cpp)

}  // namespace vorq
