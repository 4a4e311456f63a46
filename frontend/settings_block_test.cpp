// The settings block: layout, round trips, outside values and score slots.
#include "settings_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "card_fixture.h"
#include "game_table.h"
#include "menu_catalogue.h"
#include "menu_items.h"
#include "shell.h"

namespace {

// Adds nothing to CardFixture; each test gets the fixture's fresh state.
class SettingsBlockTest : public CardFixture {};

// Every stored row of the block, in block order.
std::vector<MenuItem*> storedRows()
{
    // Walks the tables in the same order as walkStoredRows (game by game, option table before
    // controller table, rows top to bottom), so index i matches the i-th value in the block.
    std::vector<MenuItem*> rows;
    for (int g = 0; g < 26; ++g)
        for (MenuItem* t : {GameOptions[g], ControllerMenus[g]})
            for (int i = 0; t[i].text; ++i)
                if (MenuRowStored(t[i]))
                    rows.push_back(&t[i]);
    return rows;
}

// An allowed value of the row chosen by `pick`.
int32_t allowedValue(const MenuItem& row, unsigned pick)
{
    // A list row takes only its listed values; pick modulo the list count selects one of them.
    if (MenuRowIsList(row)) {
        int n = MenuListCount(row.list);
        return row.list[pick % unsigned(n)];
    }
    // Counts the grid points of a range row; for example, min 0, max 99, step 1 gives 100, and
    // pick 250 yields 0 + 50 × 1 = 50.
    unsigned count = unsigned((row.max - row.min) / row.step) + 1;
    return row.min + int32_t(pick % count) * row.step;
}

TEST_F(SettingsBlockTest, FreshBlockLayout)
{
    // With zeros out of range, the first pass writes the row defaults 1..5 back into ControlMap[1]
    // before it saves.
    std::memset(ControlMap[1], 0, 12);  // out of range 1..9: the table defaults go in
    UpdateToSaveBuffer();
    EXPECT_EQ(SaveBuffer[12288], 'g');
    EXPECT_EQ(SaveBuffer[12289], EmulatorAutoSave);
    // No score was put, so every flag and slot below the marker stays zero.
    for (int i = 0; i < 12288; ++i)
        ASSERT_EQ(SaveBuffer[i], 0) << i;
    // The option area ends at 12624; nothing past it is written.
    for (int i = 12624; i < kSaveBufferSize; ++i)
        ASSERT_EQ(SaveBuffer[i], 0) << i;
    // Game 0: players, auto-save, lives, bonus (32-bit), difficulty, letters.
    EXPECT_EQ(SaveBuffer[12290], GameEmulatorPlayers[0]);
    // The auto-save switch is stored again in game 0's option rows.
    EXPECT_EQ(SaveBuffer[12291], EmulatorAutoSave);
    EXPECT_EQ(SaveBuffer[12292], DefaultLives[0]);
    int32_t bonus;
    std::memcpy(&bonus, &SaveBuffer[12293], 4);
    EXPECT_EQ(bonus, DefaultVivud[0]);
    // Letters sit at 12298 because the 4-byte bonus fills 12293..12296 and the difficulty takes
    // 12297.
    EXPECT_EQ(SaveBuffer[12298], DefaultLetters[0]);
    // Game 1's controller values start at 12311: the five buttons at 12314.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(ControlMap[1][k], k + 1);
        EXPECT_EQ(SaveBuffer[12314 + k], k + 1);
    }
    // Game 14: volume and stereo.
    EXPECT_EQ(SaveBuffer[12501], EmulatorVolume);
    EXPECT_EQ(SaveBuffer[12502], EmulatorStereo);
    // The walk sets row 0 of each table to 1, which marks the table installed.
    for (MenuItem* t : GameOptions)
        EXPECT_EQ(t[0].value, 1) << "installed";
}

TEST_F(SettingsBlockTest, RoundTripKeepsEveryValue)
{
    UpdateToSaveBuffer();
    auto rows = storedRows();
    // Pins the total count of stored rows, and so the block's size, across all 26 games.
    ASSERT_EQ(rows.size(), 277u);
    std::mt19937 rng(12345);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::vector<int32_t> chosen;
        for (MenuItem* r : rows) {
            // The auto-save switch is stored 27 times; keep its rows in step.
            int32_t v = r->variable == &EmulatorAutoSave ? int32_t(round & 1) : allowedValue(*r, rng());
            WriteMenuVariable(*r, v);
        }
        // The values are read back only after every write, because rows sharing a variable keep
        // the last value written.
        for (MenuItem* r : rows)
            chosen.push_back(ReadMenuVariable(*r));
        UpdateToSaveBuffer();
        std::vector<uint8_t> block(SaveBuffer, SaveBuffer + kSaveBufferSize);
        // Scrambles every variable so that only the load can bring the chosen values back.
        for (MenuItem* r : rows)
            WriteMenuVariable(*r, allowedValue(*r, rng()));
        UpdateFromSaveBuffer();
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(ReadMenuVariable(*rows[i]), chosen[i]) << rows[i]->text;
        // Saving the loaded values must rebuild the block byte for byte.
        UpdateToSaveBuffer();
        EXPECT_EQ(std::memcmp(block.data(), SaveBuffer, kSaveBufferSize), 0);
    }
}

TEST_F(SettingsBlockTest, BlockWithoutMarkerIsClearedAndChangesNothing)
{
    // Fills the block with 0x33 and clears the marker; the load must then zero the whole buffer
    // and touch no variable.
    std::memset(SaveBuffer, 0x33, sizeof SaveBuffer);
    SaveBuffer[12288] = 0;
    uint8_t lives = DefaultLives[3];
    uint8_t autoSave = EmulatorAutoSave;
    UpdateFromSaveBuffer();
    for (int i = 0; i < kSaveBufferSize; ++i)
        ASSERT_EQ(SaveBuffer[i], 0) << i;
    EXPECT_EQ(DefaultLives[3], lives);
    EXPECT_EQ(EmulatorAutoSave, autoSave);
}

TEST_F(SettingsBlockTest, OutOfRangeStoredValuesTakeTheRowDefault)
{
    UpdateToSaveBuffer();
    struct Case {
        const char* what;
        int offset;
        int width;
        uint32_t stored;
        std::function<int32_t()> read;
        int32_t expect;
    };
    // Each case writes `stored` little-endian at a row's offset; 0xFF in a 1-byte row is read by
    // storedValue as the signed value -1, which the row refuses.
    const Case cases[] = {
        {"lives 0xFF reads -1", 12292, 1, 0xFF, [] { return int32_t(DefaultLives[0]); }, 3},
        {"lives 100 > 99", 12292, 1, 100, [] { return int32_t(DefaultLives[0]); }, 3},
        {"bonus off the 1000 grid", 12293, 4, 12345, [] { return DefaultVivud[0]; }, 25000},
        {"bonus above the maximum", 12293, 4, 100000, [] { return DefaultVivud[0]; }, 25000},
        // Kaltivor's "_lVivud life every" at 12352 + 3: only the listed values.
        {"not in the list", 12355, 4, 26000, [] { return DefaultVivud[4]; }, 25000},
        {"in the list", 12355, 4, 50000, [] { return DefaultVivud[4]; }, 50000},
        {"volume 10", 12501, 1, 10, [] { return int32_t(EmulatorVolume); }, 9},
        {"button 0", 12314, 1, 0, [] { return int32_t(ControlMap[1][0]); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Snapshots the valid block; the copy back and reload afterwards restore the variables so
        // that one case's default does not leak into the next.
        std::vector<uint8_t> block(SaveBuffer, SaveBuffer + kSaveBufferSize);
        for (int i = 0; i < c.width; ++i)
            SaveBuffer[c.offset + i] = uint8_t(c.stored >> (8 * i));
        ::testing::internal::CaptureStdout();
        // Captures stdout to swallow the count of rejected values that the load prints.
        UpdateFromSaveBuffer();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.read(), c.expect);
        std::memcpy(SaveBuffer, block.data(), block.size());
        UpdateFromSaveBuffer();
    }
}

TEST_F(SettingsBlockTest, FirstPassFromABlockKeepsInRangeCompiledDefaults)
{
    // After a hand-off the first pass is the load: the block decides.
    UpdateToSaveBuffer();
    std::vector<uint8_t> block(SaveBuffer, SaveBuffer + kSaveBufferSize);
    // Resets the catalogue so the load below walks the tables for the first time; the zeroed
    // buttons are out of range, so the compiled defaults stay and the block then writes its stored
    // 1.
    ResetMenuCatalogue();
    std::memset(ControlMap[1], 0, 12);
    std::memcpy(SaveBuffer, block.data(), block.size());
    UpdateFromSaveBuffer();
    EXPECT_EQ(ControlMap[1][0], 1);
    EXPECT_EQ(VelquardControls[0].value, 1);
}

TEST_F(SettingsBlockTest, ScoreSlots)
{
    // Offsets are 26 plus the sizes of the earlier slots; for example, game 0 takes 1024 bytes, so
    // game 1 starts at 1050, and games 9 and 14 have empty slots (repeated offsets).
    const int offsets[26] = {26,    1050,  2074,  3098,  4122,  5146,  6170,  7194,  8218,
                             9242,  9242,  9306,  9818,  9850,  10362, 10362, 10542, 10742,
                             10842, 10892, 11072, 11222, 11272, 11592, 11772, 11822};
    for (int g = 0; g < 26; ++g)
        EXPECT_EQ(ScoreSlotOffset(g), offsets[g]) << g;
    EXPECT_EQ(ScoreSlotOffset(25) + SaveScoreSize[25], 11897);

    uint8_t src[100], dst[100];
    for (int i = 0; i < 100; ++i)
        src[i] = uint8_t(i + 1);
    std::memset(dst, 0xEE, sizeof dst);
    // Flag byte 12 is still 0, so GetSavedScores leaves dst alone.
    GetSavedScores(12, dst, 32);
    EXPECT_EQ(dst[0], 0xEE) << "no saved slot yet";

    PutSavedScores(12, src, 32);
    EXPECT_EQ(SaveBuffer[12], 1);
    // Game 12's slot is 32 bytes long, from 9818 to 9850.
    EXPECT_EQ(std::memcmp(&SaveBuffer[9818], src, 32), 0);
    GetSavedScores(12, dst, 32);
    EXPECT_EQ(std::memcmp(dst, src, 32), 0);

    // Copies never pass the game's slot.
    std::memset(SaveBuffer, 0, 12288);
    // The size 100 is clamped to the slot's 32 bytes.
    PutSavedScores(12, src, 100);
    EXPECT_EQ(std::memcmp(&SaveBuffer[9818], src, 32), 0);
    EXPECT_EQ(SaveBuffer[9850], 0) << "game 13's slot untouched";
    std::memset(dst, 0xEE, sizeof dst);
    GetSavedScores(12, dst, 100);
    // Since src[i] is i + 1, the last copied byte is 32, and byte 32 keeps the 0xEE fill.
    EXPECT_EQ(dst[31], 32);
    EXPECT_EQ(dst[32], 0xEE);

    struct Ignored {
        int game;
        const void* src;
        int size;
    };
    // Game 9's slot is empty, game 14 is refused, -1 and 26 are out of range, and a null source or
    // a size of 0 or less moves nothing.
    for (const Ignored& c : {Ignored{9, src, 45}, Ignored{14, src, 10}, Ignored{-1, src, 10},
                             Ignored{26, src, 10}, Ignored{0, nullptr, 10}, Ignored{0, src, 0},
                             Ignored{0, src, -5}}) {
        SCOPED_TRACE(c.game);
        std::vector<uint8_t> before(SaveBuffer, SaveBuffer + kSaveBufferSize);
        PutSavedScores(c.game, c.src, c.size);
        EXPECT_EQ(std::memcmp(before.data(), SaveBuffer, kSaveBufferSize), 0);
        GetSavedScores(c.game, dst, c.size);
    }
    // Clears only the present flag; the slot's bytes stay in the buffer.
    ResetScores(12);
    EXPECT_EQ(SaveBuffer[12], 0);
}

}  // namespace
