/*
 * Checks the compiled-in game table against the rules its readers depend on. The program table
 * that MakeProgramTable builds for each program of the set is compared, entry by entry, with its
 * own recomputation of which entries are null and with justELFNames. Fixed rows and columns are
 * pinned to their values: score slot sizes, the two hidden games 9 and 14, icon placement, the
 * bonus category chosen per game, and the player masks. Each test reads only the global columns
 * and BonusCategoryFor, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "menu_frame.h"
#include "game_table.h"

namespace {

// Pairs a label, used only in the failure trace, with the argument given to MakeProgramTable.
struct ProgramCase {
  const char* program;
  int ownGame;  // kVeskalGames for VESKAL and VIVUD
};

// VESKAL and VIVUD share one table, so they form one case. Each board program is listed with its
// own game; for example TIVVERY with 20 must be null at 14 and 20 only.
constexpr ProgramCase kPrograms[] = {
    {"VESKAL/VIVUD", kVeskalGames}, {"TIVVERY", 20}, {"CRUNDEL", 22}, {"GRAS", 25},
    {"HEXW", 21},                   {"HOLMG", 16},   {"WUDDLE", 24},  {"GLEDDO", 18},
    {"ZOFF", 17},                   {"VORQS", 15}};

TEST(ProgramTable, NullExactlyWhereTheProgramEmulatesTheGame) {
  for (const ProgramCase& c : kPrograms) {
    SCOPED_TRACE(c.program);
    const ProgramTable table = MakeProgramTable(c.ownGame);
    for (int i = 0; i < kProgramTableSize; ++i) {
      SCOPED_TRACE(i);
      // Recomputes ownership apart from MakeProgramTable, with i <= 13 standing for its i < 14.
      // For HOLMG (16), entries 14 and 16 are null and the other 26 carry justELFNames.
      const bool own = i == 14 || (c.ownGame == kVeskalGames ? i <= 13 : i == c.ownGame);
      if (own) {
        EXPECT_EQ(table[i], nullptr);
      } else {
        // ASSERT ends this case at the first unexpected null, before the string comparison runs.
        ASSERT_NE(table[i], nullptr);
        EXPECT_STREQ(table[i], justELFNames[i]);
      }
    }
    // A board program starts VESKAL for the 6809 and Z80 games.
    if (c.ownGame != kVeskalGames) {
      // Entry 14 is left out because every table holds null there.
      for (int i = 0; i <= 13; ++i) EXPECT_STREQ(table[i], "cdrom0:\\VESKAL.ELF;1");
    }
    // Every program names VIVUD (its typo'd disc name) and the movie player.
    EXPECT_STREQ(table[kVivudEntry], "cdrom0:\\VEVUD.UDU;1");
    EXPECT_STREQ(table[kMoviePlayerEntry], "cdrom0:\\KLOVANE.ELF;1");
  }
}

// WEXLO and HOMVA are not among kPrograms, so their entries are checked on the raw array.
TEST(ProgramTable, ProgramsOutsideTheSetAtTheirEntries) {
  EXPECT_STREQ(justELFNames[19], "cdrom0:\\WEXLO.ELF;1");
  EXPECT_STREQ(justELFNames[23], "cdrom0:\\HOMVA.ELF;1");
  for (int i = 0; i <= 14; ++i) EXPECT_STREQ(justELFNames[i], "cdrom0:\\VESKAL.ELF;1");
}

TEST(GameTable, ScoreSlotsFillTheSettingsBlockArea) {
  // 26 present flags + the slots end at 11897, where the unwritten gap starts.
  EXPECT_EQ(std::accumulate(std::begin(SaveScoreSize), std::end(SaveScoreSize), 0), 11871);
  // Games 9 and 14 take no bytes of the score area.
  EXPECT_EQ(SaveScoreSize[9], 0);
  EXPECT_EQ(SaveScoreSize[14], 0);
}

// Game 14 is the menu: it has no option bytes and a full 640x480 source rectangle. Game 9 has no
// name and no preview.
TEST(GameTable, MenuAndHiddenGameRows) {
  EXPECT_STREQ(GameNames[9], "");
  EXPECT_STREQ(PreviewFile[9], "");
  EXPECT_STREQ(GameNames[14], "");
  EXPECT_EQ(DefaultDifficulty[14], nullptr);
  EXPECT_EQ(EmulatorSurfaces[14], 3);
  EXPECT_EQ(EmulatorVideoModes[14], 8);
  const int32_t menuRect[4] = {0, 0, 640, 480};
  EXPECT_EQ(0, std::memcmp(srcRects[14], menuRect, sizeof menuRect));
  for (int g = 0; g < 26; ++g)
    if (g != 14) {
      EXPECT_NE(DefaultDifficulty[g], nullptr) << g;
    }
  // Vorq's title ends in the degree sign of the 8-bit character set.
  EXPECT_EQ(static_cast<unsigned char>(GameNames[15][4]), 0xB0);
  EXPECT_EQ(GameNames[15][5], '\0');
}

// The 24 icons are the 26 games less the two hidden ones.
TEST(GameTable, IconsCoverEveryMenuGameOnceAndNeverTheHiddenOnes) {
  int seen[26] = {};
  for (const MenuIcon& entry : icon) {
    ASSERT_LT(entry.game, 26);
    ++seen[entry.game];
    EXPECT_LT(entry.column, 4);
    EXPECT_LT(entry.row, 6);
  }
  // Each visible game has exactly one icon, and games 9 and 14 have none.
  for (int g = 0; g < 26; ++g) EXPECT_EQ(seen[g], (g == 9 || g == 14) ? 0 : 1) << g;
  EXPECT_EQ(icon[kIconCount - 1].game, 25);
}

TEST(GameTable, BonusCategoryFollowsTheListsOfTheGame) {
  struct Case {
    int game;
    int category;
  };
  // History before gallery before trivia before interviews.
  constexpr Case kCases[] = {{3, 3}, {7, 2}, {12, 0}, {6, 2}, {8, 3}, {11, 2}, {9, 0}, {14, 0},
                             {-1, 0}, {26, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.game);
    EXPECT_EQ(BonusCategoryFor(c.game), c.category);
  }
}

// Worked masks: 1 is one player with no simultaneous flag, 0x44 is four players all at once, and
// 0x43 is three players all at once.
TEST(GameTable, PlayerMasks) {
  EXPECT_EQ(MaxPlayers[11], 1);
  EXPECT_EQ(MaxPlayers[16], 0x44);
  for (int g : {12, 20, 23}) EXPECT_EQ(MaxPlayers[g], 0x43) << g;
  for (int g : {22, 24, 25}) EXPECT_EQ(MaxPlayers[g], 0x42) << g;
}

}  // namespace
