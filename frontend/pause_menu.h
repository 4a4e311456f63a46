// The pause menu drawn over a paused game.
//
// While EmulationPaused is set, the main loop calls PauseMenu every pass: the
// veil fades in, then Continue / Quit (or, with players in the game, the
// question "Quit and return to menu?") is offered; the veil fades out and the
// button that closed the menu decides: Cross on Quit or Yes quits to the menu
// (newGame = 14), anything else resumes.
#pragma once
#include <cstdint>

// controls: the four pads' control words; the surface is width x height 8-bit
// pixels, `pitch` bytes a row. Returns 1 to resume play, 0 to stay paused
// (also when quitting, signalled by newGame = 14). Writes colours 1 to 5 of
// the shared colour arrays.
int PauseMenu(uint32_t* controls, uint8_t* surface, int width, int height, int pitch);

// Power-on state of the pause menu.
void ResetPauseMenu();
