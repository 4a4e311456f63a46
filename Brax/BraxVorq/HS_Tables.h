// The high-score tables, statistics and operator options that the arcade
// board's sound processor keeps for the game: four tables of up to 30
// entries (two of 15 in use), sixteen statistics slots and the options word,
// plus the 180-byte block exchanged with the front end's settings.
#pragma once

#include <cstdint>

namespace vorq {

struct hst_ent {
  uint64_t score;
  uint8_t initials[3];
  uint8_t unused[5];
};
static_assert(sizeof(hst_ent) == 16);

constexpr int kMaxTables = 4;
constexpr int kMaxEntries = 30;
constexpr int kExchangeBytes = 180;  // 2 tables x 15 entries x 6 bytes
constexpr int kExchangeEntries = 15;
constexpr uint16_t kDefaultOptions = 0x8240;
constexpr int kFreePlaySlot = 11;
constexpr uint64_t kFreePlay = 224;

extern hst_ent hst_data[kMaxTables][kMaxEntries];
extern int32_t HS_TABLES, HS_TSIZE;
extern uint64_t statistics[16];
extern uint16_t eer_gmopt;
extern uint8_t histogram[8][20];
extern const hst_ent DEFINI[2][kExchangeEntries];
extern const hst_ent blankINI;

// Power-on: zero tables, statistics and options, shape 1 x 10.
void hsPowerOn();

// Sets the shape in use; 0 and no change when it exceeds 4 x 30.
int SetHSTParams(int tables, int size);
hst_ent* G_eer_hstr(int table, int entry);
// Inserts at `entry`, moving the rest down (the last is lost): -2; -1 when
// outside the shape in use.
int G_eer_hstw(int table, int entry, const hst_ent* e);
// The place `score` would take: before the first lower score (equal ranks below).
int G_eer_rank(int table, uint64_t score);
void EER_ADD_SCORE(int table, const hst_ent& e);
uint64_t HighScore(int entry, int table);
void CopyHighName(int entry, char* buffer, int length, int table);
void SetHighScore(int entry, uint64_t score, const uint8_t* initials, int table);
// Fills `table` (or every table in use for -1) with blank entries.
void BlankHighScores(int table);
// Copies the default (or the blank) entries into table 0 or 1, or both for
// -1, through G_eer_hstw; 1.
int ResetScores(int table);
int BlankScores(int table);

int64_t eer_gets(int n);
void eer_puts(int n, int64_t value);
int eer_geth(int group, int index);
uint16_t GetOptions();
void SetOptions(uint16_t word);

// The front end's 180-byte block: table 0 then table 1, 15 entries of 6 bytes
// (score bits 0-7, 8-15, 16-23, three initials). Other lengths are refused
// with one diagnostic line (false).
bool ReadHighScores(uint8_t* buffer, int length);
bool LoadHighScores(const uint8_t* buffer, int length);
// Rebuilds the options word from the front end's choices (list indexes are
// clamped to the lists) and switches to free play.
void SetDifficulty(int lives, int bonus, int vivud2, const uint8_t* settings, int letters);

}  // namespace vorq
