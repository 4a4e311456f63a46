/*
 * Runs the Z80 boards headlessly for tests: the constructor boots a game from its images, frame()
 * advances the main Z80 with pad input, draw() renders into a 1024 x 512 byte surface of palette
 * indices, and sound() pulls samples. Game 9 takes its own path in each of these, while the others
 * share the board's palette arrays and input ports. pictureHash() and writePng() read only the
 * area gameArea() gives, so they show what the last draw() produced.
 */
#include "board_runner.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "boardsz80.h"
#include "cpu6800.h"
#include "machine_memory.h"
#include "png_file.h"
#include "video.h"

namespace z80test {

BoardRunner::BoardRunner(int game) : BoardRunner(game, z80test::images(game)) {}

BoardRunner::BoardRunner(int game, Images images)
    : game_(game), images_(std::move(images)), surface_(size_t(kSurfacePitch) * kSurfaceHeight, 0) {
    if (game == 9) {
        InitZeltHarwinEmulator(9, images_.main.data(), images_.sound.data());
    } else {
        InitVrxEmulator(game, images_.main.data(), images_.sound.data());
    }
}

void BoardRunner::frame(uint8_t pressed) {
    if (game_ == 9) {
        RunZ80();
        // For game 9 the input bytes are set after the Z80 runs: all three start released (0xFF),
        // the pressed bits of 0xD001 are cleared, and both bytes are mirrored at 0xD100.
        std::memset(RAM + 0xD000, 0xFF, 3);
        RAM[0xD001] &= uint8_t(~pressed);
        RAM[0xD100] = RAM[0xD000];
        RAM[0xD101] = RAM[0xD001];
        return;
    }
    // The palette lives in the Vrx arrays between frames. It is copied into the Emulator arrays
    // for the run and copied back afterwards, so changes the game makes persist.
    std::memcpy(EmulatorRed, VrxRed, 256);
    std::memcpy(EmulatorGreen, VrxGreen, 256);
    std::memcpy(EmulatorBlue, VrxBlue, 256);
    if (game_ == 11) {
        // The fixed colours of the text layer and the panel.
        const uint8_t fixed[4][4] = {{33, 0, 255, 0}, {34, 0, 0, 255}, {35, 255, 255, 255}, {64, 0, 0, 0}};
        for (const auto& f : fixed) {
            EmulatorRed[f[0]] = f[1];
            EmulatorGreen[f[0]] = f[2];
            EmulatorBlue[f[0]] = f[3];
        }
        for (int i = 0; i < 16; ++i) {
            // The icon palette is stored as four bytes per entry with blue first, so byte 2 is red
            // and byte 0 is blue, filling indices 80-95.
            EmulatorRed[80 + i] = IconPaletteBase[4 * i + 2];
            EmulatorGreen[80 + i] = IconPaletteBase[4 * i + 1];
            EmulatorBlue[80 + i] = IconPaletteBase[4 * i];
        }
    }
    RunZ80();
    NewSoundData(RAM + PORT_OUT_BASE + 0x1C);
    // The port is written after RunZ80, so the game reads this input on the next frame.
    RAM[PORT_IN_BASE + 1] = uint8_t(0xFF & ~pressed);
    std::memcpy(VrxRed, EmulatorRed, 256);
    std::memcpy(VrxGreen, EmulatorGreen, 256);
    std::memcpy(VrxBlue, EmulatorBlue, 256);
}

void BoardRunner::draw() {
    uint8_t* s = surface_.data();
    switch (game_) {
    case 9: UpdateZeltHarwinFrame(9, s, kSurfacePitch, kSurfaceHeight); break;
    case 11: QivProcessVideo(s, kSurfacePitch, kSurfaceHeight); break;
    default: ProcessVrxVideo(s, kSurfacePitch, kSurfaceHeight); break;
    }
}

std::vector<int16_t> BoardRunner::sound(int samples, int channel) {
    std::vector<int16_t> out(size_t(samples), 0);
    for (int16_t& v : out) {
        if (game_ == 9) {
            // Each game-9 sample runs the 6800 for one trap slice, and every 11th sample raises
            // the interrupt through vector 0xFFFC and converts the AY register values. The channel
            // argument is ignored here.
            cpu6800.trap = 3;
            Run6800();
            if (++sound6803.NMIdivider == 11) {
                Interrupt6800(0xFFFC);
                sound6803.NMIdivider = 0;
                Convert8910Registers();
            }
            v = int16_t(SynthSoundBytes());
        } else if (channel == 3) {
            v = int16_t(SynthTevraSarp());
        } else {
            v = int16_t(SynthVrxSoundBytes(channel));
        }
    }
    return out;
}

Area gameArea(int game) {
    switch (game) {
    case 9: return {256, 256};
    case 11: return {544, 480};
    case 13: return {512, 512};
    default: return {512, 480};
    }
}

uint64_t BoardRunner::pictureHash() const {
    const Area a = gameArea(game_);
    // FNV-1a 64-bit offset basis and prime; the surface is hashed row by row, then each palette
    // index as red, green, blue.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) mix(surface_[size_t(y) * kSurfacePitch + x]);
    for (int i = 0; i < 256; ++i) {
        mix(EmulatorRed[i]);
        mix(EmulatorGreen[i]);
        mix(EmulatorBlue[i]);
    }
    return h;
}

bool BoardRunner::writePng(const std::string& path) const {
    const Area a = gameArea(game_);
    std::vector<uint32_t> pixels(size_t(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t i = surface_[size_t(y) * kSurfacePitch + x];
            pixels[size_t(y) * a.width + x] =
                uint32_t(EmulatorRed[i]) | uint32_t(EmulatorGreen[i]) << 8 | uint32_t(EmulatorBlue[i]) << 16;
        }
    return pngWrite(path.c_str(), pixels.data(), a.width, a.height);
}

double measuredFrequency(const std::vector<int16_t>& samples, int rate) {
    if (samples.size() < 2) return 0;
    double mean = 0;
    for (int16_t s : samples) mean += s;
    mean /= double(samples.size());
    long first = -1, last = -1, crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < mean && samples[i] >= mean) {
            if (first < 0) first = long(i);
            last = long(i);
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    // Spacing from the first to the last rising crossing, e.g. crossings at 100 and 580 with rate
    // 48000 gives 48000 * 1 / 480 = 100 Hz. Fewer than two crossings give 0.
    return double(rate) * double(crossings - 1) / double(last - first);
}

int peakToPeak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    // The end is clamped to the sample count, and an empty window gives 0.
    to = std::min(to, samples.size());
    if (from >= to) return 0;
    const auto [lo, hi] = std::minmax_element(samples.begin() + long(from), samples.begin() + long(to));
    return *hi - *lo;
}

}  // namespace z80test
