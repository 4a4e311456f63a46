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

// The dormant board's main image (explosion samples are read from it).
extern const uint8_t* dormantMainImage;

}  // namespace boardsz80
