/* The TIVVERY test program: a small game of our own for the board.
 *
 * It draws a title bar and one panel per player on the bitmap, sets both
 * palettes, moves one motion object per player with the player's position
 * counters, shows each player's buttons and counters, plays samples through
 * the board's sound-command routine, switches the banked ROM through the bank
 * chip, reads its options from the EEPROM image and keeps a high-score table.
 *
 * Start begins a round with player 1; Cross of another player joins, Cross of
 * a player in play scores. Circle of player 1 switches to the next ROM bank.
 * A round lasts one second per "battle" of the lives option.
 *
 * Only 68000 instructions the board's interpreter knows, and no helper of the
 * C library: 16-bit products and shifts, no division.
 */

#include "../../Libs/testing/m68k/testprog.h"

/* Board addresses. */
#define BITMAP 0x200004UL
#define PLAYFIELD_PALETTE 0x3C0000UL
#define OBJECT_PALETTE 0x3C0400UL
#define OBJECTS 0x3E0000UL
#define LINK_HEADS 0x3E3F40UL
#define IN_PLAY 0x3E1949UL
#define PLAYER_SLOTS 0x3E1968UL
#define HIGH_SCORES 0x3E3554UL
#define SOUND_CHIP 0x460000UL
#define EEPROM 0x500000UL
#define START_PORT 0x640003UL
#define BANK_ROM 0x040000UL
#define BANK_WINDOW 0x140000UL

/* Sound commands (the sample table's ids). */
#define SOUND_CROSS 8 /* + player */
#define SOUND_START 11
#define SOUND_OVER 12
#define SOUND_BANK 15

/* Play-field colours. */
enum { BLACK, BACKDROP, PANEL, WHITE, DIM, GREEN, RED, YELLOW, CYAN, SWATCH, TITLE = 16 };

volatile u16 blanks;
void play_sound(u32 command);

static const u16 button_port[3] = {0x2, 0x0, 0x1};            /* + 0x640000 */
static const u16 counter_x[3] = {0x7, 0x3, 0x2};              /* + 0x6C0000 */
static const u16 counter_y[3] = {0x5, 0x1, 0x0};
static const u16 bank_offset[4] = {0x14, 0x34, 0x54, 0x74};   /* the chip's bank words */
static const u8 battles_bcd[4] = {0x05, 0x07, 0x10, 0x15};

#include "../../Libs/testing/m68k/glyphs5x7.h"

/* The banked ROM: each 8 KB bank carries its number and a colour at 0x200. */
#define BANK_MARK 0x100 /* word index of the mark in a bank */
__attribute__((section(".banks"), used)) const u16 banked_rom[4][0x1000] = {
    {[BANK_MARK] = 0xB000, [BANK_MARK + 1] = 0x7C00},
    {[BANK_MARK] = 0xB001, [BANK_MARK + 1] = 0x03E0},
    {[BANK_MARK] = 0xB002, [BANK_MARK + 1] = 0x001F},
    {[BANK_MARK] = 0xB003, [BANK_MARK + 1] = 0x7FE0},
};

/* The factory high-score table: ten entries of three initials, an 8-digit
 * BCD score and eight reserved bytes. */
#define ENTRY_BYTES 15
#define ENTRIES 10
static const u8 default_hundreds[ENTRIES] = {0x10, 0x09, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
static const u8 default_names[ENTRIES][3] = {"TIV", "ARC", "BOX", "CAT", "DOT",
                                             "EEL", "FOX", "GEM", "HUT", "INK"};

static u16 sub_frames;
static u8 seconds_bcd;
static u8 score[4];
static u8 points_bcd;
static u8 last_buttons[3];
static u8 last_start;
static u16 bank;
static u16 shown[32]; /* what each panel field shows, to redraw only changes */

/* ---- bitmap drawing ---- */

static volatile u8* pixel(u16 x, u16 y) { return (volatile u8*)(BITMAP + ((u32)y << 9) + x); }

static void fill(u16 x, u16 y, u16 w, u16 h, u8 colour) {
  u32 both = colour | (colour << 8);
  both |= both << 16;
  for (; h; --h, ++y) {
    volatile u8* p = pixel(x, y);
    u16 n = w;
    while (n && ((u32)p & 3)) *p++ = colour, --n;
    while (n >= 4) *(volatile u32*)p = both, p += 4, n -= 4;
    while (n) *p++ = colour, --n;
  }
}

static const unsigned char* glyph(char c) {
  const char* name = glyph_names;
  u16 i = 0;
  for (; *name; ++name, ++i)
    if (*name == c) return glyphs[i];
  return 0;
}

/* Text at twice the glyph size: 12 pixels a character. */
static void text(u16 x, u16 y, const char* s, u8 colour, u8 background) {
  for (; *s; ++s, x += 12) {
    const unsigned char* g = glyph(*s);
    u16 row, col;
    fill(x, y, 12, 14, background);
    if (!g) continue;
    for (row = 0; row < 7; ++row)
      for (col = 0; col < 5; ++col)
        if (g[row] & (16 >> col)) {
          volatile u8* p = pixel(x + col * 2, y + row * 2);
          p[0] = colour, p[1] = colour, p[512] = colour, p[513] = colour;
        }
  }
}

static void hex_digits(u16 x, u16 y, const u8* bytes, u16 count, u8 colour) {
  char s[17];
  u16 i;
  for (i = 0; i < count; ++i) {
    s[2 * i] = glyph_names[bytes[i] >> 4];
    s[2 * i + 1] = glyph_names[bytes[i] & 15];
  }
  s[2 * count] = 0;
  text(x, y, s, colour, PANEL);
}

/* Redraws a field only when its value changed. */
static int changed(u16 field, u16 value) {
  if (shown[field] == value) return 0;
  shown[field] = value;
  return 1;
}

/* ---- palettes ---- */

/* A palette entry holds the colour's high byte first and its low byte third. */
static void set_colour(u32 palette, u16 index, u16 rgb) {
  LONG(palette + ((u32)index << 2)) = ((u32)(rgb >> 8) << 24) | ((u32)(rgb & 0xFF) << 8);
}

static u16 rgb(u16 r, u16 g, u16 b) { return (r << 10) | (g << 5) | b; }

static void set_palettes(void) {
  static const u16 base[] = {0, 0x0C44, 0x1CE9, 0x7FFF, 0x294A, 0x03E0, 0x7C00, 0x7FE0, 0x03FF, 0x0000};
  u16 i;
  for (i = 0; i < sizeof base / sizeof base[0]; ++i) set_colour(PLAYFIELD_PALETTE, i, base[i]);
  for (i = 0; i < 16; ++i) set_colour(PLAYFIELD_PALETTE, TITLE + i, rgb(8 + i, 4 + (i >> 1), 24 - i));
  /* Motion objects: banks 1 to 3 shade red, green and blue from dark to light. */
  for (i = 1; i < 16; ++i) {
    u16 dark = i * 2 > 31 ? 31 : i * 2, light = i > 8 ? (i - 8) * 4 : 0;
    set_colour(OBJECT_PALETTE, 16 + i, rgb(dark, light, light));
    set_colour(OBJECT_PALETTE, 32 + i, rgb(light, dark, light));
    set_colour(OBJECT_PALETTE, 48 + i, rgb(light, light, dark));
  }
}

/* ---- motion objects ---- */

static void set_object(u16 n, u16 link, u16 code, u16 x, u16 bank_bits, int top, u16 w, u16 h) {
  u32 at = OBJECTS + ((u32)n << 3);
  int y = -(top + (int)(h << 3));
  WORD(at) = link;
  WORD(at + 2) = code;
  WORD(at + 4) = (x << 7) | bank_bits;
  WORD(at + 6) = ((u16)y << 7) | ((w - 1) << 4) | (h - 1);
}

static void init_objects(void) {
  u16 k;
  set_object(0, 0, 0, 0, 0, 0, 1, 1); /* ends every list: no code, links to itself */
  for (k = 0; k < 8; ++k) WORD(LINK_HEADS + (k << 4)) = k < 4 ? 1 : 0;
}

/* ---- inputs, options, the banked ROM ---- */

static u8 buttons(u16 p) { return ~BYTE(0x640000UL + button_port[p]) & 3; }

/* The option word sits at nibble 57 of the 30 decoded EEPROM bytes: the high
 * nibble of byte 28 carries the difficulty (bits 0-1) and the battles choice
 * (bits 2-3). Byte 28 is data byte 8 of record 2, in word 13. */
static u8 option_nibble(void) { return BYTE(EEPROM + 0x3C + 2 * 13 + 1) >> 4; }

/* A read at a bank word makes the chip copy that bank into the window; a
 * read at word 0 puts it back in its waiting state. */
static void select_bank(u16 n) {
  (void)WORD(BANK_WINDOW);
  (void)WORD(BANK_ROM + (bank_offset[n] << 1));
  (void)WORD(BANK_WINDOW);
}

/* ---- high scores ---- */

static volatile u8* entry(u16 i) { return (volatile u8*)(HIGH_SCORES + i * ENTRY_BYTES); }

static void default_scores(void) {
  u16 i, j;
  for (i = 0; i < ENTRIES; ++i) {
    volatile u8* e = entry(i);
    for (j = 0; j < ENTRY_BYTES; ++j) e[j] = 0;
    e[0] = default_names[i][0], e[1] = default_names[i][1], e[2] = default_names[i][2];
    e[5] = default_hundreds[i]; /* 1000, 900, ... 100 */
  }
}

static void enter_score(void) {
  u8 e[ENTRY_BYTES] = {'Y', 'O', 'U', score[0], score[1], score[2], score[3]};
  table_insert(entry(0), ENTRIES, ENTRY_BYTES, 3, 4, e);
}

/* ---- the round ---- */

static volatile u16* slot(u16 p) { return (volatile u16*)(PLAYER_SLOTS + p * 126); }

static void start_round(void) {
  u16 p, n = option_nibble();
  for (p = 0; p < 4; ++p) score[p] = 0;
  points_bcd = (u8)(((n & 3) + 1) << 4); /* 10, 20, 30 or 40 points a hit */
  sub_frames = 0;
  seconds_bcd = battles_bcd[(n >> 2) & 3]; /* one second a battle */
  *slot(0) = 0x8000;
  *slot(1) = 0;
  *slot(2) = 0;
  BYTE(IN_PLAY) = 1;
  play_sound(SOUND_START);
}

static void end_round(void) {
  u16 p;
  BYTE(IN_PLAY) = 0;
  for (p = 0; p < 3; ++p) *slot(p) = 0;
  enter_score();
  play_sound(SOUND_OVER);
}

static void count_down(void) {
  if (bcd_count_down(&sub_frames, &seconds_bcd)) end_round();
}

static void player_inputs(void) {
  u16 p;
  u8 start = ~BYTE(START_PORT) & 1;
  if (start && !last_start && !BYTE(IN_PLAY)) start_round();
  last_start = start;
  for (p = 0; p < 3; ++p) {
    u8 now = buttons(p), pressed = now & ~last_buttons[p];
    last_buttons[p] = now;
    if (pressed & 1) {
      play_sound(SOUND_CROSS + p);
      if (BYTE(IN_PLAY)) {
        if (*slot(p) & 0x8000) bcd_add(score, 4, points_bcd);
        else *slot(p) = 0x8000 | p;
      }
    }
    if ((pressed & 2) && p == 0) {
      bank = (bank + 1) & 3;
      select_bank(bank);
      play_sound(SOUND_BANK);
    }
    if ((pressed & 2) && p != 0) {
      /* The sample chip's own protocol: a sample on channel 3, then its stop. */
      BYTE(SOUND_CHIP) = 0x85;
      BYTE(SOUND_CHIP) = 0x37;
      BYTE(SOUND_CHIP) = 0x08;
    }
  }
  if (BYTE(IN_PLAY)) count_down();
}

/* ---- the picture ---- */

#define PANEL_Y(p) (34 + (p) * 40)

static void draw_static(void) {
  u16 x, p;
  fill(0, 0, 336, 240, BACKDROP);
  for (x = 0; x < 16; ++x) fill(x * 21, 0, 21, 26, TITLE + x);
  text(126, 6, "TIVVERY", WHITE, TITLE + 10);
  for (p = 0; p < 3; ++p) {
    char label[3] = {'P', (char)('1' + p), 0};
    fill(6, PANEL_Y(p), 324, 34, PANEL);
    text(12, PANEL_Y(p) + 10, label, WHITE, PANEL);
    text(92, PANEL_Y(p) + 10, "X", CYAN, PANEL);
    text(152, PANEL_Y(p) + 10, "Y", CYAN, PANEL);
  }
  fill(6, 156, 324, 80, PANEL);
  text(12, 160, "SCORE", WHITE, PANEL);
  text(12, 180, "HI", WHITE, PANEL);
  text(12, 200, "TIME", WHITE, PANEL);
  text(12, 220, "BANK", WHITE, PANEL);
  text(180, 200, "D", CYAN, PANEL);
  text(180, 220, "L", CYAN, PANEL);
}

static void draw_frame(void) {
  u16 p, field = 0;
  for (p = 0; p < 3; ++p, field += 4) {
    u16 y = PANEL_Y(p) + 10;
    u8 b = buttons(p), cx = BYTE(0x6C0000UL + counter_x[p]), cy = BYTE(0x6C0000UL + counter_y[p]);
    u16 playing = (*slot(p) & 0x8000) != 0;
    if (changed(field, playing)) fill(46, y, 30, 14, playing ? YELLOW : DIM);
    if (changed(field + 1, cx)) hex_digits(110, y, &cx, 1, WHITE);
    if (changed(field + 2, cy)) hex_digits(170, y, &cy, 1, WHITE);
    if (changed(field + 3, b)) {
      fill(230, y, 40, 14, (b & 1) ? GREEN : DIM);
      fill(280, y, 40, 14, (b & 2) ? RED : DIM);
    }
    {
      /* The counters step down to the right and up the screen; counters at 0
       * put the balls side by side in the middle. */
      u8 right = (u8)(0x50 + 0x30 * p - cx), down = (u8)(0x70 - cy);
      set_object(1 + p, p < 2 ? 2 + p : 0, 1, 40 + right, 1 + p, 30 + down - (down >> 3), 2, 2);
    }
  }
  if (changed(12, (score[2] << 8) | score[3]) | changed(13, (score[0] << 8) | score[1]))
    hex_digits(90, 160, score, 4, YELLOW);
  if (changed(14, (entry(0)[5] << 8) | entry(0)[6]) | changed(15, (entry(0)[3] << 8) | entry(0)[4]) |
      changed(16, (entry(0)[0] << 8) | entry(0)[1])) {
    u8 hi[4] = {entry(0)[3], entry(0)[4], entry(0)[5], entry(0)[6]};
    char name[4] = {(char)entry(0)[0], (char)entry(0)[1], (char)entry(0)[2], 0};
    hex_digits(90, 180, hi, 4, WHITE);
    text(200, 180, name, WHITE, PANEL);
  }
  if (changed(17, BYTE(IN_PLAY) ? seconds_bcd : 0x100)) {
    u8 s = BYTE(IN_PLAY) ? seconds_bcd : 0;
    hex_digits(90, 200, &s, 1, BYTE(IN_PLAY) ? YELLOW : DIM);
  }
  {
    /* What the window shows, read back through the chip's window. */
    u16 mark = WORD(BANK_WINDOW + BANK_MARK * 2), colour = WORD(BANK_WINDOW + BANK_MARK * 2 + 2);
    if (changed(18, mark)) {
      u8 n = (u8)(mark & 0xFF);
      set_colour(PLAYFIELD_PALETTE, SWATCH, colour);
      hex_digits(90, 220, &n, 1, WHITE);
      fill(130, 220, 30, 14, SWATCH);
    }
  }
  {
    u16 n = option_nibble();
    if (changed(19, n)) {
      u8 d = (u8)((n & 3) + 1), l = battles_bcd[(n >> 2) & 3];
      hex_digits(200, 200, &d, 1, WHITE);
      hex_digits(200, 220, &l, 1, WHITE);
    }
  }
}

int main(void) {
  u16 i, seen;
  for (i = 0; i < sizeof shown / sizeof shown[0]; ++i) shown[i] = 0xFFFF;
  set_palettes();
  default_scores();
  init_objects();
  select_bank(0);
  draw_static();
  seen = blanks;
  for (;;) {
    while (blanks == seen) {
    }
    seen = blanks;
    player_inputs();
    draw_frame();
  }
}
