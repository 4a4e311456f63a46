// Game 7's renderer: per-line background colours and the erase function.
#include "cpu6809.h"
#include "renderers.h"
#include "shell.h"
#include "video.h"

namespace {

constexpr int kColumns = 150;  // 300 pixels
constexpr uint16_t kLineColours = 0xBB00, kLineFlags = 0xBC00;

// Colour byte: red level bits 0-2, green 3-5, blue 6-7.
void setBackground(int entry, uint8_t colour)
{
    EmulatorRed[entry] = uint8_t((colour & 7) * 255 / 7);
    EmulatorGreen[entry] = uint8_t(((colour >> 3) & 7) * 255 / 7);
    EmulatorBlue[entry] = uint8_t((colour >> 6) * 510 / 7);
}

// Entries 16-255 hold the background of rows 8-247: the register colour at
// 0xC000 until a flagged line sets the complement of its table byte.
void lineColours()
{
    uint8_t colour = RAM[0xC000];
    for (int line = 0; line < 248; ++line) {
        if (RAM[kLineFlags + line] & 1)
            colour = uint8_t(~RAM[kLineColours + line]);
        if (line >= 8)
            setBackground(line + 8, colour);
    }
    EmulatorRed[0] = EmulatorGreen[0] = EmulatorBlue[0] = 0;
}

// Rows first..last into surface lines from first - 8, x 10; a pixel of 0
// shows the row's background entry (row + 8).
void copyRows(uint8_t* surface, int pitch, int first, int last)
{
    for (int row = first; row <= last; ++row) {
        uint8_t* pixel = surface + (row - 8) * pitch + 10;
        const uint8_t background = uint8_t(row + 8);
        const uint8_t* column = RAM + row;
        for (int c = 0; c < kColumns; ++c) {
            const uint8_t b = column[c * 256];
            const uint8_t left = b >> 4, right = b & 15;
            pixel[2 * c] = left ? left : background;
            pixel[2 * c + 1] = right ? right : background;
        }
    }
}

// Bit 1 of the video control byte.
bool erasing() { return RAM[0xC9C0] & 2; }

void erase(int first, int count)
{
    for (int c = 0; c < kColumns; ++c) {
        uint8_t* column = RAM + c * 256 + first;
        for (int i = 0; i < count; ++i)
            column[i] = 0;
    }
}

}  // namespace

void UpdateVorthanFrame(int, uint8_t* surface, int pitch, int height)
{
    const bool draw = SurfaceFits("UpdateVorthanFrame", surface, pitch, height, 310, 240);
    lineColours();
    if (draw)
        copyRows(surface, pitch, 128, 247);
    if (erasing())
        erase(24, 104);
    // The second half of the frame runs between the halves, and may turn
    // erasing on or off before the bottom half is cleared.
    if (EmulationPaused == 0 && *bus6809.ScanLine == 0x80)
        Run6809();
    if (draw)
        copyRows(surface, pitch, 8, 127);
    if (erasing())
        erase(128, 120);
}
