// Renderer of the steering game (11): a scrolled window of the whole-map
// background, sprites with window entries that put the background back, a
// black frame, a text layer and the lamp-and-gear panel at columns 480-543.
#include <cstring>

#include "board_state.h"
#include "boardsz80.h"
#include "machine_memory.h"
#include "video.h"

namespace {

constexpr int kClipHeight = 480;
constexpr int kBgPitch = 1024;
constexpr int kBgLines = 2048;
// Rows are indexed by surface line / 2 and columns wrap at 512, so both lines of a doubled pair
// share one saved row.
constexpr int kSaveBuffer = 0x10000;  // 256 rows of 512 bytes
constexpr int kSavePitch = 512;
constexpr int kTextRam = 0xE820;
constexpr int kSpriteOffset = 0xF800;
constexpr int kScroll = 0xFD84;
constexpr int kGearPort = 0xFC00;
constexpr int kWindowEntry = 153;
constexpr uint8_t kBlack = 0x40;
constexpr int kPanelLeft = 480;
// 416 is 320 lamp rows plus 96 gear rows; below that height the gear sits right under the lamps.
constexpr int kPanelRows = 416;  // five lamps of 64 rows, then 96 of gear

// Calls still to skip before drawing; at zero, each call with bit 1 of EmulatorZ80SysStat set
// draws.
int frameCount;
boardsz80::SurfaceCheck surfaceCheck = {"QivProcessVideo", 544, 1, false};

struct Surface {
    uint8_t* pixels;
    int pitch;
    int height;
    uint8_t* line(int n) const { return pixels + pitch * n; }
};

// The horizontal scroll is nine bits (bit 7 of the middle byte as bit 8, then the third byte) and
// only eleven bits of the vertical pick the line. Example: h = 0 gives x0 = 32, h = 16 gives x0 =
// 0. Each background line fills two surface lines, and a window crossing the 1024-byte line end
// takes the rest from its start: x0 = 900 copies 124 bytes, then 354. Columns 478-479 are left to
// the frame.
void copyBackgroundWindow(const Surface& s) {
    const int h = ((RAM[kScroll + 1] & 0x80) << 1) | RAM[kScroll + 2];
    const int x0 = 2 * ((16 - h) & 0x1FF);
    const int v = RAM[kScroll + 1] * 256 + RAM[kScroll];
    const int l0 = (v + 45) & 0x7FF;
    const int first = kBgPitch - x0 < 478 ? kBgPitch - x0 : 478;
    for (int i = 0; i < s.height / 2; ++i) {
        const uint8_t* source = BG + kBgPitch * ((l0 + i) & (kBgLines - 1));
        for (int twice = 0; twice < 2; ++twice) {
            uint8_t* out = s.line(2 * i + twice);
            std::memcpy(out, source + x0, first);
            std::memcpy(out + first, source, 478 - first);
        }
    }
}

struct Placement {
    int x, y;
};
// x is twice (byte 0 - 17) taken modulo 256, so 0-510 in steps of 2, and byte 0 = 17 is column 0;
// y is twice (byte 3 - offset byte - 10), modulo 512.
Placement place(const uint8_t* e) {
    return {2 * ((e[0] - 17) & 0xFF), (2 * (e[3] - RAM[kSpriteOffset] - 10)) & 0x1FF};
}

// The 32 x 32 areas of window entries as the background copy left them.
void saveWindows(const Surface& s) {
    // Window entries are picked by their image byte alone and saved before any sprite is drawn, so
    // the buffer holds the bare background; one line per doubled pair is saved, and lines past the
    // height are skipped.
    for (int entry = START_OF_SPRITES; entry + 4 <= END_OF_SPRITES; entry += 4) {
        const uint8_t* e = RAM + entry;
        if (e[2] != kWindowEntry) continue;
        const Placement p = place(e);
        for (int j = 0; j < 16; ++j) {
            const int line = (p.y + 2 * j) & 0x1FF;
            if (line >= s.height) continue;
            uint8_t* saved = RAM + kSaveBuffer + kSavePitch * (line / 2);
            const uint8_t* in = s.line(line);
            for (int k = 0; k < 32; ++k) saved[(p.x + k) & 0x1FF] = in[(p.x + k) & 0x1FF];
        }
    }
}

void restoreWindow(const Surface& s, Placement p) {
    for (int j = 0; j < 16; ++j) {
        const int line = (p.y + 2 * j) & 0x1FF;
        if (line >= s.height) continue;
        const uint8_t* saved = RAM + kSaveBuffer + kSavePitch * (line / 2);
        // Each saved row goes back to both lines of its pair, stopping at the surface height.
        for (int pair = line; pair < line + 2 && pair < s.height; ++pair) {
            for (int k = 0; k < 32; ++k) s.line(pair)[(p.x + k) & 0x1FF] = saved[(p.x + k) & 0x1FF];
        }
    }
}

// Each row is 16 bytes of 4-bit pens, high nibble first, so an image takes 512 bytes; pen 0 leaves
// the pixel and others land as pen | 0x10. Mirroring reverses row or column order inside the 32 x
// 32 cell.
void drawSprite(const Surface& s, const uint8_t* image, Placement p, bool mirrorY, bool mirrorX) {
    for (int j = 0; j < 32; ++j) {
        const int line = (mirrorY ? p.y + 31 - j : p.y + j) & 0x1FF;
        if (line >= s.height) continue;
        uint8_t* out = s.line(line);
        const uint8_t* pens = image + 16 * j;
        for (int k = 0; k < 32; ++k) {
            const uint8_t pen = (k & 1) ? pens[k >> 1] & 0x0F : pens[k >> 1] >> 4;
            if (pen) out[(mirrorX ? p.x + 31 - k : p.x + k) & 0x1FF] = pen | 0x10;
        }
    }
}

void drawSprites(const Surface& s) {
    for (int entry = START_OF_SPRITES; entry + 4 <= END_OF_SPRITES; entry += 4) {
        const uint8_t* e = RAM + entry;
        // Entries are handled in table order, so a window entry wipes sprites drawn before it but
        // not those after.
        if (e[2] == 0 || e[0] == 0 || e[3] < 2) continue;
        const Placement p = place(e);
        if (e[2] == kWindowEntry) {
            restoreWindow(s, p);
            continue;
        }
        // Images 26-29 with a y byte of 2 are drawn as image 0; bits 4 and 5 of byte 1 mirror
        // vertically and horizontally.
        const int image = (e[3] == 2 && e[2] >= 26 && e[2] <= 29) ? 0 : e[2];
        drawSprite(s, FGTileBase + 512 * image, p, e[1] & 0x10, e[1] & 0x20);
    }
}

void drawText(const Surface& s) {
    for (int i = 0; i < 960; ++i) {
        const uint8_t n = RAM[kTextRam + i];
        // Column 0 of each row of 32 is at the right, x = 464; columns 30 and 31 fall left of 0
        // and are skipped, so 30 by 30 cells show.
        const int x = 464 - 16 * (i & 31);
        const int y = 16 * (i / 32);
        if (n == 0 || y >= s.height || x < 0) continue;
        const uint8_t* glyph = AlphaTileBase + 32 * n;
        for (int r = 0; r < 8; ++r) {
            for (int k = 0; k < 8; ++k) {
                const uint8_t pen = (k & 1) ? glyph[4 * r + k / 2] & 0x0F : glyph[4 * r + k / 2] >> 4;
                if (!pen) continue;
                // Each glyph pen fills a 2 x 2 block as pen | 0x20; text comes after the frame and
                // may cover it.
                for (int line = y + 2 * r; line < y + 2 * r + 2 && line < s.height; ++line)
                    s.line(line)[x + 2 * k] = s.line(line)[x + 2 * k + 1] = pen | 0x20;
            }
        }
    }
}

// 64 pens from 32 bytes of the panel picture, or the filler without a picture.
void panelLine(const Surface& s, int line, int pictureOffset) {
    if (line >= s.height) return;
    uint8_t* out = s.line(line) + kPanelLeft;
    if (!IconBitmapBase) {
        std::memset(out, kBlack, 64);
        return;
    }
    const uint8_t* pens = IconBitmapBase + pictureOffset;
    // Each byte gives two pixels, high nibble first, as pen | 0x50.
    for (int k = 0; k < 64; ++k) out[k] = uint8_t(((k & 1) ? pens[k >> 1] & 0x0F : pens[k >> 1] >> 4) | 0x50);
}

void drawPanel(const Surface& s) {
    // Each of the five lamps takes 64 rows; bit 5 of its lamp byte picks the second 32 bytes of
    // each 64-byte picture line.
    for (int l = 0; l < 320; ++l) panelLine(s, l, 64 * l + (QivGossinLamp[l / 64] & 32));
    const int gearTop = s.height >= kPanelRows ? s.height - 96 : 320;
    for (int l = 320; l < gearTop; ++l) std::memset(s.line(l) + kPanelLeft, kBlack, 64);
    // The gear picture follows the 320 lamp rows (0x5000 = 320 x 64); bit 4 of the gear port set
    // picks the first half, clear the second.
    const int half = (RAM[kGearPort] & 0x10) ? 0 : 0x20;
    for (int r = 0; r < 96; ++r) panelLine(s, gearTop + r, 0x5000 + 64 * r + half);
}

}  // namespace

void QivProcessVideo(uint8_t* surface, int pitch, int height) {
    // The palette is copied on every call, skipped ones included.
    std::memcpy(EmulatorRed, VrxRed, 256);
    std::memcpy(EmulatorGreen, VrxGreen, 256);
    std::memcpy(EmulatorBlue, VrxBlue, 256);
    if (height > kClipHeight) height = kClipHeight;
    // Drawing starts ten calls after the program's first EI.
    if (!(EmulatorZ80SysStat & 2)) {
        // The count is held at 10 while bit 1 is clear, so ten calls are skipped once it sets and
        // the eleventh draws; if it clears again the wait starts over.
        frameCount = 10;
        return;
    }
    if (frameCount) {
        --frameCount;
        return;
    }
    if (!FGTileBase || !boardsz80::surfaceFits(surfaceCheck, surface, pitch, height)) return;
    const Surface s = {surface, pitch, height};
    boardsz80::refreshTileCache(2048, 1);
    copyBackgroundWindow(s);
    saveWindows(s);
    drawSprites(s);
    // The frame comes after the sprites, hiding sprite pixels in the outer two columns at each
    // side.
    for (int line = 0; line < s.height; ++line) {
        uint8_t* out = s.line(line);
        out[0] = out[1] = out[478] = out[479] = kBlack;
    }
    drawText(s);
    drawPanel(s);
}

void boardsz80::resetQivVideo() {
    frameCount = 0;
    surfaceCheck.reported = false;
}
