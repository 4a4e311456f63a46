/* Helpers of the board programs' 68000 test programs (freestanding: no C
 * library, 16-bit products and shifts only). */
#ifndef TESTPROG_H
#define TESTPROG_H

typedef unsigned char u8;
typedef unsigned short u16;
typedef unsigned long u32;

#define BYTE(a) (*(volatile u8*)(a))
#define WORD(a) (*(volatile u16*)(a))
#define LONG(a) (*(volatile u32*)(a))

/* Adds a two-digit BCD value to a big-endian BCD number of `bytes` bytes. */
void bcd_add(volatile u8* n, u16 bytes, u8 add);
/* 1 when the big-endian BCD number a is above b (both `bytes` long). */
int bcd_above(const volatile u8* a, const volatile u8* b, u16 bytes);
/* A table of `entries` entries of `entry_bytes`, best first, ranked by the
 * BCD score at byte `score_at` (`score_bytes` long): `entry` goes in before
 * the first entry it beats, the ones below move down and the last drops out.
 * Returns its place, or `entries` when it beats none. */
u16 table_insert(volatile u8* table, u16 entries, u16 entry_bytes, u16 score_at, u16 score_bytes,
                 const u8* entry);
void copy_bytes(volatile u8* to, const volatile u8* from, u16 n);
/* Once a frame of a round: every 60 frames the two-digit BCD count of
 * seconds goes down by one; 1 when it has reached 0. */
int bcd_count_down(u16* sub_frames, u8* seconds_bcd);

#endif
