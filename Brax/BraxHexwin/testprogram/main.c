/* The HEXW test program: a small driving game of our own for the board.
 *
 * The screen is split by the raster interrupt: the sky above line 120 keeps
 * its scroll, the road below it scrolls sideways with the wheel and down the
 * screen with the speed the pedal gives. A car (two motion-object strips)
 * follows the wheel across the screen and the pedal up it. The engine revs
 * one step every four frames towards a revolution count the pedal sets
 * (sound commands 25 and 26), so its pitch rises and falls with the pedal.
 *
 * Triangle (a coin) gives a credit, counted by the sound board and read back
 * with query 3; the pedal pressed to 200 or more with a credit starts a round
 * (the front end's Start gives 200 while nobody plays). A round lasts ten
 * seconds; its score is the distance driven, which goes into the high-score
 * table at its end. Cross and Circle show in the switch nibble.
 *
 * Only 68000 instructions and no helper of the C library: 16-bit products,
 * no division.
 */
#include "../../Libs/testing/m68k/testprog.h"

#define PLAYFIELD 0xA00000UL
#define OBJECTS 0xA02000UL
#define ALPHA 0xA03000UL
#define ALPHA_PAL 0xB00000UL
#define SPRITE_PAL 0xB00200UL
#define FIELD_PAL 0xB00400UL
#define CONTROL 0x860000UL
#define WHEEL 0xF20001UL
#define PEDAL 0xF40006UL
#define STATUS 0xF60001UL
#define SOUND_COMMAND 0xFE0000UL
#define GAME_STATE 0x400B94UL
#define HIGH_SCORES 0x401E6AUL
#define EEPROM_WORK 0x401E4CUL

#define RASTER_LINE 120
#define ROAD_TOP 256 /* buffer line of map row 32 */
#define CAR_CODE 0x100
#define ROUND_FRAMES 600
#define ENGINE_ON 23
#define REV_UP 25
#define REV_DOWN 26
#define ENGINE_OFF 29
#define SOUND_COIN 33

volatile u16 blanks, replies, bank_word;
volatile u8 reply;
volatile u16 road_h, road_v_poll, road_v_rest, poll_v;
u16 bank_read(u32 address);

static u16 credits, query_sent, seen_replies, round_left, playing;
static u16 rpm, target, distance, speed, car_x, car_y;
static u8 score[3];

/* ---- alpha texts: code bits 0-8, bank bits 10-11, opaque bit 13 (every
   text is opaque, on its bank's colour 0) ---- */

static void put(u16 col, u16 row, char c, u16 bank) {
  WORD(ALPHA + 2 * (row * 64 + col)) = (u16)((u8)c | bank << 10 | 0x2000);
}
static u16 text(u16 col, u16 row, const char* s, u16 bank) {
  while (*s) put(col++, row, *s++, bank);
  return col;
}
static u16 hex(u16 col, u16 row, u16 value, u16 digits, u16 bank) {
  while (digits--) {
    const u16 d = (value >> (4 * digits)) & 15;
    put(col++, row, (char)(d < 10 ? '0' + d : 'A' + d - 10), bank);
  }
  return col;
}

/* ---- set-up ---- */

static void palettes(void) {
  u16 b, c;
  static const u16 ink[4] = {0xFFFF, 0xFFFF, 0xFFF0, 0xF0F0};
  for (b = 0; b < 4; ++b) {
    WORD(ALPHA_PAL + 8 * b) = b == 1 ? 0xF117 : 0;
    WORD(ALPHA_PAL + 8 * b + 2) = ink[b];
    WORD(ALPHA_PAL + 8 * b + 4) = 0xF888;
    WORD(ALPHA_PAL + 8 * b + 6) = 0xF444;
  }
  for (b = 0; b < 16; ++b)
    for (c = 0; c < 16; ++c) {
      u16 colour;
      if (b == 8) colour = (u16)(0xF000 | (4 + c / 2) << 8 | (6 + c / 2) << 4 | 15); /* sky */
      else if (b == 12) colour = (u16)(0xA000 | 2 << 8 | (4 + c / 2) << 4 | 2);   /* hills */
      else if (b == 1) colour = (u16)(0x9000 | 1 << 8 | (6 + c / 3) << 4 | 1);     /* grass */
      else if (b == 2) colour = (u16)(0x7000 | (5 + c / 4) << 8 | (5 + c / 4) << 4 | (5 + c / 4)); /* road */
      else colour = (u16)(0xF000 | 15 << 8 | 15 << 4 | (c & 15));                  /* markings */
      WORD(FIELD_PAL + 2 * (16 * b + c)) = colour;
    }
  for (c = 0; c < 16; ++c) {
    WORD(SPRITE_PAL + 2 * c) = c == 0 ? 0 : (u16)(0xF000 | 15 << 8 | (c & 7) << 4 | 2); /* the car */
  }
}

/* Rows 0-10 sky (track tile 1, selector 0: bank 8), 11-14 hills (tile 2,
   selector 1: bank 12); rows 32-63 the road: grass (tile 514, selector 0:
   bank 1), asphalt (512, selector 1: bank 2) and lane marks (513, selector 2:
   bank 0) every other pair of rows. */
static void playfield(void) {
  u16 r, c;
  for (r = 0; r < 64; ++r)
    for (c = 0; c < 64; ++c) {
      u16 w;
      if (r < 11) w = 1;
      else if (r < 15) w = (u16)(0x1000 | 2 | ((c & 4) ? 0x8000 : 0));
      else if (r < 32) w = 1;
      else if (c >= 16 && c < 32) w = (u16)(((c == 23 || c == 24) && (r & 2)) ? 0x2000 | 513 : 0x1000 | 512);
      else w = 514;
      WORD(PLAYFIELD + 2 * (r * 64 + c)) = w;
    }
}

/* Block 0 (page 0's first) holds the car: entries 0 and 1, linked; its entry
   63's first word gives the raster line (247 - its bits 5-13). Block 1 is an
   empty list. */
static void objects(void) {
  WORD(OBJECTS + 128) = CAR_CODE;
  WORD(OBJECTS + 130) = CAR_CODE + 2;
  WORD(OBJECTS + 384) = 1;
  WORD(OBJECTS + 386) = 0;
  WORD(OBJECTS + 126) = (u16)((247 - RASTER_LINE) << 5);
  WORD(OBJECTS + 0x200 + 128) = 0xC800;
  WORD(OBJECTS + 0x200 + 384) = 0;
  WORD(CONTROL) = 0; /* page 0 */
  car_x = 160;
  car_y = 150;
}

static void place_car(void) {
  /* Two strips of two tiles (16 lines); bottom line = 256 - position. */
  const u16 a = (u16)(((256 - car_y - 16) & 0x1FF) << 5 | 1);
  WORD(OBJECTS + 0) = a;
  WORD(OBJECTS + 2) = a;
  WORD(OBJECTS + 256) = (u16)(car_x << 5);
  WORD(OBJECTS + 258) = (u16)((car_x + 8) << 5);
}

/* Each bank through the window: an access at 0x80080 + 32k picks bank k. */
static void show_banks(void) {
  u16 k, col = text(1, 3, "BANKS", 0) + 1;
  for (k = 0; k < 4; ++k) col = hex(col, 3, bank_read(0x80080UL + 32 * k), 4, 2) + 1;
}

/* The option word: decoded EEPROM bytes 12 and 13. */
static void show_options(void) {
  const u16 word = (u16)(BYTE(EEPROM_WORK + 12) << 8 | BYTE(EEPROM_WORK + 13));
  hex(text(1, 4, "OPTIONS", 0) + 1, 4, word, 4, 2);
}

/* ---- high scores: 10 entries of a 3-byte BCD score and packed initials ---- */

static void show_high(void) {
  const u16 packed = (u16)(BYTE(HIGH_SCORES + 3) << 8 | BYTE(HIGH_SCORES + 4));
  u16 col = text(1, 28, "HIGH", 0) + 1, i;
  for (i = 0; i < 3; ++i) col = hex(col, 28, BYTE(HIGH_SCORES + i), 2, 2);
  ++col;
  for (i = 0; i < 3; ++i) {
    const u16 letter = (u16)(packed >> (10 - 5 * i)) & 31;
    put(col++, 28, letter ? (char)('A' + letter - 1) : ' ', 2);
  }
}

static void enter_score(void) {
  static const u8 you[5] = {0, 0, 0, (25 << 2) | (15 >> 3), (u8)((15 & 7) << 5 | 21)}; /* Y O U */
  u8 entry[5];
  copy_bytes(entry, you, 5);
  copy_bytes(entry, score, 3);
  table_insert((volatile u8*)HIGH_SCORES, 10, 5, 0, 3, entry);
}

/* ---- a frame ---- */

static void sound(u16 command) { BYTE(SOUND_COMMAND) = (u8)command; }

/* Coins: query 3 every eight frames; its reply holds the coin counters. */
static void coins(void) {
  if (query_sent && replies != seen_replies) {
    u16 c = reply, k;
    for (k = 0; k < 4; ++k, c >>= 2) credits += c & 3;
    if (reply) sound(SOUND_COIN);
    query_sent = 0;
  }
  seen_replies = replies;
  if (!query_sent && (blanks & 7) == 0) {
    query_sent = 1;
    sound(3);
  }
}

static void drive(void) {
  const u16 wheel = BYTE(WHEEL);   /* 50 (right) .. 211 (left), 130 centred */
  const u16 pedal = WORD(PEDAL);   /* 0 .. 240 */
  if (!playing && credits && pedal >= 200) {
    --credits;
    playing = 1;
    round_left = ROUND_FRAMES;
    score[0] = score[1] = score[2] = 0;
    sound(ENGINE_ON);
  }
  /* The car: the wheel sets x (left for bytes above 130), the pedal y. */
  car_x = (u16)(160 + 2 * (130 - (int)wheel));
  car_y = (u16)(184 - pedal / 2 - pedal / 8 + pedal / 16);
  place_car();
  /* The road: sideways with the wheel, down the screen with the speed. */
  speed = (u16)(pedal >> 4);
  road_h = (u16)((road_h + ((int)wheel - 130) / 8) & 0x1FF);
  distance = (u16)(distance + speed);
  road_v_poll = (u16)(ROAD_TOP - 1 + ((0 - distance) & 63));
  road_v_rest = (u16)(road_v_poll + 1 + 8); /* line 128 continues line 120 */
  /* The engine: one step every four frames towards the pedal's count. */
  target = playing ? (u16)(pedal >> 3) : 0;
  if (playing && (blanks & 3) == 0) {
    if (rpm < target) {
      ++rpm;
      sound(REV_UP);
    } else if (rpm > target) {
      --rpm;
      sound(REV_DOWN);
    }
  }
  if (playing && speed) bcd_add(score, 3, (u8)(speed > 9 ? 9 : speed));
  if (playing && --round_left == 0) {
    playing = 0;
    rpm = 0;
    sound(ENGINE_OFF);
    enter_score();
  }
  WORD(GAME_STATE) = playing ? 5 : 0;
}

static void status_lines(void) {
  const u16 buttons = (u16)(~BYTE(STATUS) & 15);
  u16 col = text(1, 26, "WHEEL", 0) + 1;
  col = hex(col, 26, BYTE(WHEEL), 2, 2) + 1;
  col = text(col, 26, "PEDAL", 0) + 1;
  col = hex(col, 26, WORD(PEDAL), 2, 2) + 1;
  col = text(col, 26, "RPM", 0) + 1;
  col = hex(col, 26, rpm, 2, 3) + 1;
  col = text(col, 26, "SW", 0) + 1;
  hex(col, 26, buttons, 1, 3);
  col = text(1, 27, "SCORE", 0) + 1;
  col = hex(col, 27, (u16)(score[0] << 8 | score[1]), 4, 2);
  col = hex(col, 27, score[2], 2, 2) + 1;
  col = text(col, 27, "CREDITS", 0) + 1;
  col = hex(col, 27, credits, 2, 3) + 1;
  text(col, 27, playing ? "DRIVE" : "     ", 3);
}

int main(void) {
  u16 last;
  WORD(CONTROL) = 0x80; /* the sound board's reset line, then page 0 */
  palettes();
  playfield();
  objects();
  road_v_poll = ROAD_TOP - 1;
  road_v_rest = ROAD_TOP + 8;
  poll_v = road_v_poll;
  text(0, 0, " HEXWINDROVES TEST                        ", 1);
  show_banks();
  show_options();
  last = blanks;
  for (;;) {
    while (blanks == last) {
    }
    last = blanks;
    coins();
    drive();
    status_lines();
    show_high();
  }
  return 0;
}
