// Fixture of the boards' tests: every unit at power-on, a disc whose
// "main.sr" holds the test programs of games 0 to 8, and helpers that run a
// game through the game interface as the main loop does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "disc_builder.h"

namespace boardtest {

constexpr int kSurfaceWidth = 1024, kSurfaceHeight = 512;
constexpr int kSamplesPerPass = 800;

// The main.sr members of the test programs.
const testsupport::ArchiveWriter& TestProgramArchive();

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game switch's calls: ROM images, sample loading, InitEmulator,
    // EmulatorDifficulty with the game table's options.
    void switchTo(int game);
    // One main-loop pass: sound for the pass, DoCPU unless paused, then
    // UpdateFrame into the surface.
    void pass(uint32_t pad0 = 0);
    void passes(int n, uint32_t pad0 = 0);

    // The surface as RGB through the shared colour arrays, and its FNV-1a
    // hash; writes a PNG of it to $TAK_PICTURES/<name>.png when that is set.
    uint64_t pictureHash(const std::string& name, int width, int height);
    // A 6809 write as the interpreter routes it: the device table at 0xC000
    // and above, VideoBase below.
    static void write(uint16_t address, uint8_t value);
    // A 6809 read through the block bases.
    static uint8_t read(uint16_t address);
    // Builds game g's board from the test programs without running it.
    void build(int g) { switchTo(g); }

    // Colour index of the surface at (x, line).
    uint8_t pixel(int x, int line) const { return surface[size_t(line) * kSurfaceWidth + size_t(x)]; }

    testsupport::TempDisc disc;
    int game = 0;
    std::vector<uint8_t> surface = std::vector<uint8_t>(size_t(kSurfaceWidth) * kSurfaceHeight);
    std::vector<int16_t> left, right;  // every sample produced since the switch
    uint32_t controls[4] = {};
    uint16_t xaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
    uint16_t yaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
};

// Non-silence and pitch of a stretch of samples: peak-to-peak and the
// frequency from the crossings of the stretch's mean.
struct ToneMeasure {
    int peakToPeak;
    double frequency;
};
ToneMeasure MeasureTone(const std::vector<int16_t>& samples, size_t first, size_t count, int rate = 48000);

}  // namespace boardtest
