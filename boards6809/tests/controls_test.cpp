// Control mapping: each game's map into its inputs, the pause on Start,
// Select or an unplugged pad, and the option-shaped control word.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board_fixture.h"
#include "boardsz80.h"
#include "controls.h"
#include "game_table.h"
#include "machine_memory.h"
#include "menu_catalogue.h"
#include "pad.h"
#include "pads.h"
#include "shell.h"

namespace {

using boardtest::BoardTest;

constexpr uint32_t kStart = 0x10, kSelect = 0x20, kTwoPlayerStart = 0x80000000u;
constexpr uint32_t kDpadUp = 0x40, kStickUp = 0x400, kStickDown = 0x800, kStickLeft = 0x1000,
                   kStickRight = 0x2000;
constexpr uint32_t kCross = 0x40000, kCircle = 0x80000, kTriangle = 0x100000, kSquare = 0x200000,
                   kL1 = 0x400000;

class Controls : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        EmulatorPlayers = 1;
        EmulationPaused = 0;
    }
    // Pads plugged as `mask` says (bit i: pad i), read until the front end sees it.
    void plug(uint32_t mask)
    {
        HostPadsInput input;
        for (int i = 0; i < 4; ++i)
            input.pad[i].plugged = (mask >> i) & 1;
        hostPadsSetInput(input);
        for (int i = 0; i < 10 && ControllersPluggedIn() != mask; ++i)
            CheckPad();
        ASSERT_EQ(ControllersPluggedIn(), mask);
    }
    uint32_t update(int game, uint32_t pad0, uint32_t pad1 = 0, uint32_t pad2 = 0)
    {
        controls[0] = pad0;
        controls[1] = pad1;
        controls[2] = pad2;
        controls[3] = 0;
        return UpdateControls(game, controls, xaxis, yaxis);
    }
};

TEST_F(Controls, EachGamesMapSetsItsInputs)
{
    struct Case {
        int game;
        uint32_t pad0, pad1;
        std::vector<std::pair<uint16_t, uint8_t>> expected;
    };
    // Attract mode with one player chosen; no button reassignment.
    const Case kCases[] = {
        {0, kStickUp | kStickRight | kStart, 0, {{0xC824, 0x29}, {0xC826, 0x00}}},
        {0, kDpadUp, 0, {{0xC824, 0x01}}},  // direction buttons act as the left stick
        {1, kStickUp | kCross | kTriangle, 0, {{0xCC26, 0x01}, {0xCC24, 0x09}}},
        {2, kSquare | kL1, 0, {{0xC826, 0x02}, {0xC824, 0x40}}},
        {3, kStickLeft | kCross | kStart, kStickRight, {{0xC824, 0x25}, {0xC834, 0x22}}},
        {4, kCross | kStickDown | kSquare, 0, {{0xC824, 0x42}, {0xC826, 0x02}}},  // face buttons as the right stick
        {5, kCross | kStart, 0, {{0xC826, 0x11}, {0xC824, 0x77}}},
        {6, kStickUp | kCross, kStickDown, {{0xC824, 0x41}, {0xC834, 0x02}}},
        {7, kCross | kCircle, 0, {{0xC826, 0x03}, {0xC824, 0x77}}},
        {8, kStickLeft | kCross | kCircle, kStickRight, {{0xC9A4, 0xDA}, {0xC9B4, 0xDD}, {0xC9A6, 0xFF}}},
        {9, kCross, 0, {{0xD001, 0x7F}, {0xD101, 0x7F}, {0xD000, 0xFF}}},
        {10, kCross | kStart, 0, {{0xFA01, 0xEF}, {0xFA00, 0x08}}},
        {11, kCross, 0, {{0xFC01, 0xEF}, {0xFC11, 136}}},
        {12, kCross, kCross, {{0xFA01, 0xEF}, {0xFA02, 0xEF}, {0xFA04, 0xFF}}},
        {13, kStickLeft, 0, {{0xD001, 0xEE}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " pad " << std::hex << c.pad0);
        ClearMachineMemory();
        std::memset(ControlMap[c.game], 0, sizeof ControlMap[c.game]);
        update(c.game, c.pad0, c.pad1);
        for (auto [address, value] : c.expected)
            EXPECT_EQ(int(RAM[address]), int(value)) << std::hex << address;
        EXPECT_EQ(EmulationPaused, 0);
    }
}

TEST_F(Controls, InputPortsShowTheNewInputsThroughTheirSelectors)
{
    build(0);
    write(0xC805, 0x04);
    update(0, kStickUp);
    EXPECT_EQ(RAM[0xC804], 0x01);  // read at once by the processor
    write(0xC805, 0x00);           // direction register selected: the port shows it
    update(0, kStickDown);
    EXPECT_EQ(RAM[0xC804], RAM[0xC814]);
}

TEST_F(Controls, SticksOfGames5And7PickFromTheFortyNineWayGrid)
{
    struct Case {
        uint16_t x, y;
        uint8_t expected;
    };
    // A stick at rest leaves the buttons' value; positions outside 0-255
    // are held to the grid's edge.
    constexpr Case kCases[] = {{128, 128, 0x77}, {0, 0, 0x08}, {255, 255, 0x80}, {255, 0, 0x88},
                               {0x8000, 0x8000, 0x77}, {0x8000, 0, 0x88}, {0xFFFF, 0x7FFF, 0x80}};
    for (int game : {5, 7}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(::testing::Message() << "game " << game << " " << c.x << "," << c.y);
            ClearMachineMemory();
            xaxis[0] = c.x;
            yaxis[0] = c.y;
            update(game, 0);
            EXPECT_EQ(int(RAM[0xC824]), int(c.expected));
        }
    }
}

TEST_F(Controls, StickModeOfGames5And7PicksTheSticks)
{
    struct Case {
        uint8_t mode;
        uint16_t leftX, leftY, rightX, rightY;
        uint8_t expected;
    };
    // Mode 0 the left stick, 1 the right, 2 both with the right one last.
    constexpr Case kCases[] = {{0, 0, 0, 255, 255, 0x08},     {1, 0, 0, 255, 255, 0x80},
                               {1, 0, 0, 128, 128, 0x77},     {2, 0, 0, 255, 255, 0x80},
                               {2, 0, 0, 128, 128, 0x08},     {2, 128, 128, 255, 0, 0x88}};
    for (int game : {5, 7}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(::testing::Message() << "game " << game << " mode " << int(c.mode) << " right " << c.rightX
                                              << "," << c.rightY);
            ClearMachineMemory();
            EmulatorStickMode[game] = c.mode;
            xaxis[0] = c.leftX;
            yaxis[0] = c.leftY;
            xaxis[1] = c.rightX;
            yaxis[1] = c.rightY;
            update(game, 0);
            EXPECT_EQ(int(RAM[0xC824]), int(c.expected));
        }
    }
}

TEST_F(Controls, StartOrSelectOfAPlayerInPlayPauses)
{
    // Game 1 reads its players from 0xA08B: 1 = player 1 in play.
    ClearMachineMemory();
    RAM[0xA08B] = 1;
    update(1, kStart);  // a new press pauses
    EXPECT_EQ(EmulationPaused, 2);
    EmulationPaused = 0;
    update(1, kStart | kCross);  // still held, no new press: no pause; Start is taken out
    EXPECT_EQ(EmulationPaused, 0);
    EXPECT_EQ(RAM[0xCC24], 0x01);  // Cross; no Start bit 0x20
    const uint8_t inputs = RAM[0xCC24];
    update(1, kSelect | kTriangle);  // a new Select pauses; the inputs stay
    EXPECT_EQ(EmulationPaused, 2);
    EXPECT_EQ(RAM[0xCC24], inputs);
    EmulationPaused = 0;
    update(1, 0, kStart);  // pad 2 is not in play
    EXPECT_EQ(EmulationPaused, 0);
    // Players with the 0x20 flag: only Select pauses and Start stays.
    RAM[0xA08B] = 0x21;
    update(1, 0);
    update(1, kStart);
    EXPECT_EQ(EmulationPaused, 0);
    EXPECT_EQ(RAM[0xCC24] & 0x20, 0x20);
}

TEST_F(Controls, InAttractModeSelectPausesAndStartStarts)
{
    ClearMachineMemory();
    update(0, kStart);
    EXPECT_EQ(EmulationPaused, 0);
    EXPECT_EQ(RAM[0xC824] & 0x20, 0x20);
    update(0, kSelect);
    EXPECT_EQ(EmulationPaused, 1);
    // Two players chosen: Start is the two-player start.
    EmulationPaused = 0;
    EmulatorPlayers = 2;
    update(0, 0);
    update(0, kStart);
    EXPECT_EQ(RAM[0xC824] & 0x30, 0x10);
    // Pads beyond the players chosen are not read.
    EmulatorPlayers = 1;
    update(0, 0, kStickUp);
    EXPECT_EQ(RAM[0xC824], 0x00);
}

TEST_F(Controls, UnpluggedPadOfAPlayerInPlayPausesOnce)
{
    ClearMachineMemory();
    RAM[0xA08B] = 5;  // players 1 and 3
    plug(15);
    update(1, 0);
    plug(15 & ~2u);  // pad 1 (player 2) is not in play
    update(1, 0);
    EXPECT_EQ(EmulationPaused, 0);
    plug(15 & ~4u);  // player 3's pad
    update(1, 0);
    EXPECT_EQ(EmulationPaused, 8);
    EmulationPaused = 0;
    update(1, 0);  // still out: reported once
    EXPECT_EQ(EmulationPaused, 0);
    plug(15);
    update(1, 0);
    plug(15 & ~4u);
    update(1, 0);
    EXPECT_EQ(EmulationPaused, 8);
}

TEST_F(Controls, MapControlsAppliesStickDirectionAndButtonOptions)
{
    struct Case {
        const char* what;
        uint8_t stickMode, dpadMode;
        std::vector<uint8_t> slots;
        uint32_t in, out;
    };
    const Case kCases[] = {
        {"direction buttons become the left stick only", 0, 0, {}, kDpadUp, kStickUp},
        {"direction buttons kept", 0, 1, {}, kDpadUp, kDpadUp},
        {"direction buttons onto the right stick", 0, 2, {}, kDpadUp, kDpadUp | 0x4000},
        {"sticks exchanged", 1, 1, {}, kStickUp | 0x8000, 0x4000 | kStickDown},
        {"right stick onto the left", 2, 1, {}, 0x4000, 0x4000 | kStickUp},
        {"Triangle reports function 0", 0, 1, {3, 1, 4, 2}, kTriangle, kCross},
        {"Cross reports function 1", 0, 1, {3, 1, 4, 2}, kCross, kCircle},
        {"Square reports function 2, Circle 3", 0, 1, {3, 1, 4, 2}, kSquare | kCircle, kTriangle | kSquare},
        {"a slot of 9 reports nothing", 0, 1, {9, 2}, kCross, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EmulatorStickMode[0] = c.stickMode;
        EmulatorDPadMode[0] = c.dpadMode;
        std::memset(ControlMap[0], 0, 12);
        std::copy(c.slots.begin(), c.slots.end(), ControlMap[0]);
        EXPECT_EQ(MapControls(0, c.in), c.out);
    }
}

TEST_F(Controls, MapFirePadAndGasPedal)
{
    EmulatorDPadMode[4] = 0;
    EXPECT_EQ(MapFirePad(4, kCross | kSquare), kCross | kSquare | 0x4000 | 0x20000);
    EmulatorDPadMode[4] = 2;
    EXPECT_EQ(MapFirePad(4, kCircle), kCircle | kStickDown);
    EmulatorDPadMode[4] = 1;
    EXPECT_EQ(MapFirePad(4, kCircle), kCircle);

    struct Case {
        int mode;
        int8_t delta;
        int start;
        uint32_t bits;
        uint16_t leftY, rightY;
        uint8_t pedal;
    };
    constexpr Case kCases[] = {
        {0, 0, 0, 0, 0, 128, 255},       {0, 0, 0, 0, 0x8000, 128, 128}, {2, 0, 0, 0, 0, 200, 55},
        {4, 0, 0, 0xC0, 128, 128, 255},  {4, 0, 0, 0x80, 128, 128, 0},   {4, 0, 0, 0, 128, 128, 128},
        {1, 16, 100, 0, 0, 128, 255},    {1, 16, 100, 0, 120, 128, 100}, {3, 8, 100, 0, 128, 200, 29},
        {5, 10, 100, 0x40, 128, 128, 112}, {5, 10, 5, 0x80, 128, 128, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " y " << c.leftY << "/" << c.rightY);
        gasDelta = c.delta;
        yAbs = c.start;
        uint16_t y[2] = {c.leftY, c.rightY};
        EXPECT_EQ(int(GasPedal(c.mode, c.bits, y)), int(c.pedal));
    }
}

TEST_F(Controls, VelquardThrustOptionsAndTheZ80GamesStartHandling)
{
    ClearMachineMemory();
    std::memset(ControlMap[1], 0, 12);
    DisableLeftRight = 1;
    update(1, kStickLeft);
    EXPECT_EQ(RAM[0xCC24] & 0x40, 0);
    DisableLeftRight = 0;
    RAM[0xA0BB] = 0x80;  // left and right exchanged
    update(1, kStickLeft);
    EXPECT_EQ(RAM[0xCC24], 0x02);

    // Game 13 holds a start press for 30 frames.
    ClearMachineMemory();
    RAM[0xD000] = 0x80;
    update(13, kStart);
    EXPECT_EQ(RAM[0xC615], 2);
    EXPECT_EQ(DunlenStartHold, 29);
    EXPECT_EQ(RAM[0xD000] & 0x04, 0);
    for (int frame = 0; frame < 28; ++frame)
        update(13, 0);
    EXPECT_EQ(RAM[0xD000] & 0x04, 0);  // still held
    update(13, 0);
    EXPECT_EQ(DunlenStartHold, 0);
    EXPECT_EQ(RAM[0xC615], 0);

    // Game 12 forces credits once any pad is touched while port 0 bit 5 is set.
    ClearMachineMemory();
    VrxForceCredits = 0;
    update(12, 0);  // port 0 becomes 0xDF: bit 5 is not set by it
    RAM[0xFA00] = 0x20;
    update(12, 0, 0, kCross);
    EXPECT_EQ(VrxForceCredits, 1);
    EXPECT_EQ(RAM[0xE635], 3);
}

TEST_F(Controls, StartHandlingOfGames8_10And11)
{
    struct Frame {
        uint32_t pad0, pad1;
    };
    struct Case {
        const char* what;
        int game;
        uint8_t players;  // EmulatorPlayers chosen in the menu
        std::vector<std::pair<uint16_t, uint8_t>> before;
        std::vector<Frame> frames;
        std::vector<std::pair<uint16_t, uint8_t>> expected;
    };
    const Case kCases[] = {
        // Game 8, player 1 in play: Start reaches the game although play
        // removes it, pad 1's as the two-player start (both active low).
        {"8: a held Start on pad 0", 8, 1, {{0xA02F, 0x80}, {0xA05A, 1}}, {{kStart, 0}, {kStart, 0}},
         {{0xC9A4, 0xDF}, {0xC9B4, 0xDF}}},
        {"8: Start on pad 1, not in play", 8, 1, {{0xA02F, 0x80}, {0xA05A, 1}}, {{0, kStart}},
         {{0xC9A4, 0xEF}, {0xC9B4, 0xEF}}},
        {"8: in attract mode pad 1 is not read", 8, 1, {}, {{0, kStart}}, {{0xC9A4, 0xFF}, {0xC9B4, 0xFF}}},
        {"10: Start while port 0 bit 7 is set", 10, 1, {{0xFA00, 0x80}, {0xE011, 5}}, {{kStart, 0}}, {{0xE011, 2}}},
        {"10: the two-player start too", 10, 2, {{0xFA00, 0x80}, {0xE011, 5}}, {{kStart, 0}}, {{0xE011, 2}}},
        {"10: not with Cross", 10, 1, {{0xFA00, 0x80}, {0xE011, 5}}, {{kStart | kCross, 0}}, {{0xE011, 0}}},
        {"10: nothing pressed", 10, 1, {{0xFA00, 0x80}, {0xE011, 5}}, {{0, 0}}, {{0xE011, 0}}},
        {"10: port 0 bit 7 clear", 10, 1, {{0xE011, 5}}, {{kStart, 0}}, {{0xE011, 5}}},
        {"11: Start while port 0 bit 7 is set", 11, 1,
         {{0xFC00, 0x80}, {0xF42F, 7}, {0xFD1C, 0x85}, {0xFD1D, 9}, {0xFD1E, 9}, {0xFD1F, 9}}, {{kStart, 0}},
         {{0xF42F, 1}, {0xFD1C, 0x05}, {0xFD1D, 12}, {0xFD1E, 0}, {0xFD1F, 0}}},
        {"11: port 0 bit 7 clear", 11, 1, {{0xF42F, 7}, {0xFD1C, 0x05}, {0xFD1D, 9}}, {{kStart, 0}},
         {{0xF42F, 7}, {0xFD1C, 0x05}, {0xFD1D, 9}}},
        {"11: no Start", 11, 1, {{0xFC00, 0x80}, {0xF42F, 7}, {0xFD1C, 0x05}}, {{kCross, 0}},
         {{0xF42F, 7}, {0xFD1C, 0x05}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ClearMachineMemory();
        std::memset(ControlMap[c.game], 0, sizeof ControlMap[c.game]);
        EmulatorPlayers = c.players;
        for (auto [address, value] : c.before)
            RAM[address] = value;
        for (const Frame& f : c.frames) {
            EmulationPaused = 0;
            update(c.game, f.pad0, f.pad1);
        }
        EXPECT_EQ(EmulationPaused, 0);
        for (auto [address, value] : c.expected)
            EXPECT_EQ(int(RAM[address]), int(value)) << std::hex << address;
    }
}

TEST_F(Controls, ThrustOptionDropsLeftAndRightInGames1And2)
{
    struct Case {
        int game;
        uint8_t disabled;
        uint16_t port;
        uint8_t expected;  // left stick left: bit 0x40
    };
    constexpr Case kCases[] = {{1, 1, 0xCC24, 0x00}, {1, 0, 0xCC24, 0x40}, {2, 1, 0xC824, 0x00}, {2, 0, 0xC824, 0x40}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " disabled " << int(c.disabled));
        ClearMachineMemory();
        std::memset(ControlMap[c.game], 0, sizeof ControlMap[c.game]);
        DisableLeftRight = c.disabled;
        update(c.game, kStickLeft);
        EXPECT_EQ(int(RAM[c.port]), int(c.expected));
    }
}

TEST_F(Controls, QivGossinSteersAndShiftsGear)
{
    ClearMachineMemory();
    // The direction buttons reach the steering only when they are not
    // turned into the left stick (VESKAL has no option for that).
    EmulatorDPadMode[11] = 1;
    SteeringMode = 0;
    steeringDelta = 16;
    GearShiftMode = 0;
    GasMode = 4;
    RAM[0xF418] = 1;  // player 1 in play
    update(11, 0x100);  // left from straight
    EXPECT_EQ(int(RAM[0xFC10]), 0xEF);
    update(11, 0x100);  // without a stick bit last frame the position starts over
    EXPECT_EQ(int(RAM[0xFC10]), 0xEF);
    update(11, 0x100 | kStickLeft);
    update(11, 0x100 | kStickLeft);  // with one it goes on
    EXPECT_EQ(int(RAM[0xFC10]), 0xDF);
    update(11, 0x200 | kStickLeft);  // right: from the left side to straight, then on
    EXPECT_EQ(int(RAM[0xFC10]), 16);
    update(11, 0x40);  // gear up with the direction button
    EXPECT_EQ(RAM[0xFC00] & 0x10, 0x10);
    EXPECT_EQ(int(RAM[0xFC11]), 229);  // up on the pedal buttons: full
    update(11, 0x80);
    EXPECT_EQ(RAM[0xFC00] & 0x10, 0);
    SteeringMode = 1;  // left stick, absolute
    xaxis[0] = 0;
    update(11, kStickLeft);
    EXPECT_EQ(int(int8_t(RAM[0xFC10])), -64);
    xaxis[0] = 130;  // in the dead zone: kept
    update(11, kStickLeft);
    EXPECT_EQ(int(int8_t(RAM[0xFC10])), -64);
}

}  // namespace
