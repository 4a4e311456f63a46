// GRAS's settings bridge and sample player.
//
// InputSettings: two tank players. The pads go through the tank map into a
// mirror of the board's two control bytes and the Start byte (active low);
// the board has no coin input, so the program never asks for a coin. Options
// go into the game's option word (starting fuel, difficulty, T-shirt
// contest); the high-score block is 75 bytes of work RAM: 15 entries of a
// 3-byte BCD score and two bytes of initials (three letters of five bits).
//
// SoundGK: the sample table of the program with its own actions: the two
// mines (a mine sounds at most once in 37 or 23 ticks of the sound layer),
// the attract playlist and the music 10 dB down.
#pragma once
#include <array>
#include <cstdint>

#include "BraxSettings.h"
#include "Sound65.h"

class InputSettings : public GameProps {
public:
  static constexpr int kPlayers = 2;
  static constexpr int kEntries = 15;
  static constexpr int kEntryBytes = 5;
  static const std::array<uint8_t, 75> defaultHS;

  // One player's record; bits active high here.
  struct control {
    uint8_t bits = 0;
    uint8_t start = 0;
    uint8_t coin = 0;
    uint8_t prevcoin = 0;
    int32_t x = 0, y = 0;  // direction values (sign used)
    void ClearAction() {
      prevcoin = coin;
      bits = start = coin = 0;
      x = y = 0;
    }
    // ORs the direction table's entry for the signs of x and y into the bits.
    void vote_count();
  };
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
  int GetDefaultOptions() override;

  // One pad's word from the tank map into player p's record.
  void PadBits(int p, uint32_t word);
  void PowerOn();

  HW_Mirror mirror;
  int32_t GMOPT = 0;
};

class SoundGK : public Sound65 {
public:
  static constexpr int kMines = 2;
  static const int32_t MINE_DELAY_LENGTH[kMines];

  void Update() override;
  void Action(int id, const s_data* d, int action) override;
  const char* PathName() override;
  void Init() override;
  void Reset() override;
  void PowerOn();

  int32_t mineCounter[kMines] = {0, 0};  // ticks since each mine last sounded
  bool attractMusic = false;
};

extern InputSettings Settings;
extern SoundGK Soundit;
// Bit 7 of the Start byte, toggled by the cheat of game option 10.
extern bool cheat_10;
