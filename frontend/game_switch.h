// Game switch: makes the requested game (newGame) the running one. A game held
// by another program executes that program with the hand-off; otherwise the
// leaving game's non-volatile data is stored, the new game is loaded and
// initialised through the game interface, its saved data and options are put
// back, the loading screen waits for a press of Cross or Start (not for the
// menu), and the game's video mode is selected.
#pragma once

void SetEmulatorGame();

