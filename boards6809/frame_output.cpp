// UpdateFrame and the plain and rotated conversions of the 6809 video RAM.
#include <cstdio>
#include <set>
#include <string>

#include "boards6809.h"
#include "boardsz80.h"
#include "cpu6809.h"
#include "game_interface.h"
#include "renderers.h"
#include "menu_frame.h"
#include "message_screen.h"
#include "program.h"
#include "shell.h"

namespace {

constexpr int kColumns = 152;  // 304 pixels

// Renderers that have reported a surface too small for them.
std::set<std::string> reportedSurfaces;

// Rows `first` to `first + lines - 1` into surface lines 0 to lines - 1 from x 8.
void plainConversion(uint8_t* surface, int pitch, int first, int lines)
{
    for (int line = 0; line < lines; ++line) {
        const uint8_t* column = RAM + first + line;
        uint8_t* pixel = surface + line * pitch + 8;
        for (int c = 0; c < kColumns; ++c) {
            const uint8_t b = column[c * 256];
            pixel[2 * c] = b >> 4;
            pixel[2 * c + 1] = b & 15;
        }
    }
}

// Rows 64q to 64q + 63, turned: column 151 - k becomes surface lines 2k
// (right pixels) and 2k + 1 (left pixels), row r at x = r.
void murgasteQuarter(uint8_t* surface, int pitch, int quarter)
{
    const int first = quarter * 64;
    for (int k = 0; k < kColumns; ++k) {
        const uint8_t* column = RAM + (kColumns - 1 - k) * 256 + first;
        uint8_t* right = surface + (2 * k) * pitch + first;
        uint8_t* left = right + pitch;
        for (int r = 0; r < 64; ++r) {
            right[r] = column[r] & 15;
            left[r] = column[r] >> 4;
        }
    }
}

}  // namespace

bool SurfaceFits(const char* renderer, const uint8_t* surface, int pitch, int height, int width, int lines)
{
    if (surface && pitch >= width && height >= lines)
        return true;
    if (reportedSurfaces.insert(renderer).second)
        std::printf("%s, surface of %d x %d cannot hold %d x %d: not drawn\n", renderer, pitch, height, width,
                    lines);
    return false;
}

void ResetFrameOutput() { reportedSurfaces.clear(); }

void UpdateMurgasteFrame(int, uint8_t* surface, int pitch, int height)
{
    const bool draw = SurfaceFits("UpdateMurgasteFrame", surface, pitch, height, 256, 304);
    for (int quarter = 0; quarter < 4; ++quarter) {
        if (draw)
            murgasteQuarter(surface, pitch, quarter);
        // Each quarter is copied when the video counter stands at its first
        // line; a pass that starts out of step leaves the first slice out.
        if (EmulationPaused != 0 || quarter == 3)
            continue;
        if (quarter > 0 || *bus6809.ScanLine == 0)
            Run6809();
    }
}

void UpdateFrame(int game, uint8_t* surface, int pitch, int height)
{
    if (game != kMenuGame && BoardNotRunning()) {
        DrawMessageScreen(thisProgram.name, game, surface, pitch, height, 1, BoardNotRunning());
        return;
    }
    switch (game) {
    case 5:
        UpdateMurgasteFrame(game, surface, pitch, height);
        return;
    case 7:
        UpdateVorthanFrame(game, surface, pitch, height);
        return;
    case 8:
        UpdateFrane2Frame(game, surface, pitch, height);
        return;
    case 9:
        UpdateZeltHarwinFrame(game, surface, pitch, height);
        return;
    case 10:
    case 11:
    case 12:
    case 13:
        // The Z80 games compute on one pass and are drawn on the next.
        if (VrxFrameDivider != 0 && EmulationPaused == 0)
            return;
        if (game == 11)
            QivProcessVideo(surface, pitch, height);
        else
            ProcessVrxVideo(surface, pitch, height);
        return;
    case 14:
        UpdateMenuFrame(surface, pitch, height);
        return;
    default:
        break;
    }
    if (!surface || !SurfaceFits("UpdateFrame", surface, pitch, 1, 8 + 2 * kColumns, 0))
        return;
    if (height >= 256) {
        plainConversion(surface, pitch, 0, 256);
        return;
    }
    const int first = (game == 1 || game == 2) ? 6 : 8;
    plainConversion(surface, pitch, first, height < 256 - first ? height : 256 - first);
}
