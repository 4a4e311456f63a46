// Test programs of our own for games 0 to 8, built with the project's
// encoders: a 6809 main file laid out as the game's board expects (program
// ROM, banked ROM, factory CMOS page, graphics) and a 6800 sound program.
// The demo disc carries them in "main.sr"; the tests run them through the
// game interface.
//
// What each main program does:
//  - at start: loads its colours through the board's palette hardware from
//    a table in banked ROM, draws a test card (backdrop, eight colour bars,
//    the game's number as a row of game + 1 squares, a 16 x 16 pattern
//    copied from ROM, once plainly and once over a block
//    with zero nibbles left transparent) through the blitter or, on the two
//    boards without one, with its own loops; Vorthan also sets per-line
//    background colours, Frane2 its colour pages, tile map and scroll;
//    sends its start-up sound command (Frane2 also starts its samples);
//  - every frame (video interrupt at line 0): reads its two input ports,
//    shows each bit as a square (row A, row B), counts each new press in a
//    score, answers a press with the press sound command, keeps the highest
//    score in two CMOS cells (high nibble first) and shows score and high
//    score as two more rows of squares.
// The sound program plays a square wave on the converter for each command:
// half-period 17 + 6 x command cycles of the 894 kHz clock.
#pragma once

#include <cstdint>
#include <vector>

namespace testprograms {

struct GameImages {
    std::vector<uint8_t> main;   // the main file (230,400 bytes)
    std::vector<uint8_t> sound;  // the sound file (4 KB; Murgaste 20 KB)
};

// Images of game 0 to 8.
GameImages BuildGameImages(int game);
// The sound program of every 6809 board, 4,096 bytes for 0xF000-0xFFFF, or
// `size` bytes ending at 0xFFFF.
std::vector<uint8_t> BuildSoundProgram(int size = 4096);

// The sound commands the main programs send.
uint8_t StartupSoundCommand(int game);
constexpr uint8_t kPressSoundCommand = 56;
// Frequency of the square wave the sound program plays for `command`.
double ToneFrequency(uint8_t command);
// Half-periods the tone of a command lasts.
int ToneHalfPeriods(uint8_t command);

// Where the high score lives: two CMOS cells, 6809 addresses.
uint16_t HighScoreCell(int game);
// The factory high score the factory CMOS page holds.
constexpr uint8_t kFactoryHighScore = 3;

// Frane2's start-up commands to its sample board, and the effect a press
// starts.
constexpr uint8_t kFrane2StartupEffect = 0x80;  // member 80.WAV on the yamaha channel
constexpr uint8_t kFrane2PressEffect = 0x30;    // member 30.WAV on the cvsd channel
constexpr uint8_t kFrane2Track = 1;             // member 1.WAV, played when music is on

}  // namespace testprograms
