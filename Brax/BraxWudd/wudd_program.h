// WUDDLE's program objects (game, settings, sample player, board and sound
// latch) and their power-on for tests.
#pragma once

// Puts the program's objects back to power-on: no planes, a fresh address-space
// image and opcode table, the board state, the latch, the control records and
// pad maps reset, and the game, settings and sample-player links pointing at them.
void WuddlePowerOn();
