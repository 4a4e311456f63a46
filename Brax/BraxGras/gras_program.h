// GRAS's program objects (game, settings, sample player, board and sound
// latch) and their power-on for tests.
#pragma once
#include "machine6502.h"

// The sound latch of the board.
extern machine6502 m65;

// Puts the program's objects back to power-on: no planes, a fresh
// address-space image and opcode table, the latch, the mine counters and the
// control records reset, and the game, settings and sample-player links
// pointing at them.
void GrasPowerOn();
