// The blitters of the 6809 boards: a block move started by a write to the
// control register, done at once inside the write and charged to the
// processor's budget (w x h cycles, twice that in slow mode).
//
// Registers at base + k: 0 control, 1 solid colour, 2-3 source, 4-5
// destination, 6 width, 7 height. Control bits: 0 source stride 256, 1
// destination stride 256, 2 slow, 3 transparent, 4 solid, 5 shift, 6 keep
// the low nibble, 7 keep the high nibble.
#pragma once

#include <cstdint>

// Games 0, 3, 4, 5 and 6 (0xCA00-0xCAFF).
void BLITTER(uint16_t address, uint8_t value);
// Game 8 (0xC880-0xC8FF).
void Frane2BLITTER(uint16_t address, uint8_t value);
// Game 7 (0xCA00-0xCAFF): the source remapped through VorthanPaletteMap.
void VorthanBLITTER(uint16_t address, uint8_t value);
