// Control help: what each control of the loading screen's pad picture does in
// a game, from the rows of its controller table under the current settings,
// and the label lines that fit a label box.
#pragma once
#include <cstdint>

struct MenuItem;

// The text that labels pad-picture entry `entry` (0 to 12, ControlPictureID)
// for a row of a controller table, or null. Rows are asked in table order:
// an "_s" row's value is remembered for the "_y" and "_r" rows after it.
const char* ControlButton(const MenuItem* row, int entry);

// Breaks a label into lines no wider than a label box (112 pixels) at
// spaces: returns the lines, each ended by a NUL, the list ended by an empty
// line. A word wider than the box stays on one line.
const char* BreakControlForBox(const char* text);

// Power-on state (no "_s" value remembered).
void ResetControlHelp();
