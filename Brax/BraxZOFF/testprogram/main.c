/* The ZOFF test program: a small game of our own for the board.
 *
 * It sets both palettes, draws a title, the two players' input panels, an
 * arena and the score lines on the play field, moves one motion object per
 * player with the joystick and bounces a ball across the arena. The option
 * word sets free play (bit 7, set in the factory options) or the credits a
 * coin gives (bits 0-1); the button starts a round of twenty seconds (a
 * second player joins with his),
 * each press in play scores by the difficulty option (bits 5-6) and plays a
 * sample through the sample chip; the round's score enters the high-score
 * table.
 *
 * Only 68000 instructions the board's interpreter knows and no C library.
 */
#include "../../Libs/testing/m68k/testprog.h"

/* Board addresses. */
#define MAP 0x3F0000UL        /* 64 columns of 32 cells */
#define ATTRIBUTES 0x3F1000UL /* bits 8-11: palette bank */
#define OBJECTS 0x3F2000UL
#define LINK_HEADS 0x3F0F80UL
#define OBJECT_PALETTE 0x3E0000UL
#define FIELD_PALETTE 0x3E0400UL
#define PLAYER1_PORT 0x260000UL
#define COIN_PORT 0x260001UL
#define PLAYER2_PORT 0x260002UL
#define SOUND_CHIP 0x270001UL
#define GAME_MODE 0x3F3258UL
#define PLAYER_STATES 0x3F3266UL
#define OPTIONS 0x3F3E66UL /* option word 16 of the decoded EEPROM bytes */
#define HIGH_SCORES 0x3F3E74UL

/* Inputs (after inversion). */
#define UP 0x80
#define DOWN 0x40
#define LEFT 0x20
#define RIGHT 0x10
#define FIRE 0x01

/* Tiles: 0 blank, 1-15 solid, ASCII codes the glyphs, 0x80 the arena. */
#define ARENA_TILE 0x80
/* Play-field banks. */
enum { TEXT, TITLE, ARENA, LIT, DIM, GOLD };
/* Samples. */
#define SAMPLE_START 1
#define SAMPLE_OVER 2
#define SAMPLE_FIRE 5 /* + player */

#define ARENA_TOP 6
#define ARENA_ROWS 18
#define ENTRY_BYTES 10
#define ENTRIES 10

volatile u16 blanks;

static u16 credits;
static u8 score[4];
static u8 seconds_bcd;
static u16 sub_frames;
static u8 last_fire[2], last_coins;
static u16 marker_x[2] = {80, 240}, marker_y[2] = {100, 100};
static u16 ball_x = 40, ball_y = 60;
static short ball_dx = 2, ball_dy = 1;
static u16 shown[16]; /* what each field shows, to redraw only changes */

/* ---- play field ---- */

static volatile u16* cell(u16 column, u16 row) { return (volatile u16*)(MAP + ((((u32)column << 5) + row) << 1)); }
static volatile u16* attribute(u16 column, u16 row) {
  return (volatile u16*)(ATTRIBUTES + ((((u32)column << 5) + row) << 1));
}

static void put(u16 column, u16 row, u16 tile, u16 bank) {
  *cell(column, row) = tile;
  *attribute(column, row) = bank << 8;
}

static void text(u16 column, u16 row, const char* s, u16 bank) {
  for (; *s; ++s, ++column) put(column, row, (u16)(u8)*s, bank);
}

static void bcd_text(u16 column, u16 row, const volatile u8* bcd, u16 bytes, u16 bank) {
  for (; bytes; --bytes, ++bcd) {
    put(column++, row, '0' + (*bcd >> 4), bank);
    put(column++, row, '0' + (*bcd & 15), bank);
  }
}

static void recolour(u16 column, u16 row, u16 count, u16 bank) {
  for (; count; --count) *attribute(column++, row) = bank << 8;
}

static int changed(u16 field, u16 value) {
  if (shown[field] == value) return 0;
  shown[field] = value;
  return 1;
}

/* ---- palettes: the colour's high byte first, its low byte third ---- */

static void set_colour(u32 palette, u16 index, u16 rgb) {
  LONG(palette + ((u32)index << 2)) = ((u32)(rgb >> 8) << 24) | ((u32)(rgb & 0xFF) << 8);
}

#define rgb(r, g, b) (((r) << 10) | ((g) << 5) | (b))

static void set_palettes(void) {
  static const u16 field[][4] = {
      {rgb(2, 3, 9), rgb(28, 28, 28), 0, 0},           /* text: white on navy */
      {rgb(2, 3, 9), rgb(31, 26, 4), 0, 0},            /* title: gold */
      {rgb(2, 3, 9), rgb(4, 8, 4), rgb(6, 12, 6), 0},  /* arena: two greens */
      {rgb(2, 3, 9), rgb(8, 31, 8), 0, 0},             /* lit */
      {rgb(2, 3, 9), rgb(8, 10, 14), 0, 0},            /* dim */
      {rgb(2, 3, 9), rgb(31, 20, 8), 0, 0},            /* gold digits */
  };
  u16 b, c, i;
  for (b = 0; b < sizeof field / sizeof field[0]; ++b)
    for (c = 0; c < 4; ++c) set_colour(FIELD_PALETTE, (b << 4) + c, field[b][c]);
  /* Objects: banks 1 to 3 shade red, cyan and yellow from dark to light. */
  for (i = 1; i < 16; ++i) {
    u16 dark = i * 2 > 31 ? 31 : i * 2, light = i > 8 ? (i - 8) * 4 : 0;
    set_colour(OBJECT_PALETTE, 16 + i, rgb(dark, light, light));
    set_colour(OBJECT_PALETTE, 32 + i, rgb(light, dark, dark));
    set_colour(OBJECT_PALETTE, 48 + i, rgb(dark, dark, light));
  }
}

/* ---- motion objects ---- */

/* The top line of an object h lines high is (512 - y - h) AND 255. */
static void set_object(u16 n, u16 link, u16 code, u16 x, u16 bank, u16 top, u16 w, u16 h) {
  u32 at = OBJECTS + ((u32)n << 3);
  u16 y = (u16)(512 - top - (h << 3)) & 0x1FF;
  WORD(at) = link;
  WORD(at + 2) = code;
  WORD(at + 4) = (x << 7) | bank;
  WORD(at + 6) = (y << 7) | ((w - 1) << 4) | (h - 1);
}

static void init_objects(void) {
  u16 k;
  set_object(0, 0, 0, 0, 0, 0, 1, 1); /* ends every list: no code, links to itself */
  for (k = 0; k < 8; ++k) WORD(LINK_HEADS + (k << 4)) = k < 4 ? 1 : 0;
}

/* ---- the screen ---- */

static void draw_static(void) {
  u16 c, r;
  for (c = 0; c < 42; ++c)
    for (r = 0; r < 30; ++r) put(c, r, 0, TEXT);
  text(16, 1, "ZOFF TEST", TITLE);
  text(2, 3, "P1", TEXT);
  text(22, 3, "P2", TEXT);
  text(6, 3, "UDLRF", DIM);
  text(26, 3, "UDLRF", DIM);
  text(12, 3, "COIN", DIM);
  text(32, 3, "COIN", DIM);
  for (c = 0; c < 42; ++c)
    for (r = ARENA_TOP; r < ARENA_TOP + ARENA_ROWS; ++r) put(c, r, ARENA_TILE, ARENA);
  text(2, 26, "SCORE", TEXT);
  text(20, 26, "HI", TEXT);
  text(2, 28, "CREDITS", TEXT);
  text(20, 28, "TIME", TEXT);
}

/* ---- inputs, credits, the round ---- */

/* Bits 1-3 of a port are not inputs (player 2's bit 3 is the self-test switch). */
static u8 inputs(u16 p) { return (u8)~BYTE(p ? PLAYER2_PORT : PLAYER1_PORT) & 0xF1; }
static u16 options(void) { return WORD(OPTIONS); }
static int free_play(void) { return (options() & 0x80) != 0; }
static volatile u16* state(u16 p) { return (volatile u16*)(PLAYER_STATES + (p << 1)); }
static int in_play(u16 p) { return WORD(GAME_MODE) == 2 && *state(p) != 1; }

static void sample(u16 id, u8 channel_bit) {
  BYTE(SOUND_CHIP) = 0x80 | id;
  BYTE(SOUND_CHIP) = channel_bit;
}

static int take_credit(void) {
  if (free_play()) return 1;
  if (!credits) return 0;
  --credits;
  return 1;
}

static void join(u16 p) {
  if (!take_credit()) return;
  if (WORD(GAME_MODE) != 2) {
    score[0] = score[1] = score[2] = score[3] = 0;
    seconds_bcd = 0x20;
    sub_frames = 0;
    *state(0) = 1;
    *state(1) = 1;
    WORD(GAME_MODE) = 2;
  }
  *state(p) = 0;
  sample(SAMPLE_START, 0x80);
}

static void end_round(void) {
  u8 entry[ENTRY_BYTES] = {'Y', 'O', 'U', score[0], score[1], score[2], score[3]};
  WORD(GAME_MODE) = 0;
  *state(0) = 1;
  *state(1) = 1;
  table_insert((volatile u8*)HIGH_SCORES, ENTRIES, ENTRY_BYTES, 3, 4, entry);
  BYTE(SOUND_CHIP) = 0x10; /* stop channels 2 and 3, then the tune on channel 1 */
  BYTE(SOUND_CHIP) = 0x08;
  sample(SAMPLE_OVER, 0x40);
}

static void count_down(void) {
  if (bcd_count_down(&sub_frames, &seconds_bcd)) end_round();
}

static void player_inputs(void) {
  u16 p;
  u8 coins = (u8)~BYTE(COIN_PORT) & 3, new_coins = coins & ~last_coins;
  last_coins = coins;
  for (p = 0; p < 2; ++p)
    if (new_coins & (1 << p)) credits += options() & 3;
  if (credits > 9) credits = 9;
  for (p = 0; p < 2; ++p) {
    u8 now = inputs(p), pressed = now & ~last_fire[p];
    last_fire[p] = now;
    if (now & LEFT && marker_x[p] > 8) marker_x[p] -= 2;
    if (now & RIGHT && marker_x[p] < 312) marker_x[p] += 2;
    if (now & UP && marker_y[p] > ARENA_TOP * 8) marker_y[p] -= 2;
    if (now & DOWN && marker_y[p] < (ARENA_TOP + ARENA_ROWS) * 8 - 16) marker_y[p] += 2;
    if (!(pressed & FIRE)) continue;
    if (in_play(p)) {
      bcd_add(score, 4, (u8)((((options() >> 5) & 3) + 1) << 4));
      sample(SAMPLE_FIRE + p, p ? 0x10 : 0x20);
    } else {
      join(p);
    }
  }
  if (WORD(GAME_MODE) == 2) count_down();
}

static void move_ball(void) {
  ball_x += ball_dx;
  ball_y += ball_dy;
  if (ball_x <= 4 || ball_x >= 324) ball_dx = -ball_dx;
  if (ball_y <= ARENA_TOP * 8 || ball_y >= (ARENA_TOP + ARENA_ROWS) * 8 - 8) ball_dy = -ball_dy;
}

static void draw_frame(void) {
  static const u8 bits[] = {UP, DOWN, LEFT, RIGHT, FIRE};
  static const u8 no_time = 0;
  u16 p, i;
  for (p = 0; p < 2; ++p) {
    u8 now = inputs(p), coin = (u8)(last_coins >> p) & 1;
    if (changed(p, now)) {
      for (i = 0; i < 5; ++i) recolour(6 + 20 * p + i, 3, 1, (now & bits[i]) ? LIT : DIM);
    }
    if (changed(2 + p, coin)) recolour(12 + 20 * p, 3, 4, coin ? LIT : DIM);
    if (changed(4 + p, in_play(p))) text(2 + 20 * p, 3, p ? "P2" : "P1", in_play(p) ? LIT : TEXT);
    set_object(1 + p, 2 + p, 1, marker_x[p], 1 + p, marker_y[p], 2, 2);
  }
  set_object(3, 0, 5, ball_x, 3, ball_y, 1, 1);
  if (changed(6, (score[2] << 8) | score[3]) | changed(7, (score[0] << 8) | score[1]))
    bcd_text(8, 26, score, 4, GOLD);
  {
    volatile u8* top = (volatile u8*)HIGH_SCORES;
    if (changed(8, (top[5] << 8) | top[6]) | changed(9, (top[3] << 8) | top[4]) | changed(10, (top[0] << 8) | top[1])) {
      char name[4] = {(char)top[0], (char)top[1], (char)top[2], 0};
      bcd_text(23, 26, top + 3, 4, TEXT);
      text(32, 26, name, TITLE);
    }
  }
  if (changed(11, free_play() ? 0x100 : credits)) {
    if (!free_play()) {
      u8 c = (u8)credits;
      text(10, 28, "         ", TEXT);
      bcd_text(10, 28, &c, 1, GOLD);
    } else {
      text(10, 28, "FREE PLAY", GOLD);
    }
  }
  if (changed(12, WORD(GAME_MODE) == 2 ? seconds_bcd : 0x100))
    bcd_text(25, 28, WORD(GAME_MODE) == 2 ? &seconds_bcd : &no_time, 1, WORD(GAME_MODE) == 2 ? GOLD : DIM);
}

int main(void) {
  u16 i, seen;
  for (i = 0; i < sizeof shown / sizeof shown[0]; ++i) shown[i] = 0xFFFF;
  WORD(GAME_MODE) = 0;
  *state(0) = 1;
  *state(1) = 1;
  set_palettes();
  init_objects();
  draw_static();
  seen = blanks;
  for (;;) {
    while (blanks == seen) {
    }
    seen = blanks;
    player_inputs();
    move_ball();
    draw_frame();
  }
}
