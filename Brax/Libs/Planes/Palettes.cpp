/*
 * Defines the bank-bit table and the basic-palette colour indexes that the palette headers declare
 * as extern.
 */
#include "Palettes.h"

// UpdatePal ORs these into its changed-bank mask; banks 0 and 9 changing give 0x0201.
const uint32_t pbits[32] = {
    1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,
    1u << 8,  1u << 9,  1u << 10, 1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15,
    1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21, 1u << 22, 1u << 23,
    1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31,
};

// InitializeMap fills BasicPalette[n] with PaletteMap at entry n, so BasicPalette[7] is the pixel
// of index 0xF333.
const uint16_t BasicMapping[16] = {
    0xFFFF, 0xFFF0, 0xFF0F, 0xF0FF, 0xFF00, 0xF0F0, 0xF00F, 0xF333,
    0xFF70, 0xF0F7, 0xF70F, 0xF770, 0xF707, 0xF077, 0xF7F7, 0xFF77,
};
