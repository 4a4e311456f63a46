// Initialisation of games 10-13: ROM layout, memory clear, factory high
// scores, the non-volatile window and its round trip through the settings
// block, input ports, the first run of the main Z80, and the panel picture
// of game 11 taken from a damaged image.
#include <cstring>

#include "board_runner.h"
#include "board_state.h"
#include "boardsz80.h"
#include "game_interface.h"
#include "game_table.h"
#include "interface_stand_in.h"
#include "machine_memory.h"
#include "settings_block.h"

namespace {

class VrxInit : public BoardTest {
protected:
    void start(int game) {
        im = z80test::images(game);
        InitVrxEmulator(game, im.main.data(), im.sound.data());
    }
    z80test::Images im;
};

TEST_F(VrxInit, FactoryTablesWindowsAndFirstRun) {
    struct Row { int game; int table, bytes, area, zeroed, window, windowBytes; bool runs; };
    const Row rows[] = {{10, 0x0526, 94, 0xE000, 63, 0xE014, 60, true},
                        {11, 0x13BC, 103, 0xF42B, 404, 0xF43A, 492, true},
                        {12, 0x0662, 28, 0xE631, 0, 0xE631, 28, true},
                        {13, 0x07BC, 84, 0xC600, 310, 0xC600, 394, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.game);
        resetBoardsForTest();
        std::memset(RAM + 0xC000, 0x5A, 0x2000);  // earlier contents below 0xE000
        im = z80test::images(r.game);
        for (int i = 0; i < r.bytes; ++i) im.main[r.table + i] = uint8_t(0xA0 + i);
        InitVrxEmulator(r.game, im.main.data(), im.sound.data());
        EXPECT_EQ(std::memcmp(RAM, im.main.data(), ROMBoundary), 0);
        for (int i = 0; i < r.bytes; ++i) {
            if (r.area + i == CREDITS && r.game != 10) continue;  // cleared after the copy
            ASSERT_EQ(RAM[r.area + i], uint8_t(0xA0 + i)) << i;
        }
        for (int i = 0; i < r.zeroed; ++i) ASSERT_EQ(RAM[r.area + r.bytes + i], 0) << i;
        EXPECT_EQ(CMOS, RAM + r.window);
        EXPECT_EQ(CMOSDataSize, r.windowBytes);
        EXPECT_LE(CMOSDataSize, SaveScoreSize[r.game]);
        EXPECT_EQ(RAM[CREDITS], r.game == 10 ? uint8_t(0xA0 + 0x537 - 0x526) : 0);
        EXPECT_EQ(mainZ80.regPC != 0, r.runs);
    }
    // Game 13's clear starts at 0xE000: 0xC000-0xC5FF keeps what was there.
    EXPECT_EQ(RAM[0xC100], 0x5A);
}

TEST_F(VrxInit, PerGameState) {
    start(11);
    for (uint8_t b : DirtyBG) ASSERT_EQ(b, 0xFF);
    for (uint8_t lamp : QivGossinLamp) EXPECT_EQ(lamp, 0);
    EXPECT_EQ(RAM[0xFC10], 0x80);
    EXPECT_EQ(RAM[0xFC11], 0x2D);
    EXPECT_EQ(RAM[0xFE00], 0);
    // The 32 KB of music from sound image byte 0x2000, already turned into
    // native words (the image stores each word's high byte first).
    int differing = 0;
    for (int n = 0; n < kTevraSarpSize / 2; ++n) {
        const uint16_t native = uint16_t(TevraSarpROM[2 * n] | TevraSarpROM[2 * n + 1] << 8);
        const uint16_t stored = uint16_t(im.sound[0x2000 + 2 * n] << 8 | im.sound[0x2000 + 2 * n + 1]);
        differing += native != stored;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(TevraSarpROM[2 * 5215], 4000 & 0xFF);  // the tune's first row: 4000 ticks
    EXPECT_EQ(boardsz80::tevraSarpView().lastcmd, 3);
    // Switching to game 10 leaves the music data and the lamps alone.
    QivGossinLamp[2] = 32;
    const std::vector<uint8_t> music(TevraSarpROM, TevraSarpROM + kTevraSarpSize);
    start(10);
    EXPECT_EQ(QivGossinLamp[2], 32);
    EXPECT_EQ(std::vector<uint8_t>(TevraSarpROM, TevraSarpROM + kTevraSarpSize), music);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(RAM[0xFA00 + p], 0xFF);
    // Game 12: the dip byte in port 3, sRAM untouched, the credit flag off.
    sRAM[0x1234] = 0x77;
    SkelmorDipSwitches = 0xFD;
    VrxForceCredits = 1;
    start(12);
    EXPECT_EQ(RAM[0xFA03], 0xFD);
    EXPECT_EQ(RAM[0xFA04], 0xFF);
    EXPECT_EQ(sRAM[0x1234], 0x77);
    EXPECT_EQ(VrxForceCredits, 0);
    // Game 13: the start hold cleared.
    DunlenStartHold = 12;
    DunlenStartState[3] = 1;
    start(13);
    EXPECT_EQ(DunlenStartHold, 0);
    EXPECT_EQ(DunlenStartState[3], 0);
}

// The sound board's program: 16 KB of the sound image for game 10, 8 KB
// for game 11 (its music follows), 12 KB for game 13; sRAM beyond keeps
// what it held.
TEST_F(VrxInit, SoundProgramLengths) {
    struct Row { int game; int bytes; };
    for (const Row& r : {Row{10, 0x4000}, Row{11, 0x2000}, Row{13, 0x3000}}) {
        SCOPED_TRACE(r.game);
        resetBoardsForTest();
        im = z80test::images(r.game);
        im.sound[r.bytes - 1] = 0x5A;
        im.sound[r.bytes] = 0x99;
        sRAM[r.bytes] = 0x77;
        InitVrxEmulator(r.game, im.main.data(), im.sound.data());
        EXPECT_EQ(sRAM[r.bytes - 1], 0x5A);
        EXPECT_EQ(sRAM[r.bytes], 0x77);
    }
}

// Game 11's initialisation has its first frame draw every cell, even one
// holding 0xFF (equal to its shadow's 0xFF); later frames only changed cells.
// A game switched in after it does not inherit that.
TEST_F(VrxInit, Game11FirstFrameDrawsEveryCell) {
    start(11);
    const int cell = 0x123;  // right half 0, row 18, column 3 from the right
    RAM[0xE000 + cell] = 0xFF;
    uint8_t* drawn = BG + 1024 * 32 * 18 + 32 * (15 - 3);
    ASSERT_EQ(drawn[0], 0);
    std::vector<uint8_t> surface(1024 * 512, 0);
    EmulatorZ80SysStat |= 2;
    QivProcessVideo(surface.data(), 1024, 512);
    EXPECT_EQ(drawn[0], 0x80);  // tile 127 of the test image: pen 0
    drawn[0] = 0x11;
    QivProcessVideo(surface.data(), 1024, 512);
    EXPECT_EQ(drawn[0], 0x11);
    // Game 10 after a game 11 that never drew: a cell that equals its shadow
    // (0) stays undrawn (its bitmap 0, not tile 0 in colour 0x40).
    resetBoardsForTest();
    start(11);
    start(10);
    RAM[0xF000] = RAM[0xF001] = 0;
    ProcessVrxVideo(surface.data(), 1024, 512);
    EXPECT_EQ(RAM[0x10000], 0);
}

// The window leaves through the settings block when the game is left and
// comes back after the next initialisation, as the front end moves it.
TEST_F(VrxInit, NonVolatileWindowRoundTripsThroughTheSettingsBlock) {
    for (int game : {10, 11, 12, 13}) {
        SCOPED_TRACE(game);
        resetBoardsForTest();
        ResetSettingsBlock();
        start(game);
        for (int i = 0; i < CMOSDataSize; ++i) CMOS[i] = uint8_t(i * 7 + game);
        const std::vector<uint8_t> saved(CMOS, CMOS + CMOSDataSize);
        PutSavedScores(game, CMOS, CMOSDataSize);
        start(game);
        EXPECT_NE(std::vector<uint8_t>(CMOS, CMOS + CMOSDataSize), saved);  // factory table again
        GetSavedScores(game, CMOS, CMOSDataSize);
        EXPECT_EQ(std::vector<uint8_t>(CMOS, CMOS + CMOSDataSize), saved);
    }
}

// Game 11's panel: the pixel offset at +10 of the BMP comes from the image.
TEST_F(VrxInit, PanelPictureOffsetIsBoundedWithinTheImage) {
    struct Case { const char* name; uint32_t offset; bool usable; };
    const uint32_t room = uint32_t(kZ80MainImageSize - 0x38000);
    const Case cases[] = {{"as written", 118, true},
                          {"last that fits", room - 416 * 64, true},
                          {"one past", room - 416 * 64 + 1, false},
                          {"huge", 0xFFFFFFF0u, false},
                          {"zero", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetBoardsForTest();
        im = z80test::images(11);
        for (int i = 0; i < 4; ++i) im.main[0x38000 + 10 + i] = uint8_t(c.offset >> (8 * i));
        ::testing::internal::CaptureStdout();
        InitVrxEmulator(11, im.main.data(), im.sound.data());
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(IconBitmapBase != nullptr, c.usable);
        EXPECT_EQ(out.empty(), c.usable) << out;
        EXPECT_EQ(IconPaletteBase, im.main.data() + 0x38000 + 54);
        // The renderer draws the panel's filler instead of reading past the image.
        std::vector<uint8_t> surface(1024 * 512, 0);
        EmulatorZ80SysStat = 2;
        for (int f = 0; f < 12; ++f) QivProcessVideo(surface.data(), 1024, 512);
        if (!c.usable) {
            EXPECT_EQ(surface[100 * 1024 + 500], 0x40);
        }
    }
}

}  // namespace
