// GLEDDO's program objects (game, settings, sample player, board and sound
// latch) and their power-on for tests.
#pragma once

// Puts the program's objects back to power-on: no planes, an empty tile
// store, a fresh address-space image and opcode table, the bank chip, the
// latch and the trackball records reset, and the game, settings and
// sample-player links pointing at them.
void GleddoPowerOn();
