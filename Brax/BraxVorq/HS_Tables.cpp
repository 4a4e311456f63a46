/*
 * Keeps the high-score tables, statistics slots, histogram and options word as globals shared by
 * every function here; hsPowerOn zeroes them. Reads clamp indexes into the full 4 x 30 storage,
 * while inserts, ranks and blanking respect the shape set by SetHSTParams (1 x 10 after power-on).
 * A new score goes through G_eer_rank and then G_eer_hstw, which shifts lower entries down.
 * ResetScores and BlankScores refill tables 0 and 1 through that same insert. The 180-byte
 * exchange packs those two tables, and SetDifficulty rebuilds the options word while keeping
 * statistics slot 12 in step with it.
 */
#include "HS_Tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vorq {

hst_ent hst_data[kMaxTables][kMaxEntries];
int32_t HS_TABLES, HS_TSIZE;
uint64_t statistics[16];
uint16_t eer_gmopt;
uint8_t histogram[8][20];

namespace {
// The literal's fourth char is its terminator and is dropped; the unused bytes are zeroed.
constexpr hst_ent entry(uint64_t score, const char (&name)[4]) {
  return {score, {uint8_t(name[0]), uint8_t(name[1]), uint8_t(name[2])}, {}};
}
}  // namespace

// Highest score first, so each table is already in rank order; copyTables takes entry i of table t
// from here.
const hst_ent DEFINI[2][kExchangeEntries] = {
    {entry(20000, "ONE"), entry(19500, "TWO"), entry(19000, "THR"), entry(18500, "FOR"), entry(18000, "FIV"),
     entry(17500, "SIX"), entry(17000, "SEV"), entry(16500, "EIG"), entry(16000, "NIN"), entry(15500, "TEN"),
     entry(15000, "AAA"), entry(14500, "BBB"), entry(14000, "CCC"), entry(13500, "DDD"), entry(13000, "EEE")},
    {entry(30, "ADD"), entry(29, "SUB"), entry(28, "BRA"), entry(27, "CLC"), entry(26, "DEC"),
     entry(25, "INC"), entry(24, "CLR"), entry(23, "JMP"), entry(22, "RTS"), entry(21, "NEG"),
     entry(20, "BIC"), entry(19, "BIS"), entry(18, "COM"), entry(17, "NOP"), entry(16, "ASL")},
};
// Score 0 means any positive score ranks above a blank entry in G_eer_rank.
const hst_ent blankINI = entry(0, "   ");

void hsPowerOn() {
  std::memset(hst_data, 0, sizeof hst_data);
  // Inserts and ranks ignore anything beyond 1 x 10 until SetHSTParams widens the shape.
  HS_TABLES = 1;
  HS_TSIZE = 10;
  std::memset(statistics, 0, sizeof statistics);
  eer_gmopt = 0;
  std::memset(histogram, 0, sizeof histogram);
}

int SetHSTParams(int tables, int size) {
  // A shape of zero is accepted. G_eer_rank then returns 0, and EER_ADD_SCORE only inserts at
  // ranks up to HS_TSIZE - 1, so nothing is written.
  if (tables < 0 || tables > kMaxTables || size < 0 || size > kMaxEntries) {
    std::fprintf(stderr, "VORQS: high-score shape %d x %d refused (at most %d x %d)\n", tables, size, kMaxTables,
                 kMaxEntries);
    return 0;
  }
  HS_TABLES = tables;
  HS_TSIZE = size;
  return 1;
}

namespace {
bool inShape(int table, int entry) { return table >= 0 && table < HS_TABLES && entry >= 0 && entry < HS_TSIZE; }
}  // namespace

hst_ent* G_eer_hstr(int table, int entry) {
  // Clamps rather than refuses: table 7 reads table 3 and entry -1 reads entry 0. The pointer
  // stays inside the storage but may lie outside the shape in use.
  return &hst_data[std::clamp(table, 0, kMaxTables - 1)][std::clamp(entry, 0, kMaxEntries - 1)];
}

int G_eer_hstw(int table, int entry, const hst_ent* e) {
  if (!inShape(table, entry)) return -1;
  hst_ent* t = hst_data[table];
  // Copies bottom-up so each entry is moved before it is overwritten. With size 10 and entry 3:
  // t[9]=t[8] down to t[4]=t[3], then t[3] takes the new entry and the old t[9] is lost.
  for (int i = HS_TSIZE - 1; i > entry; --i) t[i] = t[i - 1];
  t[entry] = *e;
  return -2;
}

int G_eer_rank(int table, uint64_t score) {
  // Equal scores keep their place. With 500, 400, 400, 300, a new 400 ranks 3, below both 400s.
  if (table < 0 || table >= kMaxTables) return HS_TSIZE;
  for (int i = 0; i < HS_TSIZE; ++i)
    if (hst_data[table][i].score < score) return i;
  return HS_TSIZE;
}

void EER_ADD_SCORE(int table, const hst_ent& e) {
  const int rank = G_eer_rank(table, e.score);
  // A rank of HS_TSIZE means the score beats no entry in use.
  if (rank >= 0 && rank <= HS_TSIZE - 1) G_eer_hstw(table, rank, &e);
}

// The argument order is entry then table, the reverse of G_eer_hstr.
uint64_t HighScore(int entry, int table) { return G_eer_hstr(table, entry)->score; }

// The buffer needs room for four bytes; the length argument is not consulted.
void CopyHighName(int entry, char* buffer, int, int table) {
  const hst_ent* e = G_eer_hstr(table, entry);
  for (int i = 0; i < 3; ++i) buffer[i] = char(e->initials[i]);
  buffer[3] = 0;
}

// Overwrites in place without ranking or shifting, and with clamped indexes.
void SetHighScore(int entry, uint64_t score, const uint8_t* initials, int table) {
  hst_ent* e = G_eer_hstr(table, entry);
  e->score = score;
  std::memcpy(e->initials, initials, 3);
}

void BlankHighScores(int table) {
  // Only tables inside the shape are blanked; a table number at or beyond HS_TABLES changes
  // nothing.
  for (int t = 0; t < HS_TABLES; ++t)
    if (table == -1 || table == t)
      for (int i = 0; i < HS_TSIZE; ++i) hst_data[t][i] = blankINI;
}

namespace {
// Entry by entry through the insert, so entries beyond the shape are skipped.
int copyTables(int table, bool blank) {
  // Values outside 0-1 (other than -1) return 1 without change.
  const int first = table == -1 ? 0 : table, last = table == -1 ? 1 : table;
  if (first < 0 || last > 1) return 1;
  for (int t = first; t <= last; ++t)
    for (int i = 0; i < kExchangeEntries; ++i) G_eer_hstw(t, i, blank ? &blankINI : &DEFINI[t][i]);
  return 1;
}
}  // namespace

int ResetScores(int table) { return copyTables(table, false); }
int BlankScores(int table) { return copyTables(table, true); }

// Slot 12 reads the options word sign-extended, slot 13 always gives 8, slots 0-11 give the stored
// statistics, and any other n gives -1.
int64_t eer_gets(int n) {
  if (n == 12) return int16_t(eer_gmopt);
  if (n == 13) return 8;
  if (n >= 14 || n < 0) return -1;
  return int64_t(statistics[n]);
}

// The counters can only be cleared; the coin mode and the options are stored.
void eer_puts(int n, int64_t value) {
  if (n >= 0 && n <= 10) {
    statistics[n] = 0;
  } else if (n == 11) {
    statistics[11] = uint64_t(value);
  } else if (n == 12) {
    statistics[12] = uint64_t(value);
    // statistics[12] keeps the full value, while eer_gmopt keeps only the low 16 bits; 0x18240
    // reads back through eer_gets(12) as int16 0x8240, i.e. -32192.
    eer_gmopt = uint16_t(value);
  }
}

int eer_geth(int group, int index) {
  // Index is checked first, so a bad index gives -1 even with a bad group.
  if (index >= 20 || index < 0) return -1;
  if (group >= 8 || group < 0) return -2;
  return histogram[group][index];
}

uint16_t GetOptions() { return eer_gmopt; }

void SetOptions(uint16_t word) {
  eer_gmopt = word;
  // Sign-extended to match eer_gets(12): 0x8240 is stored with all upper bits set.
  statistics[12] = uint64_t(int64_t(int16_t(word)));
}

namespace {
bool exchangeLength(int length, const char* what) {
  if (length == kExchangeBytes) return true;
  std::fprintf(stderr, "VORQS: %s of a %d-byte high-score block refused (it holds %d)\n", what, length,
               kExchangeBytes);
  return false;
}
}  // namespace

bool ReadHighScores(uint8_t* buffer, int length) {
  if (!buffer || !exchangeLength(length, "reading")) return false;
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < kExchangeEntries; ++i) {
      const hst_ent& e = hst_data[t][i];
      // Entry i of table t starts at byte (t*15+i)*6, so table 1 entry 2 starts at 102.
      uint8_t* b = buffer + (t * kExchangeEntries + i) * 6;
      // Only the low 24 bits of the score survive; 20000 (0x4E20) packs as 0x20, 0x4E, 0x00.
      b[0] = uint8_t(e.score);
      b[1] = uint8_t(e.score >> 8);
      b[2] = uint8_t(e.score >> 16);
      std::memcpy(b + 3, e.initials, 3);
    }
  return true;
}

bool LoadHighScores(const uint8_t* buffer, int length) {
  if (!buffer || !exchangeLength(length, "loading")) return false;
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < kExchangeEntries; ++i) {
      const uint8_t* b = buffer + (t * kExchangeEntries + i) * 6;
      // Written in place by SetHighScore, not ranked and not shape-checked; entries past 15 are
      // left as they were.
      SetHighScore(i, uint64_t(b[0]) | uint64_t(b[1]) << 8 | uint64_t(b[2]) << 16, b + 3, t);
    }
  return true;
}

void SetDifficulty(int, int bonus, int, const uint8_t* settings, int) {
  // The first, third and fifth arguments are not used. An unlisted bonus leaves the bonus index at
  // 0.
  static constexpr int kBonus[4] = {5000, 3000, 8000, 12000};
  static constexpr uint16_t kTwoBits[4] = {1, 2, 0, 3};
  static constexpr uint16_t kHighBits[4] = {1, 0, 2, 3};
  uint16_t word = GetOptions();
  uint16_t bonusIndex = 0;
  for (uint16_t i = 0; i < 4; ++i)
    if (kBonus[i] == bonus) bonusIndex = i;
  // settings[0] and settings[2] are capped at 3 to index the bit tables, and settings[1] keeps
  // only its low two bits. A null settings pointer acts as all zeros.
  const uint8_t s0 = settings ? std::min<uint8_t>(settings[0], 3) : 0;
  const uint8_t s1 = settings ? settings[1] : 0;
  const uint8_t s2 = settings ? std::min<uint8_t>(settings[2], 3) : 0;
  // Clears bits 0-5 and 8-9 and keeps the rest of the current options. For example, bonus 8000
  // with settings {0, 1, 2} gives 2 | 1<<2 | 0<<4 | 1<<8 = 0x0106 in those bits.
  word = uint16_t((word & ~0x033F) | bonusIndex | (s1 & 3) << 2 | (kTwoBits[s2] & 3) << 4 | (kHighBits[s0] & 3) << 8);
  SetOptions(word);
  eer_puts(kFreePlaySlot, int64_t(kFreePlay));
}

}  // namespace vorq
