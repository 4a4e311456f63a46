// The glue of the board programs: the front end's game interface
// (game_interface.h) for a program's own game, with game 14 forwarded to the
// front end's menu. Every board program links the same glue; what differs
// lives in the program's own units:
//   - its game object (a CGame, which becomes `theGame`) with the processor
//     hooks RunFrame and ResetBoard,
//   - its settings object (a GameProps, which becomes `theSettings`),
//   - UpdateControls, which each program defines: it starts with
//     BraxControlPause (the pause and unplug steps every program shares) and
//     then maps the pads into its board.
// The program's own game index is the front end's thisProgram.startingGame.
#pragma once
#include <cstdint>

#include "FrameSurface.h"  // gVideo, gWidth, gHeight, gPixSize, gFrameSkip

// Frames run since the last InitEmulator of the own game.
extern int32_t gBraxFrameCounter;
// CMOSFrameDelay of the running game, and the deferred high-score transfer:
// 0 none, 1 read, 2 write, 3 reset to defaults.
extern int32_t cmosAccessDelay;
extern int32_t cmosPendingOperation;
// 1 once the game object has been initialised.
extern uint32_t braxInitFlag;
// The exchange window the front end's CMOS points at while a board game runs.
extern uint8_t CMOSData[1024];

// One row of the board games' table (games 15 to 25).
struct BraxGameRow {
  const char* title;
  const char* resourceFile;  // the program's archive in the disc's DATA folder
  int32_t CMOSSize;          // bytes of the high-score exchange block
  int32_t CMOSFrameDelay;    // frames to run before the block may be moved
};
// The row of `game`, or null outside 15 to 25.
const BraxGameRow* BraxGameTable(int game);

enum BraxCmosOperation : int32_t { kCmosNone = 0, kCmosRead = 1, kCmosWrite = 2, kCmosReset = 3 };

// Runs the pending high-score transfer (each defers itself again while the
// frame count is short).
void CmosUpdate(int game);
// Players in play (GetPlayState of the settings; a negative result gives 35).
int BraxGetGamePlayers(class GameProps* settings);

// Defined by each program: the pads of one DoCPU into the board.
void UpdateControls(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis);

// The pause steps every program's UpdateControls starts with: an unplugged
// pad of a player in play, Start or Select of a player in play, or Select in
// attract mode pause the game (EmulationPaused). Returns false when the call
// paused (nothing is mapped this frame); otherwise `players` receives the
// players in play and `combined` the OR of the pads that count.
bool BraxControlPause(int game, const uint32_t* controls, int32_t& players, uint32_t& combined);

// The pad's control word with the game's stick, d-pad and button options
// applied (the board programs keep the d-pad bits in d-pad mode 0).
uint32_t MapControls(int game, uint32_t word);
// D-pad mode 0: Cross, Circle, Triangle and Square also set the right-stick
// directions; mode 2 the left-stick directions.
uint32_t MapFirePad(int game, uint32_t word);

// Marks the board as not runnable and prints `line` (the first time only):
// the game then shows the placeholder screen and moves no high scores.
void BraxBoardMissing(const char* line);

// Loads the required ROM member `name` of the open archive: exactly `size`
// bytes into `buffer`. A member that is missing or shorter marks the board as
// not runnable (one line) and returns false; a longer one loads its first
// `size` bytes.
bool BraxLoadRom(const char* name, void* buffer, int size);

// Loads the graphics member `name` of the open archive: exactly `size` bytes
// into `buffer`. A member that is missing or shorter leaves the buffer zero
// (blank tiles: the game runs on), prints one line naming it and returns
// false; a longer one loads its first `size` bytes.
bool BraxLoadGraphics(const char* name, void* buffer, int size);

// Draws the plain screen that stands for a board which does not run: the
// program's name and `line` in the front end's text, into the surface of the
// current UpdateFrame.
void DrawPlaceholderScreen(const char* line);

// Power-on of the glue's state (tests call it in SetUp).
void BraxGlueResetToPowerOn();
