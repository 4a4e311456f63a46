// TIVVERY's settings bridge and sample player.
//
// InputSettings: three players, each with Cross and Circle and a pair of
// position counters that the stick or the d-pad steps; Start is shared by all.
// Options go into the game's option word in the decoded EEPROM bytes; the
// high-score block is 150 bytes of work RAM, ten entries of three initials
// ('A' to 'Z' or space), an 8-digit BCD score and eight zero bytes.
//
// SoundTivvery: the sample table (ids 3 to 119 and the default record 255).
#pragma once
#include <array>
#include <cstdint>

#include "BraxSettings.h"
#include "Sound65.h"

class InputSettings : public GameProps {
public:
  static constexpr int kPlayers = 3;
  static constexpr int tivvStickSens = 25;  // counter steps a frame at full deflection
  static constexpr int tivvDpadSens = 8;    // steps a frame for a digital direction
  static const int livesMap[4];
  static constexpr int kHighScoreEntries = 10;
  static constexpr int kEntryBytes = 15;
  static const std::array<uint8_t, 150> defaultHS;

  InputSettings();
  void UpdateHW() override;
  void ClearAction() override;
  void AssignHW() override;
  void PlayerBits(int player, unsigned word, unsigned short* x, unsigned short* y) override;
  void SetDifficulty(unsigned char lives, unsigned bonus, unsigned vivud2, unsigned char* settings,
                     unsigned char letters) override;
  int GetPlayState() override;
  int ResetHighScores() override;
  void LoadHighScores(unsigned char* block, int len) override;
  void ReadHighScores(unsigned char* block, int len) override;
  int GetDefaultOptions() override { return 0xC015; }

  // The option word as SetDifficulty last read it.
  int32_t GMOPT = 0;
};

class SoundTivvery : public Sound65 {
public:
  static const std::array<s_data, 119> DATA;
  void Init() override;
  const char* PathName() override;
};

extern InputSettings Settings;
extern SoundTivvery Soundit;
