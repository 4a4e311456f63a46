// SoundWudd: WUDDLE's sample player, whose table turns the game's sound
// commands (the table's ids) into sample actions: stop all, priority levels,
// samples played once or looped ("NNNloop.wav"), streams, music, and kills
// and fades of other ids.
#pragma once
#include <array>
#include <cstdint>

#include "Sound65.h"

class SoundWudd : public Sound65 {
public:
  // The sample player's action codes this table uses.
  enum Action : int32_t {
    kPlayOnce = 3,
    kLoop = 5,
    kStream = 13,
    kKill = 15,
    kFade = 18,
    kMusicOnce = 19,
    kPriority = 24,
    kStopAll = 27,
  };
  static const std::array<s_data, 145> DATA;
  void Init() override;
  const char* PathName() override;
};
