/* The WUDDLE test program: a small game of our own for the board.
 *
 * It fills the play field with water, rocks (which hide the motion objects in
 * cells of priority 3), reeds (which do not) and arrows, and scrolls it; it
 * writes the alpha layer's text; it shows each player's wuddle, thrown balls,
 * two arrows (one flipped) and a bar listed only in the upper band of motion
 * objects, so that the band's end at line 193 cuts it. The scan-line
 * interrupt runs twice a frame: at line 0 it starts the upper band and counts
 * the frame, at line 192 it starts the lower band.
 *
 * Start (a throw) begins a round of two seconds a life with player 1; a
 * throw of player 2 joins.
 * The paddle buttons move a player's wuddle (both forwards: up, with a looped
 * sound that fades when let go); a throw in play scores and plays its sound.
 * Coins are counted through the sound board's coin query. The options come
 * from the EEPROM's option record; the high-score table lives in work RAM at
 * 0xFFFF40 and is kept in EEPROM records 2-6.
 *
 * Only 68000 instructions the board's interpreter knows, and no helper of the
 * C library: 16-bit products and shifts, no division.
 */
#include "layout.h"
#include "../../Libs/testing/m68k/testprog.h"

/* Board addresses. */
#define PLAYFIELD_MAP 0xC00000UL
#define ALPHA_MAP 0xC08000UL
#define OBJECTS 0xC09800UL
#define PLAYFIELD_PALETTE 0xC10000UL
#define OBJECT_PALETTE 0xC10200UL
#define ALPHA_PALETTE 0xC10400UL
#define SOUND_COMMAND 0xFF8100UL
#define LINE_REGISTER 0xFF8340UL
#define BAND_REGISTER 0xFF8380UL
#define LINE_ACKNOWLEDGE 0xFF83C0UL
#define SOUND_RESET 0xFF8400UL
#define HORIZONTAL_SCROLL 0xFF8600UL
#define VERTICAL_SCROLL 0xFF8700UL
#define INPUTS 0xFF8800UL
#define REPLY 0xFF9801UL
#define EEPROM 0xFFA000UL
#define GAME_MODE 0xFFD046UL
#define PLAYER_STATE 0xFFDC72UL
#define PLAYER_FLAGS 0xFFDC3CUL
#define HIGH_SCORES 0xFFFF40UL

#define ATTRACT 13
#define PLAYING 1
#define MIDDLE_LINE 192

/* Motion-object entries. The upper band's list starts at the bar, the lower
 * band's at player 1's wuddle. */
enum { OBJ_BAR = 1, OBJ_WUDDLE, OBJ_BALL = OBJ_WUDDLE + 2, OBJ_ARROW = OBJ_BALL + 2, OBJ_LAST = OBJ_ARROW + 1 };

/* Alpha colours (banks of four). */
enum { TEXT_WHITE, TEXT_LIT, TEXT_DIM, TEXT_CYAN, TEXT_GREEN, TEXT_RED };

volatile u16 frames;
volatile u16 replies;
volatile u8 last_reply;
static volatile u16 band_phase;

static u16 scroll;
static u8 sound_ok;
static u8 credits_bcd;
static u8 lives, difficulty;
static u8 seconds_bcd;
static u16 sub_frames;
static u8 score[2][3];
static u16 last_inputs;
static u8 paddling[2];
static u16 wuddle_x[2], wuddle_y[2];
static u16 ball_y[2];
static u8 ball_out[2];
static u8 table_shadow[HS_ENTRIES * HS_ENTRY_BYTES];
static u16 shown[16];

/* ---- interrupts ---- */

void line_interrupt(void) {
  if (band_phase == 0) {
    WORD(BAND_REGISTER) = OBJ_BAR;
    WORD(LINE_REGISTER) = MIDDLE_LINE;
    band_phase = 1;
    ++frames;
  } else {
    WORD(BAND_REGISTER) = OBJ_WUDDLE;
    WORD(LINE_REGISTER) = 0;
    band_phase = 0;
  }
  WORD(LINE_ACKNOWLEDGE) = 0;
}

void reply_interrupt(void) {
  last_reply = BYTE(REPLY);
  ++replies;
}

/* ---- sound board ---- */

static void sound(u16 id) { WORD(SOUND_COMMAND) = id; }

static u8 wait_reply(u16 before) {
  while (replies == before) {
  }
  return last_reply;
}

static u8 query(u16 command) {
  u16 before = replies;
  WORD(SOUND_COMMAND) = command;
  return wait_reply(before);
}

static void check_sound_board(void) {
  u16 before = replies;
  u8 reset, first, second, six, seven;
  WORD(SOUND_RESET) = 0;
  reset = wait_reply(before);
  first = query(8);
  second = query(0x5A); /* the status request comes back */
  six = query(6);
  seven = query(7);
  sound_ok = reset == 255 && first == 170 && second == 0x5A && six == 200 && seven == 0;
}

/* ---- text ---- */

static void put_char(u16 column, u16 row, u8 c, u16 bank) {
  /* Surface column = map row; surface row = 63 - map column. */
  WORD(ALPHA_MAP + ((((u32)column << 6) + (63 - row)) << 1)) = (bank << 12) | c;
}

static void text(u16 column, u16 row, const char* s, u16 bank) {
  for (; *s; ++s, ++column) put_char(column, row, (u8)*s, bank);
}

static void bcd_text(u16 column, u16 row, const u8* bytes, u16 count, u16 bank) {
  u16 i;
  for (i = 0; i < count; ++i, column += 2) {
    put_char(column, row, (u8)('0' + (bytes[i] >> 4)), bank);
    put_char(column + 1, row, (u8)('0' + (bytes[i] & 15)), bank);
  }
}

static int changed(u16 field, u16 value) {
  if (shown[field] == value) return 0;
  shown[field] = value;
  return 1;
}

/* ---- palettes ---- */

static u16 rgb(u16 r, u16 g, u16 b) { return (r << 10) | (g << 5) | b; }
static void set_colour(u32 palette, u16 index, u16 colour) { WORD(palette + (index << 1)) = colour; }

static void set_palettes(void) {
  static const u16 water[16] = {0x0008, 0x00D4, 0x02BF, 0x7FFF, 0x7F00, 0x7D00, 0x4C00, 0x6318,
                                0x1CE7, 0x318C, 0x4A52, 0x2D08, 0x0260, 0x0140, 0, 0};
  static const u16 wuddle[8] = {0, 0x7FE0, 0x7EC0, 0x5D80, 0x7FFF, 0x0000, 0x7C00, 0x3DEF};
  u16 i;
  for (i = 0; i < 16; ++i) {
    set_colour(PLAYFIELD_PALETTE, 16 + i, water[i]);
    /* Bank 2: the same picture in reds (the map's first column). */
    set_colour(PLAYFIELD_PALETTE, 32 + i, rgb(8 + (i & 7) * 3, 2, 4));
  }
  for (i = 1; i < 8; ++i) {
    set_colour(OBJECT_PALETTE, 16 + i, wuddle[i]);                                            /* player 1 */
    set_colour(OBJECT_PALETTE, 32 + i, i == 4 || i == 5 || i == 6 ? wuddle[i] : rgb(0, 10 + i * 3, 31)); /* player 2 */
    set_colour(OBJECT_PALETTE, 48 + i, rgb(31, 31 - i * 3, 31 - i * 4));                      /* balls */
    set_colour(OBJECT_PALETTE, 64 + i, rgb(31, 4 * i, 31));                                   /* the bar */
    set_colour(OBJECT_PALETTE, 80 + i, rgb(4 * i, 31, 4 * i));                                /* arrows */
  }
  {
    static const u16 alpha[6] = {0x7FFF, 0x7FE0, 0x294A, 0x03FF, 0x03E0, 0x7C00};
    for (i = 0; i < 6; ++i) {
      set_colour(ALPHA_PALETTE, (i << 2) + 1, alpha[i]);
      set_colour(ALPHA_PALETTE, (i << 2) + 2, 0x0842);
    }
  }
}

/* ---- play field ---- */

static u32 cell(u16 tile, u16 bank, u16 priority, u16 flip) {
  return (u32)tile | ((u32)flip << 15) | ((u32)bank << 16) | ((u32)priority << 21);
}

static void fill_playfield(void) {
  u16 row, column;
  for (row = 0; row < 64; ++row)
    for (column = 0; column < 128; ++column) {
      u16 r = row & 15, c = column & 15;
      u32 value = cell(((row * 3 + column) & 7) == 0 ? TILE_WAVE : TILE_WATER, 1, 0, 0);
      if (column == 0) value = cell(TILE_STRIPE, 2, 0, 0);
      else if ((c == 5 || c == 6) && (r == 9 || r == 10)) value = cell(TILE_ROCK, 1, 3, 0);
      else if (c == 12 && (r & 7) == 2) value = cell(TILE_REEDS, 1, 0, 0);
      LONG(PLAYFIELD_MAP + (((u32)row << 7) + column) * 4) = value;
    }
  /* An arrow as stored and one flipped, near the top left. */
  LONG(PLAYFIELD_MAP + (((u32)3 << 7) + 58) * 4) = cell(TILE_ARROW, 1, 0, 0);
  LONG(PLAYFIELD_MAP + (((u32)5 << 7) + 58) * 4) = cell(TILE_ARROW, 1, 0, 1);
}

/* ---- motion objects ---- */

/* An object at surface position (left, top), `across` tiles wide on the
 * surface (board lines) and `down` tiles high (along the line). */
static void set_object(u16 n, u16 code, u16 flip, u16 left, u16 top, u16 across, u16 down, u16 bank, u16 link) {
  u32 at = OBJECTS + ((u32)n << 3);
  u16 along = down << 4, lines = across << 4;
  u16 x = (u16)(512 - top - along) & 0x3FF, y = left;
  u16 field = (u16)(511 - lines - y) & 0x1FF;
  WORD(at) = 0x8000 | (field << 6) | ((across - 1) << 3) | (down - 1);
  WORD(at + 2) = code | flip;
  WORD(at + 4) = link;
  WORD(at + 6) = (x << 6) | bank;
}

static void place_objects(void) {
  u16 p;
  set_object(OBJ_BAR, CODE_BAR, 0, 160, 300, 4, 1, 4, OBJ_WUDDLE);
  for (p = 0; p < 2; ++p) {
    set_object(OBJ_WUDDLE + p, CODE_WUDDLE, 0, wuddle_x[p], wuddle_y[p], 2, 2, 1 + p, OBJ_WUDDLE + p + 1);
    set_object(OBJ_BALL + p, ball_out[p] ? CODE_BALL : 0, 0, wuddle_x[p] + 8, ball_y[p], 1, 1, 3, OBJ_BALL + p + 1);
  }
  set_object(OBJ_ARROW, CODE_ARROW, 0, 24, 200, 1, 1, 5, OBJ_ARROW + 1);
  set_object(OBJ_ARROW + 1, CODE_ARROW, 0x4000, 48, 200, 1, 1, 5, OBJ_LAST); /* turned upside down */
}

/* ---- EEPROM records: ten data bytes in the low bytes of 15 words ---- */

static const u8 data_word[10] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14};

static volatile u8* record(u16 n) { return (volatile u8*)(EEPROM + (n << 4) + (n << 3) + (n << 2) + (n << 1)); }

static u8 record_parity(const u8* data, u16 bit) {
  u16 i;
  u8 x = 0;
  for (i = 0; i < 10; ++i)
    if (data_word[i] & bit) x ^= data[i];
  return x;
}

static void write_record(u16 n, const u8* data) {
  volatile u8* r = record(n);
  u16 i, bit;
  u8 all = 0;
  for (i = 0; i < 10; ++i) r[2 * data_word[i] + 1] = data[i], all ^= data[i];
  for (bit = 1; bit <= 8; bit <<= 1) {
    u8 x = record_parity(data, bit);
    r[2 * bit + 1] = x;
    all ^= x;
  }
  r[1] = (u8)~all;
}

/* 1 when the record's parity and check bytes agree with its data. */
static int read_record(u16 n, u8* data) {
  volatile u8* r = record(n);
  u16 i, bit;
  u8 all = 0;
  for (i = 0; i < 10; ++i) data[i] = r[2 * data_word[i] + 1], all ^= data[i];
  for (bit = 1; bit <= 8; bit <<= 1) {
    u8 x = record_parity(data, bit);
    if (r[2 * bit + 1] != x) return 0;
    all ^= x;
  }
  return (u8)(r[1] ^ all) == 0xFF;
}

/* The option word: data bytes 2 and 3 of record 1; bits 0-2 difficulty,
 * bits 11-12 the lives choice (2 to 5). */
static void read_options(void) {
  u8 data[10];
  u16 word;
  read_record(1, data);
  word = (data[2] << 8) | data[3];
  difficulty = (u8)((word & 7) + 1);
  lives = (u8)(((word >> 11) & 3) + 2);
}

/* ---- high scores ---- */

static volatile u8* entry(u16 i) { return (volatile u8*)(HIGH_SCORES + (i << 3) + (i << 1)); }

static void default_table(u8* table) {
  static const char names[HS_ENTRIES][4] = {"WUD", "ARC", "BOX", "CAT", "DOT"};
  u16 i, j;
  for (i = 0; i < HS_ENTRIES; ++i) {
    u8* e = table + i * HS_ENTRY_BYTES;
    for (j = 0; j < HS_ENTRY_BYTES; ++j) e[j] = 0;
    e[0] = (u8)names[i][0], e[1] = (u8)names[i][1], e[2] = (u8)names[i][2];
    e[4] = (u8)(5 - i); /* 000500 down to 000100 */
  }
}

/* The table from the EEPROM, or the defaults when a record is damaged. */
static void load_table(void) {
  u8 table[HS_ENTRIES * HS_ENTRY_BYTES];
  u16 i, ok = 1;
  for (i = 0; i < HS_ENTRIES; ++i) ok &= read_record(HS_FIRST_RECORD + i, table + i * HS_ENTRY_BYTES);
  if (!ok) default_table(table);
  for (i = 0; i < sizeof table; ++i) BYTE(HIGH_SCORES + i) = table[i];
}

/* Entries that changed in work RAM (a round, or the scores the front end
 * hands back) are written to their EEPROM records. */
static int keep_table(void) {
  u16 i, j, any = 0;
  for (i = 0; i < HS_ENTRIES; ++i) {
    u8 now[HS_ENTRY_BYTES];
    u16 differs = 0;
    for (j = 0; j < HS_ENTRY_BYTES; ++j) {
      now[j] = entry(i)[j];
      differs |= now[j] != table_shadow[i * HS_ENTRY_BYTES + j];
      table_shadow[i * HS_ENTRY_BYTES + j] = now[j];
    }
    if (differs) write_record(HS_FIRST_RECORD + i, now), any = 1;
  }
  return any;
}

static void enter_score(u16 player) {
  static const char names[2][3] = {{'O', 'N', 'E'}, {'T', 'W', 'O'}};
  u8 e[HS_ENTRY_BYTES] = {0};
  u16 j;
  for (j = 0; j < 3; ++j) e[j] = (u8)names[player][j], e[3 + j] = score[player][j];
  table_insert(entry(0), HS_ENTRIES, HS_ENTRY_BYTES, 3, 3, e);
}

/* ---- players ---- */

static int in_play(u16 p) { return BYTE(PLAYER_STATE + p) == PLAYING; }

static void set_player(u16 p, int playing) {
  BYTE(PLAYER_STATE + p) = playing ? PLAYING : 0;
  WORD(PLAYER_FLAGS + (p << 1)) = playing ? 0 : 0x40;
}

static void start_round(void) {
  score[0][0] = score[0][1] = score[0][2] = 0;
  score[1][0] = score[1][1] = score[1][2] = 0;
  seconds_bcd = (u8)(lives == 5 ? 0x10 : lives << 1); /* two seconds a life */
  sub_frames = 0;
  WORD(GAME_MODE) = PLAYING;
  set_player(0, 1);
  set_player(1, 0);
  sound(SOUND_START_MUSIC);
}

static void end_round(void) {
  u16 p;
  for (p = 0; p < 2; ++p) {
    if (in_play(p)) enter_score(p);
    set_player(p, 0);
    ball_out[p] = 0;
  }
  WORD(GAME_MODE) = ATTRACT;
  sound(SOUND_STOP_ALL);
  sound(SOUND_ROUND_OVER);
}

/* Paddles of a player (bit 0 right reverse, 1 left reverse, 2 left forward,
 * 3 right forward): forwards move up, reverses down, one side turns. */
static void paddle(u16 p, u16 bits) {
  int lf = (bits >> 2) & 1, rf = (bits >> 3) & 1, lr = (bits >> 1) & 1, rr = bits & 1;
  int dx = (lf - rf) + (rr - lr), dy = (lr + rr) - (lf + rf);
  int x = (int)wuddle_x[p] + dx * 2, y = (int)wuddle_y[p] + dy * 2;
  wuddle_x[p] = (u16)(x < 0 ? 0 : x > 352 ? 352 : x);
  wuddle_y[p] = (u16)(y < 40 ? 40 : y > 440 ? 440 : y);
  if (lf && rf && !paddling[p]) sound(SOUND_PADDLE_LOOP);
  if (!(lf && rf) && paddling[p]) sound(SOUND_PADDLE_FADE);
  paddling[p] = (u8)(lf && rf);
}

static void player_inputs(void) {
  u16 now = ~WORD(INPUTS) & 0x3FF, pressed = now & ~last_inputs, p;
  last_inputs = now;
  for (p = 0; p < 2; ++p) {
    u16 bits = p == 0 ? (now >> 4) & 15 : now & 15;
    u16 thrown = pressed & (p == 0 ? 0x100 : 0x200);
    if (thrown && WORD(GAME_MODE) == ATTRACT && p == 0) {
      start_round();
    } else if (thrown && WORD(GAME_MODE) == PLAYING) {
      if (!in_play(p)) {
        set_player(p, 1);
      } else {
        bcd_add(score[p], 3, (u8)(difficulty << 4)); /* 10 points a difficulty step */
        sound(p == 0 ? SOUND_THROW_1 : SOUND_THROW_2);
        ball_out[p] = 1;
        ball_y[p] = wuddle_y[p];
      }
    }
    paddle(p, bits);
    if (ball_out[p]) {
      if (ball_y[p] < 48) ball_out[p] = 0;
      else ball_y[p] -= 8;
    }
  }
  if (WORD(GAME_MODE) == PLAYING && bcd_count_down(&sub_frames, &seconds_bcd)) end_round();
}

/* ---- the picture ---- */

static void draw_static(void) {
  u16 i;
  for (i = 0; i < 64 * 48; ++i) WORD(ALPHA_MAP + (i << 1)) = 0;
  text(15, 1, "WUDDLE TEST", TEXT_WHITE);
  text(2, 3, "P1", TEXT_CYAN);
  text(2, 4, "P2", TEXT_CYAN);
  text(2, 50, "HIGH SCORES", TEXT_GREEN);
  text(2, 57, "CREDITS", TEXT_WHITE);
  text(14, 57, "LIVES", TEXT_WHITE);
  text(24, 57, "DIFF", TEXT_WHITE);
  text(2, 59, sound_ok ? "SOUND OK" : "SOUND ERR", sound_ok ? TEXT_GREEN : TEXT_RED);
  text(24, 59, "TIME", TEXT_WHITE);
}

static void draw_buttons(u16 p, u16 bits) {
  static const char* const labels[5] = {"RR", "LR", "LF", "RF", "TH"};
  u16 b;
  for (b = 0; b < 5; ++b) text(6 + b * 3, 3 + p, labels[b], (bits >> b) & 1 ? TEXT_LIT : TEXT_DIM);
}

static void draw_frame(void) {
  u16 now = ~WORD(INPUTS) & 0x3FF, p, i;
  for (p = 0; p < 2; ++p) {
    u16 bits = p == 0 ? ((now >> 4) & 15) | ((now >> 4) & 0x10) : (now & 15) | ((now >> 5) & 0x10);
    if (changed(p, bits)) draw_buttons(p, bits);
    if (changed(2 + p, (score[p][1] << 8) | score[p][2]) | changed(4 + p, score[p][0] | (in_play(p) << 8)))
      bcd_text(24, 3 + p, score[p], 3, in_play(p) ? TEXT_LIT : TEXT_DIM);
  }
  if (changed(6, WORD(GAME_MODE))) text(15, 6, WORD(GAME_MODE) == ATTRACT ? "PRESS START" : "  PLAYING  ", TEXT_LIT);
  if (keep_table() | changed(7, 0)) {
    for (i = 0; i < HS_ENTRIES; ++i) {
      u8 name[4], bytes[3];
      volatile u8* e = entry(i);
      name[0] = e[0], name[1] = e[1], name[2] = e[2], name[3] = 0;
      bytes[0] = e[3], bytes[1] = e[4], bytes[2] = e[5];
      text(4, 52 + i, (const char*)name, TEXT_WHITE);
      bcd_text(9, 52 + i, bytes, 3, TEXT_WHITE);
    }
  }
  if (changed(8, credits_bcd)) bcd_text(10, 57, &credits_bcd, 1, TEXT_LIT);
  if (changed(9, (lives << 8) | difficulty)) {
    put_char(20, 57, (u8)('0' + lives), TEXT_LIT);
    put_char(29, 57, (u8)('0' + difficulty), TEXT_LIT);
  }
  if (changed(10, WORD(GAME_MODE) == PLAYING ? seconds_bcd : 0x100)) {
    u8 s = WORD(GAME_MODE) == PLAYING ? seconds_bcd : 0;
    bcd_text(29, 59, &s, 1, WORD(GAME_MODE) == PLAYING ? TEXT_LIT : TEXT_DIM);
  }
  place_objects();
  WORD(HORIZONTAL_SCROLL) = scroll << 6;
}

int main(void) {
  u16 i, seen;
  for (i = 0; i < sizeof shown / sizeof shown[0]; ++i) shown[i] = 0xFFFF;
  WORD(GAME_MODE) = ATTRACT;
  set_player(0, 0);
  set_player(1, 0);
  wuddle_x[0] = 96, wuddle_x[1] = 256;
  wuddle_y[0] = wuddle_y[1] = 380;
  WORD(VERTICAL_SCROLL) = 0;
  WORD(LINE_REGISTER) = 0;
  WORD(LINE_ACKNOWLEDGE) = 0;
  check_sound_board();
  read_options();
  load_table();
  for (i = 0; i < sizeof table_shadow; ++i) table_shadow[i] = (u8)~BYTE(HIGH_SCORES + i);
  set_palettes();
  fill_playfield();
  draw_static();
  seen = frames;
  for (;;) {
    while (frames == seen) {
    }
    seen = frames;
    ++scroll;
    player_inputs();
    if ((seen & 15) == 0) {
      u8 coins = query(3) & 3;
      if (coins) {
        bcd_add(&credits_bcd, 1, coins);
        sound(SOUND_COIN);
      }
    }
    read_options();
    draw_frame();
  }
}
