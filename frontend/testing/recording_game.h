// A recording game interface for the front end's tests: every call of the
// game interface is appended to a log with its arguments, the CMOS window is a
// buffer of the test's chosen size, and the program profile and program table
// can be set to act as any program of the set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct GameCall {
  std::string name;  // "LoadROMData", "InitEmulator", ...
  int game;
  std::vector<int64_t> arguments;  // further arguments by value (pointers as 0/1 for null/non-null)
};

// Calls since the last reset, in order.
const std::vector<GameCall>& recordedGameCalls();
// Names only, e.g. {"EmulatorReadCMOS", "LoadROMData", ...}.
std::vector<std::string> recordedGameCallNames();
void clearRecordedGameCalls();

// The CMOS window InitEmulator sets for `game` (default: SaveScoreSize[game]
// bytes; 0 for the menu), filled with `fill`.
void setRecordingCmos(int game, int size, uint8_t fill);
uint8_t* recordingCmosBuffer();

// Acts as VESKAL (startingGame 14), VIVUD, or the board program whose own game
// is `ownGame`. Also resets the front-end state the tests read.
void actAsVeskal();
void actAsVivud();
void actAsBoardProgram(int ownGame);

// What EmulatorSound produces for `game`, sample by sample, on both
// channels (nullptr, the default: silence at 0).
using RecordingSoundSource = int16_t (*)(int game);
void setRecordingSound(RecordingSoundSource source);

// What GetGamePlayers answers for games below 14 (default 0: attract mode).
void setRecordingPlayers(int mask);

// An observer called at each recorded call (e.g. to snapshot state).
using GameCallObserver = void (*)(const GameCall& call);
void setGameCallObserver(GameCallObserver observer);
