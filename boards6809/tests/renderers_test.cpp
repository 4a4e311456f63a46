// Frame output: the plain conversion, the rotated Murgaste renderer, and
// the Vorthan and Frane2 renderers, on video RAM set by the test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "cpu6809.h"
#include "encode6809.h"
#include "frane2_tiles.h"
#include "game_interface.h"
#include "machine_memory.h"
#include "shell.h"
#include "video.h"

namespace {

using boardtest::BoardTest;
using boardtest::kSurfaceHeight;
using boardtest::kSurfaceWidth;

class Renderers : public BoardTest {
protected:
    // Video RAM byte of every column and row: a value that names both.
    static uint8_t videoByte(int column, int row) { return uint8_t(column * 7 + row * 3); }
    static void fillVideoRam()
    {
        for (int column = 0; column < 192; ++column)
            for (int row = 0; row < 256; ++row)
                RAM[column * 256 + row] = videoByte(column, row);
    }
    void clearSurface(uint8_t v = 0xEE) { std::fill(surface.begin(), surface.end(), v); }
    void render(int g) { UpdateFrame(g, surface.data(), kSurfaceWidth, kSurfaceHeight); }
};

TEST_F(Renderers, PlainConversionWritesThreeHundredFourPixelsFromX8)
{
    for (int g : {0, 1, 2, 3, 4, 6, 20, -1}) {
        SCOPED_TRACE(g);
        ClearMachineMemory();
        fillVideoRam();
        clearSurface();
        render(g);
        for (int line : {0, 100, 255}) {
            for (int column : {0, 75, 151}) {
                EXPECT_EQ(pixel(8 + 2 * column, line), videoByte(column, line) >> 4);
                EXPECT_EQ(pixel(9 + 2 * column, line), videoByte(column, line) & 15);
            }
            EXPECT_EQ(pixel(7, line), 0xEE);
            EXPECT_EQ(pixel(312, line), 0xEE);
        }
        EXPECT_EQ(pixel(100, 256), 0xEE);
    }
}

TEST_F(Renderers, ShortSurfacesStartFurtherDownAndANullOneIsSkipped)
{
    fillVideoRam();
    std::vector<uint8_t> small(size_t(kSurfaceWidth) * 240, 0xEE);
    struct Case {
        int game, first;
    };
    for (Case c : {Case{3, 8}, Case{1, 6}, Case{2, 6}}) {
        SCOPED_TRACE(c.game);
        UpdateFrame(c.game, small.data(), kSurfaceWidth, 240);
        EXPECT_EQ(small[8], videoByte(0, c.first) >> 4);
        EXPECT_EQ(small[239 * kSurfaceWidth + 9], videoByte(0, c.first + 239) & 15);
    }
    UpdateFrame(3, nullptr, kSurfaceWidth, kSurfaceHeight);
}

TEST_F(Renderers, MurgasteIsTurnedAQuarterTurn)
{
    build(5);
    fillVideoRam();
    RAM[151 * 256 + 0] = 0x5A;
    EmulationPaused = 1;  // copy only
    clearSurface();
    render(5);
    EXPECT_EQ(pixel(0, 0), 0x0A);
    EXPECT_EQ(pixel(0, 1), 0x05);
    // Game pixel (x, y) at surface (y, 303 - x).
    for (int x : {0, 33, 302, 303}) {
        for (int y : {1, 64, 200, 255}) {
            const uint8_t b = videoByte(x / 2, y);
            EXPECT_EQ(pixel(y, 303 - x), (x & 1) ? (b & 15) : (b >> 4)) << x << "," << y;
        }
    }
    EXPECT_EQ(pixel(256, 0), 0xEE);
    EXPECT_EQ(pixel(0, 304), 0xEE);
}

TEST_F(Renderers, MurgasteRunsTheFrameBetweenItsQuarters)
{
    struct Case {
        int paused;
        uint8_t counterBefore, counterAfter;
    };
    // In step the counter goes 0x00 to 0xC0 in three slices; a pass that
    // starts at 0x80 leaves the first slice out and runs on to 0x00.
    constexpr Case kCases[] = {{0, 0x00, 0xC0}, {0, 0x40, 0xC0}, {0, 0x80, 0x00}, {1, 0x00, 0x00}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "paused " << c.paused << " from " << int(c.counterBefore));
        build(5);
        *bus6809.ScanLine = c.counterBefore;
        EmulationPaused = c.paused;
        render(5);
        EXPECT_EQ(int(*bus6809.ScanLine), int(c.counterAfter));
    }
}

TEST_F(Renderers, VorthanBackgroundColoursByLine)
{
    struct Case {
        const char* what;
        std::vector<int> flaggedLines;
        uint8_t colourByte;        // the table byte at each flagged line
        int firstChanged;          // first entry with the complemented colour; 256: none
    };
    const Case kCases[] = {
        {"no flag", {}, 0x00, 256},
        {"line 100 flagged", {100}, 0x00, 108},
        {"a flag above the picture", {3}, 0x00, 16},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        build(7);
        EmulationPaused = 1;
        RAM[0xC000] = 0x49;  // colour 0's register: red 1, green 1, blue 1
        std::memset(RAM + 0xBC00, 0, 256);
        for (int line : c.flaggedLines) {
            RAM[0xBC00 + line] = 1;
            RAM[0xBB00 + line] = c.colourByte;
        }
        render(7);
        for (int entry = 16; entry < 256; ++entry) {
            const bool changed = entry >= c.firstChanged;
            ASSERT_EQ(EmulatorRed[entry], changed ? 255 : 36) << entry;
            ASSERT_EQ(EmulatorGreen[entry], changed ? 255 : 36) << entry;
            ASSERT_EQ(EmulatorBlue[entry], changed ? 218 : 72) << entry;
        }
        EXPECT_EQ(EmulatorRed[0], 0);
    }
}

TEST_F(Renderers, VorthanShowsBackgroundBehindZeroPixelsAndErases)
{
    build(7);
    std::memset(RAM, 0, 0x9800);
    RAM[8] = 0x30;  // column 0, row 8
    RAM[149 * 256 + 247] = 0x0F;
    RAM[150 * 256 + 100] = 0x77;  // beyond the shown columns
    RAM[20] = 0x44;               // above the erased rows
    RAM[30] = 0x55;
    write(0xC9C0, 0x02);          // erase on
    EmulationPaused = 1;
    clearSurface();
    render(7);
    EXPECT_EQ(pixel(10, 0), 3);
    EXPECT_EQ(pixel(11, 0), 16);
    EXPECT_EQ(pixel(308, 239), 255);  // row 247's background entry
    EXPECT_EQ(pixel(309, 239), 15);
    EXPECT_EQ(pixel(9, 0), 0xEE);
    EXPECT_EQ(pixel(310, 0), 0xEE);
    // Both halves were erased after they were copied; rows 0-23 and the
    // columns from 150 on keep their bytes.
    EXPECT_EQ(RAM[30], 0);
    EXPECT_EQ(RAM[149 * 256 + 247], 0);
    EXPECT_EQ(RAM[8], 0x30);
    EXPECT_EQ(RAM[150 * 256 + 100], 0x77);
    EXPECT_EQ(RAM[20], 0x44);
    // Running with the counter at 0x80: one slice, which brings it back to 0.
    EmulationPaused = 0;
    *bus6809.ScanLine = 0x80;
    render(7);
    EXPECT_EQ(*bus6809.ScanLine, 0x00);
    render(7);  // with the counter at 0 no slice runs
    EXPECT_EQ(*bus6809.ScanLine, 0x00);
}

TEST_F(Renderers, VorthanTestsTheEraseBitBeforeEachHalfsClear)
{
    struct Case {
        uint8_t before, setBySlice;
        bool topCleared, bottomCleared;
    };
    // The slice between the halves changes the video control byte.
    constexpr Case kCases[] = {{0x00, 0x02, false, true}, {0x02, 0x00, true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "erase bit " << int(c.before) << " then " << int(c.setBySlice));
        build(7);
        encoder::Asm6809 a(0xD400);
        a("LDA #$" + std::to_string(c.setBySlice));
        a("STA $C9C0");
        a.label("idle");
        a("BRA idle");
        a.loadInto(RAM);
        Rebase6809(0xD400);
        write(0xC9C0, c.before);
        RAM[30] = 0x55;   // column 0, row 30: top half
        RAM[200] = 0x66;  // row 200: bottom half
        EmulationPaused = 0;
        *bus6809.ScanLine = 0x80;
        render(7);
        ASSERT_EQ(RAM[0xC9C0], c.setBySlice);  // the slice ran
        EXPECT_EQ(RAM[30], c.topCleared ? 0 : 0x55);
        EXPECT_EQ(RAM[200], c.bottomCleared ? 0 : 0x66);
    }
}

TEST_F(Renderers, Frane2MergesForegroundOverTheTileBackground)
{
    build(8);
    EmulatorNewScroll = 0;
    std::memset(RAM, 0, 0x9000);
    std::memset(RAM + kTileBackground, 0, 160 * 256);
    RAM[5] = 0x12;                    // column 0, row 5
    RAM[kTileBackground + 5] = 0xAB;  // background image column 0
    RAM[kTileBackground + 2 * 256 + 6] = 0xCD;
    EmulatorTileShift = 0;
    clearSurface();
    render(8);
    EXPECT_EQ(pixel(5, 287), 0xA1);
    EXPECT_EQ(pixel(5, 286), 0xB2);
    EXPECT_EQ(pixel(256, 0), 0xEE);
    // Shifts 4 and 5 both start the background at image column 2.
    for (int shift : {4, 5}) {
        EmulatorTileShift = shift;
        render(8);
        EXPECT_EQ(pixel(6, 287), 0xC0);
        EXPECT_EQ(pixel(6, 286), 0xD0);
    }
}

TEST_F(Renderers, Frane2ShowsVideoRamBehindTheColourWindowUnderBankThree)
{
    build(8);
    EmulatorNewScroll = 0;
    std::memset(RAM + kTileBackground, 0, 160 * 256);
    EmulatorTileShift = 0;
    for (uint32_t i = 0; i < 0x800; ++i) {
        RAM[0x8000 + i] = 0x12;   // video columns 128-135
        RAM[0x18000 + i] = 0x34;  // the colour pages
    }
    write(0xC800, 3);
    clearSurface();
    render(8);
    // Column c at surface lines 287 - 2c (left pixels) and 286 - 2c.
    for (int column : {128, 135}) {
        EXPECT_EQ(pixel(0, 287 - 2 * column), 0x01);
        EXPECT_EQ(pixel(255, 286 - 2 * column), 0x02);
    }
}

TEST_F(Renderers, Frane2PaletteFromTheColourPages)
{
    build(8);
    write(0xCB00, 2);  // foreground page
    write(0xCB20, 5);  // background page
    write(0xC800, 3);  // colour pages at 0x8000
    write(0x8000 + 2 * 32 + 3 * 2, 0xF0);      // page 2 colour 3: green 15, red 0
    write(0x8000 + 2 * 32 + 3 * 2 + 1, 0x8F);  // blue 15, intensity 8
    write(0x8000 + 5 * 32 + 7 * 2, 0x0F);      // page 5 colour 7: red 15
    write(0x8000 + 5 * 32 + 7 * 2 + 1, 0xF0);  // intensity 15
    render(8);
    for (int b : {0, 7, 15}) {
        EXPECT_EQ(EmulatorRed[16 * b + 3], 0);
        EXPECT_EQ(EmulatorGreen[16 * b + 3], 136);
        EXPECT_EQ(EmulatorBlue[16 * b + 3], 136);
    }
    EXPECT_EQ(EmulatorRed[0x70], 255);  // foreground 0 over background 7
    EXPECT_EQ(EmulatorGreen[0x70], 0);
    // A new background page changes only the entries of foreground 0.
    std::vector<uint8_t> red(EmulatorRed, EmulatorRed + 256);
    write(0xCB20, 6);
    render(8);
    for (int entry = 0; entry < 256; ++entry)
        if (entry & 15) {
            ASSERT_EQ(EmulatorRed[entry], red[size_t(entry)]) << entry;
        }
    // The 2 KB hold pages 0-63: page 66 is page 2.
    write(0xCB00, 66);
    RAM[0x18000 + 66 * 32 + 3 * 2] = 0x0F;  // past the pages: not a colour
    render(8);
    EXPECT_EQ(EmulatorRed[3], 0);
    EXPECT_EQ(EmulatorGreen[3], 136);
}

TEST_F(Renderers, SurfacesTooSmallAreRefusedWithOneLine)
{
    struct Case {
        int game;
        int pitch, height;
        const char* line;
    };
    const Case kCases[] = {
        {5, 1024, 300, "UpdateMurgasteFrame, surface of 1024 x 300 cannot hold 256 x 304: not drawn\n"},
        {7, 300, 512, "UpdateVorthanFrame, surface of 300 x 512 cannot hold 310 x 240: not drawn\n"},
        {8, 1024, 280, "UpdateFrane2Frame, surface of 1024 x 280 cannot hold 256 x 288: not drawn\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.game);
        build(c.game);
        std::vector<uint8_t> small(size_t(c.pitch) * c.height, 0xEE);
        testing::internal::CaptureStdout();
        for (int i = 0; i < 3; ++i)
            UpdateFrame(c.game, small.data(), c.pitch, c.height);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0xEE; }));
    }
}

}  // namespace
