// The loading screen: the picture of the pad with a game's name and, around
// it, what each button and stick does under the game's current controller
// settings. The game switch shows it while the game loads (mode 1,
// with the "Loading" line) and while it waits for Cross or Start (modes 0 and
// 2, the "Start" label on and off); the menu fades into it when it starts a
// game.
#pragma once
#include <cstdint>

// Draws into an 8-bit surface of `pitch` bytes a row and `height` rows and
// loads the picture's palette into the shared colour arrays. Mode 1: loading;
// 0: waiting, "Start" shown; 2: waiting, "Start" off. Going from 0 to 2 only
// erases the label (and plays the waiting sound), from 2 to 0 only draws it;
// any other change draws the whole screen. The screen is `game`'s: the game
// switch shows the game it switches in (in a board program started by hand,
// its own game, whatever the menu had selected).
void DrawLoadingScreen(uint8_t* surface, int pitch, int height, int mode, int game);
// The same for the menu's selected game (the menu fades into it).
void DrawLoadingScreen(uint8_t* surface, int pitch, int height, int mode);

// Power-on state (no mode drawn yet).
void ResetLoadingScreen();
