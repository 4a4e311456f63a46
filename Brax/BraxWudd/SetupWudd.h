// WUDDLE's settings bridge and sample player.
//
// InputSettings: two players, each with four paddle buttons (a forward and a
// reverse for each hand) and a throw button, from the pad's tank map; Circle
// drops a coin. The inputs reach the board as one active-low word at
// 0xFF8800. Options go into the game's option word 12 of its EEPROM records;
// the high-score block is the 50 bytes of work RAM at 0xFFFF40.
#pragma once
#include <array>
#include <cstdint>

#include "BraxSettings.h"
#include "SoundWudd.h"

class InputSettings : public GameProps {
public:
  static constexpr int kPlayers = 2;
  static constexpr int kHighScoreBytes = 50;
  static const int livesMap[4];
  static const std::array<uint8_t, kHighScoreBytes> defaultHS;

  // Control word bits of a player's buttons.
  static constexpr uint32_t kThrow = 0x100;
  static constexpr uint32_t kPaddleBits = 0xF0;

  // One player's inputs: button bits, a word the board does not read, the
  // coin flag and two values, each with its value of the frame before.
  struct control {
    uint32_t buttons = 0;
    uint32_t word = 0;
    uint32_t coin = 0;
    uint32_t lastCoin = 0;
    uint32_t values[2] = {0, 0};
    uint32_t lastValues[2] = {0, 0};
    // The coin flag and the values move to their previous copies; the low 16
    // button bits and the coin flag are cleared.
    void ClearAction();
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
  int GetDefaultOptions() override;

  // The players' buttons into the board's switch word.
  void FinalEval();

  control& wuddRecord(int player) { return controls[player]; }
  // Power-on of the records, the switch word and GMOPT (tests).
  void PowerOn();

  control controls[kPlayers];
  uint16_t switchWord = 0;
  int32_t GMOPT = 0;  // the option word as SetDifficulty last read it
};


extern InputSettings Settings;
extern SoundWudd Soundit;
