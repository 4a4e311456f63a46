// Tile cache and renderers of games 10-13, on scenes built directly in the
// board's memory: cell placement, mirrors and colours, dirty tracking, the
// line-doubled background, sprite placement and pixel rules of each pass,
// game 13's masks and margin, game 11's window, text and panel, and
// surfaces smaller than a renderer needs.
#include <algorithm>
#include <cstring>

#include "board_state.h"
#include "boardsz80.h"
#include "interface_stand_in.h"
#include "machine_memory.h"
#include "program.h"
#include "video.h"

namespace {

class Renderer : public BoardTest {
protected:
    void game(int g) {
        InitZ80Properties(g);
        image.assign(kZ80MainImageSize, 0);
        FGTileBase = image.data() + (g == 13 ? 0xC000 : 0xE000);
        tiles = image.data() + (g == 12 ? 0x4E000 : g == 13 ? 0x2C000 : 0x2E000);
        BGTileBase = tiles;
        AlphaTileBase = image.data() + 0x36000;
        IconBitmapBase = nullptr;
    }
    // A 4-bit 8 x 8 tile whose pen is its column index (0-7) plus `add`.
    void columnTile(int code, int add = 0) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; x += 2) tiles[32 * code + 4 * y + x / 2] = uint8_t((x + add) << 4 | (x + 1 + add));
    }
    const uint8_t* bitmap(int x, int y) const { return RAM + 0x10000 + 512 * y + x; }
    uint8_t at(int x, int y) const { return surface[size_t(y) * 1024 + x]; }
    void draw(int height = 512) { ProcessVrxVideo(surface.data(), 1024, height); }
    // A 4-bit sprite image of one pen everywhere.
    void solidSprite(int code, uint8_t pen) {
        std::memset(image.data() + 0xE000 + 512 * code, pen << 4 | pen, 512);
    }
    void entry(int n, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        uint8_t* e = RAM + START_OF_SPRITES + 4 * n;
        e[0] = b0, e[1] = b1, e[2] = b2, e[3] = b3;
    }
    std::vector<uint8_t> image;
    uint8_t* tiles = nullptr;
    std::vector<uint8_t> surface = std::vector<uint8_t>(1024 * 512, 0xEE);
};

TEST_F(Renderer, CellPlacementMirrorsAndColours) {
    struct Case { int game; int cell; uint8_t high; int x, y; bool mirrorX, mirrorY; uint8_t colour; };
    // cell = column + 32 x row; high byte: flips 0x04/0x08, group 0x30
    const Case cases[] = {
        {10, 0, 0x00, 0, 0, false, false, 0x40},
        {10, 5 + 32 * 3, 0x14, 80, 24, true, false, 0x50},
        {10, 31 + 32 * 29, 0x08, 496, 232, false, true, 0x40},
        {12, 0, 0x00, 0, 0, false, false, 0x70},
        {12, 1, 0x30, 16, 0, false, false, 0x40},
        {13, 0, 0x04, 496, 0, false, true, 0x00},       // row 0 at the right edge, 0x04 flips top-bottom
        {13, 3 + 32 * 29, 0x28, 32, 24, true, false, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.game << " cell " << c.cell);
        resetBoardsForTest();
        game(c.game);
        columnTile(1, 0);
        // Row 2 of the tile differs, to see the vertical flip.
        tiles[32 + 8] = 0xFF;
        const int address = BackgroundBase + 2 * c.cell;
        RAM[address] = 1;
        RAM[address + 1] = uint8_t(c.high | 0xC0);  // bits 6-7 are not read
        BackgroundTile(address);
        for (int px = 0; px < 8; ++px) {
            const int pen = px;
            const int column = c.mirrorX ? 14 - 2 * px : 2 * px;
            const int line = c.mirrorY ? 7 : 0;
            EXPECT_EQ(*bitmap(c.x + column, c.y + line), pen | c.colour) << px;
            EXPECT_EQ(*bitmap(c.x + column + 1, c.y + line), pen | c.colour) << px;
        }
        EXPECT_EQ(*bitmap(c.x + (c.mirrorX ? 15 : 0), c.y + (c.mirrorY ? 5 : 2)), 0x0F | c.colour);
    }
}

TEST_F(Renderer, OnlyChangedCellsAreRedrawnAndNothingAround) {
    game(10);
    columnTile(2, 0);
    draw();
    // Nothing changed: a mark in the bitmap survives the frame.
    RAM[0x10000 + 512 * 40 + 40] = 0x99;
    draw();
    EXPECT_EQ(*bitmap(40, 40), 0x99);
    // A change of the second byte alone redraws that cell only.
    RAM[0xF000 + 2 * (2 + 32 * 5) + 1] = 0x10;
    RAM[0x10000 + 512 * 40 + 31] = 0x99;  // inside cell (1, 5)
    RAM[0x10000 + 512 * 40 + 48] = 0x99;  // inside cell (3, 5)
    draw();
    EXPECT_EQ(DirtyBG[2 * (2 + 32 * 5) + 1], 0x10);
    EXPECT_EQ(*bitmap(32, 40), 0x50);  // cell (2, 5): tile 0 pen 0, group 0x10 ^ 0x40
    EXPECT_EQ(*bitmap(31, 40), 0x99);  // its neighbours are left alone
    EXPECT_EQ(*bitmap(48, 40), 0x99);
}

TEST_F(Renderer, SteeringGameCellsAndTheTileFFRedraw) {
    game(11);
    std::memset(tiles + 256 * 127, 0x12, 256);
    std::memset(tiles + 256 * 63, 0x34, 256);
    // 0xFF: code 127 mirrored; written before the first frame.
    RAM[0xE000 + 0x400 + 16 * 2 + 3] = 0xFF;
    RAM[0xE000 + 5] = 0x3F;
    std::memset(DirtyBG, 0xFF, sizeof DirtyBG);
    boardsz80::redrawAllTiles = true;
    boardsz80::refreshTileCache(2048, 1);
    const uint8_t* cellFF = BG + 1024 * 64 + 512 + 32 * (15 - 3);
    EXPECT_EQ(cellFF[0], 0x82);
    EXPECT_EQ(cellFF[31], 0x81);  // mirrored: the first pen lands right
    EXPECT_EQ(BG[32 * (15 - 5)], 0x83);
    // Cells holding 0 are drawn too (tile 0 of pen 0: 0x80).
    EXPECT_EQ(BG[1024 * 100 + 700], 0x80);
}

TEST_F(Renderer, BackgroundLinesDoubledAndClipped) {
    game(12);
    for (int y = 0; y < 256; ++y) std::memset(RAM + 0x10000 + 512 * y, y, 512);
    std::memcpy(DirtyBG, RAM + 0xF000, 1920);
    draw(300);
    EXPECT_EQ(at(7, 0), 0);
    EXPECT_EQ(at(7, 1), 0);
    EXPECT_EQ(at(511, 299), 149);
    EXPECT_EQ(at(7, 300), 0xEE);
    EXPECT_EQ(at(512, 10), 0xEE);
    draw(512);
    EXPECT_EQ(at(3, 479), 239);
    EXPECT_EQ(at(3, 480), 0xEE);
}

TEST_F(Renderer, SpritePlacementOfGames10And12) {
    struct Case { uint8_t b0, b1, b3; int line, column; bool drawn; };
    const Case cases[] = {
        {241, 0, 3, 0, 0, true},      {2, 0, 3, 478, 0, true},   {1, 0, 3, 0, 0, false},
        {0, 0, 3, 0, 0, false},       {242, 0, 3, 0, 0, false},  {241, 0, 2, 0, 510, true},
        {241, 0, 2, 0, 29, true},     {241, 3, 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.b0) << "/" << int(c.b3));
        resetBoardsForTest();
        game(12);
        solidSprite(5, 9);
        std::memcpy(DirtyBG, RAM + 0xF000, 1920);
        entry(0, c.b0, c.b1, 5, c.b3);
        draw();
        const uint8_t group = uint8_t(((c.b1 & 3) << 4) ^ 0x70);
        EXPECT_EQ(at(c.column, c.line), c.drawn ? (9 | group) : 0) << int(at(c.column, c.line));
    }
    // Byte 0 = 2: only lines 478-479 drawn.
    resetBoardsForTest();
    game(12);
    solidSprite(5, 9);
    entry(0, 2, 0, 5, 3);
    draw();
    EXPECT_EQ(at(0, 479), 0x79);
    EXPECT_EQ(at(0, 480), 0xEE);
    // Code 256 (byte 2 = 0 with bit 3) is never drawn; byte 2 = 5 with bit 3 is code 261.
    solidSprite(261, 3);
    entry(0, 241, 0x08, 5, 3);
    entry(1, 200, 0x08, 0, 3);
    draw();
    EXPECT_EQ(at(0, 0), 0x73);
    EXPECT_EQ(at(0, 82), 0);
}

TEST_F(Renderer, PixelRulesOfTheSpritePasses) {
    struct Case { bool vivud; int game; int code; uint8_t expect; };
    // A background of 0x55, an earlier sprite of pen 2 under a later one of
    // pen 8 (default pass: the background; game 10's own pass: a colour),
    // and code 78 (game 10 in VIVUD: the background under every pen).
    const Case cases[] = {{false, 12, 5, 0x55}, {false, 10, 5, 0x55}, {true, 10, 5, 0x78},
                          {true, 10, 78, 0x55}, {false, 10, 78, 0x55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vivud << " " << c.game << " " << c.code);
        resetBoardsForTest();
        thisProgram.isVivud = c.vivud;
        game(c.game);
        std::memset(RAM + 0x10000, 0x55, 0x20000);
        solidSprite(4, 2);
        solidSprite(c.code, 8);
        entry(0, 241, 0, 4, 3);
        entry(1, 241, 0, uint8_t(c.code), 3);
        draw();
        EXPECT_EQ(at(5, 5), c.expect);
    }
    // Code 508 clears the credit flag when drawn, not when skipped.
    resetBoardsForTest();
    game(12);
    VrxForceCredits = 1;
    entry(0, 0, 0x08, 0xFC, 3);
    draw();
    EXPECT_EQ(VrxForceCredits, 1);
    entry(0, 100, 0x08, 0xFC, 3);
    draw();
    EXPECT_EQ(VrxForceCredits, 0);
}

// Each game's two mirror bits of byte 1, on a sprite whose only mark is its
// first pixel (top left): no mirror leaves it at the sprite's top left, each
// bit moves it to its own corner.
TEST_F(Renderer, SpriteMirrorBitsOfGames10To13) {
    struct Case { int game; uint8_t leftRight, topBottom; uint8_t mark; };
    const Case cases[] = {{10, 0x10, 0x20, 0x75}, {12, 0x10, 0x20, 0x75}, {11, 0x20, 0x10, 0x15}, {13, 0x80, 0x40, 0x11}};
    for (const Case& c : cases) {
        for (int mirrors = 0; mirrors < 4; ++mirrors) {
            const bool leftRight = mirrors & 1, topBottom = mirrors & 2;
            SCOPED_TRACE(::testing::Message() << "game " << c.game << " left-right " << leftRight << " top-bottom "
                                              << topBottom);
            resetBoardsForTest();
            game(c.game);
            const uint8_t flags = uint8_t((leftRight ? c.leftRight : 0) | (topBottom ? c.topBottom : 0));
            // Every sprite at column 100, line 100.
            if (c.game == 13) {
                uint8_t* img = image.data() + 0xC000 + 1024;
                std::memset(img + 0x10000, 0xFF, 1024);  // masks keep the surface
                img[0] = 0x11;
                img[0x10000] = 0;
                entry(0, 17 + 50, uint8_t(1 | flags), 3 + 50, 0);
            } else if (c.game == 11) {
                image[0xE000 + 512 * 5] = 0x50;
                entry(0, 17 + 50, flags, 5, 10 + 50);
            } else {
                image[0xE000 + 512 * 5] = 0x50;
                entry(0, 241 - 50, flags, 5, 3 + 50);
            }
            std::fill(surface.begin(), surface.end(), 0);
            if (c.game == 11) {
                EmulatorZ80SysStat = 2;
                QivProcessVideo(surface.data(), 1024, 512);
            } else {
                draw(512);
            }
            EXPECT_EQ(at(100 + (leftRight ? 31 : 0), 100 + (topBottom ? 31 : 0)), c.mark);
            EXPECT_EQ(std::count(surface.begin(), surface.end(), c.mark), 1);
        }
    }
}

// VIVUD's pass of game 10 paints the background under every pen of codes 78,
// 116 and 123 (byte 1 bit 3 clear) over an earlier sprite (0x72), and draws
// every other code, their neighbours and the same bytes with bit 3 set in
// its colour (pen 9: 0x79); VESKAL draws the three codes in colour too.
TEST_F(Renderer, Game10RestoringCodesInVivudOnly) {
    struct Case { bool vivud; uint8_t code, flags; bool restores; };
    const Case cases[] = {{true, 78, 0, true},    {true, 116, 0, true},   {true, 123, 0, true},
                          {true, 77, 0, false},   {true, 79, 0, false},   {true, 115, 0, false},
                          {true, 117, 0, false},  {true, 122, 0, false},  {true, 124, 0, false},
                          {true, 78, 0x08, false}, {true, 116, 0x08, false}, {true, 123, 0x08, false},
                          {false, 78, 0, false},  {false, 116, 0, false}, {false, 123, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vivud " << c.vivud << " code " << int(c.code) << " flags "
                                          << int(c.flags));
        resetBoardsForTest();
        thisProgram.isVivud = c.vivud;
        game(10);
        std::memset(RAM + 0x10000, 0x55, 0x20000);
        solidSprite(4, 2);
        solidSprite(c.code | (c.flags & 0x08) << 5, 9);
        entry(0, 241, 0, 4, 3);
        entry(1, 241, c.flags, c.code, 3);
        draw();
        EXPECT_EQ(at(5, 5), c.restores ? 0x55 : 0x79);
    }
}

// The mirror bits move a restoring entry's shape like any other: an image
// whose pens fill only its left half (or top half) restores the right half
// (bottom half) when mirrored, and the earlier sprite stays in the other.
TEST_F(Renderer, Game10RestoringEntriesFollowTheirMirrors) {
    struct Case { bool topHalfImage; uint8_t flags; int restoredX, restoredY, keptX, keptY; };
    const Case cases[] = {{false, 0x00, 5, 5, 20, 5}, {false, 0x10, 20, 5, 5, 5},
                          {true, 0x00, 5, 5, 5, 20},  {true, 0x20, 5, 20, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "top half " << c.topHalfImage << " flags " << int(c.flags));
        resetBoardsForTest();
        thisProgram.isVivud = true;
        game(10);
        std::memset(RAM + 0x10000, 0x55, 0x20000);
        solidSprite(4, 2);
        uint8_t* img = image.data() + 0xE000 + 512 * 116;
        for (int row = 0; row < 32; ++row)
            for (int b = 0; b < 16; ++b) img[16 * row + b] = (c.topHalfImage ? row < 16 : b < 8) ? 0x99 : 0;
        entry(0, 241, 0, 4, 3);
        entry(1, 241, c.flags, 116, 3);
        draw();
        EXPECT_EQ(at(c.restoredX, c.restoredY), 0x55);
        EXPECT_EQ(at(c.keptX, c.keptY), 0x72);
    }
}

TEST_F(Renderer, RotatedGameMasksWrapAndMargin) {
    game(13);
    for (int y = 0; y < 256; ++y) std::memset(RAM + 0x10000 + 512 * y, y & 0x7F, 512);
    std::memcpy(DirtyBG, RAM + 0xF800, 1920);
    uint8_t* img = image.data() + 0xC000;
    std::memset(img + 1024 * 1, 0x81, 1024);            // pixels
    std::memset(img + 1024 * 1 + 0x10000, 0x0F, 1024);  // masks
    // Height 512: start line 0; line of byte 2 = 2 x (byte 2 - 3).
    entry(0, 17, 1, 13, 0);
    draw(512);
    EXPECT_EQ(at(0, 20), uint8_t(((20 / 2) & 0x0F) | 0x81));
    EXPECT_EQ(at(0, 0), 0);  // bitmap line 0 column 32
    // Margin: columns 480-511 cleared; x = 478 keeps two columns.
    entry(0, 0, 1, 13, 0);
    draw(512);
    EXPECT_EQ(at(479, 20), uint8_t(((20 / 2) & 0x0F) | 0x81));
    EXPECT_EQ(at(480, 20), 0);
    // x of 480 or more: skipped; byte 1 = 0: skipped.
    entry(0, 1, 1, 13, 0);
    draw(512);
    EXPECT_EQ(at(470, 20), 10);
    // Height 480: start line 10 and y = 500 wraps: rows 12-31 at lines 0-19.
    entry(0, 17, 1, 7, 0);  // 2 x (byte 2 - 13) = -12, that is line 500
    draw(480);
    EXPECT_EQ(at(0, 19) & 0x80, 0x80);
    EXPECT_EQ(at(0, 20), 10 + 10);
    EXPECT_EQ(at(0, 479), (10 + 239) & 0x7F);
    // A pixel with bit 7 set is not masked: the later pixel is ORed in.
    std::memset(img + 1024 * 2, 0x02, 1024);
    std::memset(img + 1024 * 2 + 0x10000, 0x00, 1024);
    entry(0, 17, 1, 23, 0);
    entry(1, 17, 2, 23, 0);
    draw(512);
    EXPECT_EQ(at(0, 40), ((20 & 0x0F) | 0x81) | 0x02);
}

// --- game 11 ----------------------------------------------------------------------------

class SteeringRenderer : public Renderer {
protected:
    void SetUp() override {
        Renderer::SetUp();
        game(11);
        std::memcpy(DirtyBG, RAM + 0xE000, 2048);
        for (int y = 0; y < 2048; ++y)
            for (int x = 0; x < 1024; ++x) BG[1024 * y + x] = uint8_t((x + y) & 0x0F) | 0x80;
        EmulatorZ80SysStat = 2;
    }
    void qdraw(int height = 512, int pitch = 1024) {
        for (int i = 0; i < 11; ++i) QivProcessVideo(surface.data(), pitch, height);
    }
};

TEST_F(SteeringRenderer, StartsTenCallsAfterTheFirstEi) {
    EmulatorZ80SysStat = 1;
    QivProcessVideo(surface.data(), 1024, 512);
    EmulatorZ80SysStat = 3;
    for (int i = 0; i < 10; ++i) QivProcessVideo(surface.data(), 1024, 512);
    EXPECT_EQ(at(100, 100), 0xEE);
    QivProcessVideo(surface.data(), 1024, 512);
    EXPECT_NE(at(100, 100), 0xEE);
}

TEST_F(SteeringRenderer, ScrollWindowFrameAndPanel) {
    // H = 16, V = 2003: the window starts at bitmap column 0, line 0.
    RAM[0xFD86] = 16;
    RAM[0xFD84] = 2003 & 0xFF;
    RAM[0xFD85] = 2003 >> 8;
    qdraw();
    EXPECT_EQ(at(5, 0), 0x85);
    EXPECT_EQ(at(5, 1), 0x85);
    EXPECT_EQ(at(5, 2), 0x86);
    EXPECT_EQ(at(0, 7), 0x40);  // frame columns
    EXPECT_EQ(at(479, 7), 0x40);
    EXPECT_EQ(at(500, 350), 0x40);  // no picture: the panel's filler
    EXPECT_EQ(at(5, 480), 0xEE);    // height limited to 480
    // x0 = 1000: columns 1000-1023 then 0-453.
    RAM[0xFD86] = uint8_t(16 - 500);
    RAM[0xFD85] = uint8_t((2003 >> 8) | (((16 - 500) >> 1) & 0x80));
    qdraw();
    EXPECT_EQ(at(2, 0), uint8_t(((1002) & 0x0F) | 0x80));
    EXPECT_EQ(at(30, 0), uint8_t(((30 - 24) & 0x0F) | 0x80));
}

TEST_F(SteeringRenderer, SpritesWindowEntriesAndText) {
    uint8_t* img = image.data() + 0xE000;
    std::memset(img + 512 * 3, 0x55, 512);
    std::memset(img, 0x77, 512);
    RAM[0xF800] = 0xF0;  // subtracted from every vertical byte
    const auto line = [](int b3) { return (2 * (b3 - 0xF0 - 10)) & 0x1FF; };
    // byte 0 = 16 starts at column 510 and wraps: pen 2 of the row at column 0.
    entry(0, 16, 0, 3, 60);
    // A window entry over a sprite drawn before it restores the background.
    entry(1, 100, 0, 3, 70);
    entry(2, 100, 0, 153, 70);
    // Byte 3 = 2 with image 27 draws image 0.
    entry(3, 200, 0, 27, 2);
    RAM[0xE820 + 5] = 1;   // text column 5: x = 384
    RAM[0xE820 + 31] = 1;  // column 31 would start left of the surface: never shown
    std::memset(image.data() + 0x36000 + 32, 0x33, 32);
    qdraw();
    EXPECT_EQ(at(2, line(60)), 0x15);
    EXPECT_EQ(at(2 * (100 - 17) + 3, line(70) + 3) & 0xF0, 0x80);  // background again
    EXPECT_EQ(at(2 * (200 - 17) + 1, line(2)), 0x17);
    EXPECT_EQ(at(384 + 1, 1), 0x23);
    EXPECT_EQ(at(384 + 1, 15), 0x23);
}

// Panel line l shows stored picture row l; lamp l / 64 picks its unlit
// (left) or lit (right) half, and the gear bit (input port 0 bit 4) the left
// half of the gear rows. Left halves hold pen 1 + lamp, right halves 9 + lamp;
// the gear rows 6 (left) and 14 (right).
TEST_F(SteeringRenderer, PanelShowsEachLampInItsOrderAndTheGear) {
    std::vector<uint8_t> picture(416 * 64);
    for (int row = 0; row < 416; ++row) {
        const int left = row < 320 ? 1 + row / 64 : 6, right = row < 320 ? 9 + row / 64 : 14;
        std::memset(&picture[64 * row], left * 0x11, 32);
        std::memset(&picture[64 * row + 32], right * 0x11, 32);
    }
    IconBitmapBase = picture.data();
    struct Case { uint8_t lamps[5]; uint8_t gearPort; };
    const Case cases[] = {{{0, 32, 0, 0, 0}, 0x10}, {{32, 0, 0, 32, 0}, 0xEF}};
    for (const Case& c : cases) {
        std::memcpy(QivGossinLamp, c.lamps, 5);
        RAM[0xFC00] = c.gearPort;
        qdraw();
        for (int lamp = 0; lamp < 5; ++lamp) {
            SCOPED_TRACE(lamp);
            const int pen = c.lamps[lamp] ? 9 + lamp : 1 + lamp;
            EXPECT_EQ(at(485, 64 * lamp), 0x50 | pen);
            EXPECT_EQ(at(540, 64 * lamp + 63), 0x50 | pen);
        }
        // Height 480: the gear takes lines 384-479.
        EXPECT_EQ(at(500, 384), (c.gearPort & 0x10) ? 0x56 : 0x5E);
        EXPECT_EQ(at(500, 479), (c.gearPort & 0x10) ? 0x56 : 0x5E);
    }
}

TEST_F(SteeringRenderer, SmallSurfacesAreCheckedNotOverrun) {
    // Narrower than 544: reported once, not drawn.
    std::vector<uint8_t> narrow(540 * 480, 0x5A);
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 12; ++i) QivProcessVideo(narrow.data(), 540, 480);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "QivProcessVideo, surface of pitch 540 and 480 lines is too small: not drawn\n");
    for (uint8_t v : narrow) ASSERT_EQ(v, 0x5A);
    // Fewer than 416 lines: the panel stops at the surface's last line.
    std::vector<uint8_t> shortSurface(1024 * 300, 0x5A);
    for (int i = 0; i < 12; ++i) QivProcessVideo(shortSurface.data(), 1024, 300);
    EXPECT_EQ(shortSurface[1024 * 299 + 500], 0x40);
}

TEST_F(Renderer, SmallSurfacesOfTheOtherGames) {
    game(10);
    std::vector<uint8_t> narrow(500 * 100, 0x5A);
    ::testing::internal::CaptureStdout();
    ProcessVrxVideo(narrow.data(), 500, 100);
    EXPECT_FALSE(::testing::internal::GetCapturedStdout().empty());
    for (uint8_t v : narrow) ASSERT_EQ(v, 0x5A);
    // An odd clip height keeps sprite rows inside it.
    std::vector<uint8_t> odd(1024 * 301, 0);
    solidSprite(5, 9);
    entry(0, 241 - 135, 0, 5, 3);  // top line 270: rows reach 301
    ProcessVrxVideo(odd.data(), 1024, 301);
    EXPECT_EQ(odd[1024 * 300], 0x79);
}

}  // namespace
