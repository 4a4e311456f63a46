// Drives the Z80 boards the way the game interface does, for the tests and
// the benchmark: a switch into a game with the test images, frames of the
// main Z80 with the pad written into the input ports, pictures into a
// front-end-sized surface, and samples from the board's sound path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "test_images.h"

namespace z80test {

constexpr int kSurfacePitch = 1024;
constexpr int kSurfaceHeight = 512;

class BoardRunner {
public:
    // Builds the board of `game` (9-13) from its test images.
    explicit BoardRunner(int game);
    // The same from images of the caller's.
    BoardRunner(int game, Images images);

    // One emulated frame of the main Z80 with the given input bytes held:
    // `pressed` are the active-low bits of input port 1 (game 9: of 0xD001)
    // that are pressed.
    void frame(uint8_t pressed = 0);
    // The picture as UpdateFrame draws it (palette copied in first).
    void draw();
    // Sound: chip channel 0, 1 or 2 of the sound board (games 10, 11, 13),
    // the 6803 board (9), or the wavetable music alone (channel 3, game 11).
    std::vector<int16_t> sound(int samples, int channel);

    int game() const { return game_; }
    std::vector<uint8_t>& surface() { return surface_; }
    Images& images() { return images_; }

    // FNV-1a of the picture (the game's area only) and of its palette.
    uint64_t pictureHash() const;
    // Writes the game's area as a PNG (for looking at it).
    bool writePng(const std::string& path) const;

private:
    int game_;
    Images images_;
    std::vector<uint8_t> surface_;
};

// The area UpdateFrame draws for a game: width x height from line 0.
struct Area {
    int width, height;
};
Area gameArea(int game);

// Frequency of a tone in samples by its rising zero crossings around the mean.
double measuredFrequency(const std::vector<int16_t>& samples, int rate = 48000);
// Largest minus smallest sample in the window.
int peakToPeak(const std::vector<int16_t>& samples, size_t from, size_t to);

}  // namespace z80test
