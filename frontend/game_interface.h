// The game interface: the fixed set of functions through which the front end
// reaches the running game. Each program implements it once (the board
// emulations in VESKAL and VIVUD, the framework glue in the board programs);
// game 14 is the menu, which runs through the same calls.
//
// Call order of a game switch: EmulatorReadCMOS(leaving), LoadROMData,
// InitEmulator, EmulatorWriteCMOS(new), EmulatorDifficulty. Per main-loop pass:
// EmulatorSound as often as the sound ring needs, DoCPU unless the game is
// held, then UpdateFrame once per surface.
#pragma once
#include <cstdint>

// Points *mainROM / *soundROM at the program's ROM buffers and fills them.
// Returns 1, or 0 when a member could not be read (the switch ignores it).
int LoadROMData(int game, uint8_t** mainROM, uint8_t** soundROM);
// Builds the emulated machine of `game` and sets the CMOS window.
void InitEmulator(int game, uint8_t* mainROM, uint8_t* soundROM);
// Applies the player's option values.
void EmulatorDifficulty(int game, uint8_t lives, uint32_t bonus, uint32_t vivud2,
                        uint8_t* settings, uint8_t letters);
// Fills `count` samples into left and right, `stride` 16-bit units apart.
void EmulatorSound(int game, int16_t* left, int16_t* right, int count, int stride);
// One emulated frame; controls holds the four pads' control words, xaxis and
// yaxis the stick positions (entry 2i pad i's left stick, 2i + 1 its right).
void DoCPU(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis);
// Renders the surface `TargetSurface` into an 8- or 16-bit surface of `pitch`
// pixels a row and `height` rows.
void UpdateFrame(int game, uint8_t* surface, int pitch, int height);
// Puts the factory high scores back and restarts the game's processor.
void ClearScores(int game);
// Mask of the players in play; 0 in attract mode; 35 for game 14 and above.
int GetGamePlayers(int game);
// Moves the game's non-volatile data between the board and the CMOS window.
void EmulatorReadCMOS(int game);
void EmulatorWriteCMOS(int game);

// Sample boards: the game switch of a program that loads them (VESKAL and
// VIVUD) reads the WAV samples of game 8, respectively 12, after the ROM
// images and before InitEmulator. Programs without them link empty loaders.
void LoadFrane2Sounds();
void LoadSkelmorSounds();

// The CMOS window of the running game, set by InitEmulator.
extern uint8_t* CMOS;
extern int32_t CMOSDataSize;
