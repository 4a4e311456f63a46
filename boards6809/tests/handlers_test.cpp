// Bank, PIA, palette, CMOS and tile handlers, reached as the 6809 reaches
// them: through the device table of a board the game interface built.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board_fixture.h"
#include "cpu6800.h"
#include "cpu6809.h"
#include "devices.h"
#include "frane2_tiles.h"
#include "sample_players.h"
#include "video.h"

namespace {

using boardtest::BoardTest;

class Handlers : public BoardTest {};

TEST_F(Handlers, PaletteRegistersSetColoursZeroToFifteenOfEachBlock)
{
    struct Case {
        uint16_t address;
        uint8_t value;
        int entry;
        uint8_t red, green, blue;
    };
    // Blue divides by 224, so full blue is 218.
    constexpr Case kCases[] = {
        {0xC000, 0x07, 0, 255, 0, 0},     {0xC10F, 0x38, 15, 0, 255, 0},    {0xC205, 0xC0, 5, 0, 0, 218},
        {0xC30A, 0xFF, 10, 255, 255, 218}, {0xC003, 0x49, 3, 36, 36, 72},
    };
    build(0);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.address);
        write(c.address, c.value);
        EXPECT_EQ(RAM[c.address], c.value);
        EXPECT_EQ(EmulatorRed[c.entry], c.red);
        EXPECT_EQ(EmulatorGreen[c.entry], c.green);
        EXPECT_EQ(EmulatorBlue[c.entry], c.blue);
    }
    // Offset 16 of a block is a plain stored byte.
    uint8_t before[3] = {EmulatorRed[0], EmulatorGreen[0], EmulatorBlue[0]};
    write(0xC010, 0x3F);
    EXPECT_EQ(RAM[0xC010], 0x3F);
    EXPECT_EQ(EmulatorRed[0], before[0]);
    EXPECT_EQ(EmulatorGreen[0], before[1]);
    EXPECT_EQ(EmulatorBlue[0], before[2]);
}

TEST_F(Handlers, BankMapsTheRomImageOverTheLowWindowOnly)
{
    build(0);
    RAM[0x10100] = 0xA1;
    RAM[0x0100] = 0x5C;
    RAM[0x18FFF] = 0xB2;
    RAM[0x9000] = 0x77;
    write(0xC9A5, 0x01);  // any address of the page, stored at 0xC900
    EXPECT_EQ(RAM[0xC900], 0x01);
    EXPECT_EQ(read(0x0100), 0xA1);
    EXPECT_EQ(read(0x8FFF), 0xB2);
    EXPECT_EQ(read(0x9000), 0x77);
    write(0x0100, 0x42);  // writes still reach video RAM
    EXPECT_EQ(RAM[0x0100], 0x42);
    EXPECT_EQ(RAM[0x10100], 0xA1);
    write(0xC900, 0x00);
    EXPECT_EQ(read(0x0100), 0x42);
}

TEST_F(Handlers, VelquardBanksTheWindowAtC000AndStoresNothing)
{
    struct Case {
        uint8_t value;
        uint32_t shown;  // RAM offset that address 0xC000 shows
    };
    constexpr Case kCases[] = {{0, 0xC000}, {1, 0x10400}, {2, 0x11400}, {3, 0x12400},
                               {4, 0x13400}, {7, 0x13400}, {0x09, 0x10400}};
    build(1);
    const uint8_t romByte = RAM[0xD000];
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.value));
        RAM[c.shown + 0x123] = uint8_t(0x40 + c.value);
        write(0xD000, c.value);
        EXPECT_EQ(read(0xC123), uint8_t(0x40 + c.value));
        EXPECT_EQ(RAM[0xD000], romByte);
    }
    // The I/O page's handlers still take writes whatever the bank.
    write(0xD000, 2);
    write(0xC401, 0x0E);  // the CMOS page at 0xC400
    EXPECT_EQ(RAM[0xC401], 0x0E);
}

TEST_F(Handlers, VorthanBanksWindowsAndKeepsBanksBeyondTheImageInside)
{
    build(7);
    struct Case {
        uint8_t bank;
        uint32_t low;   // what 0x0000 shows (RAMSize: the zeros past the image)
        uint32_t high;  // what 0x4000 shows
    };
    constexpr Case kCases[] = {{7, 0x10000, 0x14000},  {0, 0x31400, 0x14000}, {3, 0x21400, 0x14000},
                               {11, 0x41400, 0x14000}, {13, 0x49400, 0x14000}, {14, RAMSize, 0x14000},
                               {15, RAMSize, 0x14000}};
    RAM[0x4D400] = 0x5A;  // where bank 14 would start
    RAM[0x14000] = 0xEE;
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.bank));
        if (c.low < RAMSize)
            RAM[c.low] = uint8_t(0x80 | c.bank);
        write(0xC980, c.bank);
        write(0xC900, 0x01);
        EXPECT_EQ(read(0x0000), c.low < RAMSize ? uint8_t(0x80 | c.bank) : 0);
        EXPECT_EQ(read(0x4000), RAM[c.high]);
        for (uint8_t* base : bus6809.blockBase) {
            EXPECT_GE(base, RAM);
            EXPECT_LE(base, RAM + RAMSize);
        }
    }
    write(0xC900, 0x00);  // ROM off: everything from RAM
    RAM[0x0000] = 0x11;
    EXPECT_EQ(read(0x0000), 0x11);
    write(0xC95F, 0x28);  // remap select, no re-map
    write(0xC9C3, 0x02);  // video control
    EXPECT_EQ(RAM[0xC940], 0x28);
    EXPECT_EQ(RAM[0xC9C0], 0x02);
    EXPECT_EQ(read(0x0000), 0x11);
}

TEST_F(Handlers, Frane2BanksSevenWindowsAndTreatsLargerValuesAsZero)
{
    constexpr uint32_t kWindows[9] = {0, 0x27400, 0x10000, 0, 0, 0x21400, 0x19400, 0, 0};
    constexpr uint8_t kValues[9] = {0, 1, 2, 3, 4, 5, 6, 7, 0xFF};
    build(8);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(int(kValues[i]));
        RAM[kWindows[i] + 0x2345] = uint8_t(i + 1);
        write(0xC800, kValues[i]);
        EXPECT_EQ(read(0x2345), uint8_t(i + 1));
    }
}

TEST_F(Handlers, Frane2BankThreeShowsTheColourPagesAndKeepsTheRomIntact)
{
    build(8);
    const std::vector<uint8_t> image(RAM + 0x10000, RAM + 0x1C001);
    RAM[0x8010] = 0x5C;  // video RAM under the colour window
    RAM[0x0100] = 0x11;
    RAM[0x9000] = 0x22;
    write(0xC800, 3);
    write(0x8010, 0xAB);  // colour 8 of page 0
    EXPECT_EQ(RAM[0x18010], 0xAB);
    EXPECT_EQ(read(0x8010), 0xAB);
    EXPECT_EQ(RAM[0x8010], 0x5C);
    EXPECT_EQ(Frane2Colour(0, 8)[0], 0xAB);
    // Every write lands 0x10000 higher: not in video or work RAM.
    write(0x0100, 0x77);
    write(0x9000, 0x66);
    write(0xBFFF, 0x55);
    EXPECT_EQ(RAM[0x0100], 0x11);
    EXPECT_EQ(RAM[0x9000], 0x22);
    EXPECT_EQ(read(0x0100), 0x11);  // bank 3 reads 0x0000-0x7FFF from video RAM
    // Leaving the bank leaves the ROM windows and the factory CMOS page as
    // the main file has them; only the colour pages keep what was written.
    write(0xC800, 6);
    EXPECT_EQ(RAM[0x18010], 0xAB);
    for (uint32_t offset = 0x10000; offset <= 0x1C000; ++offset) {
        if (offset >= 0x18000 && offset < 0x18800)
            continue;
        ASSERT_EQ(RAM[offset], image[offset - 0x10000]) << std::hex << offset;
    }
    EXPECT_EQ(read(0x8010), 0x5C);
    write(0x8010, 0x12);  // video RAM again
    EXPECT_EQ(RAM[0x8010], 0x12);
    EXPECT_EQ(RAM[0x18010], 0xAB);
}

TEST_F(Handlers, PiaDirectionAndDataRegisters)
{
    build(0);
    RAM[0xC824] = 0x5A;
    write(0xC805, 0x04);  // data register selected
    EXPECT_EQ(RAM[0xC804], 0x5A);
    EXPECT_EQ(RAM[0xC804 + 0xF0], 0x20);
    write(0xC804, 0xFF);  // a data write to an input port is dropped
    EXPECT_EQ(RAM[0xC804], 0x5A);
    write(0xC805, 0x00);  // direction register
    write(0xC804, 0x33);
    EXPECT_EQ(RAM[0xC804], 0x33);
    EXPECT_EQ(RAM[0xC814], 0x33);
    write(0xC805, 0x04);
    EXPECT_EQ(RAM[0xC804], 0x5A);
    write(0xC8F3, 0x99);  // above the ports: stored
    EXPECT_EQ(RAM[0xC8F3], 0x99);
}

TEST_F(Handlers, PiaSoundPortPostsCommandsAfterTheIdleValue)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> writes;
        uint8_t soundIndex, altSoundIndex;
    };
    const Case kCases[] = {
        {"idle then 5 posts 5", {0x3F, 0x05}, 5, 63},
        {"5 then 6 posts nothing after the 5", {0x3F, 0x05, 0x06}, 5, 63},
        {"a second command waits behind", {0x3F, 0x05, 0x3F, 0x07}, 5, 7},
        {"a third replaces the waiting one", {0x3F, 0x05, 0x3F, 0x07, 0x3F, 0x09}, 5, 9},
        {"only the low six bits", {0xFF, 0xC8}, 8, 63},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        build(0);
        write(0xC80F, 0x04);
        for (uint8_t v : c.writes)
            write(0xC80E, v);
        EXPECT_EQ(cpu6800.SoundIndex, c.soundIndex);
        EXPECT_EQ(cpu6800.AltSoundIndex, c.altSoundIndex);
        EXPECT_EQ(RAM[0xC80E], c.writes.back());
    }
    // With the direction register selected only the direction shadow changes.
    build(0);
    write(0xC80F, 0x00);
    write(0xC80E, 0x3F);
    write(0xC80E, 0x05);
    EXPECT_EQ(cpu6800.SoundIndex, 63);
    EXPECT_EQ(RAM[0xC81E], 0x05);
}

TEST_F(Handlers, FraneAndDrupoSelectTheSecondPlayersInputs)
{
    struct Case {
        int game;
        std::vector<std::pair<uint16_t, uint8_t>> writes;
        uint8_t shownAtC804, shownAtC806;
    };
    // Player 1's shadows 0x11 / 0x22, player 2's 0x33 / 0x44.
    const Case kCases[] = {
        {3, {{0xC805, 0x04}}, 0x33, 0x00},
        {3, {{0xC807, 0x08}, {0xC805, 0x04}}, 0x11, 0x00},
        {3, {{0xC805, 0x04}, {0xC807, 0x0C}}, 0x11, 0x22},
        {3, {{0xC805, 0x04}, {0xC807, 0x04}}, 0x33, 0x22},
        {6, {{0xC805, 0x04}}, 0x33, 0x44},
        {6, {{0xC805, 0x04}, {0xC807, 0x0C}}, 0x11, 0x22},
        {6, {{0xC805, 0x04}, {0xC807, 0x04}}, 0x33, 0x44},
        {6, {{0xC807, 0x08}, {0xC805, 0x04}}, 0x11, 0x22},  // 0xC807's bit 3 set: player 1 at 0xC806
        {0, {{0xC805, 0x04}, {0xC807, 0x04}}, 0x11, 0x22},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << ", " << c.writes.size() << " writes");
        build(c.game);
        RAM[0xC824] = 0x11;
        RAM[0xC826] = 0x22;
        RAM[0xC834] = 0x33;
        RAM[0xC836] = 0x44;
        for (auto [address, value] : c.writes)
            write(address, value);
        EXPECT_EQ(RAM[0xC804], c.shownAtC804);
        EXPECT_EQ(RAM[0xC806], c.shownAtC806);
    }
}

TEST_F(Handlers, Frane2PiaStrobesCommandsOnAFallingControlBit)
{
    build(8);
    write(0xC983, 0x04);
    write(0xC982, 0x47);
    EXPECT_EQ(RAM[0xC9A2], 0x47);  // the latch
    write(0xC983, 0x04);           // bit 3 stays 0: nothing
    EXPECT_EQ(cpu6800.SoundIndex, 63);
    write(0xC983, 0x0C);
    EXPECT_EQ(cpu6800.SoundIndex, 63);
    write(0xC983, 0x04);  // 1 to 0
    EXPECT_EQ(cpu6800.SoundIndex, 0x07);
    // Control 0xC981's falling bit 3 sends the byte to the sample board:
    // command 0 silences its channels.
    frane2.music = 2;
    frane2.yamaha = 0x80;
    write(0xC982, 0x00);
    write(0xC981, 0x0C);
    EXPECT_EQ(frane2.music, 2);
    write(0xC981, 0x04);
    EXPECT_EQ(frane2.music, 0);
    EXPECT_EQ(frane2.yamaha, 0);
    // Port 0xC984 with bit 3 reads the second player's shadow.
    RAM[0xC9A4] = 0xFE;
    RAM[0xC9B4] = 0xFD;
    write(0xC985, 0x0C);
    EXPECT_EQ(RAM[0xC984], 0xFD);
    write(0xC985, 0x04);
    EXPECT_EQ(RAM[0xC984], 0xFE);
    write(0xC9C7, 0x12);  // above the ports: stored
    EXPECT_EQ(RAM[0xC9C7], 0x12);
    // 0xC990 is the last port: its direction shadow takes a write; 0xC991
    // is above the ports and only stored.
    write(0xC990, 0x3C);
    EXPECT_EQ(RAM[0xC9A0], 0x3C);
    RAM[0xC9B0] = 0x77;
    write(0xC991, 0x04);
    EXPECT_EQ(RAM[0xC991], 0x04);
    EXPECT_EQ(RAM[0xC990], 0x3C);
    EXPECT_EQ(RAM[0xCA00], 0x00);
}

TEST_F(Handlers, ScrollRegistersSetTheTileWindowAndFineShift)
{
    struct Case {
        uint8_t fine, low, high;
        uint32_t tileBase;
        int shift;
    };
    constexpr Case kCases[] = {{0x80, 0x00, 0x00, 0xC000, 0xFC}, {0x80, 0x01, 0x00, 0xC000, 0x08},
                               {0x0A, 0x20, 0x01, 0xC900, 0x00}, {0x05, 0xFE, 0x07, 0xFFF0, 0xFB}};
    build(8);
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << std::hex << int(c.fine) << " " << int(c.low));
        EmulatorNewScroll = 0;
        const uint32_t before = TileBase;
        write(0xCB60, c.low);
        write(0xCB61, c.high);
        write(0xCB40, c.fine);
        EXPECT_EQ(TileBase, c.tileBase);
        EXPECT_EQ(EmulatorTileShift, c.shift);
        EXPECT_EQ(EmulatorNewScroll != 0, before != c.tileBase);
    }
}

TEST_F(Handlers, TileMapWritesRedrawVisibleCells)
{
    build(8);
    const uint8_t* tile2 = RAM + kTileGraphics + 2 * 192;
    write(0xC011, 2);  // cell 17: cell row 1, cell column 1
    const uint8_t* cell = RAM + kTileBackground + 3072 + 16;
    for (int line = 0; line < 12; ++line)
        for (int k = 0; k < 16; ++k)
            ASSERT_EQ(cell[line * 256 + k], tile2[k * 12 + line]) << line << " " << k;
    // A cell outside the window is only stored.
    std::vector<uint8_t> image(RAM + kTileBackground, RAM + kTileBackground + 156 * 256);
    write(0xC0D0, 3);
    EXPECT_EQ(RAM[0xC0D0], 3);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), RAM + kTileBackground));
}

TEST_F(Handlers, TileWindowPastFFFFWrapsWhenRedrawn)
{
    build(8);
    write(0xCB60, 0xFE);
    write(0xCB61, 0x07);  // window 0xFFF0 .. 0x00BF
    ASSERT_EQ(TileBase, 0xFFF0u);
    RAM[0x0000] = 1;  // cell 16, the first after the wrap
    EmulatorRefreshFrane2Tiles();
    EXPECT_EQ(EmulatorNewScroll, 0);
    const uint8_t* tile1 = RAM + kTileGraphics + 192;
    const uint8_t* cell16 = RAM + kTileBackground + 3072;
    EXPECT_EQ(cell16[0], tile1[0]);
    EXPECT_EQ(cell16[256 * 3 + 5], tile1[5 * 12 + 3]);
}

}  // namespace
