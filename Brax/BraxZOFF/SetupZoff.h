// ZOFF's settings bridge and sample player.
//
// InputSettings: two players, each with a joystick, a button and a coin; the
// inputs go to the board's ports active low (zoff_board.h). Options go into
// option word 16 of the decoded EEPROM bytes; the high-score block is 100
// bytes of work RAM at 0x3F3E74.
//
// SoundZoff: ids 0 to 38 are raw 16-bit PCM members "Sample000.pcm" to
// "Sample038.pcm", loaded at start and played once; the sample chip's
// commands name them.
#pragma once
#include <array>
#include <cstdint>

#include "BraxSettings.h"
#include "Sound65.h"

class InputSettings : public GameProps {
public:
  static constexpr int kPlayers = 2;
  // Button bits of a player's port (before the port's inversion).
  static constexpr uint8_t kLeft = 0x20, kRight = 0x10, kUp = 0x80, kDown = 0x40, kFire = 0x01;
  static const std::array<uint8_t, 100> defaultHS;

  struct Record {
    uint16_t coin = 0, previousCoin = 0, buttons = 0;
  };

  InputSettings();
  void UpdateHW() override;
  void ClearAction() override;
  void AssignHW() override;
  void SetDifficulty(unsigned char lives, unsigned bonus, unsigned vivud2, unsigned char* settings,
                     unsigned char letters) override;
  int GetPlayState() override;
  int ResetHighScores() override;
  void LoadHighScores(unsigned char* block, int len) override;
  void ReadHighScores(unsigned char* block, int len) override;
  int GetDefaultOptions() override;

  // One pad's mapped control word into player p's record.
  void PlayerInputs(int player, uint32_t word);

  Record zoffRecords[kPlayers];
  int32_t GMOPT = 0;
};

class SoundZoff : public Sound65 {
public:
  static constexpr int kSamples = 39;
  static const std::array<s_data, kSamples + 2> DATA;
  void Init() override;
  const char* PathName() override;
};

extern InputSettings Settings;
extern SoundZoff Soundit;
