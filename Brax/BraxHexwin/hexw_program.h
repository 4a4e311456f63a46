// HEXW's program objects (game, settings, sample player, board and sound
// latch) and their power-on for tests.
#pragma once

// Puts the program's objects back to power-on: no planes or tile stores, a
// fresh address-space image and opcode table, the latch, the raster events,
// the engine and the game, settings and sample-player links pointing at them.
void HexwPowerOn();
