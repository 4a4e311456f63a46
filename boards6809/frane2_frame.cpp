// Game 8's renderer: video RAM over the scrolled tile background, turned a
// quarter-turn, foreground in the low nibble and background in the high.
#include "devices.h"
#include "frane2_tiles.h"
#include "machine_memory.h"
#include "renderers.h"
#include "video.h"

namespace {

constexpr int kColumns = 144;  // 288 pixels
constexpr int kLines = 288;

// Colour n of page p: levels 0-15 of red, green, blue and an intensity.
void colour(uint8_t page, int n, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    const uint8_t* c = Frane2Colour(page, n);
    const int intensity = c[1] >> 4;
    red = uint8_t((c[0] & 15) * intensity * 255 / 225);
    green = uint8_t((c[0] >> 4) * intensity * 255 / 225);
    blue = uint8_t((c[1] & 15) * intensity * 255 / 225);
}

// Entry 16 b + f: foreground colour f (1-15) of the foreground page over any
// b; entry 16 b: background colour b of the background page.
void palette()
{
    for (int n = 1; n < 16; ++n) {
        uint8_t r, g, b;
        colour(RAM[0xCB00], n, r, g, b);
        for (int entry = n; entry < 256; entry += 16) {
            EmulatorRed[entry] = r;
            EmulatorGreen[entry] = g;
            EmulatorBlue[entry] = b;
        }
    }
    for (int n = 0; n < 16; ++n)
        colour(RAM[0xCB20], n, EmulatorRed[16 * n], EmulatorGreen[16 * n], EmulatorBlue[16 * n]);
}

}  // namespace

void UpdateFrane2Frame(int, uint8_t* surface, int pitch, int height)
{
    EmulatorRefreshFrane2Tiles();
    if (SurfaceFits("UpdateFrane2Frame", surface, pitch, height, 256, kLines)) {
        // The background moves in steps of two pixels.
        const int shift = EmulatorTileShift >> 1;
        for (int c = 0; c < kColumns; ++c) {
            const uint8_t* f = RAM + c * 256;
            const uint8_t* b = RAM + kTileBackground + (shift + c) * 256;
            uint8_t* leftLine = surface + (kLines - 1 - 2 * c) * pitch;
            uint8_t* rightLine = leftLine - pitch;
            for (int r = 0; r < 256; ++r) {
                leftLine[r] = uint8_t((b[r] & 0xF0) | (f[r] >> 4));
                rightLine[r] = uint8_t((b[r] & 0x0F) << 4 | (f[r] & 0x0F));
            }
        }
    }
    palette();
}
