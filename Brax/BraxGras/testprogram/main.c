/* The GRAS test program: a small two-tank game of our own for the board.
 *
 * It fills the column-major play field (rows 20 to 35 in their own tile
 * banks: the banked-rows screen), writes its texts on the alpha plane and
 * drives one tank per player with its treads; the tank's rim shows the play
 * field through the shadow palette. It shows each player's control byte,
 * the option word from the EEPROM image (starting fuel, difficulty) and the
 * top of the high-score table, and plays samples through the sound board.
 *
 * The board has no coin input: Start of a player not in play starts that
 * player's tank at once. Fire scores 10 points and plays the player's
 * sample; the second button lays a mine (the sound board lets a mine sound
 * only so often). A round lasts five seconds; then the scores go into the
 * high-score table. Circle of player 1 outside a round moves the play-field
 * bank register on (the play field is drawn again from the new bank).
 */
#include "alpha68.h"

#define PLAYFIELD 0x3F0000UL
#define OBJECTS 0x3F2000UL
#define PLAY_STATE 0x3F2800UL /* + 0x40 x player */
#define ALPHA 0x3F4000UL
#define GAME_STATE 0x3F41D6UL
#define BANK_REGISTER 0x3F4ED9UL
#define HSCROLL 0x3F4EDAUL
#define VSCROLL 0x3F4EEEUL
#define LINK_HEADS 0x3F4F80UL
#define HIGH_SCORES 0x3F7E9CUL
#define ALPHA_PAL 0x3E0000UL
#define SPRITE_PAL 0x3E0200UL
#define FIELD_PAL 0x3E0400UL
#define SHADOW_PAL 0x3E0600UL
#define PORT1 0x260000UL
#define PORT2 0x260010UL
#define START_PORT 0x260020UL
#define SOUND_RESET 0x360020UL
#define SOUND_COMMAND 0x360030UL
#define EEPROM 0x0E0000UL

#define SOUND_FIRE 48 /* + player */
#define SOUND_MINE 78 /* + player */
#define SOUND_START 24
#define SOUND_OVER 55
#define ROUND_FRAMES 300
#define TANK_CODE 0x5800

volatile u16 blanks;
volatile u8 reply;

static const u16 ink[8] = {0xFFFF, 0xFFFF, 0xFFF0, 0xF0F0, 0xFF44, 0xF4F4, 0xF44F, 0xFFA0};
static u16 round_left;
static u8 in_play[2], held[2], start_held;
static u16 x[2], y[2], turret[2];
static u8 score[2][3];

static void palettes(void) {
  u16 b, c;
  for (b = 0; b < 32; ++b) {
    const u32 at = b < 16 ? ALPHA_PAL + 8 * b : ALPHA_PAL + 0x100 + 8 * (b - 16);
    WORD(at) = b == 1 ? 0xF161 : 0x0000;
    WORD(at + 2) = ink[b & 7];
  }
  for (b = 0; b < 8; ++b)
    for (c = 0; c < 16; ++c) {
      const u16 r = (b & 1) ? c : 3, g = (b & 2) ? c : 5, bl = (b & 4) ? c : 2;
      WORD(FIELD_PAL + 0x40 * b + 2 * c) = (u16)(0x7000 | r << 8 | g << 4 | bl);
      WORD(SHADOW_PAL + 0x40 * b + 2 * c) = (u16)(0x3000 | 15 << 8 | (g >> 1) << 4 | (bl >> 1));
    }
  for (b = 0; b < 16; ++b)
    for (c = 0; c < 16; ++c)
      WORD(SPRITE_PAL + 2 * (16 * b + c)) = c < 2 ? 0 : (u16)((b & 1 ? 0xF0F0 : 0xFFA0) - (c > 8 ? 0x4000 : 0));
}

static void playfield(void) {
  u16 c, r;
  for (c = 0; c < 64; ++c)
    for (r = 0; r < 64; ++r) {
      const u16 tile = (u16)(1 + ((c ^ r) & 3));
      const u16 bank = (u16)(((c >> 3) + (r >> 3)) & 7);
      WORD(PLAYFIELD + 2 * (c * 64 + r)) = (u16)(bank << 12 | tile);
    }
  WORD(HSCROLL) = 0;
  WORD(VSCROLL) = 0;
  BYTE(BANK_REGISTER) = 0;
  BYTE(GAME_STATE) = 116;
}

/* Object slots 1 + p (the list of the tank's top line) and 3 + p (the list
   of its bottom line, when that is another band); each list of 64 lines is
   a chain that ends at object 0, which has no code. */
static void objects(void) {
  u16 first[8], last[8], k, p;
  for (k = 0; k < 8; ++k) first[k] = last[k] = 0;
  for (p = 0; p < 2; ++p) {
    const u16 top = y[p], bands[2] = {(u16)(top >> 6), (u16)((top + 15) >> 6)};
    u16 s;
    for (s = 0; s < 2; ++s) {
      const u16 n = (u16)(1 + p + 2 * s);
      const u32 o = OBJECTS + 8 * n;
      const u16 band = bands[s];
      WORD(o) = (s == 1 && bands[1] == bands[0]) ? 0 : (u16)(TANK_CODE + 4 * (turret[p] & 1));
      WORD(o + 2) = (u16)(x[p] << 7 | (1 + p));
      WORD(o + 4) = (u16)(((0 - top - 16) & 0x1FF) << 7 | 1 << 3 | 1 | ((turret[p] & 2) ? 0x40 : 0));
      WORD(o + 6) = 0;
      if (!WORD(o)) continue;
      if (first[band]) WORD(OBJECTS + 8 * last[band] + 6) = n;
      else first[band] = n;
      last[band] = n;
    }
  }
  for (k = 0; k < 8; ++k) WORD(LINK_HEADS + 16 * k) = first[k];
}

static void sound(u16 command) { BYTE(SOUND_COMMAND) = (u8)command; }

/* Decoded bytes 2 and 3 of EEPROM record 1 (words 6 and 7): the option word. */
static u16 options(void) { return (u16)(BYTE(EEPROM + 30 + 13) << 8 | BYTE(EEPROM + 30 + 15)); }

static void round_end(void) {
  u16 p;
  for (p = 0; p < 2; ++p) {
    if (in_play[p]) {
      u8 entry[5];
      entry[0] = score[p][0];
      entry[1] = score[p][1];
      entry[2] = score[p][2];
      entry[3] = (25 << 2) | (15 >> 3); /* Y O U */
      entry[4] = (u8)((15 & 7) << 5 | 21);
      table_insert((volatile u8*)HIGH_SCORES, 15, 5, 0, 3, entry);
    }
    in_play[p] = 0;
    BYTE(PLAY_STATE + 0x40 * p) = 0;
  }
  sound(SOUND_OVER);
}

static void tanks(void) {
  const u8 starts = (u8)~BYTE(START_PORT);
  u16 p;
  for (p = 0; p < 2; ++p) {
    const u8 bits = (u8)~BYTE(p ? PORT2 : PORT1);
    const u8 pressed = (u8)(bits & ~held[p]);
    const u16 row = (u16)(22 + p);
    const u8 lf = bits & 0x10, rf = bits & 0x20, lr = bits & 0x40, rr = bits & 0x80;
    u16 col;
    held[p] = bits;
    if (!in_play[p] && (starts & ~start_held & (1 << p))) {
      in_play[p] = 1;
      score[p][0] = score[p][1] = score[p][2] = 0;
      BYTE(PLAY_STATE + 0x40 * p) = 1;
      if (!round_left) round_left = ROUND_FRAMES;
      sound(SOUND_START);
    }
    if (in_play[p]) {
      if (lf && rf && y[p] > 24) y[p] -= 2;
      if (lr && rr && y[p] < 200) y[p] += 2;
      if (((lf && !rf) || (rr && !lr)) && x[p] < 312) x[p] += 2;
      if (((rf && !lf) || (lr && !rr)) && x[p] > 8) x[p] -= 2;
      if (pressed & 0x04) turret[p] = (u16)((turret[p] + 3) & 3);
      if (pressed & 0x08) turret[p] = (u16)((turret[p] + 1) & 3);
      if (pressed & 0x02) {
        bcd_add(score[p], 3, 0x10);
        sound(SOUND_FIRE + p);
      }
      if (bits & 0x01) sound(SOUND_MINE + p);
    } else if (p == 0 && (pressed & 0x01) && !round_left) {
      BYTE(BANK_REGISTER) = (u8)((BYTE(BANK_REGISTER) + 1) & 7);
    }
    col = alpha_text(1, row, "P", (u16)(4 + p), 0);
    col = alpha_hex(col, row, (u16)(p + 1), 1, (u16)(4 + p)) + 1;
    col = alpha_hex(col, row, bits, 2, 0) + 1;
    col = alpha_hex(col, row, turret[p], 1, 3) + 1;
    col = alpha_hex(col, row, score[p][1], 2, in_play[p] ? 2 : 0);
    alpha_hex(col, row, score[p][2], 2, in_play[p] ? 2 : 0);
  }
  start_held = starts;
}

int main(void) {
  u16 last, word;
  alpha_map = ALPHA;
  BYTE(SOUND_RESET) = 0;
  palettes();
  playfield();
  x[0] = 100;
  x[1] = 220;
  y[0] = y[1] = 120;
  alpha_text(0, 0, " GRASKELLONS TEST                         ", 1, 1);
  word = options();
  alpha_hex(alpha_text(1, 3, "OPTIONS", 0, 0) + 1, 3, word, 4, 2);
  alpha_hex(alpha_text(1, 4, "FUEL", 0, 0) + 1, 4, (word >> 11) & 3, 1, 2);
  alpha_hex(alpha_text(8, 4, "DIFFICULTY", 0, 0) + 1, 4, (word >> 9) & 3, 1, 2);
  alpha_text(1, 21, "PL BITS T SCORE", 0, 0);
  last = blanks;
  for (;;) {
    u16 col;
    while (blanks == last) {
    }
    last = blanks;
    tanks();
    objects();
    if (round_left && --round_left == 0) round_end();
    alpha_hex(alpha_text(30, 3, "BANK", 0, 0) + 1, 3, BYTE(BANK_REGISTER), 1, 3);
    alpha_hex(alpha_text(30, 28, "TIME", 0, 0) + 1, 28, to_bcd((u16)(round_left >> 6)), 2, 3);
    col = alpha_text(1, 28, "HIGH", 0, 0) + 1;
    col = alpha_hex(col, 28, BYTE(HIGH_SCORES + 1), 2, 2);
    col = alpha_hex(col, 28, BYTE(HIGH_SCORES + 2), 2, 2) + 1;
    alpha_initials(col, 28, (u16)(BYTE(HIGH_SCORES + 3) << 8 | BYTE(HIGH_SCORES + 4)), 2);
  }
  return 0;
}
