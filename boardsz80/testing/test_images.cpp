#include "test_images.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "boardsz80.h"
#include "encode6800.h"

namespace z80test {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Bytes = std::vector<uint8_t>;

void put(Bytes& image, int offset, const Bytes& bytes) {
    if (offset + bytes.size() > image.size()) throw std::runtime_error("test image overflow");
    std::memcpy(image.data() + offset, bytes.data(), bytes.size());
}

void put16(Bytes& b, int at, int v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// --- 4-bit pens, high nibble left ------------------------------------------------

void setPen(uint8_t* row, int x, int pen) {
    uint8_t& b = row[x / 2];
    b = (x & 1) ? uint8_t((b & 0xF0) | pen) : uint8_t((b & 0x0F) | pen << 4);
}

// Pen of tile `code` (1-6) at (x, y) in a w x h tile.
int tilePen(int code, int x, int y, int w, int h) {
    const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    switch (code) {
    case 1: return ((x + y) >> 1 & 1) ? 3 : 1;        // diagonal stripes
    case 2: return ((x >> 1) + (y >> 1)) & 1 ? 6 : 5;  // checks
    case 3: return border ? 7 : 2;                     // frame
    case 4: return (x * 16 / w) & 15;                  // gradient
    case 5: return border ? 9 : 15;                    // lit cell
    case 6: return border ? 4 : 0;                     // dark cell
    default: return 0;
    }
}

void penTiles(Bytes& image, int base, int w, int h) {
    const int bytes = w * h / 2;
    for (int code = 1; code <= 6; ++code)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) setPen(&image[base + bytes * code + y * w / 2], x, tilePen(code, x, y, w, h));
}

// 32 x 32 sprite shapes: a ball with a pointer to the right (shows the
// mirrors), a frame around pen 8 (the background in the default pass), a
// triangle, and a diamond.
int spritePen(int shape, int x, int y) {
    const int dx = x - 15, dy = y - 15;
    switch (shape) {
    case 0: {
        const int d = dx * dx + dy * dy;
        if (d < 100) return (dy < -3 && dx > 0 && dx < 5) ? 15 : 9;
        if (d < 144) return 1;
        return (dy > -3 && dy < 3 && dx >= 12) ? 14 : 0;
    }
    case 1:
        if (x < 2 || y < 2 || x > 29 || y > 29) return 0;
        return (x < 8 || y < 8 || x > 23 || y > 23) ? 12 : 8;
    case 2: return (y > 3 && x >= 2 && x <= 2 + (y - 4)) ? ((y & 3) ? 4 : 11) : 0;
    case 3: return (std::abs(dx) + std::abs(dy) < 14) ? ((std::abs(dx) + std::abs(dy) < 7) ? 10 : 6) : 0;
    default: return 0;
    }
}

void penSprite(Bytes& image, int at, int shape) {
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) setPen(&image[at + 16 * y], x, spritePen(shape, x, y));
}

// --- game 9 ---------------------------------------------------------------------------

// 6803 sound program: two AY-3-8910 through port 1 (data) and port 2
// (strobes: bit 2 register select, bit 4 chip, a falling edge acts).
// Chip 0 channel A: period 224 (250 Hz) with a decaying envelope, restarted
// by command 4; chip 1 channel A: period 112 (500 Hz) at level 8.
Bytes dormantSoundProgram() {
    encoder::Asm6800 a(0xF800);
    auto strobe = [&](int value) {
        a("LDAA #" + std::to_string(value));
        a("STAA <$03");
        a("LDAA #0");
        a("STAA <$03");
    };
    auto writeRegister = [&](int chip, int reg, int value) {
        a("LDAA #" + std::to_string(reg));
        a("STAA <$02");
        strobe(chip << 4 | 5);
        a("LDAA #" + std::to_string(value));
        a("STAA <$02");
        strobe(chip << 4 | 1);
    };
    a.label("reset");
    a("LDS #$01FF");
    const int chip0[][2] = {{0, 224}, {1, 0}, {7, 0x3E}, {8, 0x10}, {11, 0xA0}, {12, 0x0F}, {13, 0}};
    const int chip1[][2] = {{0, 112}, {1, 0}, {7, 0x3E}, {8, 8}};
    for (const auto& r : chip0) writeRegister(0, r[0], r[1]);
    for (const auto& r : chip1) writeRegister(1, r[0], r[1]);
    a("CLI");
    a.label("idle");
    a("BRA idle");
    // A command: register 14 of chip 0 holds it; 4 restarts the envelope.
    a.label("command");
    a("LDAA #14");
    a("STAA <$02");
    strobe(0x05);
    a("LDAA <$02");
    a("ANDA #$1F");
    a("CMPA #4");
    a("BNE done");
    writeRegister(0, 13, 0);
    a.label("done");
    a("RTI");
    a.label("nmi");
    a("RTI");
    Bytes code = a.code();
    Bytes out(0x1000, 0);
    std::memcpy(out.data() + 0x800, code.data(), code.size());
    const auto vector = [&](int at, const char* label) {
        const uint16_t v = a.address(label);
        out[at] = uint8_t(v >> 8);
        out[at + 1] = uint8_t(v);
    };
    vector(0xFF8, "command");
    vector(0xFFC, "nmi");
    vector(0xFFE, "reset");
    return out;
}

void dormantGraphics(Bytes& image) {
    // Far layer: hills against a sky; near layers: ORed stripes and dots.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const int hill = 40 + int(12 * std::sin(x * 2 * kPi / 128));
            image[0x4000 + 256 * y + x] = y > 64 - hill / 2 ? 0x61 : 0x6C;
            image[0x8000 + 256 * y + x] = (y > 40 && ((x + y) & 31) < 6) ? 0x03 : 0;
            image[0xC000 + 256 * y + x] = (y > 48 && (x & 15) < 4 && (y & 3) == 0) ? 0x01 : 0;
        }
    // Character tiles 1-10 and their bank copies 257-266: on pixels 0xFF.
    for (int bank : {0, 256})
        for (int t = 1; t <= 10; ++t)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    bool on;
                    if (t == 9) on = x == 0 || y == 0 || x == 7 || y == 7;
                    else if (t == 10) on = true;
                    else on = ((x + t) % 8 < 3) != (y < t % 8);
                    image[0x10000 + 64 * (bank + t) + 8 * y + x] = on ? 0xFF : 0x00;
                }
    // Sprites 1 and 2: a ball and an arrow.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int d = (x - 7) * (x - 7) + (y - 7) * (y - 7);
            image[0x18000 + 256 + 16 * y + x] = d < 36 ? 0xFF : 0;
            image[0x18000 + 512 + 16 * y + x] = (x >= y / 2 && x < 16 - y / 2) ? 0xFF : 0;
        }
    // Explosion 1: a decaying noise burst (16,384 signed 16-bit values).
    uint32_t seed = 12345;
    for (int i = 0; i < 16384; ++i) {
        seed = seed * 1103515245 + 12345;
        const double envelope = std::exp(-i / 4000.0);
        const int v = int((int((seed >> 16) & 0xFFFF) - 32768) * envelope * 0.8);
        put16(image, 0x20000 + 2 * i, v);
    }
}

// --- game 11 --------------------------------------------------------------------------

}  // namespace

std::vector<uint8_t> wavetableMusic() {
    Bytes b(kTevraSarpSize, 0);
    auto word = [&](int n, int v) {
        b[2 * n] = uint8_t(v >> 8);
        b[2 * n + 1] = uint8_t(v);
    };
    word(0, 1);
    // Page 2: one sine cycle around the rest level 111 (pairs equal: the
    // phase's bit 0 picks the byte of a pair); page 3: the rest level.
    for (int k = 0; k < 256; ++k) {
        b[0x200 + k] = uint8_t(111 + std::lround(100 * std::sin((k & ~1) * 2 * kPi / 256)));
        b[0x300 + k] = 111;
    }
    // C major scale, a quarter second a note, then back to the start.
    const double notes[8] = {523.25, 587.33, 659.26, 698.46, 783.99, 880.0, 987.77, 1046.5};
    int row = 5215;
    for (double f : notes) {
        word(row, 4000);
        word(row + 1, 0x200);
        word(row + 2, int(std::lround(f * 65536 / 16000)));
        for (int v = 1; v < 4; ++v) {
            word(row + 1 + 2 * v, 0x300);
            word(row + 2 + 2 * v, 0);
        }
        for (int v = 4; v < 8; ++v) word(row + 5 + v, 0x0300);
        row += 13;
    }
    word(row, 0xFFFC);
    word(row + 1, 2 * 5215);
    // Ending: one low note, then the end.
    word(14847, 8000);
    word(14848, 0x200);
    word(14849, 1802);
    for (int v = 1; v < 4; ++v) word(14849 + 2 * v, 0x300);
    for (int v = 4; v < 8; ++v) word(14852 + v, 0x0300);
    word(14847 + 13, 0);
    return b;
}

std::vector<uint8_t> panelPicture() {
    constexpr int kWidth = 128, kRows = 416, kRowBytes = 64;
    constexpr int kPixels = 54 + 64;
    Bytes b(kPixels + kRows * kRowBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, kPixels);
    put32(b, 14, 40);
    put32(b, 18, kWidth);
    put32(b, 22, kRows);
    put16(b, 26, 1);
    put16(b, 28, 4);
    put32(b, 46, 16);
    // Colours (blue, green, red, 0): 0 dark grey, 1 dim red, 2 bright red,
    // 3 green, 4 amber, 5 white.
    const uint8_t colours[6][3] = {{40, 40, 40}, {0, 0, 90}, {40, 40, 255}, {0, 200, 0}, {0, 160, 255}, {255, 255, 255}};
    for (int i = 0; i < 6; ++i) std::memcpy(&b[54 + 4 * i], colours[i], 3);
    for (int row = 0; row < kRows; ++row) {
        uint8_t* line = &b[kPixels + kRowBytes * row];
        for (int x = 0; x < kWidth; ++x) {
            const int half = x / 64, cx = x % 64 - 31;
            int pen;
            if (row < 320) {
                const int cy = row % 64 - 31;
                const int d = cx * cx + cy * cy;
                pen = d < 400 ? (half ? 2 : 1) : (d < 484 ? 5 : 0);
            } else {
                const int r = row - 320;
                const bool bar = std::abs(cx) < 4 || (half == 0 ? r < 12 : r > 84);
                pen = (r > 6 && r < 90 && std::abs(cx) < 20 && bar) ? (half ? 4 : 3) : 0;
            }
            setPen(line, x, pen);
        }
    }
    return b;
}

const std::vector<Sample>& skelmorSamples() {
    static const std::vector<Sample> samples = {{0x10, 600}, {0x11, 900}};
    return samples;
}

std::vector<uint8_t> skelmorSampleWav(const Sample& sample) {
    constexpr int kRate = 48000, kValues = 14400;  // 0.3 s
    Bytes b(44 + 2 * kValues, 0);
    std::memcpy(&b[0], "RIFF", 4);
    put32(b, 4, uint32_t(b.size() - 8));
    std::memcpy(&b[8], "WAVEfmt ", 8);
    put32(b, 16, 16);
    put16(b, 20, 1);
    put16(b, 22, 1);
    put32(b, 24, kRate);
    put32(b, 28, kRate * 2);
    put16(b, 32, 2);
    put16(b, 34, 16);
    std::memcpy(&b[36], "data", 4);
    put32(b, 40, 2 * kValues);
    for (int i = 0; i < kValues; ++i)
        put16(b, 44 + 2 * i, int(std::lround(12000 * std::sin(2 * kPi * sample.frequency * i / kRate))));
    return b;
}

Members memberNames(int game) {
    switch (game) {
    case 10: return {"brimmo.dat", "brimmo.snd"};
    case 11: return {"qivgos.dat", "qivgos.snd"};
    case 12: return {"skelmor.dat", ""};
    case 13: return {"dunlen.dat", "dunlen.snd"};
    default: return {"", ""};
    }
}

Images images(int game) {
    Images im{Bytes(kZ80MainImageSize, 0), Bytes(kZ80SoundImageSize, 0)};
    switch (game) {
    case 9:
    case 10:
        // One image serves both: game 9 finds the buffers game 10 left.
        put(im.main, 0, program("brimmo"));
        dormantGraphics(im.main);
        penTiles(im.main, 0x2E000, 8, 8);
        for (int s = 0; s < 3; ++s) penSprite(im.main, 0xE000 + 512 * (64 + s), s);
        penSprite(im.main, 0xE000 + 512 * 78, 3);
        put(im.sound, 0, program("sound"));
        {
            const Bytes dormant = dormantSoundProgram();
            put(im.sound, 0x800, Bytes(dormant.begin() + 0x800, dormant.end()));
        }
        break;
    case 11:
        put(im.main, 0, program("qivgos"));
        penTiles(im.main, 0x2E000, 16, 32);
        for (int s = 0; s < 2; ++s) penSprite(im.main, 0xE000 + 512 * (1 + s), s == 0 ? 0 : 2);
        penTiles(im.main, 0x36000, 8, 8);
        for (int g = 7; g <= 8; ++g) {  // glyphs 7 and 8: bars
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) setPen(&im.main[0x36000 + 32 * g + 4 * y], x, (g == 7 ? x : y) < 2 ? 3 : 0);
        }
        put(im.main, 0x38000, panelPicture());
        put(im.sound, 0, program("sound"));
        put(im.sound, 0x2000, wavetableMusic());
        break;
    case 12:
        put(im.main, 0, program("skelmor"));
        penTiles(im.main, 0x4E000, 8, 8);
        for (int s = 0; s < 3; ++s) penSprite(im.main, 0xE000 + 512 * (64 + s), s);
        penSprite(im.main, 0xE000 + 512 * 78, 3);
        break;
    case 13: {
        put(im.main, 0, program("dunlen"));
        penTiles(im.main, 0x2C000, 8, 8);
        // 8-bit sprites with masks: a ball (opaque) and a frame whose inside
        // blends its bits into the background.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int d = (x - 15) * (x - 15) + (y - 15) * (y - 15);
                const int ball = 0xC000 + 1024 + 32 * y + x;
                im.main[ball] = d < 144 ? uint8_t(x < 16 ? 0x2A : 0x15) : 0;
                im.main[ball + 0x10000] = d < 144 ? 0x00 : 0xFF;
                const int frame = 0xC000 + 2048 + 32 * y + x;
                const bool edge = x < 4 || y < 4 || x > 27 || y > 27;
                im.main[frame] = edge ? 0x3F : (y < 16 ? 0x30 : 0);
                im.main[frame + 0x10000] = edge ? 0x00 : 0x0F;
            }
        put(im.sound, 0, program("sound"));
        break;
    }
    default:
        break;
    }
    return im;
}

}  // namespace z80test
