// ROM images of our own for games 9-13: the assembled test programs laid
// out as each board expects, with graphics, a sound program, game 11's
// wavetable music and panel picture, game 9's 6803 program and explosion
// samples. Used by the tests, the benchmark and the demo disc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace z80test {

struct Images {
    std::vector<uint8_t> main;   // kZ80MainImageSize bytes
    std::vector<uint8_t> sound;  // kZ80SoundImageSize bytes
};

// The assembled test program `name` ("brimmo", "qivgos", "skelmor",
// "dunlen", "sound", "zelt").
const std::vector<uint8_t>& program(const std::string& name);

Images images(int game);

// Game 11's music data image (32 KB, words stored most significant byte first).
std::vector<uint8_t> wavetableMusic();
// Game 11's panel picture: a 4-bit BMP of 128 x 416 pixels.
std::vector<uint8_t> panelPicture();

// Game 12's samples: codes and their WAV members ("sklm_10.wav", ...).
struct Sample {
    int code;
    int frequency;  // of the tone it holds
};
const std::vector<Sample>& skelmorSamples();
std::vector<uint8_t> skelmorSampleWav(const Sample& sample);

// ROM members of main.sr for games 10-13 ("brimmo.dat", ...); empty sound
// name for game 12.
struct Members {
    const char* mainName;
    const char* soundName;
};
Members memberNames(int game);

}  // namespace z80test
