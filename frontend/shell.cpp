// Run state of the front end, with its start-up values.
#include "shell.h"

GameIndex thisGame = kMenuGame;
GameIndex newGame = kMenuGame;
int32_t EmulationPaused = 0;
int32_t EmulatorWidth = 1024;
int32_t EmulatorHeight = 512;
uint8_t TargetSurface = 0;
int32_t vivud_material = 0;
int32_t consoleValue = 0;
int32_t drawPreview = 0;

int32_t EmulatorLastGame = 15;
uint8_t EmulatorPlayers = 1;
uint8_t EmulatorAutoSave = 1;
uint8_t EmulatorStereo = 1;
uint8_t EmulatorVolume = 9;
int32_t from_black = 0;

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
