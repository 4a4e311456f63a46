// State shared between the units of the Z80 boards (not part of the game
// interface's view in boardsz80.h).
#pragma once

#include <cstdint>

namespace boardsz80 {

// The game index as last given to InitZ80Properties; the board's own copy,
// distinct from the front end's running game.
extern int32_t thisGame;

// Power-on of each unit's statics; ResetZ80Boards calls them all.
void resetBoardProperties();
void resetPorts();
void resetVrxInit();
void resetSoundBoard();
void resetTevraSarp();
void resetTileCache();
void resetVrxVideo();
void resetQivVideo();
void resetDormantBoard();
void resetDormantSound();

// Tile cache pass of the renderers: each cell of `cellBytes` bytes of the
// first `bytes` of the tile RAM that differs from DirtyBG is copied into it
// and redrawn.
void refreshTileCache(int bytes, int cellBytes);
// Set by the initialisation of game 11: the next pass redraws every cell,
// whatever its shadow holds (a shadow of 0xFF alone would miss cells that
// really hold tile 0xFF).
extern bool redrawAllTiles;

// A renderer's need of the surface it is given; a smaller one is reported
// once and not drawn.
struct SurfaceCheck {
    const char* renderer;
    int width;      // pitch needed
    int minHeight;  // lines needed
    bool reported;
};
bool surfaceFits(SurfaceCheck& check, uint8_t* surface, int pitch, int height);

// The wavetable sequencer's position and play state, for tests.
struct TevraSarpView {
    int32_t stream, stream2, lastcmd, Extended, LeadOutWhenDone, resume;
    uint16_t count;
};
TevraSarpView tevraSarpView();

// The dormant board's main image (explosion samples are read from it).
extern const uint8_t* dormantMainImage;

}  // namespace boardsz80
