// The sample players of two sound boards whose hardware is not emulated:
// Frane2's second sound board (game 8: a music channel and two effect
// channels) and Skelmor's sound board (game 12: any number of samples on an
// active list). Both read their WAV members once, from "frane2.sr" and
// "skelmor.sr", obey the commands the game's main board sends, and give one
// value per 48000 Hz output sample.
#pragma once

#include <array>
#include <cstdint>

// Background music option of games 8 and 11 (set with the game's options).
extern int EmulatorMusicEnable;

// ---- Frane2 ----------------------------------------------------------------
// Loads every code of its list not loaded yet from "frane2.sr" (members
// "%X.WAV"), which stays the current archive.
void LoadFrane2Sounds();
// Silences the three channels; the waiting track and the level stay.
void StopFrane2Sounds();
// One command of the board, 0 to 255.
void EmulatorFrane2Music(int command);
// The next output sample, within -24576..24576.
int Frane2SoundSample();
// Frees every loaded sample (nothing calls it: samples stay for the program).
void UnloadFrane2Sounds();

// Channel state: the code on each channel (0 silent), positions in output
// samples, the music level in 1/256 steps, and the track waiting to
// replace the playing one at its next bar.
struct Frane2Channels {
    int music, yamaha, cvsd;
    int musicPos, yamahaPos, cvsdPos;
    int musicVol;
    int newmusic;
};
extern Frane2Channels frane2;

// Per code: read mode 0-5 (11025, 22050 or 44100 Hz; 8 or 16 bits) and
// length in output samples; a null Frane2Sample means not loaded.
extern const uint8_t* Frane2Sample[256];
extern uint8_t Frane2SampleMode[256];
extern uint32_t Frane2SampleLen[256];

// Output samples between the bars on which tracks change.
constexpr int kFrane2Bar = 49432;
// Track 1 goes on here (the start of its 49th bar) when it ends.
constexpr int kFrane2Track1Loop = 2372736;
// Music levels of commands 96 to 114.
extern const uint16_t VolumeMap[19];

// ---- Skelmor ---------------------------------------------------------------
// Loads every code of its list not loaded yet from "skelmor.sr" (members
// "sklm_%02x.wav"), which stays the current archive.
void LoadSkelmorSounds();
// Empties the active list.
void StopSkelmorSounds();
// Removes one code from the active list wherever it stands.
void StopSkelmorSound(int code);
// One command of the board, 0 to 255: stop commands, else play that code.
void SkelmorSoundCommand(uint8_t command);
// The next output sample: half of each active sample, summed and clamped.
int SkelmorSynthByte();
void UnloadSkelmorSounds();

extern const uint8_t* SkelmorSample[256];
extern uint32_t SkelmorSampleMode[256];  // output samples per source value
extern uint32_t SkelmorSampleLen[256];
extern uint32_t SkelmorSamplePos[256];
// The active list: entry 0 the first active code, entry c the code after c,
// 0 ends it.
extern uint8_t SkelmorSampleList[256];

// Code lists the loaders read.
extern const std::array<uint8_t, 63> FraneSoundArray;
extern const std::array<uint8_t, 85> SkelmorSoundArray;

// Power-on: nothing loaded, channels silent, option off.
void ResetSamplePlayers();
