/*
 * Writes characters, hex digits and packed initials into an alpha map of 64-word rows, and
 * converts binary to BCD.
 */
#include "alpha68.h"

u32 alpha_map;

/* The cell is at alpha_map + 2*(row*64 + col). Example: column 3, row 2 is offset 262, and 'A' in
   bank 1, opaque, is 0x8441. */
void alpha_put(u16 col, u16 row, char c, u16 bank, u16 opaque) {
  WORD(alpha_map + 2 * (row * 64 + col)) = (u16)((u8)c | bank << 10 | (opaque ? 0x8000 : 0));
}

u16 alpha_text(u16 col, u16 row, const char* s, u16 bank, u16 opaque) {
  while (*s) alpha_put(col++, row, *s++, bank, opaque);
  return col;
}

/* Digits go from high to low: 0x2A5 with 3 digits writes "2A5". */
u16 alpha_hex(u16 col, u16 row, u16 value, u16 digits, u16 bank) {
  while (digits--) {
    const u16 d = (value >> (4 * digits)) & 15;
    alpha_put(col++, row, (char)(d < 10 ? '0' + d : 'A' + d - 10), bank, 0);
  }
  return col;
}

/* Letters are bits 14-10, 9-5 and 4-0, first letter highest. */
u16 alpha_initials(u16 col, u16 row, u16 packed, u16 bank) {
  u16 i;
  for (i = 0; i < 3; ++i) {
    const u16 letter = (u16)(packed >> (10 - 5 * i)) & 31;
    alpha_put(col++, row, letter ? (char)('A' + letter - 1) : ' ', bank, 0);
  }
  return col;
}

/* Each place's digit is counted by repeated subtraction, so 1234 becomes 0x1234; the header limits
   input to 0 to 9999. */
u16 to_bcd(u16 value) {
  static const u16 powers[4] = {1000, 100, 10, 1};
  u16 result = 0, place;
  for (place = 0; place < 4; ++place) {
    u16 digit = 0;
    while (value >= powers[place]) {
      value -= powers[place];
      ++digit;
    }
    result = (u16)(result << 4 | digit);
  }
  return result;
}
