// GLEDDO's settings bridge and sample player.
//
// InputSettings: two players, each with a trackball the pad's left stick
// drives (its axes turned by 45 degrees onto the trackball's), a start
// switch, a coin (Triangle) and two speeds (Cross fast, Circle slow). Options
// go into option word 12 of the decoded EEPROM bytes; the high-score block is
// 50 bytes of work RAM at 0x401E92.
//
// SoundGP: the program's sample table (base actions only); command 0 does
// nothing.
#pragma once
#include <array>
#include <cstdint>

#include "BraxSettings.h"
#include "Sound65.h"

class InputSettings : public GameProps {
public:
  static constexpr int kPlayers = 2;
  static constexpr int32_t kNormalSpeed = 30, kFastSpeed = 60, kSlowSpeed = 10;
  static const std::array<uint8_t, 50> defaultHS;

  // One player's trackball and buttons; the counts and speed carry over
  // from frame to frame.
  struct Record {
    uint8_t buttons = 0;  // start switches: bit 0 player 1, bit 1 player 2
    int32_t xCount = 0, yCount = 0;
    int32_t speed = kNormalSpeed;
    int32_t frames = 0;  // frames since Cross or Circle was last held
    int32_t coin = 0, previousCoin = 0;
  };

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

  // Power-on (tests): counts 0, speed 30.
  void PowerOn();

  Record gledRecords[kPlayers];
  int32_t GMOPT = 0;
};

class SoundGP : public Sound65 {
public:
  void Init() override;
  const char* PathName() override;
  void Action(int id, const s_data* d, int action) override;
};

extern InputSettings Settings;
extern SoundGP Soundit;
