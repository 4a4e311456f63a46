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

// Every unit of the 6809 boards, the control mapping, the sample players
// and the interface's own state at power-on (the interpreters and the
// memory images have their own).
void PowerOnBoards6809();
