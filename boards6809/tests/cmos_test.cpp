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

// cells copies a range of the current CMOS window out by value, so a comparison shows the cells as
// they were when taken. settings is the option array handed to EmulatorDifficulty.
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
    // Each row builds the game, applies the options and compares expected.size() cells from first.
    // In the first row cells 0-1 hold the bonus 25000 as 2, 5 and cells 2-3 hold the 3 lives as 0,
    // 3. The last row shows that 123 lives in that two-cell field keep only 2, 3.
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
        // Building per case gives every row a freshly loaded board. The memset then copy leaves
        // every settings byte past the row's list at zero.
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
    // On a zeroed page the range 0-35 gives 3, 0x37 in cells 140-141. Adding 0xF from cell 0's low
    // four bits and 9 from cell 35 moves the low cell to 0x4F (0x37 + 0x18). Cell 36 lies outside
    // the range and adds nothing.
    CMOSCheckSum(140, 0, 35);
    EXPECT_EQ(cells(140, 2), (std::vector<uint8_t>{3, 0x37}));
    CMOS[0] = 0x1F;  // only the low four bits count
    CMOS[35] = 9;
    CMOS[36] = 9;  // outside the range
    CMOSCheckSum(140, 0, 35);
    EXPECT_EQ(cells(140, 2), (std::vector<uint8_t>{4, 0x4F}));
    // After the options, on a cleared page but for the range's last cell (1)
    // and the cell after it (4), each game's checksum cells.
    struct Case {
        int game;
        uint32_t bonus, vivud2;
        std::vector<uint8_t> settings;
        uint8_t letters;
        int last, cell;
        uint8_t high, low;
    };
    // The expected low cell is 0x37 plus the sum in each comment: 0x37 + 26 = 0x51, 0x37 + 30 =
    // 0x55 and 0x37 + 25 = 0x50.
    const Case kCases[] = {
        // 1, 0 | 0, 3 | 0, 9, 0, 1, 0, 4, 0, 1, 0, 1 | 0, 5 | 1: 26 over 0x37.
        {7, 100000, 0, {5}, 0, 35, 140, 5, 0x51},
        // 2, 5 | 0, 5 | 0, 1 | 0, 9 | 0, 5 | 2, 0 | 1: 30 over 0x37.
        {8, 25000, 0, {5, 1, 1}, 20, 37, 142, 5, 0x55},
        // 3, 0 | 3, 0 | 0, 3 | 0, 5 | 0, 1 | 0, 9 | 1: 25 over 0x37.
        {5, 30000, 30000, {5, 1}, 0, 35, 40, 5, 0x50},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.game);
        build(c.game);
        std::memset(CMOS, 0, 1024);
        CMOS[c.last] = 1;
        // The 4 after the range's last cell would change the sum if the range ran one cell too
        // far.
        CMOS[c.last + 1] = 4;
        std::memset(settings, 0, sizeof settings);
        std::copy(c.settings.begin(), c.settings.end(), settings);
        // Game 8 takes 5 lives, as in its row of the first test; the others take 3.
        EmulatorDifficulty(c.game, c.game == 8 ? 5 : 3, c.bonus, c.vivud2, settings, c.letters);
        EXPECT_EQ(cells(c.cell, 2), (std::vector<uint8_t>{c.high, c.low}));
    }
}

TEST_F(Cmos, Velquard2DifficultyRowsAndAnUnknownDifficulty)
{
    build(2);
    // Difficulty 4 in byte 9 selects a row that rewrites bytes 0-4 to 5, 50, 2, 6, 1. Byte 0 then
    // reaches cells 24-25 as the two digits 0, 5. Byte 8 at 0 sets DisableLeftRight, as the thrust
    // test's game 2 rows show.
    settings[9] = 4;
    settings[8] = 0;
    EmulatorDifficulty(2, 3, 10000, 0, settings, 20);
    EXPECT_EQ(std::vector<uint8_t>(settings, settings + 5), (std::vector<uint8_t>{5, 50, 2, 6, 1}));
    EXPECT_EQ(cells(24, 4), (std::vector<uint8_t>{0, 5, 5, 0}));
    EXPECT_EQ(DisableLeftRight, 1);
    // A difficulty outside 1-5 (a damaged save) leaves bytes 0-4 as they are.
    settings[9] = 200;
    // The 7 stays in byte 0 and still reaches cells 24-25 as 0, 7.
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
        // Games 10-13 are not built, since the archive holds only games 0-8. The options call
        // alone moves the window and sets its size, and game 1's window sits at 0xC400 rather than
        // 0xCC00.
        if (c.game < 9)
            build(c.game);
        std::memset(settings, 0, sizeof settings);
        EmulatorDifficulty(c.game, 3, 20000, 30000, settings, 0);
        EXPECT_EQ(CMOS, RAM + c.window);
        EXPECT_EQ(CMOSDataSize, c.size);
    }
    // Game 8's music option and game 12's dip switches.
    build(8);
    // Byte 2 set to 1 turns game 8's music on; for game 12, bytes 0 and 1 together produce 0xF9 at
    // 0xFA03.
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

TEST_F(Cmos, OptionsOfTheZ80GamesLandInTheirWorkRam)
{
    struct Case {
        const char* what;
        int game;
        uint8_t lives;
        uint32_t bonus, vivud2;
        std::vector<uint8_t> settings;
        std::vector<std::pair<uint16_t, uint8_t>> before, expected;
    };
    // The before bytes seed the dip-switch byte so both directions show. 0x83 becomes 0x80,
    // clearing the low two bits, and 0x40 becomes 0x43, setting them, with the other bits kept.
    const Case kCases[] = {
        {"Brimmo", 10, 4, 25000, 40000, {2}, {},
         {{0xE005, 4}, {0xE05C, 25}, {0xE00D, 2}, {0xE00E, 5}, {0xE00F, 2}, {0xE010, 5}, {0xE05D, 40}, {0xE006, 2}}},
        {"QivGossin, 60 s and attract sound: both dip bits clear", 11, 3, 35000, 70000, {3, 60, 1}, {{0xFC03, 0x83}},
         {{0xF433, 3}, {0xF434, 5}, {0xF435, 7}, {0xF436, 0}, {0xF432, 3}, {0xFC03, 0x80}}},
        {"QivGossin, 90 s and no attract sound: both dip bits set", 11, 3, 35000, 70000, {1, 90, 0}, {{0xFC03, 0x40}},
         {{0xF432, 1}, {0xFC03, 0x43}}},
        {"MorvekDunlen", 13, 5, 123000, 0, {4}, {}, {{0xC606, 5}, {0xC60F, 1}, {0xC610, 2}, {0xC611, 3}, {0xC608, 4}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Memory is cleared rather than a board built, so only the options' writes and the seeded
        // bytes are in RAM.
        ClearMachineMemory();
        for (auto [address, value] : c.before)
            RAM[address] = value;
        std::memset(settings, 0, sizeof settings);
        std::copy(c.settings.begin(), c.settings.end(), settings);
        EmulatorDifficulty(c.game, c.lives, c.bonus, c.vivud2, settings, 0);
        for (auto [address, value] : c.expected)
            EXPECT_EQ(int(RAM[address]), int(value)) << std::hex << address;
    }
    // Game 11's control options.
    const uint8_t qiv[10] = {1, 60, 0, 1, 12, 250, 2, 5, 0, 1};
    std::copy(qiv, qiv + 10, settings);
    EmulatorDifficulty(11, 3, 0, 0, settings, 0);
    EXPECT_EQ(EmulatorMusicEnable, 1);
    EXPECT_EQ(steeringDelta, 12);
    EXPECT_EQ(gasDelta, -6);
    EXPECT_EQ(SteeringMode, 2);
    EXPECT_EQ(GasMode, 5);
    EXPECT_EQ(GearShiftMode, 1);
}

TEST_F(Cmos, ThrustOptionSetsDisableLeftRight)
{
    struct Case {
        int game, byte;
        uint8_t value, disabled;
    };
    constexpr Case kCases[] = {{1, 3, 0, 1}, {1, 3, 1, 0}, {2, 8, 0, 1}, {2, 8, 1, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " byte " << c.byte << " = " << int(c.value));
        std::memset(settings, 0, sizeof settings);
        settings[c.byte] = c.value;
        // DisableLeftRight starts at the opposite of the expected value, so each case proves the
        // call wrote it.
        DisableLeftRight = uint8_t(1 - c.disabled);
        EmulatorDifficulty(c.game, 3, 10000, 0, settings, 0);
        EXPECT_EQ(DisableLeftRight, c.disabled);
    }
}

TEST_F(Cmos, ClearScoresRestoresTheScoreCellsFromTheFactoryPage)
{
    struct Case {
        int game;
        uint16_t first, last;  // the cells restored
    };
    // Each range stops one cell short of its listed end.
    constexpr Case kCases[] = {{0, 0xCD00, 0xCFFE}, {1, 0xC41D, 0xC47B}, {2, 0xCD38, 0xCFFE},
                               {3, 0xCD3E, 0xCFFE}, {4, 0xCD32, 0xCFFE}, {5, 0xCD00, 0xCFFE},
                               {6, 0xCD00, 0xCFFE}, {7, 0xCD00, 0xCFFE}, {8, 0xCD00, 0xCFFE}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.game);
        build(c.game);
        // Filling with 0xEE makes any cell outside the restored range visible. regPC is set to a
        // known value before the call.
        std::memset(CMOS, 0xEE, 1024);
        cpu6809.regPC = RAM;
        ClearScores(c.game);
        // The factory page for game 1 starts at RAM + 0x10000 and the others at RAM + 0x19000. It
        // is indexed by the cell's offset in the 1 KB window.
        const uint8_t* factory = RAM + (c.game == 1 ? 0x10000 : 0x19000);
        // The loop walks the whole 1 KB window holding first: 0xC41D & 0xFC00 = 0xC400, so
        // 0xC400-0xC7FF is checked, each cell through a & 0x3FF.
        for (uint32_t a = (c.first & 0xFC00); a < (c.first & 0xFC00) + 0x400u; ++a) {
            const bool score = a >= c.first && a <= c.last;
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
    // The score sits in window cells 0x100-0x101 (0xCD00 & 0x3FF), one digit each. The first cell
    // gives the high four bits, so cells 0, 5 read as 5.
    auto highScore = [&] { return uint8_t(CMOS[cell & 0x3FF] << 4 | CMOS[(cell & 0x3FF) + 1]); };
    switchTo(0);
    passes(60);
    EXPECT_EQ(highScore(), 3);  // the factory page's
    // Two passes with stick up and two released make each press a new input bit to the game's
    // program.
    for (int press = 0; press < 5; ++press) {
        passes(2, 0x400);  // stick up: a new input bit
        passes(2);
    }
    const uint8_t high = highScore();
    ASSERT_EQ(high, 5);
    // The checksum cells are kept so the restore can be shown to reproduce them.
    const uint8_t checksum[2] = {CMOS[140], CMOS[141]};
    // Switching to game 4 and back rebuilds game 0 with the factory page. The saved scores are
    // then read back, and the options call with the defaults must recompute the same checksum.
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
