// Run state of the front end, with its start-up values.
#include "shell.h"

GameIndex thisGame;
GameIndex newGame;
int32_t EmulationPaused;
int32_t EmulatorWidth;
int32_t EmulatorHeight;
uint8_t TargetSurface;
int32_t vivud_material;
int32_t consoleValue;
int32_t drawPreview;

int32_t EmulatorLastGame;
uint8_t EmulatorPlayers;
uint8_t EmulatorAutoSave;
uint8_t EmulatorStereo;
uint8_t EmulatorVolume;
int32_t from_black;

namespace {
// The start-up values hold before main runs.
struct StartUpValues {
  StartUpValues() { ResetShellState(); }
} startUpValues;
}  // namespace

void ResetShellState() {
  thisGame = kMenuGame;
  newGame = kMenuGame;
  EmulationPaused = 0;
  EmulatorWidth = 1024;
  EmulatorHeight = 512;
  TargetSurface = 0;
  vivud_material = 0;
  consoleValue = 0;
  drawPreview = 0;
  EmulatorLastGame = 15;
  EmulatorPlayers = 1;
  EmulatorAutoSave = 1;
  EmulatorStereo = 1;
  EmulatorVolume = 9;
  from_black = 0;
}

// Hooks that do nothing; kept here, apart from the main loop, so that the
// units calling them (the game switch, the clip player) do not bring it along.
void ShutDownEmulator() {}
void YourWaitForVSync() {}
void WaitFrame(int) {}
void InterlaceVSync() {}
