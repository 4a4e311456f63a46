// The board emulation of VESKAL and VIVUD behind the game interface
// (frontend/game_interface.h): games 0 to 8 on the 6809 boards of this
// folder, 9 to 13 on the Z80 boards (boardsz80/), 14 the front end's menu.
//
// ROM images come from the members of "main.sr" named in MainROMFile and
// SoundROMFile (an empty name: the game has no such file).
#pragma once

#include <cstdint>

constexpr int kMainROMBufferSize = 352256;
constexpr int kSoundROMBufferSize = 40960;
// The buffers LoadROMData fills; they live for the whole program.
extern uint8_t MainROMBuffer[kMainROMBufferSize];
extern uint8_t SoundROMBuffer[kSoundROMBufferSize];

extern const char* const MainROMFile[15];
extern const char* const SoundROMFile[15];
// Bytes of each game's images that its board reads; a shorter member runs
// with the rest read as zeros, and says so.
extern const int32_t MainROMBytes[15];
extern const int32_t SoundROMBytes[15];

// Why the board of the game LoadROMData loaded last does not run (main.sr or
// a member of it could not be read; the screen shows it), or null when it
// runs. A game that does not run draws that screen, plays silence and runs
// no frame; its saved scores stay as they were.
const char* BoardNotRunning();

// Every unit of the 6809 boards, the control mapping, the sample players
// and the interface's own state at power-on (the interpreters and the
// memory images have their own).
void PowerOnBoards6809();
