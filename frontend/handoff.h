// Hand-off between programs: six one-byte values and a check byte travel as
// argument strings; the settings block and its last-saved copy are parked in
// GS memory, which survives the execution of the next program.
//
// Argument strings sent: "Veskal", memcard_last, from_black, EmulatorLastGame,
// newGame, EmulatorPlayers, EmulatorAutoSave (each its byte and a NUL), the
// check byte; the movie hand-off adds the movie path and the return path. The
// receiver sees its own path in front (argument count 9 or 11).
#pragma once
#include <cstdint>

// One addend shared by every program that hands off. The largest values in
// use (1 + 1 + 25 + 25 + 4 + 1 = 57) plus it stay below 128, since the
// receiver compares signed bytes.
constexpr int kHandoffAddend = 0x2B;
constexpr int kHandoffStrings = 8;
constexpr int kMovieHandoffStrings = 10;
constexpr int kParkedWidth = 256;
constexpr int kParkedHeight = 256;
constexpr int kParkedBytes = kParkedWidth * kParkedHeight;

struct HandoffValues {
  uint8_t memcardLast;
  uint8_t fromBlack;
  uint8_t lastGame;
  uint8_t newGame;
  uint8_t players;
  uint8_t autoSave;
};

// Low 8 bits of the sum of the six values plus the addend.
uint8_t HandoffCheckByte(const HandoffValues& values);

// The argument strings of one hand-off (storage for LoadExecPS2).
struct HandoffArguments {
  char name[7];
  char bytes[7][2];  // six values and the check byte, each followed by a NUL
  char* strings[kMovieHandoffStrings];
  int count;
};
void EncodeHandoff(const HandoffValues& values, const char* moviePath, const char* returnPath,
                   HandoffArguments& out);

// Why a received hand-off is ignored.
enum class HandoffVerdict { Accepted, NoHandoff, BadCheck, OutOfRange, GameNotHeld };

// Reads the values of a received hand-off (argc counts the program's own path)
// and tests the check byte and the values. Accepted only when every test
// passes; any other verdict but NoHandoff has printed one "Handoff," line.
HandoffVerdict DecodeHandoff(int argc, char** argv, HandoffValues& values);

// Start-up steps 12 and 13: applies an accepted hand-off to the run state and,
// when from_black is 1, restores SaveBuffer and LastBuffer from GS memory.
HandoffVerdict ApplyHandoff(int argc, char** argv);

// The current run state as hand-off values.
HandoffValues CurrentHandoffValues();

// Executes `path` (an entry of elfNames) with the ordinary hand-off. Does not
// return, except when the platform refuses (tests intercept execution).
void LaunchNewELF(const char* path);
// Executes the movie player with the movie hand-off; it returns to the
// running game's program.
void LaunchMovieELF(const char* moviePath);

// Parks / fetches width x height bytes as an 8-bit image ending just below the
// top of GS memory.
void SendDataToGS(uint8_t* buffer, int width, int height);
void GetDataFromGS(uint8_t* buffer, int width, int height);
