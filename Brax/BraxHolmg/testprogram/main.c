/* The HOLMG test program: a small four-player game of our own for the board.
 *
 * It fills the column-major play field with a pattern, writes its texts on
 * the alpha plane, moves one motion object per player (a ball whose rim shows
 * the play field through the shadow palette), reads the four banks of the
 * chip's range through the bank-switching chip, shows its option word from
 * the EEPROM image and the top of the high-score table, and plays samples
 * through the sound board.
 *
 * Start (a coin) gives a credit, counted by the sound board and read back
 * with query 3; Magic/Start of a player with a credit joins. Fire of a player
 * in play scores 10 points and plays the player's sample. A round lasts five
 * seconds; at its end each player's score goes into the high-score table.
 *
 * Built once for each ROM set (ROM_SET): set 0 keeps the state of the
 * two-player game, the others that of the four-player game.
 *
 * Only 68000 instructions and no helper of the C library: 16-bit products,
 * no division.
 */

typedef unsigned char u8;
typedef unsigned short u16;
typedef unsigned long u32;

#define BYTE(a) (*(volatile u8*)(a))
#define WORD(a) (*(volatile u16*)(a))

#define PLAYFIELD 0x900000UL
#define OBJ_CODE 0x902000UL
#define OBJ_X 0x902800UL
#define OBJ_Y 0x903000UL
#define OBJ_LINK 0x903800UL
#define LINK_HEADS 0x905F80UL
#define ALPHA 0x905000UL
#define VSCROLL 0x905F6EUL
#define HSCROLL 0x930000UL
#define COLOURS 0x910000UL
#define SPRITE_PAL 0x910200UL
#define SHADOW_PAL 0x910400UL
#define FIELD_PAL 0x910500UL
#define PORTS 0x803001UL
#define SOUND_RESET 0x80312EUL
#define SOUND_COMMAND 0x803170UL
#define HIGH_SCORES 0x904DE8UL
#define EEPROM 0x802000UL
#define CHIP 0x38000UL

#if ROM_SET == 0
#define PLAYERS 2
#define STATE_WORD 0x904858UL
#define STATE_BYTES 0x90493CUL
#else
#define PLAYERS 4
#define STATE_WORD 0x904852UL
#define STATE_BYTES 0x904936UL
#endif
#define SLOTS 0x904852UL

#define SOUND_FIRE 9 /* + player */
#define SOUND_JOIN 13
#define SOUND_OVER 14
#define ROUND_FRAMES 300
#define BALL_CODE 0x800

volatile u16 blanks, replies;
volatile u8 reply;
u16 chip_read(u32 address);

static const u32 bank_words[3][4] = {
    {0x38030, 0x38034, 0x38038, 0x3803C}, /* chip type 1 */
    {0x38040, 0x38050, 0x38060, 0x38070}, /* chip type 0 */
    {0x38010, 0x38014, 0x38018, 0x3801C}, /* chip type 2 */
};
/* Ink colours of the alpha banks 0-7: white, title, yellow, green, then the players. */
static const u16 alpha_ink[8] = {0xFFFF, 0xFFFF, 0xFFF0, 0xF0F0, 0xFF44, 0xF4F4, 0xF44F, 0xFFA0};
static const u16 ball_colour[4] = {0xFF44, 0xF4F4, 0xF44F, 0xFFA0};

static u16 credits, round_left, query_sent, seen_replies;
static u8 in_play[4], held[4];
static u16 x[4], y[4], hits[4];

/* ---- alpha texts ---- */

static void put(u16 col, u16 row, char c, u16 bank, u16 opaque) {
  WORD(ALPHA + 2 * (row * 64 + col)) = (u16)((u8)c | bank << 10 | (opaque ? 0x8000 : 0));
}
static u16 text(u16 col, u16 row, const char* s, u16 bank) {
  while (*s) put(col++, row, *s++, bank, bank == 1);
  return col;
}
static u16 hex(u16 col, u16 row, u16 value, u16 digits, u16 bank) {
  while (digits--) {
    const u16 d = (value >> (4 * digits)) & 15;
    put(col++, row, (char)(d < 10 ? '0' + d : 'A' + d - 10), bank, 0);
  }
  return col;
}
/* Binary to BCD by subtraction (no division). */
static u16 bcd(u16 value) {
  u16 result = 0, place;
  static const u16 powers[4] = {1000, 100, 10, 1};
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

/* ---- set-up ---- */

static void palettes(void) {
  u16 b, c;
  for (b = 0; b < 32; ++b) {
    const u32 at = b < 16 ? COLOURS + 8 * b : COLOURS + 0x100 + 8 * (b - 16);
    WORD(at) = b == 1 ? 0xF117 : 0x0000;
    WORD(at + 2) = alpha_ink[b & 7];
    WORD(at + 4) = 0xF888;
    WORD(at + 6) = 0xF444;
  }
  for (b = 0; b < 8; ++b)
    for (c = 0; c < 16; ++c) {
      /* Field: bank b a hue, colour c a shade; the shadow: the same, dimmer and bluer. */
      const u16 r = (b & 1) ? c : 2, g = (b & 2) ? c : 3, bl = (b & 4) ? c : 4;
      WORD(FIELD_PAL + 2 * (16 * b + c)) = (u16)(0x7000 | r << 8 | g << 4 | bl);
      WORD(SHADOW_PAL + 2 * (16 * b + c)) = (u16)(0x3000 | (r >> 1) << 8 | (g >> 1) << 4 | 15);
    }
  for (b = 0; b < 16; ++b)
    for (c = 0; c < 16; ++c)
      WORD(SPRITE_PAL + 2 * (16 * b + c)) = c < 2 ? 0 : (u16)(ball_colour[b & 3] - (c > 8 ? 0x3000 : 0));
}

static void playfield(void) {
  u16 c, r;
  for (c = 0; c < 64; ++c)
    for (r = 0; r < 64; ++r) {
      const u16 tile = (u16)(1 + ((c + r) & 3));
      const u16 bank = (u16)(((c >> 2) + (r >> 2)) & 7);
      WORD(PLAYFIELD + 2 * (c * 64 + r)) = (u16)(bank << 12 | tile | ((r & 4) ? 0x8000 : 0));
    }
  WORD(HSCROLL) = 0;
  WORD(VSCROLL) = 0;
}

static void objects(void) {
  u16 k;
  for (k = 0; k < 64; ++k) WORD(LINK_HEADS + 2 * k) = 1;
  for (k = 0; k < 4; ++k) {
    WORD(OBJ_CODE + 2 * (k + 1)) = BALL_CODE;
    WORD(OBJ_LINK + 2 * (k + 1)) = (u16)(k < 3 ? k + 2 : 4);
    x[k] = (u16)(40 + 80 * k);
    y[k] = 150;
  }
}

static void place_ball(u16 k) {
  /* 16 x 16 (two tiles each way); the top line is -(y + 16). */
  WORD(OBJ_X + 2 * (k + 1)) = (u16)(x[k] << 7 | (k + 1));
  WORD(OBJ_Y + 2 * (k + 1)) = (u16)(((0 - y[k] - 16) & 0x1FF) << 7 | 1 << 3 | 1);
}

/* Each bank through the chip: back to its reset state, the bank's word, then
   the signature in the window. */
static void show_banks(void) {
  u16 k, col = text(1, 3, "BANKS", 0) + 1;
  for (k = 0; k < 4; ++k) {
    chip_read(CHIP);
    chip_read(bank_words[ROM_SET][k]);
    col = hex(col, 3, chip_read(CHIP + 0x100), 4, 2) + 1;
  }
  chip_read(CHIP);
  chip_read(bank_words[ROM_SET][0]);
}

/* The option word: decoded byte 2 and 3 of EEPROM record 1 (words 6 and 7). */
static void show_options(void) {
  const u16 word = (u16)(BYTE(EEPROM + 30 + 13) << 8 | BYTE(EEPROM + 30 + 15));
  hex(text(1, 4, "OPTIONS", 0) + 1, 4, word, 4, 2);
}

/* ---- the high-score table: 40 entries of a 3-byte BCD score and packed initials ---- */

static void show_high(void) {
  const u16 packed = (u16)(BYTE(HIGH_SCORES + 3) << 8 | BYTE(HIGH_SCORES + 4));
  u16 col = text(1, 28, "HIGH", 0) + 1, i;
  for (i = 0; i < 3; ++i) col = hex(col, 28, BYTE(HIGH_SCORES + i), 2, 2);
  ++col;
  for (i = 0; i < 3; ++i) {
    const u16 letter = (u16)(packed >> (10 - 5 * i)) & 31;
    put(col++, 28, letter ? (char)('A' + letter - 1) : ' ', 2, 0);
  }
}

static void enter_score(u16 score_bcd) {
  /* A score of 0 to 9990 as three BCD bytes: 00 0S SS (scores end in 0). */
  const u8 s0 = 0, s1 = (u8)(score_bcd >> 8), s2 = (u8)score_bcd;
  u16 i, j;
  for (i = 0; i < 40; ++i) {
    const u32 e = HIGH_SCORES + 5 * i;
    if (s0 > BYTE(e) || (s0 == BYTE(e) && (s1 > BYTE(e + 1) || (s1 == BYTE(e + 1) && s2 > BYTE(e + 2))))) break;
  }
  if (i == 40) return;
  for (j = 39 * 5 + 4; j >= 5 * i + 5; --j) BYTE(HIGH_SCORES + j) = BYTE(HIGH_SCORES + j - 5);
  BYTE(HIGH_SCORES + 5 * i) = s0;
  BYTE(HIGH_SCORES + 5 * i + 1) = s1;
  BYTE(HIGH_SCORES + 5 * i + 2) = s2;
  BYTE(HIGH_SCORES + 5 * i + 3) = (25 << 2) | (15 >> 3); /* Y O U: 25, 15, 21 */
  BYTE(HIGH_SCORES + 5 * i + 4) = (u8)((15 & 7) << 5 | 21);
}

/* ---- a frame ---- */

static void sound(u16 command) { BYTE(SOUND_COMMAND) = (u8)command; }

static void players(void) {
  u16 p;
  for (p = 0; p < 4; ++p) {
    const u8 bits = (u8)~BYTE(PORTS + 2 * p);
    const u8 pressed = (u8)(bits & ~held[p]);
    const u16 row = (u16)(22 + p);
    u16 col;
    held[p] = bits;
    if (!in_play[p] && (pressed & 1) && credits && p < PLAYERS) {
      --credits;
      in_play[p] = 1;
      hits[p] = 0;
      if (!round_left) round_left = ROUND_FRAMES;
      sound(SOUND_JOIN);
    }
    if (in_play[p]) {
      if ((bits & 0x80) && y[p] > 24) y[p] -= 2;
      if ((bits & 0x40) && y[p] < 200) y[p] += 2;
      if ((bits & 0x20) && x[p] > 8) x[p] -= 2;
      if ((bits & 0x10) && x[p] < 312) x[p] += 2;
      if (pressed & 2) {
        ++hits[p];
        sound(SOUND_FIRE + p);
      }
    }
    place_ball(p);
    col = text(1, row, "P", (u16)(4 + p));
    col = hex(col, row, (u16)(p + 1), 1, (u16)(4 + p)) + 1;
    col = hex(col, row, bits, 2, 0) + 1;
    hex(col, row, bcd((u16)(hits[p] * 10)), 4, in_play[p] ? 2 : 0);
  }
}

static void round_end(void) {
  u16 p;
  for (p = 0; p < 4; ++p) {
    if (in_play[p]) enter_score(bcd((u16)(hits[p] * 10)));
    in_play[p] = 0;
  }
  sound(SOUND_OVER);
}

static void play_state(void) {
  u16 p, any = 0;
  for (p = 0; p < 4; ++p) {
    BYTE(STATE_BYTES + p) = in_play[p];
    any |= in_play[p];
  }
  WORD(STATE_WORD) = any ? 0 : 1;
}

/* Coins: query 3 every eight frames; its reply holds the four coin counters. */
static void coins(void) {
  if (query_sent && replies != seen_replies) {
    u16 c = reply, k;
    for (k = 0; k < 4; ++k, c >>= 2) credits += c & 3;
    query_sent = 0;
  }
  seen_replies = replies;
  if (!query_sent && (blanks & 7) == 0) {
    query_sent = 1;
    sound(3);
  }
}

int main(void) {
  u16 last;
  BYTE(SOUND_RESET) = 1; /* the reset's reply (0xFF) is not a query's */
  BYTE(SOUND_RESET) = 0;
  BYTE(SLOTS) = 0;
  BYTE(SLOTS + 1) = 1;
  palettes();
  playfield();
  objects();
  text(0, 0, " HOLMGARD TEST   ROM SET                  ", 1);
  put(25, 0, (char)('0' + ROM_SET), 1, 1);
  show_banks();
  show_options();
  text(1, 21, "PL BITS SCORE", 0);
  last = blanks;
  for (;;) {
    while (blanks == last) {
    }
    last = blanks;
    coins();
    players();
    if (round_left && --round_left == 0) round_end();
    play_state();
    hex(text(30, 4, "CREDITS", 0) + 1, 4, credits, 2, 3);
    hex(text(30, 28, "TIME", 0) + 1, 28, bcd((u16)(round_left >> 6)), 2, 3);
    show_high();
  }
  return 0;
}
