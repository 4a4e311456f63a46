/*
 * BCD arithmetic, byte copying and high-score table insertion for freestanding 68000 test
 * programs.
 */
#include "testprog.h"

void bcd_add(volatile u8* n, u16 bytes, u8 add) {
  int i;
  u16 carry = add;
  /* The carry starts as `add` at the lowest byte and stops once it runs out. Example: 0x0095 plus
     0x07 gives 0x0102. */
  for (i = bytes - 1; i >= 0 && carry; --i) {
    u16 lo = (n[i] & 15) + (carry & 15), hi = (n[i] >> 4) + (carry >> 4);
    if (lo > 9) lo -= 10, ++hi;
    carry = 0;
    if (hi > 9) hi -= 10, carry = 1;
    n[i] = (u8)((hi << 4) | lo);
  }
}

int bcd_above(const volatile u8* a, const volatile u8* b, u16 bytes) {
  u16 i;
  for (i = 0; i < bytes; ++i)
    if (a[i] != b[i]) return a[i] > b[i];
  return 0;
}

void copy_bytes(volatile u8* to, const volatile u8* from, u16 n) {
  while (n--) *to++ = *from++;
}

int bcd_count_down(u16* sub_frames, u8* seconds_bcd) {
  if (++*sub_frames < 60) return 0;
  *sub_frames = 0;
  /* A zero low digit borrows: 0x30 - 7 is 0x29. */
  if ((*seconds_bcd & 15) == 0) *seconds_bcd = (u8)(*seconds_bcd - 7); /* BCD borrow */
  else --*seconds_bcd;
  return *seconds_bcd == 0;
}

/* Entry offsets by addition: the 68000 has no 32-bit multiply. */
u16 table_insert(volatile u8* table, u16 entries, u16 entry_bytes, u16 score_at, u16 score_bytes,
                 const u8* entry) {
  u16 at = entries;
  volatile u8* place = table;
  volatile u8* last;
  for (last = table; --at; last += entry_bytes) {
  }
  /* last: the bottom entry; walk up while the new entry beats the one above. */
  at = entries;
  /* The new entry starts just below the bottom one and rises past each entry whose score it beats.
     The entries from the landing place down then shift one place, the bottom one dropping out.
     Example: scores 90, 50, 20 and a new 60 stops at place 1, 50 moves to place 2, and 1 is
     returned. */
  place = last + entry_bytes;
  while (at > 0 && bcd_above(entry + score_at, place - entry_bytes + score_at, score_bytes)) --at, place -= entry_bytes;
  if (at == entries) return entries;
  for (; last != place; last -= entry_bytes) copy_bytes(last, last - entry_bytes, entry_bytes);
  copy_bytes(place, entry, entry_bytes);
  return at;
}
