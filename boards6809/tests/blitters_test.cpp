// The three blitters, programmed through their registers as a game does.
#include <gtest/gtest.h>

#include <vector>

#include "board_fixture.h"
#include "cpu6809.h"

namespace {

using boardtest::BoardTest;

struct Registers {
    uint8_t control, colour;
    uint16_t source, destination;
    uint8_t width, height;  // as written (before any exclusive-or)
};

class Blitters : public BoardTest {
protected:
    // Writes the registers, then the control byte that starts the blit;
    // returns the cycles charged.
    int32_t blit(uint16_t base, const Registers& r)
    {
        write(uint16_t(base + 1), r.colour);
        write(uint16_t(base + 2), uint8_t(r.source >> 8));
        write(uint16_t(base + 3), uint8_t(r.source));
        write(uint16_t(base + 4), uint8_t(r.destination >> 8));
        write(uint16_t(base + 5), uint8_t(r.destination));
        write(uint16_t(base + 6), r.width);
        write(uint16_t(base + 7), r.height);
        cpu6809.COUNT = 0;
        write(base, r.control);
        return -cpu6809.COUNT;
    }
};

TEST_F(Blitters, ModeRulesOnOneAndTwoBytes)
{
    struct Case {
        const char* mode;
        uint8_t control;
        std::vector<uint8_t> source;  // one row
        std::vector<uint8_t> expected;
    };
    // Old destination bytes 0x55, solid colour 0x9C.
    const Case kCases[] = {
        {"copy", 0x00, {0x3A}, {0x3A}},
        {"copy keeping the high nibble", 0x80, {0x3A}, {0x5A}},
        {"copy keeping the low nibble", 0x40, {0x3A}, {0x35}},
        {"copy keeping both", 0xC0, {0x3A}, {0x55}},
        {"transparent copy", 0x08, {0x30}, {0x35}},
        {"transparent copy of zero", 0x08, {0x00}, {0x55}},
        {"solid", 0x10, {0x00}, {0x9C}},
        {"solid keeping the high nibble", 0x90, {0x00}, {0x5C}},
        {"solid transparent", 0x18, {0x0A}, {0x5C}},
        {"shift", 0x20, {0x12, 0x34}, {0x01, 0x23}},
        {"shift transparent", 0x28, {0x12, 0x34}, {0x51, 0x23}},
        {"shift solid", 0x30, {0x12, 0x34}, {0x0C, 0x9C}},
        {"shift solid transparent", 0x38, {0x12, 0x30}, {0x5C, 0x9C}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        build(6);  // no exclusive-or on the size
        for (size_t i = 0; i < c.source.size(); ++i) {
            RAM[0x10300 + i] = c.source[i];
            RAM[0x2000 + i] = 0x55;
        }
        const int32_t charged = blit(0xCA00, {c.control, 0x9C, 0x0300, 0x2000, uint8_t(c.source.size()), 1});
        EXPECT_EQ(charged, int32_t(c.source.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(RAM[0x2000 + i], c.expected[i]) << i;
    }
}

TEST_F(Blitters, StridesWalkColumnsOrLines)
{
    build(6);
    for (int i = 0; i < 6; ++i)
        RAM[0x10300 + i] = uint8_t(0xA0 + i);
    // Destination stride 256: a row runs across byte columns, the next row
    // starts one line lower.
    blit(0xCA00, {0x02, 0, 0x0300, 0x2010, 3, 2});
    const uint16_t across[6] = {0x2010, 0x2110, 0x2210, 0x2011, 0x2111, 0x2211};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(RAM[across[i]], 0xA0 + i) << i;
    // Source stride 256 reads down the source's columns the same way.
    RAM[0x10400] = 0x11;
    RAM[0x10500] = 0x22;
    RAM[0x10401] = 0x33;
    RAM[0x10501] = 0x44;
    blit(0xCA00, {0x01, 0, 0x0400, 0x3000, 2, 2});
    EXPECT_EQ(RAM[0x3000], 0x11);
    EXPECT_EQ(RAM[0x3001], 0x22);
    EXPECT_EQ(RAM[0x3002], 0x33);
    EXPECT_EQ(RAM[0x3003], 0x44);
}

TEST_F(Blitters, SizeExclusiveOrAndGameRules)
{
    struct Case {
        int game;
        Registers r;
        int32_t charged;
        int written;  // bytes of 0x77 found at the destination (4 x 4 area)
    };
    // Width and height written as 4: 0 after the exclusive-or with 4. Solid
    // rows across the byte columns.
    const Case kCases[] = {
        {0, {0x12, 0x77, 0, 0x1210, 4, 4}, 1, 1},  // 0 becomes 1
        {3, {0x12, 0x77, 0, 0x1210, 4, 4}, 0, 0},
        {4, {0x12, 0x77, 0, 0x1210, 4, 4}, 0, 0},
        {5, {0x12, 0x77, 0, 0x1210, 4, 4}, 0, 0},
        {6, {0x12, 0x77, 0, 0x1210, 4, 4}, 16, 16},  // no exclusive-or on this board
        {6, {0x16, 0x77, 0, 0x1210, 4, 4}, 32, 16},  // slow: charged twice
        {4, {0x12, 0x77, 0, 0x1205, 6, 6}, 0, 0},    // game 4: low byte below 8 draws nothing
        {4, {0x12, 0x77, 0, 0x1208, 6, 6}, 4, 4},
        {4, {0x12, 0x77, 0, 0x1207, 6, 6}, 0, 0},
        {4, {0x12, 0x77, 0, 0x0708, 6, 6}, 4, 4},    // the low byte, not the high one
        {3, {0x12, 0x77, 0, 0x1208, 5, 6}, 2, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " at " << std::hex << c.r.destination);
        build(c.game);
        EXPECT_EQ(blit(0xCA00, c.r), c.charged);
        int written = 0;
        for (int column = 0; column < 4; ++column)
            for (int line = 0; line < 4; ++line)
                written += RAM[c.r.destination + column * 256 + line] == 0x77;
        EXPECT_EQ(written, c.written);
    }
}

TEST_F(Blitters, DestinationLimitsClipButChargeInFull)
{
    struct Case {
        int game;
        uint8_t bank;  // byte written to 0xC900 first
        uint16_t limit;
    };
    constexpr Case kCases[] = {{0, 0, 0xC000}, {3, 0, 0x9800}, {4, 0, 0x9800},
                               {5, 0, 0xE000}, {5, 4, 0x7400}, {6, 0, 0xC000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " bank " << int(c.bank));
        build(c.game);
        write(0xC900, c.bank);
        const uint16_t below = uint16_t(c.limit - 1);
        const uint8_t above = RAM[c.limit];
        // Two bytes one line apart: the first below the limit, the second at it.
        const uint8_t xorSize = (c.game == 6) ? 0 : 4;
        EXPECT_EQ(blit(0xCA00, {0x10, 0x6D, 0, below, uint8_t(1 ^ xorSize), uint8_t(2 ^ xorSize)}), 2);
        EXPECT_EQ(RAM[below], 0x6D);
        EXPECT_EQ(RAM[c.limit], above);
    }
}

TEST_F(Blitters, SourceBelow9000IsTheRomImageForTheWholeBlit)
{
    build(6);
    RAM[0x18FFF] = 0x12;
    RAM[0x19000] = 0x34;
    RAM[0x9000] = 0xEE;
    blit(0xCA00, {0x00, 0, 0x8FFF, 0x2000, 2, 1});
    EXPECT_EQ(RAM[0x2000], 0x12);
    EXPECT_EQ(RAM[0x2001], 0x34);
    // A source from 0x9000 on is RAM.
    blit(0xCA00, {0x00, 0, 0x9000, 0x2100, 1, 1});
    EXPECT_EQ(RAM[0x2100], 0xEE);
}

TEST_F(Blitters, LargestSlowBlitIsChargedWithoutWrapping)
{
    build(6);
    EXPECT_EQ(blit(0xCA00, {0x14, 0x11, 0, 0x0000, 255, 255}), 255 * 255 * 2);
}

TEST_F(Blitters, Frane2BlitterReadsAsTheProcessorAndStopsAt9000)
{
    build(8);
    write(0xC800, 2);  // window 0x10000 over 0x0000-0x7FFF
    RAM[0x10400] = 0xAB;
    RAM[0x0400] = 0x11;
    EXPECT_EQ(blit(0xC880, {0x00, 0, 0x0400, 0x2000, 1, 1}), 1);
    EXPECT_EQ(RAM[0x2000], 0xAB);
    // Width and height as written; only writes to 0xC880 start a blit.
    EXPECT_EQ(blit(0xC880, {0x10, 0x99, 0, 0x8FFF, 2, 1}), 2);
    EXPECT_EQ(RAM[0x8FFF], 0x99);
    EXPECT_NE(RAM[0x9000], 0x99);
    cpu6809.COUNT = 0;
    write(0xC8C0, 0x10);
    EXPECT_EQ(cpu6809.COUNT, 0);
}

TEST_F(Blitters, Frane2BlitUnderBankThreeLandsInVideoRam)
{
    build(8);
    RAM[0x8020] = 0x11;
    RAM[0x18020] = 0x22;  // the colour pages
    write(0xC800, 3);
    blit(0xC880, {0x10, 0x99, 0, 0x8020, 1, 1});
    EXPECT_EQ(RAM[0x8020], 0x99);
    EXPECT_EQ(RAM[0x18020], 0x22);
    // Its source reads 0x8000-0x87FF as the processor does: the colour pages.
    blit(0xC880, {0x00, 0, 0x8020, 0x2000, 1, 1});
    EXPECT_EQ(RAM[0x2000], 0x22);
    write(0xC800, 0);
    EXPECT_EQ(RAM[0x8020], 0x99);
    EXPECT_EQ(RAM[0x18020], 0x22);
}

TEST_F(Blitters, VorthanRemapsTheSourceAndBoundsTheSelect)
{
    struct Case {
        uint8_t select;
        uint8_t source, expected;
    };
    // Map 1: nibble 6 becomes 4 and 7 becomes 1; map 40: 1 becomes 9, 4 becomes 9.
    constexpr Case kCases[] = {{0, 0x67, 0x67}, {1, 0x67, 0x41}, {40, 0x14, 0x99},
                               {117, 0x59, 0xFF}, {118, 0x67, 0x67}, {255, 0x67, 0x67}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.select));
        build(7);
        RAM[0x4000] = c.source;  // ROM off: the source is RAM
        write(0xC940, c.select);
        blit(0xCA00, {0x00, 0, 0x4000, 0x2000, 1, 1});
        EXPECT_EQ(RAM[0x2000], c.expected);
    }
}

TEST_F(Blitters, VorthanShiftSolidRowsKeepTheFirstHighNibble)
{
    build(7);
    for (int i = 0; i < 3; ++i) {
        RAM[0x2000 + i * 256] = 0xA5;
        RAM[0x2001 + i * 256] = 0xB6;
    }
    // Destination stride 256 with mask 0xFF: the shortcut.
    EXPECT_EQ(blit(0xCA00, {0x32, 0x9C, 0, 0x2000, 3, 2}), 6);
    EXPECT_EQ(RAM[0x2000], 0xAC);
    EXPECT_EQ(RAM[0x2100], 0x9C);
    EXPECT_EQ(RAM[0x2200], 0x9C);
    EXPECT_EQ(RAM[0x2001], 0xBC);
    // Without the destination stride the general rule clears it.
    blit(0xCA00, {0x30, 0x9C, 0, 0x3000, 2, 1});
    EXPECT_EQ(RAM[0x3000], 0x0C);
    EXPECT_EQ(RAM[0x3001], 0x9C);
    // Vorthan's limit is 0x9600.
    blit(0xCA00, {0x10, 0x44, 0, 0x95FF, 2, 1});
    EXPECT_EQ(RAM[0x95FF], 0x44);
    EXPECT_NE(RAM[0x9600], 0x44);
}

}  // namespace
