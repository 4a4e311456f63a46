// TIVVERY's program objects (game, settings, sample player, board and sound
// decoder) and their power-on for tests.
#pragma once

// Puts the program's objects back to power-on: no planes, a fresh address-space
// image and opcode table, the chip, the decoder and the control records reset,
// and the game, settings and sample-player links pointing at them.
void TivveryPowerOn();
