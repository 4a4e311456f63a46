// Options into the CMOS cells, the settings checksum, and high scores
// through the CMOS window and the settings block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board_fixture.h"
#include "cmos.h"
#include "controls.h"
#include "cpu6809.h"
#include "machine_memory.h"
#include "game_interface.h"
#include "game_table.h"
#include "sample_players.h"
#include "settings_block.h"

namespace {

using boardtest::BoardTest;

class Cmos : public BoardTest {
protected:
    std::vector<uint8_t> cells(int first, int count) const { return {CMOS + first, CMOS + first + count}; }
    uint8_t settings[32] = {};
};

TEST_F(Cmos, OptionsLandInTheGamesCells)
{
    struct Case {
        const char* what;
        int game;
        uint8_t lives;
        uint32_t bonus, vivud2;
        std::vector<uint8_t> settings;
        uint8_t letters;
        int first;
        std::vector<uint8_t> expected;
    };
    const Case kCases[] = {
        {"Plinset bonus 25000, 3 lives", 0, 3, 25000, 0, {5}, 20, 0, {2, 5, 0, 3}},
        {"Plinset pricing", 0, 3, 25000, 0, {5}, 20, 6, {0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Plinset difficulty and letters", 0, 3, 25000, 0, {5}, 20, 20, {0, 5, 2, 0}},
        {"Velquard bonus 10000 in three cells", 1, 3, 10000, 0, {5, 15, 5, 1}, 0, 129, {0, 1, 0}},
        {"Velquard lives and difficulties", 1, 3, 10000, 0, {5, 15, 5, 1}, 0, 133, {0, 3}},
        {"Velquard fixed cells", 1, 3, 10000, 0, {5, 15, 5, 1}, 0, 149, {0, 1, 0, 5, 1, 5, 0, 0, 0, 5}},
        {"Kaltivor's extended pricing", 4, 3, 25000, 0, {5}, 20, 4, {0, 9, 0, 1, 0, 4, 0, 1, 0, 1, 0, 0, 0, 0}},
        {"Murgaste both bonuses and options", 5, 3, 30000, 30000, {5, 1}, 0, 0, {3, 0, 3, 0, 0, 3, 0, 5, 0, 1}},
        {"Drupo seconds per wave first", 6, 3, 25000, 0, {5, 40}, 20, 0, {4, 0, 0, 3, 2, 5}},
        {"Vorthan bonus 100000 in tens of thousands", 7, 3, 100000, 0, {5}, 0, 0, {1, 0, 0, 3}},
        {"Frane2 cells", 8, 5, 25000, 0, {5, 1, 1}, 20, 22, {0, 5, 2, 0}},
        {"a two-cell field keeps two digits", 0, 123, 25000, 0, {5}, 20, 2, {2, 3}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        build(c.game);
        std::memset(settings, 0, sizeof settings);
        std::copy(c.settings.begin(), c.settings.end(), settings);
        EmulatorDifficulty(c.game, c.lives, c.bonus, c.vivud2, settings, c.letters);
        EXPECT_EQ(cells(c.first, int(c.expected.size())), c.expected);
    }
}

TEST_F(Cmos, ChecksumCoversTheSettingsCells)
{
    build(0);
    std::memset(CMOS, 0, 1024);
    CMOSCheckSum(140, 0, 35);
    EXPECT_EQ(cells(140, 2), (std::vector<uint8_t>{3, 0x37}));
    CMOS[0] = 0x1F;  // only the low four bits count
    CMOS[35] = 9;
    CMOS[36] = 9;  // outside the range
    CMOSCheckSum(140, 0, 35);
    EXPECT_EQ(cells(140, 2), (std::vector<uint8_t>{4, 0x4F}));
    // After the options the checksum matches the cells the game tests.
    build(7);
    uint8_t options[32] = {5};
    EmulatorDifficulty(7, 3, 100000, 0, options, 0);
    uint8_t sum = 0x37;
    for (int i = 0; i <= 35; ++i)
        sum = uint8_t(sum + (CMOS[i] & 15));
    EXPECT_EQ(CMOS[141], sum);
    EXPECT_EQ(CMOS[140], sum >> 4);
}

TEST_F(Cmos, Velquard2DifficultyRowsAndAnUnknownDifficulty)
{
    build(2);
    settings[9] = 4;
    settings[8] = 0;
    EmulatorDifficulty(2, 3, 10000, 0, settings, 20);
    EXPECT_EQ(std::vector<uint8_t>(settings, settings + 5), (std::vector<uint8_t>{5, 50, 2, 6, 1}));
    EXPECT_EQ(cells(24, 4), (std::vector<uint8_t>{0, 5, 5, 0}));
    EXPECT_EQ(DisableLeftRight, 1);
    // A difficulty outside 1-5 (a damaged save) leaves bytes 0-4 as they are.
    settings[9] = 200;
    settings[0] = 7;
    EmulatorDifficulty(2, 3, 10000, 0, settings, 20);
    EXPECT_EQ(settings[0], 7);
    EXPECT_EQ(cells(24, 2), (std::vector<uint8_t>{0, 7}));
}

TEST_F(Cmos, WindowsAndOptionGlobalsOfEveryGame)
{
    struct Case {
        int game;
        uint32_t window;
        int size;
    };
    // Games 0-8 after their build; 10-13 as the options set them.
    constexpr Case kCases[] = {{0, 0xCC00, 1024}, {1, 0xC400, 1024}, {5, 0xCC00, 1024}, {8, 0xCC00, 1024},
                               {10, 0xE014, 60},  {11, 0xF43A, 492},  {12, 0xE631, 28},  {13, 0xC600, 394}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.game);
        if (c.game < 9)
            build(c.game);
        std::memset(settings, 0, sizeof settings);
        EmulatorDifficulty(c.game, 3, 20000, 30000, settings, 0);
        EXPECT_EQ(CMOS, RAM + c.window);
        EXPECT_EQ(CMOSDataSize, c.size);
    }
    // Game 8's music option and game 12's dip switches.
    build(8);
    settings[2] = 1;
    EmulatorDifficulty(8, 3, 20000, 0, settings, 20);
    EXPECT_EQ(EmulatorMusicEnable, 1);
    settings[0] = 3;
    settings[1] = 1;
    EmulatorDifficulty(12, 0, 0, 0, settings, 0);
    EXPECT_EQ(RAM[0xFA03], 0xF9);
    // The menu leaves the window at 0xCC00 and touches no memory.
    std::vector<uint8_t> before(RAM, RAM + 0x10000);
    EmulatorDifficulty(14, 3, 0, 0, nullptr, 0);
    EXPECT_EQ(CMOS, RAM + 0xCC00);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), RAM));
}

TEST_F(Cmos, ClearScoresRestoresTheScoreCellsFromTheFactoryPage)
{
    struct Case {
        int game;
        uint16_t start, end;
    };
    constexpr Case kCases[] = {{0, 0xCD00, 0xD000}, {1, 0xC41D, 0xC47D}, {2, 0xCD38, 0xD000},
                               {3, 0xCD3E, 0xD000}, {4, 0xCD32, 0xD000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.game);
        build(c.game);
        std::memset(CMOS, 0xEE, 1024);
        cpu6809.regPC = RAM;
        ClearScores(c.game);
        const uint8_t* factory = RAM + (c.game == 1 ? 0x10000 : 0x19000);
        for (uint32_t a = (c.start & 0xFC00); a < (c.start & 0xFC00) + 0x400u; ++a) {
            const bool score = a >= c.start && a < c.end;
            ASSERT_EQ(CMOS[a & 0x3FF], score ? factory[a & 0x3FF] : 0xEE) << std::hex << a;
        }
        // The processor restarts at the word at 0xFFFC.
        EXPECT_EQ(cpu6809.regPC, RAM + (RAM[0xFFFC] << 8 | RAM[0xFFFD]));
    }
}

TEST_F(Cmos, HighScoresRoundTripThroughTheSettingsBlockWithTheirChecksum)
{
    // Play game 0 so its program writes a high score, leave it, come back.
    const uint16_t cell = 0xCD00;
    auto highScore = [&] { return uint8_t(CMOS[cell & 0x3FF] << 4 | CMOS[(cell & 0x3FF) + 1]); };
    switchTo(0);
    passes(60);
    EXPECT_EQ(highScore(), 3);  // the factory page's
    for (int press = 0; press < 5; ++press) {
        passes(2, 0x400);  // stick up: a new input bit
        passes(2);
    }
    const uint8_t high = highScore();
    ASSERT_EQ(high, 5);
    const uint8_t checksum[2] = {CMOS[140], CMOS[141]};
    PutSavedScores(0, CMOS, CMOSDataSize);
    switchTo(4);
    switchTo(0);
    EXPECT_EQ(highScore(), 3);  // a fresh board has the factory page
    GetSavedScores(0, CMOS, CMOSDataSize);
    EmulatorDifficulty(0, DefaultLives[0], uint32_t(DefaultVivud[0]), uint32_t(DefaultVivud2[0]), DefaultDifficulty[0],
                       DefaultLetters[0]);
    EXPECT_EQ(highScore(), high);
    EXPECT_EQ(CMOS[140], checksum[0]);
    EXPECT_EQ(CMOS[141], checksum[1]);
}

}  // namespace
