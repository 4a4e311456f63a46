/* Text on the alpha plane of the later 68000 boards (HOLMG, GRAS): cells of
 * a map 64 words wide, character code in the low bits (the alpha ROMs of our
 * test programs hold glyph n at tile n), palette bank from bit 10, opaque
 * bit 15. The program sets alpha_map to its board's map first. */
#ifndef ALPHA68_H
#define ALPHA68_H

#include "testprog.h"

extern u32 alpha_map;

void alpha_put(u16 col, u16 row, char c, u16 bank, u16 opaque);
/* Returns the column after the text. */
u16 alpha_text(u16 col, u16 row, const char* s, u16 bank, u16 opaque);
/* The low `digits` hex digits of value; returns the column after them. */
u16 alpha_hex(u16 col, u16 row, u16 value, u16 digits, u16 bank);
/* Three letters of five bits (1 = 'A', 0 = space) from a packed word. */
u16 alpha_initials(u16 col, u16 row, u16 packed, u16 bank);
/* A binary value 0 to 9999 as four BCD digits (no division). */
u16 to_bcd(u16 value);

#endif
