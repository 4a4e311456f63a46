/*
 * Draws the loading screen: the art panel, the game's control labels laid over the pad picture
 * and, in mode 1, a "Loading <name>. . ." line. lastmode, start_x and start_y remember the
 * previous draw, so switching between modes 0 and 2 only toggles the "Start" label. Going from
 * mode 0 to mode 2 restores the art strip under the label and plays the wait sound; going from 2
 * back to 0 writes the label again. Every other call redraws the whole panel and records the
 * label's position from the pad entry marked kStartMask, so a full draw must come before the
 * toggling. ResetLoadingScreen returns the state to its start.
 */
#include "loading_screen.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "art_picture.h"
#include "game_table.h"
#include "menu_catalogue.h"
#include "menu_frame.h"
#include "menu_items.h"
#include "menu_layout.h"
#include "control_help.h"
#include "menu_sounds.h"
#include "shell.h"
#include "text.h"
#include "video.h"

namespace {

// Holds the mode of the previous call, 0 to 2.
int32_t lastmode = 0;
// Position of the "Start" label from the last full draw; it stays 0,0 until then.
int32_t start_x = 0, start_y = 0;

constexpr int kLineHeight = 17;
constexpr uint64_t kStartMask = 0x10, kSelectMask = 0x20;

// The darkest colour by red² + green² + 2 blue (the lowest index on a tie).
uint8_t textColour()
{
    // Blue is added twice, not squared. An entry of (0,0,0) scores 0, and the strict < keeps the
    // first such index.
    int best = 0;
    uint32_t bestValue = UINT32_MAX;
    for (int i = 0; i < 256; ++i) {
        const uint32_t value = uint32_t(EmulatorRed[i]) * EmulatorRed[i] + uint32_t(EmulatorGreen[i]) * EmulatorGreen[i] +
                               EmulatorBlue[i] + EmulatorBlue[i];
        if (value < bestValue) {
            bestValue = value;
            best = i;
        }
    }
    return uint8_t(best);
}

// The labels of one pad-picture entry, stacked and centred on its box.
void drawLabels(const MenuItem* table, int entry, int x, int y, uint8_t* surface, int pitch, int height,
                uint8_t colour)
{
    if (!table)
        return;
    // Each label counts one unit, plus two for each of its lines.
    int units = 0;
    // Rows end at kMaxMenuRows or at the first row with no text.
    for (int r = 0; r < kMaxMenuRows && table[r].text; ++r)
        if (const char* label = ControlButton(&table[r], entry)) {
            units += 1;
            // Walks NUL-separated lines until it meets an empty one.
            for (const char* line = BreakControlForBox(label); *line; line += std::strlen(line) + 1)
                units += 2;
        }
    // One label of one line gives 3 units, so ly = y + h/2 - (2*17)/4 = y + h/2 - 8.
    int ly = y + ControlBoxSize.height / 2 - ((units - 1) * kLineHeight) / 4;
    for (int r = 0; r < kMaxMenuRows && table[r].text; ++r)
        if (const char* label = ControlButton(&table[r], entry)) {
            for (const char* line = BreakControlForBox(label); *line; line += std::strlen(line) + 1) {
                TextString8(line, x + ControlBoxSize.width / 2, ly, surface, pitch, height, colour, 1, 1);
                ly += kLineHeight;
            }
            // Leaves an 8-row gap between labels.
            ly += 8;
        }
}

}  // namespace

void DrawLoadingScreen(uint8_t* surface, int pitch, int height, int mode)
{
    DrawLoadingScreen(surface, pitch, height, mode, SelectedGame());
}

void DrawLoadingScreen(uint8_t* surface, int pitch, int height, int mode, int game)
{
    const ArtPicture picture = ReadArtPicture(LoadingScreen, LoadingScreenSize, kArtWidth);
    // On an invalid picture nothing is drawn and the remembered state is not changed.
    if (!picture.valid())
        return;
    LoadArtPalette(picture);
    const uint8_t t = textColour();
    const int halfWidth = ControlBoxSize.width / 2, halfHeight = ControlBoxSize.height / 2;
    if (mode == 2 && lastmode == 0) {
        SetMenuSound(LoadingWaitSound, 1, 0);
        // Copies kLineHeight rows of art at the saved position, covering the "Start" label.
        CopyArtRows(picture, start_y, kLineHeight, surface, pitch, height, start_y, start_x, ControlBoxSize.width);
        lastmode = 2;
        return;
    }
    if (mode == 0 && lastmode == 2) {
        TextString8("Start", start_x + halfWidth, start_y, surface, pitch, height, t, 1, 1);
        lastmode = 0;
        return;
    }
    // Every other combination, including mode 2 after mode 1, draws the whole panel.
    lastmode = mode;
    CopyArtRows(picture, 0, kArtPanelRows, surface, pitch, height, 0, 0, kArtWidth);
    if (mode == 1) {
        char line[128];
        // A game outside the table gets an empty name.
        std::snprintf(line, sizeof line, "Loading %s. . .", game >= 0 && game < kGameCount ? GameNames[game] : "");
        TextString8(line, LoadingPos[0], LoadingPos[1], surface, pitch, height, t, 1, 1);
    }
    const MenuItem* table = game >= 0 && game < kGameCount ? ControllerMenus[game] : nullptr;
    // Entries end at the first all-zero position or at kControlPictureEntries.
    for (int e = 0; e < kControlPictureEntries && (ControlPicturePos[e][0] || ControlPicturePos[e][1]); ++e) {
        const int x = ControlPicturePos[e][0], y = ControlPicturePos[e][1];
        if (ControlPictureID[e] == kStartMask) {
            start_x = x;
            // The partial modes reuse this row.
            start_y = y + halfHeight - 21;
            // A full draw in mode 2 leaves "Start" off, so the next mode 0 call writes it.
            if (mode != 2)
                TextString8("Start", x + halfWidth, start_y, surface, pitch, height, t, 1, 1);
            TextString8("Pause", x + halfWidth, y + halfHeight + 4, surface, pitch, height, t, 1, 1);
        } else if (ControlPictureID[e] == kSelectMask) {
            TextString8("Menu", x + halfWidth, y + halfHeight - 8, surface, pitch, height, t, 1, 1);
        }
        drawLabels(table, e, x, y, surface, pitch, height, t);
    }
}

void ResetLoadingScreen()
{
    lastmode = 0;
    start_x = start_y = 0;
}
