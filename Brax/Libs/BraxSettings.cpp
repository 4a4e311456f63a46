/*
 * Implements the parts of GameProps that are not virtual: the global settings pointer, per-player
 * control records with a Start bit shared by all players, and static helpers for option lookup and
 * stick dead zones.
 */
#include "BraxSettings.h"

#include <cstring>

GameProps* theSettings = nullptr;
uint8_t GameProps::control::common;

void GameProps::control::MouseAction(int button) {
  if (button == 0) buttons |= 1;
  if (button == 1) buttons |= 2;
  if (button == 2) common |= 1;
}

GameProps::GameProps(int playerCount, const char* const* axes, const char* const* buttons,
                     const char* const* hats)
    : players(playerCount), axisNames(axes), buttonNames(buttons), hatNames(hats) {
  theSettings = this;
}

GameProps::~GameProps() {
  // Only the object that is still current clears the pointer, so destroying an older object leaves
  // a newer one registered.
  if (theSettings == this) theSettings = nullptr;
}

void GameProps::Init() {
  ZeroInputs();
  std::memset(spare, 0, sizeof spare);
}

void GameProps::FinalEval() {
  for (control& record : records) record.FinalEval();
}

void GameProps::ClearRecords() {
  // Capped at kMaxPlayers so a larger count cannot index past records.
  const int n = players < kMaxPlayers ? players : kMaxPlayers;
  for (int p = 0; p < n; ++p) records[p].ClearAction();
}

void GameProps::PowerOnRecords() {
  for (control& record : records) record = control{};
  control::common = 0;
}

int GameProps::MapValue(int value, const int* table, int count) {
  for (int i = 0; i < count; ++i)
    if (table[i] == value) return i;
  return 0;
}

int GameProps::DeadZone(int v) {
  if (v >= -48 && v <= 48) return 0;
  v = v > 48 ? v - 48 : v + 48;
  // Example: 88 gives 40 * 127 / 79 = 64, and -128 gives -80 * 127 / 79 = -128, because the
  // division rounds toward zero.
  return v * 127 / 79;
}
