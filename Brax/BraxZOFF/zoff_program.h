// ZOFF's program objects (game, settings, sample player, board and sample
// chip) and their power-on for tests.
#pragma once

// Puts the program's objects back to power-on: no planes, an empty tile store,
// a fresh address-space image and opcode table, the sample chip and the
// control records cleared, and the game, settings and sample-player links
// pointing at them.
void ZoffPowerOn();
