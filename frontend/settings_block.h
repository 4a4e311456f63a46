// The settings block: the 13432 bytes that outlive a program, on the memory
// card and through GS memory at a hand-off.
//
//   0      26 present flags, one per game
//   26     score slots in game order, SaveScoreSize[game] bytes each
//   12288  marker 'g'
//   12289  EmulatorAutoSave
//   12290  option area: the stored rows of every game's option and
//          controller tables, each at its variable's width (ends at 12624)
#pragma once
#include <cstdint>

constexpr int kSaveBufferSize = 13432;
constexpr int kScoreSlotsOffset = 26;
constexpr int kMarkerOffset = 12288;
constexpr int kAutoSaveOffset = 12289;
constexpr int kOptionAreaOffset = 12290;
constexpr uint8_t kSaveMarker = 'g';

extern uint8_t SaveBuffer[kSaveBufferSize];
extern uint8_t LastBuffer[kSaveBufferSize];
extern uint8_t StoredBuffer[kSaveBufferSize];

void UpdateToSaveBuffer();
void UpdateFromSaveBuffer();
void GetSavedScores(int game, void* dst, int size);
void PutSavedScores(int game, const void* src, int size);
void ResetScores(int game);

// Offset of a game's score slot (-1 for a game outside 0..25).
int ScoreSlotOffset(int game);
// Power-on: the three buffers zero.
void ResetSettingsBlock();
