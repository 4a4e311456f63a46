// Frame renderer of games 10, 12 and 13: the cached background at twice the
// games' resolution, then the sprite list over it. Game 10 has a sprite
// pass of its own in VIVUD only; VESKAL draws it with the default pass.
#include <cstring>

#include "board_state.h"
#include "boardsz80.h"
#include "machine_memory.h"
#include "program.h"
#include "video.h"

namespace {

constexpr int kBitmap = 0x10000;
constexpr int kBitmapPitch = 512;
constexpr int kTileRamBytes = 1920;  // 960 two-byte cells
constexpr int kClipHeight = 480;

boardsz80::SurfaceCheck surfaceCheck = {"ProcessVrxVideo", 512, 1, false};

struct Surface {
    uint8_t* pixels;
    int pitch;
    int height;  // clip height: no line at or below it is written
    uint8_t* line(int n) const { return pixels + pitch * n; }
};

// The pen rule of a sprite pass: what a non-zero pen writes.
enum class PenRule {
    Colour,           // pen OR colour group
    PenEightShowsBg,  // the default pass: pen 8 shows the background pixel
    AllShowBg,        // game 10's background-painting codes in VIVUD
};

// One 32 x 32 sprite of 4-bit pens (games 10 and 12) placed at (x, y).
void drawPenSprite(const Surface& s, const uint8_t* image, int x, int y, bool mirrorX, bool mirrorY,
                   uint8_t colour, PenRule rule) {
    for (int row = 0; row < 32; ++row) {
        // Pairs of rows are clipped on the line of their first row; each row
        // is also kept inside the clip on its own, for odd clip heights.
        const int pairLine = mirrorY ? y + 31 - (row & ~1) : y + (row & ~1);
        const int line = mirrorY ? y + 31 - row : y + row;
        if (pairLine >= s.height || line >= s.height) continue;
        uint8_t* out = s.line(line);
        const uint8_t* background = RAM + kBitmap + kBitmapPitch * (line >> 1);
        const uint8_t* pens = image + 16 * row;
        for (int c = 0; c < 32; ++c) {
            const uint8_t pen = (c & 1) ? pens[c >> 1] & 0x0F : pens[c >> 1] >> 4;
            if (pen == 0) continue;
            const int column = (mirrorX ? x + 31 - c : x + c) & 511;
            const bool showBackground = rule == PenRule::AllShowBg || (rule == PenRule::PenEightShowsBg && pen == 8);
            out[column] = showBackground ? background[column] : uint8_t(pen | colour);
        }
    }
}

bool brimmoRestoresBackground(int code) { return code == 78 || code == 116 || code == 123; }

// Sprite passes of games 10 and 12 (entries of 4 bytes in ascending order).
void penSpritePass(const Surface& s, bool brimmoPass) {
    for (int entry = START_OF_SPRITES; entry + 4 <= END_OF_SPRITES; entry += 4) {
        const uint8_t* e = RAM + entry;
        if (e[2] == 0 || e[0] == 0) continue;
        const int y = 2 * ((241 - e[0]) & 0xFF);
        if (y >= kClipHeight) continue;
        const int code = e[2] | ((e[1] & 0x08) << 5);
        PenRule rule = PenRule::PenEightShowsBg;
        if (brimmoPass) {
            rule = brimmoRestoresBackground(code) ? PenRule::AllShowBg : PenRule::Colour;
        } else if (code == 508) {
            VrxForceCredits = 0;
        }
        const int x = 2 * ((e[3] - 3) & 0xFF);
        const uint8_t colour = uint8_t(((e[1] & 3) << 4) ^ 0x70);
        drawPenSprite(s, FGTileBase + 512 * code, x, y, e[1] & 0x10, e[1] & 0x20, colour, rule);
    }
}

// Game 13: 32 x 32 sprites of 8-bit pixels, each with an AND mask 64 KB on.
void dunlenSpritePass(const Surface& s, int start) {
    for (int entry = START_OF_SPRITES; entry + 4 <= END_OF_SPRITES; entry += 4) {
        const uint8_t* e = RAM + entry;
        const int x = 2 * ((e[0] - 17) & 0xFF);
        if (e[1] == 0 || x >= 480) continue;
        const uint8_t* image = FGTileBase + 1024 * (e[1] & 0x3F);
        const bool mirrorY = e[1] & 0x40;
        const bool mirrorX = e[1] & 0x80;
        const int y = (2 * (e[2] - start - 3)) & 0x1FF;
        for (int j = 0; j < 32; ++j) {
            const int line = (mirrorY ? y + 31 - j : y + j) & 0x1FF;
            if (line >= s.height) continue;
            uint8_t* out = s.line(line);
            const uint8_t* pixels = image + 32 * j;
            for (int k = 0; k < 32; ++k) {
                uint8_t& d = out[mirrorX ? x + 31 - k : x + k];
                const uint8_t sprite = pixels[k];
                const uint8_t mask = pixels[k + 0x10000];
                d = (d & 0x80) ? uint8_t(d | sprite) : uint8_t((d & mask) | sprite);
            }
        }
    }
}

void drawDunlen(Surface s, int height) {
    int start;
    if (height >= 512) {
        s.height = 512;
        start = 0;
    } else {
        s.height = height < kClipHeight ? height : kClipHeight;
        start = 10;
    }
    for (int i = 0; i < s.height / 2; ++i) {
        const uint8_t* source = RAM + kBitmap + 32 + kBitmapPitch * (start + i);
        std::memcpy(s.line(2 * i), source, 480);
        std::memcpy(s.line(2 * i + 1), source, 480);
    }
    dunlenSpritePass(s, start);
    for (int line = 0; line < s.height; ++line) std::memset(s.line(line) + 480, 0, 32);
}

}  // namespace

void ProcessVrxVideo(uint8_t* surface, int pitch, int height) {
    std::memcpy(EmulatorRed, VrxRed, 256);
    std::memcpy(EmulatorGreen, VrxGreen, 256);
    std::memcpy(EmulatorBlue, VrxBlue, 256);
    if (!FGTileBase || !boardsz80::surfaceFits(surfaceCheck, surface, pitch, height)) return;
    boardsz80::refreshTileCache(kTileRamBytes, 2);

    const int game = boardsz80::thisGame;
    if (game == 13) {
        drawDunlen({surface, pitch, height}, height);
        return;
    }
    const Surface s = {surface, pitch, height < kClipHeight ? height : kClipHeight};
    for (int k = 0; 2 * k + 1 < s.height; ++k) {
        const uint8_t* source = RAM + kBitmap + kBitmapPitch * k;
        std::memcpy(s.line(2 * k), source, kBitmapPitch);
        std::memcpy(s.line(2 * k + 1), source, kBitmapPitch);
    }
    penSpritePass(s, game == 10 && thisProgram.isVivud);
}

void boardsz80::resetVrxVideo() { surfaceCheck.reported = false; }
