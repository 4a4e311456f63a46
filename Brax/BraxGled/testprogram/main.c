/* The GLEDDO test program: a small game of our own for the board.
 *
 * It lays out a play field (a backdrop, a grass arena with a hedge whose
 * tiles face both ways), writes its texts on the alpha plane, and moves three
 * motion objects: the player's marker, steered by player 1's trackball; a
 * bush that the play field covers (where the marker passes under it the
 * play field hides the marker); and a ball that bounces round the arena.
 *
 * Start (player 1's start switch) begins a round of ten seconds when the
 * option word allows free play or a coin has given a credit (coins are
 * counted by the sound board and read back with query 3). In a round every
 * pixel the marker travels scores a point and every bounce of the ball plays
 * a blip; at the round's end the score goes into the high-score table of ten
 * entries (3-byte BCD score, initials in three 5-bit letters).
 *
 * Only 68000 instructions the board's interpreter knows and no C library.
 */
#include "../../Libs/testing/m68k/testprog.h"

/* Board addresses. */
#define PLAYFIELD 0xA00000UL /* 64 x 64 words, row-major */
#define OBJ_B 0xA02000UL     /* height - 1, y, flip */
#define OBJ_C 0xA02080UL     /* code, bank */
#define OBJ_A 0xA02100UL     /* x, covered */
#define OBJ_D 0xA02180UL     /* link */
#define ALPHA 0xA03000UL     /* 30 rows of 64 words */
#define ALPHA_PAL 0xB00000UL
#define OBJECT_PAL 0xB00200UL
#define FIELD_PAL 0xB00400UL
#define TRACKBALL_X 0xF20001UL
#define TRACKBALL_Y 0xF20003UL
#define STATUS 0xF60001UL
#define SOUND_COMMAND 0xFE0000UL
#define PLAYER_STATE 0x400030UL
#define GAME_MODE 0x400190UL
#define PLAYERS 0x400196UL
#define OPTIONS 0x401E80UL /* option word 12 of the decoded EEPROM bytes */
#define HIGH_SCORES 0x401E92UL

/* Play-field tiles and banks. */
#define GRASS 1
#define HEDGE 2
#define ARROW 3
#define FLIP 0x8000
enum { BACKDROP, ARENA, HEDGES, SIGNS };
/* Motion-object codes. */
#define MARKER_CODE 1 /* two tiles high */
#define BUSH_CODE 4   /* four tiles high */
#define BUSH_X 224
#define BUSH_TOP 104
#define BALL_CODE 8
/* Alpha banks. */
enum { WHITE, GOLD, GREEN, GREY };
/* Samples. */
#define SOUND_START 31
#define SOUND_BOUNCE 32
#define SOUND_OVER 34
#define QUERY_COINS 3

#define ARENA_TOP 32
#define ARENA_BOTTOM 208
#define ROUND_SECONDS 0x10 /* BCD */
#define ENTRY_BYTES 5
#define ENTRIES 10

volatile u16 blanks, replies;
volatile u8 reply;

/* Sixteenths of a pixel; the marker starts half hidden by the bush. */
static u16 marker_x = 220 << 4, marker_y = 112 << 4;
static u16 ball_x = 200, ball_y = 60;
static short ball_dx = 2, ball_dy = 1;
static u8 last_x, last_y, last_switches, score[3], seconds_bcd;
static u16 sub_frames, credits, seen_replies;
static u16 shown[8]; /* what each field shows, to redraw only changes */

/* ---- colours: IIIIRRRRGGGGBBBB ---- */

static void set_palettes(void) {
  static const u16 alpha_ink[4] = {0xFFFF, 0xFFC2, 0xF4F4, 0xF888};
  static const u16 field[4][3] = {
      {0xF124, 0xF235, 0},      /* backdrop: two deep blues */
      {0xF141, 0xF251, 0},      /* arena: two greens */
      {0xF320, 0xF540, 0xF762}, /* hedge: browns */
      {0xFFD3, 0xF124, 0},      /* signs: yellow */
  };
  u16 b, i;
  for (b = 0; b < 4; ++b) {
    WORD(ALPHA_PAL + (b << 3) + 2) = alpha_ink[b];
    for (i = 0; i < 3; ++i) WORD(FIELD_PAL + (b << 6) + ((i + 1) << 1)) = field[b][i];
    WORD(FIELD_PAL + (b << 6)) = 0xF012;
  }
  /* Object banks 1 (marker: reds), 2 (bush: greens), 3 (ball: white to grey). */
  for (i = 1; i < 16; ++i) {
    WORD(OBJECT_PAL + 32 + (i << 1)) = 0xF000 | (i << 8) | ((i >> 2) << 4) | (i >> 2);
    WORD(OBJECT_PAL + 64 + (i << 1)) = 0xF000 | ((i >> 2) << 8) | (i << 4) | (i >> 2);
    WORD(OBJECT_PAL + 96 + (i << 1)) = 0xF000 | (i << 8) | (i << 4) | i;
  }
}

/* ---- play field and alpha ---- */

static volatile u16* field(u16 column, u16 row) { return (volatile u16*)(PLAYFIELD + ((((u32)row << 6) + column) << 1)); }

static void text(u16 column, u16 row, const char* s, u16 bank) {
  volatile u16* cell = (volatile u16*)(ALPHA + ((((u32)row << 6) + column) << 1));
  for (; *s; ++s) *cell++ = (u16)(u8)*s | (bank << 10);
}

static void bcd_text(u16 column, u16 row, const volatile u8* bcd, u16 bytes, u16 bank) {
  volatile u16* cell = (volatile u16*)(ALPHA + ((((u32)row << 6) + column) << 1));
  for (; bytes; --bytes, ++bcd) {
    *cell++ = ('0' + (*bcd >> 4)) | (bank << 10);
    *cell++ = ('0' + (*bcd & 15)) | (bank << 10);
  }
}

static void draw_static(void) {
  u16 c, r;
  for (r = 0; r < 64; ++r)
    for (c = 0; c < 64; ++c) {
      u16 word = 0 | (BACKDROP << 12);
      if (r >= ARENA_TOP / 8 && r < ARENA_BOTTOM / 8) word = GRASS | (ARENA << 12);
      if (r >= 14 && r < 16 && c >= 24 && c < 32) word = HEDGE | (HEDGES << 12);
      *field(c, r) = word;
    }
  /* Signs either side of the title: the same tile, the right one flipped. */
  *field(12, 1) = ARROW | (SIGNS << 12);
  *field(29, 1) = ARROW | (SIGNS << 12) | FLIP;
  text(15, 1, "GLEDDO TEST", GOLD);
  text(1, 27, "SCORE", WHITE);
  text(16, 27, "HI", WHITE);
  text(1, 28, "CREDITS", WHITE);
  text(20, 28, "TIME", WHITE);
}

/* ---- motion objects ---- */

static void set_object(u16 n, u16 code, u16 bank, u16 x, u16 top, u16 tiles, u16 covered, u16 link) {
  u16 bottom = top + (tiles << 3);
  WORD(OBJ_B + (n << 1)) = (((256 - bottom) & 0x1FF) << 5) | (tiles - 1);
  WORD(OBJ_C + (n << 1)) = code | (bank << 11);
  WORD(OBJ_A + (n << 1)) = (x << 5) | (covered ? 0x8000 : 0);
  WORD(OBJ_D + (n << 1)) = link;
}

/* ---- the round ---- */

static u16 options(void) { return WORD(OPTIONS); }
static int playing(void) { return WORD(GAME_MODE) != 1; }

static void sound(u8 command) { BYTE(SOUND_COMMAND) = command; }

static void start_round(void) {
  if (!(options() & 0x80)) {
    if (!credits) return;
    --credits;
  }
  score[0] = score[1] = score[2] = 0;
  seconds_bcd = ROUND_SECONDS;
  sub_frames = 0;
  WORD(PLAYERS) = 1;
  BYTE(PLAYER_STATE) = 1;
  WORD(GAME_MODE) = 0;
  sound(SOUND_START);
}

static void end_round(void) {
  u8 entry[ENTRY_BYTES] = {score[0], score[1], score[2], (25 << 2) | (15 >> 3), (u8)((15 << 5) | 21)}; /* YOU */
  WORD(GAME_MODE) = 1;
  BYTE(PLAYER_STATE) = 0;
  table_insert((volatile u8*)HIGH_SCORES, ENTRIES, ENTRY_BYTES, 0, 3, entry);
  sound(SOUND_OVER);
}

static void count_down(void) {
  if (bcd_count_down(&sub_frames, &seconds_bcd)) end_round();
}

static u16 clamp(short v, short low, short high) { return (u16)(v < low ? low : v > high ? high : v); }
static u16 distance(u16 a, u16 b) { return a > b ? a - b : b - a; }

/* The trackball's counts are turned by 45 degrees against the screen: the
 * marker moves right when both fall and down when x rises and y falls. */
static u16 move_marker(void) {
  u8 x = BYTE(TRACKBALL_X), y = BYTE(TRACKBALL_Y);
  short dx = (signed char)(x - last_x), dy = (signed char)(y - last_y);
  u16 old_x = marker_x >> 4, old_y = marker_y >> 4;
  last_x = x;
  last_y = y;
  marker_x = clamp((short)marker_x - dx - dy, 0, 328 << 4);
  marker_y = clamp((short)marker_y + dx - dy, ARENA_TOP << 4, (ARENA_BOTTOM - 16) << 4);
  return distance(marker_x >> 4, old_x) + distance(marker_y >> 4, old_y);
}

static void move_ball(void) {
  u16 bounced = 0;
  ball_x += ball_dx;
  ball_y += ball_dy;
  if (ball_x <= 4 || ball_x >= 324) ball_dx = -ball_dx, bounced = 1;
  if (ball_y <= ARENA_TOP || ball_y >= ARENA_BOTTOM - 8) ball_dy = -ball_dy, bounced = 1;
  if (bounced && playing()) sound(SOUND_BOUNCE);
}

static void read_coins(void) {
  if (replies != seen_replies) {
    seen_replies = replies;
    credits += (reply & 3) + ((reply >> 2) & 3);
    if (credits > 9) credits = 9;
  }
  sound(QUERY_COINS);
}

static int changed(u16 n, u16 value) {
  if (shown[n] == value) return 0;
  shown[n] = value;
  return 1;
}

static void draw_frame(void) {
  volatile u8* top = (volatile u8*)HIGH_SCORES;
  static const u8 no_time = 0;
  set_object(0, MARKER_CODE, 1, marker_x >> 4, marker_y >> 4, 2, 0, 1);
  set_object(1, BUSH_CODE, 2, BUSH_X, BUSH_TOP, 4, 1, 2);
  set_object(2, BALL_CODE, 3, ball_x, ball_y, 1, 0, 0);
  if (changed(0, (score[1] << 8) | score[2]) | changed(1, score[0])) bcd_text(7, 27, score, 3, GOLD);
  if (changed(2, (top[1] << 8) | top[2]) | changed(3, top[0])) {
    u16 initials = (top[3] << 8) | top[4];
    char name[4] = {(char)('@' + ((initials >> 10) & 31)), (char)('@' + ((initials >> 5) & 31)),
                    (char)('@' + (initials & 31)), 0};
    bcd_text(19, 27, top, 3, WHITE);
    text(26, 27, name, GOLD);
  }
  if (changed(4, (options() & 0x80) ? 0x100 : credits)) {
    if (options() & 0x80) {
      text(9, 28, "FREE PLAY", GOLD);
    } else {
      u8 c = (u8)credits;
      text(9, 28, "         ", WHITE);
      bcd_text(9, 28, &c, 1, GOLD);
    }
  }
  if (changed(5, playing() ? seconds_bcd : 0x100))
    bcd_text(25, 28, playing() ? &seconds_bcd : &no_time, 1, playing() ? GOLD : GREY);
}

int main(void) {
  u16 i, seen;
  for (i = 0; i < sizeof shown / sizeof shown[0]; ++i) shown[i] = 0xFFFF;
  WORD(GAME_MODE) = 1;
  WORD(PLAYERS) = 0;
  BYTE(PLAYER_STATE) = 0;
  set_palettes();
  draw_static();
  last_x = BYTE(TRACKBALL_X);
  last_y = BYTE(TRACKBALL_Y);
  last_switches = 3;
  seen = blanks;
  for (;;) {
    u8 switches, pressed;
    u16 moved;
    while (blanks == seen) {
    }
    seen = blanks;
    switches = (u8)~BYTE(STATUS) & 3;
    pressed = switches & ~last_switches;
    last_switches = switches;
    read_coins();
    moved = move_marker();
    if (playing()) {
      while (moved >= 99) bcd_add(score, 3, 0x99), moved -= 99;
      {
        u8 bcd = 0;
        while (moved >= 10) bcd += 0x10, moved -= 10;
        bcd_add(score, 3, (u8)(bcd + moved));
      }
      count_down();
    } else if (pressed & 1) {
      start_round();
    }
    move_ball();
    draw_frame();
  }
}
