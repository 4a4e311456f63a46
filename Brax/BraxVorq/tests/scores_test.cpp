// High-score tables, statistics, options and the front end's exchange block.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "HS_Tables.h"

namespace vorq {
namespace {

class ScoresTest : public ::testing::Test {
protected:
  // Each test, and each loop case that calls SetUp again, starts from the same state: two tables
  // of 15 entries, both filled with their defaults (-1 selects every table).
  void SetUp() override {
    hsPowerOn();
    SetHSTParams(2, 15);
    ResetScores(-1);
  }
  // The string stops at the first zero byte, so the 4-byte buffer holds three initials and the
  // terminator.
  static std::string name(int entry, int table) {
    char b[4];
    CopyHighName(entry, b, 4, table);
    return b;
  }
  static hst_ent make(uint64_t score, const char* initials) {
    hst_ent e{score, {uint8_t(initials[0]), uint8_t(initials[1]), uint8_t(initials[2])}, {}};
    return e;
  }
};

// Storage has room past the 15-entry shape, so entry 15 exists and must stay 0 after the reset.
TEST_F(ScoresTest, DefaultTablesAreInstalled) {
  EXPECT_EQ(HighScore(0, 0), 20000u);
  EXPECT_EQ(name(0, 0), "ONE");
  EXPECT_EQ(HighScore(14, 0), 13000u);
  EXPECT_EQ(name(14, 0), "EEE");
  EXPECT_EQ(HighScore(0, 1), 30u);
  EXPECT_EQ(name(14, 1), "ASL");
  EXPECT_EQ(HighScore(15, 0), 0u);  // outside the shape: untouched
}

// A tie ranks below the existing score: 18500 equals entry 3 and lands at 4. A score equal to the
// last entry (13000) is not inserted at all.
TEST_F(ScoresTest, AddingAScoreInsertsItAtItsRank) {
  struct Case {
    uint64_t score;
    int table;
    int place;  // -1: not inserted
  } const cases[] = {
      {18500, 0, 4},   // equal to entry 3: ranks below it
      {20001, 0, 0},
      {13001, 0, 14},
      {12999, 0, -1},  // lower than the last entry
      {13000, 0, -1},
      {31, 1, 0},
      {16, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    SetUp();
    // The whole storage row is copied, including the slots past the shape, so a refused insert can
    // be checked byte for byte.
    hst_ent before[kMaxEntries];
    std::memcpy(before, hst_data[c.table], sizeof before);
    EER_ADD_SCORE(c.table, make(c.score, "ZZZ"));
    if (c.place < 0) {
      EXPECT_EQ(std::memcmp(before, hst_data[c.table], sizeof before), 0);
      continue;
    }
    EXPECT_EQ(HighScore(c.place, c.table), c.score);
    EXPECT_EQ(name(c.place, c.table), "ZZZ");
    for (int i = 0; i < c.place; ++i) EXPECT_EQ(HighScore(i, c.table), before[i].score);
    // Entries below the new one move down by one: for place 4, entry 5 now holds the old entry 4.
    for (int i = c.place + 1; i < 15; ++i) EXPECT_EQ(HighScore(i, c.table), before[i - 1].score);
    EXPECT_EQ(HighScore(15, c.table), 0u);  // the old last entry is lost, nothing leaks past the shape
  }
}

// Argument order is table, then entry. A table or entry outside the 2 x 15 shape gives -1, and the
// in-range last slot gives -2 for this low score. An oversized shape returns 0 and keeps 2 x 15.
TEST_F(ScoresTest, InsertOutsideTheShapeIsRefused) {
  const hst_ent e = make(5, "ABC");
  EXPECT_EQ(G_eer_hstw(0, 15, &e), -1);
  EXPECT_EQ(G_eer_hstw(2, 0, &e), -1);
  EXPECT_EQ(G_eer_hstw(-1, 0, &e), -1);
  EXPECT_EQ(G_eer_hstw(0, 14, &e), -2);
  EXPECT_EQ(SetHSTParams(5, 10), 0);
  EXPECT_EQ(SetHSTParams(2, 31), 0);
  EXPECT_EQ(HS_TABLES, 2);
  EXPECT_EQ(HS_TSIZE, 15);
}

// The block holds 6 bytes per entry: a 24-bit score with its low byte first, then three initials.
// Table 1 therefore starts at byte 90 (15 x 6).
TEST_F(ScoresTest, ExchangeBlockCarriesBothTables) {
  uint8_t block[kExchangeBytes];
  ASSERT_TRUE(ReadHighScores(block, kExchangeBytes));
  const uint8_t first[6] = {0x20, 0x4E, 0x00, 'O', 'N', 'E'};
  EXPECT_EQ(std::memcmp(block, first, 6), 0);
  EXPECT_EQ(block[90], 30);
  EXPECT_EQ(block[93], 'A');
  // a 24-bit table-1 score goes in and comes back whole
  block[90] = 0x45;
  block[91] = 0x23;
  block[92] = 0x01;
  ASSERT_TRUE(LoadHighScores(block, kExchangeBytes));
  EXPECT_EQ(HighScore(0, 1), 0x12345u);
  uint8_t again[kExchangeBytes];
  ASSERT_TRUE(ReadHighScores(again, kExchangeBytes));
  EXPECT_EQ(std::memcmp(block, again, kExchangeBytes), 0);
  // scores are truncated to 24 bits on the way out; no re-sorting on the way in
  SetHighScore(3, 0x1234567, reinterpret_cast<const uint8_t*>("XYZ"), 0);
  ASSERT_TRUE(ReadHighScores(again, kExchangeBytes));
  EXPECT_EQ(again[18], 0x67);
  EXPECT_EQ(again[20], 0x23);
  // another length is refused and changes nothing
  EXPECT_FALSE(ReadHighScores(again, 179));
  EXPECT_FALSE(LoadHighScores(block, 181));
  EXPECT_EQ(HighScore(3, 0), 0x1234567u);
}

// Slot 5 is cleared whatever is written. Slot 11 stores its value. Slot 12 holds the options and
// reads back as signed 16 bits, so 0x8001 reads as -32767. Slot 13 reads 8 and ignores writes.
// Slot 14 reads -1.
TEST_F(ScoresTest, StatisticsCanOnlyBeClearedExceptCoinModeAndOptions) {
  statistics[5] = 77;
  eer_puts(5, 1234);
  EXPECT_EQ(eer_gets(5), 0);
  eer_puts(11, 5);
  EXPECT_EQ(eer_gets(11), 5);
  eer_puts(12, 0x8001);
  EXPECT_EQ(GetOptions(), 0x8001);
  EXPECT_EQ(eer_gets(12), -32767);
  EXPECT_EQ(eer_gets(13), 8);
  eer_puts(13, 9);
  EXPECT_EQ(eer_gets(13), 8);
  EXPECT_EQ(eer_gets(14), -1);
  EXPECT_EQ(eer_geth(7, 19), 0);
  EXPECT_EQ(eer_geth(0, 20), -1);
  EXPECT_EQ(eer_geth(8, 0), -2);
}

// Only the bits under mask 0x033F are rebuilt; the expected words take every other bit from
// 0x8240. Each case also sets the free-play slot to kFreePlay.
TEST_F(ScoresTest, DifficultyRebuildsTheOptionsWordAndSetsFreePlay) {
  struct Case {
    int bonus;
    uint8_t settings[3];
    uint16_t options;
  } const cases[] = {
      {8000, {2, 1, 0}, (0x8240 & ~0x033F) | 2 | 1 << 2 | 1 << 4 | 2 << 8},
      {5000, {0, 0, 2}, (0x8240 & ~0x033F) | 0 | 0 << 2 | 0 << 4 | 1 << 8},
      {12000, {3, 3, 3}, (0x8240 & ~0x033F) | 3 | 3 << 2 | 3 << 4 | 3 << 8},
      {4444, {1, 2, 1}, (0x8240 & ~0x033F) | 0 | 2 << 2 | 2 << 4 | 0 << 8},
      // bytes beyond the lists are clamped to their last entry
      {3000, {200, 7, 9}, (0x8240 & ~0x033F) | 1 | 3 << 2 | 3 << 4 | 3 << 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonus);
    // Both the options and the free-play slot are reset so that no case inherits bits or free play
    // from the one before.
    SetOptions(kDefaultOptions);
    statistics[kFreePlaySlot] = 0;
    SetDifficulty(3, c.bonus, 0, c.settings, 0);
    EXPECT_EQ(GetOptions(), c.options);
    EXPECT_EQ(statistics[kFreePlaySlot], kFreePlay);
  }
}

// BlankScores zeros one table, with spaces for initials, and leaves the other alone.
// ResetScores(0) restores only table 0, and table 3 gives a return of 1.
TEST_F(ScoresTest, BlankAndResetCoverOneOrBothTables) {
  BlankScores(1);
  EXPECT_EQ(HighScore(0, 1), 0u);
  EXPECT_EQ(name(0, 1), "   ");
  EXPECT_EQ(HighScore(0, 0), 20000u);
  BlankHighScores(-1);
  EXPECT_EQ(HighScore(0, 0), 0u);
  ResetScores(0);
  EXPECT_EQ(HighScore(0, 0), 20000u);
  EXPECT_EQ(HighScore(0, 1), 0u);
  EXPECT_EQ(ResetScores(3), 1);
}

}  // namespace
}  // namespace vorq
