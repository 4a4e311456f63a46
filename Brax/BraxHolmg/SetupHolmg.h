// HOLMG's settings bridge and sample player.
//
// InputSettings: four players, each with a stick, Fire (Cross), Magic/Start
// (Circle, dropped for a player not in play) and a coin (Start or Triangle).
// The pads of a frame go into a mirror of the board's four control bytes,
// which AssignHW writes, active low, into the board. Options build the game's
// option word (health per coin, difficulty, attract sound, speech) and the
// maximum-players choice picks the ROM set. The high-score block is 200 bytes
// of work RAM: 40 entries of a 3-byte BCD score and two bytes of initials
// (three letters of five bits, 1 = 'A', 0 = space).
//
// SoundHD: the sample table of the program, the base actions only.
#pragma once
#include <array>
#include <cstdint>

#include "BraxSettings.h"
#include "Sound65.h"

class InputSettings : public GameProps {
public:
  static constexpr int kPlayers = 4;
  static constexpr int kEntryBytes = 5;
  static constexpr int kEntries = 40;
  static const int healthTable[32];
  static const std::array<uint8_t, 200> defaultHS;

  // The board's view of one player this frame.
  struct control {
    uint32_t bits = 0;      // active high here, inverted into the board
    int32_t coin = 0;       // coin request this frame
    int32_t prevcoin = 0;   // and the frame before
    int32_t dx = 0, dy = 0; // direction values (sign used)
  };
  // The four records and their way into the board.
  struct HW_Mirror {
    control players[kPlayers];
    void ClearAction();
    void AssignHW();
  };

  InputSettings();
  void UpdateHW() override;
  void SetDifficulty(unsigned char lives, unsigned bonus, unsigned vivud2, unsigned char* settings,
                     unsigned char letters) override;
  int GetPlayState() override;
  int ResetHighScores() override;
  void LoadHighScores(unsigned char* block, int len) override;
  void ReadHighScores(unsigned char* block, int len) override;
  int GetDefaultOptions() override { return 0xE08F; }
  virtual int DefaultCutOff() { return 0; }

  // One pad's mapped control word into player p's record.
  void PadBits(int p, uint32_t word);
  // The option word SetDifficulty builds.
  static uint16_t OptionWord(unsigned bonus, const unsigned char* settings);
  // Power-on (tests).
  void PowerOn();

  HW_Mirror mirror;
  int32_t maxPlayers = 0;  // the maximum-players option: 2 or 4
  int32_t GMOPT = 0;
};

class SoundHD : public Sound65 {
public:
  void Init() override;
  const char* PathName() override;
};

extern InputSettings Settings;
extern SoundHD Soundit;
