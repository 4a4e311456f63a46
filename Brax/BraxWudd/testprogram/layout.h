/* What the WUDDLE test program and the host-side content that builds its ROM
 * images agree on: tile numbers, sprite codes, the sound commands it sends
 * and the high-score table. Plain C, read by the 68000 program and by C++. */
#ifndef WUDDLE_TEST_LAYOUT_H
#define WUDDLE_TEST_LAYOUT_H

/* Alpha tiles: the character code (0x20-0x5F); tile 0 is the empty cell. */

/* Play-field tiles. Colours 8-15 mark pixels that hide motion objects in
 * cells of priority 1 and above. */
#define TILE_WATER 1  /* colours 1-3 */
#define TILE_WAVE 2   /* colours 1-3, a crest */
#define TILE_ROCK 3   /* colours 8-11 */
#define TILE_REEDS 4  /* colours 12-13 on water: drawn over, never hiding */
#define TILE_ARROW 5  /* colours 4-5, pointing right */
#define TILE_STRIPE 6 /* colours 6-7 */

/* Motion-object codes (16 x 16 tiles; a larger object's tiles follow its
 * code column by column: tile tx x height + ty). */
#define CODE_BALL 1    /* 1 x 1 */
#define CODE_ARROW 2   /* 1 x 1, pointing up */
#define CODE_WUDDLE 4  /* 2 x 2 */
#define CODE_BAR 8     /* 1 tile along the line, 4 tiles across the lines */

/* Sound commands (ids of the sample table). */
#define SOUND_STOP_ALL 0
#define SOUND_THROW_1 4
#define SOUND_THROW_2 10
#define SOUND_ROUND_OVER 12
#define SOUND_COIN 17
#define SOUND_PADDLE_LOOP 43
#define SOUND_PADDLE_FADE 44
#define SOUND_START_MUSIC 111

/* High-score table: five entries of three initials, a six-digit BCD score
 * and four zero bytes; each entry is also EEPROM record 2 + its place. */
#define HS_ENTRIES 5
#define HS_ENTRY_BYTES 10
#define HS_FIRST_RECORD 2

#endif
