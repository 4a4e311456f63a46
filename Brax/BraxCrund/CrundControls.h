// CRUNDEL's inputs, options, players in play, high-score exchange and sound
// commands, as plain functions over the board; the program's settings object
// (InputSettings) forwards its operations to them.
#pragma once

#include <cstdint>

namespace crund {

// The two players' words of one frame and the input word built from them.
struct Inputs {
  uint32_t inputWord = 0;
  uint32_t direction[2] = {0, 0};
  uint32_t start[2] = {0, 0};
  uint32_t coin[2] = {0, 0};
};
extern Inputs inputs;

// Pad word of player p (after the control maps) into the player's words.
void PlayerBits(int p, uint32_t bits);
void ClearAction();
void FinalEval();
// The complement of the input word into the input port.
void AssignHW();

// Difficulty 1 to 3 (settings[0], clamped) into adjustment 13 through
// {1, 3, 10}, lives into adjustment 15, then the adjustment checksum.
void SetDifficulty(uint8_t lives, const uint8_t* settings);
// Bit p set for each player p in play; 0 while the game is in attract mode.
int GetPlayState();

// The 320-byte exchange block: entries 1-10 of today's table (CMOS page 0),
// then of the all-time table (page 2), 16 host bytes an entry.
constexpr int kHighScoreBlock = 320;
extern const uint8_t (&defaultHS)[kHighScoreBlock];
// 0 (with one line) when len is not 320.
int ReadHighScores(uint8_t* block, int len);
int LoadHighScores(const uint8_t* block, int len);
void ResetHighScores();


}  // namespace crund
