// Board properties, ROM protection, the palette window and the colour map,
// and the ports of every Z80 game.
#include <cstring>

#include "boardsz80.h"
#include "interface_stand_in.h"
#include "machine_memory.h"
#include "video.h"

namespace {

using ZBoard = BoardTest;

TEST_F(ZBoard, PropertiesOfEachGameAndNothingLeftBehind) {
    struct Row {
        int game;
        uint16_t rom, colourBase, colourSize;
        const IRQslice* sequence;
        int bp1, bp2;
        int32_t background, sprites, spritesEnd, portIn, portOut, log, credits;
        uint8_t bgXor;
    };
    const Row rows[] = {
        {10, 0xE000, 0xF800, 0xFF00, BrimmoIRQsequence, 0x2D, 0xB4, 0xF000, 0xE804, 0xEA00, 0xFA00, 0xFB00, 0xFC00, 0xE011, 0x40},
        {11, 0xE000, 0xFA00, 0xFF00, QivIRQsequence, 0x7B8, 0x173, 0xE000, 0xF804, 0xFA00, 0xFC00, 0xFD00, 0xFE00, 0xF42F, 0},
        {12, 0xE000, 0xEC00, 0xFC00, SkelmorIRQsequence, 0x121, 0, 0xF000, 0xE804, 0xEA00, 0xFA00, 0xFB00, 0xFC00, 0xE635, 0x70},
        {13, 0xC000, 0xFF80, 0xFF80, DunlenIRQsequence, 0x127, 0, 0xF800, 0xF004, 0xF200, 0xD000, 0xD100, 0xD200, 0xC615, 0},
    };
    // Game 11 goes first, so each row's checks show values its own call wrote rather than
    // leftovers from an earlier row.
    InitZ80Properties(11);  // every row must overwrite game 11's values
    for (const Row& r : rows) {
        SCOPED_TRACE(r.game);
        InitZ80Properties(r.game);
        EXPECT_EQ(ROMBoundary, r.rom);
        EXPECT_EQ(ColourBase, r.colourBase);
        EXPECT_EQ(ColourSize, r.colourSize);
        EXPECT_EQ(IRQsequence, r.sequence);
        // Every row here has a nonzero first breakpoint, so the expected pointer is RAM + r.bp1.
        EXPECT_EQ(Breakpoint1, RAM + r.bp1);
        EXPECT_EQ(Breakpoint2, r.bp2 ? RAM + r.bp2 : nullptr);
        EXPECT_EQ(BackgroundBase, r.background);
        EXPECT_EQ(START_OF_SPRITES, r.sprites);
        EXPECT_EQ(END_OF_SPRITES, r.spritesEnd);
        EXPECT_EQ(PORT_IN_BASE, r.portIn);
        EXPECT_EQ(PORT_OUT_BASE, r.portOut);
        EXPECT_EQ(SOUND_BUFFER, r.log);
        EXPECT_EQ(CREDITS, r.credits);
        EXPECT_EQ(BGPaletteXOR, r.bgXor);
    }
    // Game 9 keeps the previous game's windows and sprite bounds.
    InitZ80Properties(9);
    // After game 13's row, game 9 sets its own ROM boundary, colour window, slice list and empty
    // breakpoints. It keeps game 13's input window at 0xD000 and sprite start at 0xF004.
    EXPECT_EQ(ROMBoundary, 0x8000);
    EXPECT_EQ(ColourBase, 0xD000);
    EXPECT_EQ(Breakpoint1, nullptr);
    EXPECT_EQ(IRQsequence, ZeltHarwinIRQsequence);
    EXPECT_EQ(PORT_IN_BASE, 0xD000);
    EXPECT_EQ(START_OF_SPRITES, 0xF004);
}

TEST_F(ZBoard, SliceListsAddUpAndEnd) {
    struct Row { const IRQslice* list; int entries; int total; };
    const Row rows[] = {{ZeltHarwinIRQsequence, 1, 49989}, {BrimmoIRQsequence, 9, 149901},
                        {QivIRQsequence, 7, 159923},      {SkelmorIRQsequence, 7, 159923},
                        {DunlenIRQsequence, 8, 79912}};
    for (const Row& r : rows) {
        int n = 0, total = 0;
        // Counts slices up to the 0 T-state terminator and sums them. For QivIRQsequence that is
        // 5973 + 14005 + 3 × 39989 + 19829 + 149 = 159923 over 7 slices.
        for (const IRQslice* s = r.list; s->tstates; ++s, ++n) total += s->tstates;
        EXPECT_EQ(n, r.entries);
        EXPECT_EQ(total, r.total);
    }
    // Distinct arrays whose 8 slices, terminator included, match byte for byte.
    EXPECT_NE(QivIRQsequence, SkelmorIRQsequence);
    EXPECT_EQ(std::memcmp(QivIRQsequence, SkelmorIRQsequence, 8 * sizeof(IRQslice)), 0);
}

TEST_F(ZBoard, WritesBelowTheRomBoundaryAreDropped) {
    struct Case { int game; uint16_t address; bool stored; };
    const Case cases[] = {{10, 0xDFFF, false}, {10, 0xE000, true}, {13, 0xBFFF, false},
                          {13, 0xC000, true},  {9, 0x7FFF, false}, {9, 0x8000, true}};
    // Each pair sits on either side of a game's ROM boundary. The byte just below keeps its
    // earlier 0x11, and the boundary address itself takes the write.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        InitZ80Properties(c.game);
        RAM[c.address] = 0x11;
        putbyte_func(c.address, 0x5A);
        EXPECT_EQ(RAM[c.address], c.stored ? 0x5A : 0x11);
    }
}

// Address 0x0000 lies below game 10's boundary of 0xE000, so the wrapped high byte is dropped and
// the program's first byte 0x21 stays.
TEST_F(ZBoard, SixteenBitStoreWrapsToAddressZeroAndIsDropped) {
    InitZ80Properties(10);
    InitColourMap(10);
    // LD HL,0x1234; LD (0xFFFF),HL: L lands at 0xFFFF, H would land at 0x0000.
    const uint8_t program[] = {0x21, 0x34, 0x12, 0x22, 0xFF, 0xFF, 0x18, 0xFE};
    std::memcpy(RAM, program, sizeof program);
    PowerUpZ80();
    StepZ80();
    StepZ80();
    EXPECT_EQ(RAM[0xFFFF], 0x34);
    EXPECT_EQ(RAM[0x0000], 0x21);
}

// Each case lists every palette entry the write must change. All other entries of 256 must stay 0
// after the reset, so stray writes show up too.
TEST_F(ZBoard, PaletteWindowWritesBecomeColours) {
    struct Case { int game; uint16_t address; uint8_t value; std::vector<int> entries; };
    // Both bytes of a slot map to one entry: 0xF800 and 0xF801 both give 0x40. In game 13, 0xFF80
    // has n = 0 without bit 3, so only its three plain copies change.
    const Case cases[] = {
        {10, 0xF800, 0xFF, {0x40}},        {10, 0xF801, 0x07, {0x40}},
        {10, 0xF87E, 0x38, {0x7F}},        {10, 0xF880, 0xC0, {0x40}},
        {10, 0xF8FF, 0x07, {0x7F}},        {12, 0xEC00, 0xFF, {0x40}},
        {12, 0xEFFE, 0x07, {0x7F}},        {11, 0xFA00, 0x07, {0x10, 0x90}},
        {11, 0xFA20, 0x07, {0x00, 0x80}},  {11, 0xFAFF, 0x07, {0x0F, 0x8F}},
        {13, 0xFF90, 0x07, {0x08, 0x48, 0x88, 0xC0, 0xC8}},
        {13, 0xFF80, 0x07, {0x00, 0x40, 0x80}},
        {13, 0xFFFF, 0x07, {0x3F, 0x7F, 0xBF, 0xF7, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.game << " " << std::hex << c.address);
        resetBoardsForTest();
        InitZ80Properties(c.game);
        InitColourMap(c.game);
        putbyte_func(c.address, c.value);
        // The palette window is also ordinary memory, so the byte is kept as written.
        EXPECT_EQ(RAM[c.address], c.value);  // stored as well
        for (int e = 0; e < 256; ++e) {
            const bool expected = std::find(c.entries.begin(), c.entries.end(), e) != c.entries.end();
            const int rgb = EmulatorRed[e] | EmulatorGreen[e] << 8 | EmulatorBlue[e] << 16;
            const int want = ColourMap[c.value][0] | ColourMap[c.value][1] << 8 | ColourMap[c.value][2] << 16;
            EXPECT_EQ(rgb, expected ? want : 0) << "entry " << e;
        }
    }
    // Just outside game 10's window.
    resetBoardsForTest();
    // Addresses 0xF7FF and 0xF900 sit just outside game 10's window. Value 0xFF has green 255, so
    // any entry they reached would show a nonzero green.
    InitZ80Properties(10);
    InitColourMap(10);
    putbyte_func(0xF900, 0xFF);
    putbyte_func(0xF7FF, 0xFF);
    for (int e = 0; e < 256; ++e) EXPECT_EQ(EmulatorGreen[e], 0);
}

// The tables follow colourLevel. For example, 2 × 192 / 7 + 63 = 117 and 3 × 255 / 7 + 0 = 109.
// Value 0xFF has red 3 in bits 6-8, hence 145 or 109.
TEST_F(ZBoard, ColourLevels) {
    const uint8_t levels192[8] = {0, 90, 117, 145, 172, 200, 227, 255};
    const uint8_t levels255[8] = {0, 36, 72, 109, 145, 182, 218, 255};
    for (int game : {10, 12}) {
        InitColourMap(game);
        const uint8_t* levels = game == 12 ? levels255 : levels192;
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(ColourMap[c][1], levels[c]);       // green bits 0-2
            EXPECT_EQ(ColourMap[c << 3][2], levels[c]);  // blue bits 3-5
            EXPECT_EQ(ColourMap[c << 6][0], levels[c]);  // red bits 6-8
        }
        EXPECT_EQ(ColourMap[0xFF][0], game == 12 ? 109 : 145);
        EXPECT_EQ(ColourMap[0xFF][1], 255);
        EXPECT_EQ(ColourMap[0xFF][2], 255);
    }
}

// --- ports ---------------------------------------------------------------------

TEST_F(ZBoard, SoundCommandEchoIsReadOnceAndLogged) {
    // Ports 0x1D-0x1F hold the parameters, and the write to 0x1C sends the command, which comes
    // back on input port 7. Each command adds three bytes to the log and its count: 3 + 84 × 3 =
    // 255. After that the count and the log's last byte stay put, while the port and echo still
    // update.
    for (int game : {10, 11, 12, 13}) {
        SCOPED_TRACE(game);
        resetBoardsForTest();
        InitZ80Properties(game);
        PORTOUT(0x1D, 1);
        PORTOUT(0x1E, 2);
        PORTOUT(0x1F, 3);
        PORTOUT(0x1C, 0x42);
        EXPECT_EQ(RAM[PORT_OUT_BASE + 0x1C], 0x42);
        EXPECT_EQ(PORTIN(7), 0x42);
        EXPECT_EQ(PORTIN(0x107), 0);  // port numbers are 8 bits
        EXPECT_EQ(RAM[SOUND_BUFFER], 3);
        EXPECT_EQ(RAM[SOUND_BUFFER + 1], 1);
        EXPECT_EQ(RAM[SOUND_BUFFER + 3], 3);
        for (int i = 1; i < 85; ++i) PORTOUT(0x1C, uint8_t(i));
        EXPECT_EQ(RAM[SOUND_BUFFER], 255);
        PORTOUT(0x1D, 9);
        PORTOUT(0x1C, 0x77);
        EXPECT_EQ(RAM[SOUND_BUFFER], 255);
        EXPECT_EQ(RAM[SOUND_BUFFER + 255], 3);
        EXPECT_EQ(RAM[PORT_OUT_BASE + 0x1D], 9);
        EXPECT_EQ(PORTIN(7), 0x77);
    }
}

// For every game, input port p reads the byte at PORT_IN_BASE + p, up to port 0xFF.
TEST_F(ZBoard, InputPortsReadTheirWindow) {
    for (int game : {10, 11, 12, 13}) {
        InitZ80Properties(game);
        for (int p : {0, 1, 3, 0x80, 0xFF}) {
            RAM[PORT_IN_BASE + p] = uint8_t(p ^ 0x5A);
            EXPECT_EQ(PORTIN(p), uint8_t(p ^ 0x5A));
        }
    }
}

// Bit 7 of the output byte at 0xFD04 selects the steering byte at 0xFC10, which comes back mapped
// (0x10 → 0x84). With the bit clear, the gas byte at 0xFC11 comes back unchanged (200).
TEST_F(ZBoard, SteeringGameMultiplexesSteeringAndGas) {
    InitZ80Properties(11);
    struct Case { uint8_t control, steering, gas, expected; };
    const Case cases[] = {{0x80, 0x10, 45, 0x84}, {0x80, 0xF0, 45, 0x64}, {0x00, 0x10, 200, 200},
                          {0x80, 0x80, 45, 0xF4}};
    for (const Case& c : cases) {
        RAM[0xFD04] = c.control;
        RAM[0xFC10] = c.steering;
        RAM[0xFC11] = c.gas;
        EXPECT_EQ(PORTIN(2), c.expected);
    }
}

TEST_F(ZBoard, SteeringGameLampsAndMusicLatch) {
    struct Case { uint8_t value; int lamp; uint8_t lampValue; uint8_t music; };
    const Case cases[] = {
        {0x10, 4, 32, 0}, {0x14, 0, 32, 0}, {0x1C, 0, 0, 0}, {0x35, -1, 0, 0},
        {0x15, -1, 0, 0}, {0x07, -1, 0, 0x17}, {0x8F, -1, 0, 0x1F},
    };
    // Lamps start at 7, so the one lamp a write changes stands out. Values 0x35 and 0x15 change no
    // lamp and no music, while 0x07 and 0x8F set the music latch to 0x17 and 0x1F.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.value));
        resetBoardsForTest();
        InitZ80Properties(11);
        std::memset(QivGossinLamp, 7, 5);
        PORTOUT(4, c.value);
        // Every write to port 4 is also stored in the output window at 0xFD00 + 4.
        EXPECT_EQ(RAM[0xFD04], c.value);
        EXPECT_EQ(QivMusic, c.music);
        for (int l = 0; l < 5; ++l) EXPECT_EQ(QivGossinLamp[l], l == c.lamp ? c.lampValue : 7);
    }
    // Other games: port 4 is a plain byte.
    resetBoardsForTest();
    // Without game 11's handler, the same byte 0x07 leaves the music latch at 0.
    InitZ80Properties(10);
    PORTOUT(4, 0x07);
    EXPECT_EQ(QivMusic, 0);
}

// OUT (6),A at 0x05B9 sends the byte at 0xE61D; the match uses the address
// after the last OUT (n),A, so an OUT (C),A to port 6 that follows it still
// matches (the stale value), while OUT (n),A elsewhere stores the byte.
TEST_F(ZBoard, SampleGameSoundCommandMatchesTheOutInstruction) {
    InitZ80Properties(12);
    RAM[0xE61D] = 0x21;
    // 0x05B7: LD A,0x99; 0x05B9: OUT (6),A; LD C,6; OUT (C),A; LD A,0x55; OUT (6),A
    const uint8_t program[] = {0x3E, 0x99, 0xD3, 0x06, 0x0E, 0x06, 0xED, 0x79, 0x3E, 0x55, 0xD3, 0x06};
    std::memcpy(RAM + 0x05B7, program, sizeof program);
    PowerUpZ80();
    mainZ80.regPC = 0x05B7;
    StepZ80();
    StepZ80();
    EXPECT_EQ(skelmorCommands(), std::vector<uint8_t>{0x21});
    // Output window byte 0xFB00 + 6 stays 0 while the write is taken as a command.
    EXPECT_EQ(RAM[0xFB06], 0);
    StepZ80();
    RAM[0xE61D] = 0x22;
    StepZ80();  // OUT (C),A: stale match
    EXPECT_EQ(skelmorCommands(), (std::vector<uint8_t>{0x21, 0x22}));
    StepZ80();
    StepZ80();  // OUT (6),A at 0x05C1
    EXPECT_EQ(skelmorCommands().size(), 2u);
    // The unmatched OUT stores its value and adds no command.
    EXPECT_EQ(RAM[0xFB06], 0x55);
}

// Game 9's ports go elsewhere, so a byte placed at 0xD000 + 7 does not come back on port 7.
TEST_F(ZBoard, DormantBoardPortsGoToItsOwnHandler) {
    InitZ80Properties(9);
    RAM[0xD007] = 0x33;
    EXPECT_EQ(PORTIN(7), 0);
    EXPECT_EQ(PORTIN(0), 0);
}

}  // namespace
