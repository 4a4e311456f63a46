/* Helpers of the 68000 test programs of our own for the board programs
 * (built with m68k-linux-gnu-gcc, freestanding: no C library, no libgcc, so
 * only 16-bit products and shifts). Plain C. */
#ifndef BRAX_TEST68_H
#define BRAX_TEST68_H

typedef unsigned char u8;
typedef unsigned short u16;
typedef unsigned long u32;

#define BYTE(a) (*(volatile u8*)(a))
#define WORD(a) (*(volatile u16*)(a))
#define LONG(a) (*(volatile u32*)(a))

/* Adds the BCD byte `add` to the `count`-byte BCD number n (high byte first). */
static inline void bcd_add(u8* n, u16 count, u8 add) {
  int i;
  u16 carry = add;
  for (i = count - 1; i >= 0 && carry; --i) {
    u16 lo = (n[i] & 15) + (carry & 15), hi = (n[i] >> 4) + (carry >> 4);
    if (lo > 9) lo -= 10, ++hi;
    carry = 0;
    if (hi > 9) hi -= 10, carry = 1;
    n[i] = (u8)((hi << 4) | lo);
  }
}

/* 1 when the `count`-byte BCD number a is above b. */
static inline int bcd_above(const u8* a, volatile const u8* b, u16 count) {
  u16 i;
  for (i = 0; i < count; ++i)
    if (a[i] != b[i]) return a[i] > b[i];
  return 0;
}

/* A round's clock at 60 frames a second: counts the frame and, once a second,
 * takes one from the BCD seconds; 1 when they reach 0. */
static inline int bcd_count_down(u16* sub_frames, u8* seconds_bcd) {
  if (++*sub_frames < 60) return 0;
  *sub_frames = 0;
  if ((*seconds_bcd & 15) == 0) *seconds_bcd = (u8)(*seconds_bcd - 7); /* BCD borrow */
  else --*seconds_bcd;
  return *seconds_bcd == 0;
}

#endif
