// Start-up and main loop of every program: run state shared across the front
// end and the emulations, the start-up steps and one emulator pass a field.
#pragma once
#include <cstdint>

using GameIndex = int32_t;

// Game 14 is the front end's menu, run through the game interface like a game.
constexpr GameIndex kMenuGame = 14;
// Games 0 to 25 have rows in the per-game tables.
constexpr int kGameCount = 26;

// Run state (plain globals, read and written by the other front-end units and
// by the emulations).
extern GameIndex thisGame;       // game running; 14 until the first switch
extern GameIndex newGame;        // game requested; a pass switches when it differs
extern int32_t EmulationPaused;  // 0 running, 1 paused, 2-5 player paused, 6-9 pad unplugged
extern int32_t EmulatorWidth;    // render surface size passed to UpdateFrame
extern int32_t EmulatorHeight;
extern uint8_t TargetSurface;    // surface being rendered in this pass
extern int32_t vivud_material;   // nonzero while the menu shows or enters the bonus pages
extern int32_t consoleValue;     // debug console handle
extern int32_t drawPreview;      // 1 while the menu shows a game preview this pass

// Values carried by the hand-off and the settings block.
extern int32_t EmulatorLastGame;  // game highlighted or last played in the menu
extern uint8_t EmulatorPlayers;   // number of players chosen
extern uint8_t EmulatorAutoSave;  // auto-save and auto-load switch
extern uint8_t EmulatorStereo;    // 0 mono, 1 stereo
extern uint8_t EmulatorVolume;    // 0 to 9
extern int32_t from_black;        // 1 when the parked settings block must be fetched

// Sets every run-state global above to its start-up value.
void ResetShellState();

// Start-up steps.
void LoadModules();
void InitSystem();
void InitScreen(int mode);
void InitConsole();
void InitDMA();
// Runs the whole start-up sequence of `main` up to the first odd field
// (hand-off test, menu init, PCM start and the starting game's switch).
void ShellStartUp(int argc, char** argv);
// One turn of the main loop: console clear, pads, one emulator pass, and the
// start of VIVUD when the menu asks for the bonus pages.
void ShellMainLoopTurn();

// Sets newGame to `game` and runs the game switch at once.
void WarmUpEmulator(int game);
// One emulator pass.
void EmulatorFrame();
// Asked by the movie player whether to stop: VIVUD only, Cross on any pad.
int CheckAbortMovie();

// Hooks that do nothing (the pace comes from the vertical-blank wait in Present).
void ShutDownEmulator();
void YourWaitForVSync();
void WaitFrame(int n);
void InterlaceVSync();
