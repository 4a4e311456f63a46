// The dormant board of game 9: I/O page and command queue, output ports,
// initialisation, scores and options, the renderer's rules, the port trap of
// the AY-3-8910 pair, their conversion and synthesis, and the explosions.
#include <cstring>
#include <map>

#include "board_runner.h"
#include "board_state.h"
#include "boardsz80.h"
#include "cpu6800.h"
#include "game_interface.h"
#include "interface_stand_in.h"
#include "machine_memory.h"
#include "video.h"

namespace {

class Dormant : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        images = z80test::images(9);
        InitZeltHarwinEmulator(9, images.main.data(), images.sound.data());
    }
    z80test::Images images;
};

TEST_F(Dormant, InitialisationLaysOutTheBoard) {
    EXPECT_EQ(std::memcmp(RAM, images.main.data(), 0x4000), 0);
    EXPECT_EQ(std::memcmp(RAM + 0x10000, images.main.data() + 0x4000, 0x1C000 - 0x10000), 0);
    EXPECT_EQ(std::memcmp(SRAM + 0xF000, images.sound.data(), 0x1000), 0);
    EXPECT_EQ(RAM[0xD003], 0xFE);
    EXPECT_EQ(RAM[0xD004], 0xFF);
    // The opaque tile copy: each byte with its upper six bits set.
    EXPECT_EQ(RAM[0x2C000 + 64 * 1 + 0], RAM[0x1C000 + 64] | 0xFC);
    for (int i = 0; i < 0x8000; i += 97) EXPECT_EQ(RAM[0x2C000 + i], RAM[0x1C000 + i] | 0xFC);
    // The explosion base handed over as an offset, not a host address.
    EXPECT_EQ(SRAM[0x810] | SRAM[0x811] << 8 | SRAM[0x812] << 16 | SRAM[0x813] << 24, 0x20000);
    EXPECT_EQ(cpu6800.sregPC, 0);
    EXPECT_EQ(CMOS, SavedScores);
    EXPECT_EQ(CMOSDataSize, 0);  // the settings block has no slot for this game
    // Palette levels k x 255 / 7 rounded; entry 0x02 is 776, 0xC0 up black.
    EXPECT_EQ(EmulatorRed[2], 255);
    EXPECT_EQ(EmulatorGreen[2], 255);
    EXPECT_EQ(EmulatorBlue[2], 219);
    EXPECT_EQ(EmulatorRed[1], 0);
    EXPECT_EQ(EmulatorGreen[1], 182);
    EXPECT_EQ(EmulatorBlue[1], 219);
    EXPECT_EQ(EmulatorRed[0x93], 73);  // entry 0x93 is 220
    EXPECT_EQ(EmulatorGreen[0x93], 73);
    EXPECT_EQ(EmulatorBlue[0x93], 0);
    EXPECT_EQ(EmulatorBlue[0xF0] | EmulatorRed[0xC0], 0);
}

TEST_F(Dormant, IoPageKeepsWhatTheBoardPresentsAndQueuesCommands) {
    RAM[0xD100] = 0x3C;
    const uint8_t tail = RAM[0xD27F];
    putbyte_func(0xD000, 0x85);
    EXPECT_EQ(RAM[0xD280 + tail], 0x85);
    EXPECT_EQ(RAM[0xD27F], (tail + 1) & 0x7F);
    EXPECT_EQ(RAM[0xD200], 0x85);
    EXPECT_EQ(RAM[0xD000], 0x3C);
    EXPECT_EQ(cpu6800.SoundIndex, 0);
    putbyte_func(0xD000, 0x05);
    EXPECT_EQ(RAM[0xD27F], (tail + 1) & 0x7F);  // no bit 7: not queued
    putbyte_func(0xD003, 0x77);
    EXPECT_EQ(RAM[0xD003], 0);
    EXPECT_EQ(RAM[0xD203], 0x77);
}

// The write image shares bytes with the queue: a Z80 write to 0xD07F sets
// the write index, whatever its value, and the queue stays in its 128 slots.
TEST_F(Dormant, QueueIndexAliasingStaysInsideTheQueue) {
    putbyte_func(0xD07F, 0xFF);
    EXPECT_EQ(RAM[0xD27F], 0xFF);
    RAM[0xD300] = 0x11;
    putbyte_func(0xD000, 0x82);
    EXPECT_EQ(RAM[0xD2FF], 0x82);  // slot 127
    EXPECT_EQ(RAM[0xD300], 0x11);
    EXPECT_EQ(RAM[0xD27F], 0);
    for (int i = 0; i < 130; ++i) putbyte_func(0xD000, 0x80 | (i & 0x1F));
    EXPECT_EQ(RAM[0xD27F], 130 & 0x7F);
    EXPECT_EQ(RAM[0xD300], 0x11);
}

TEST_F(Dormant, OutputPortsSetScrollRegistersAndEchoE) {
    struct Case { uint8_t port; uint8_t* reg; };
    const Case cases[] = {{0x05, &TextHscroll}, {0x45, &NearHscroll}, {0x7F, &NearVscroll},
                          {0x80, &FarHscroll},  {0xBF, &FarVscroll},  {0xC0, &PlaneMask}};
    for (const Case& c : cases) {
        mainZ80.regE = c.port;
        PORTOUT(c.port, uint8_t(c.port ^ 0xAA));
        EXPECT_EQ(*c.reg, uint8_t(c.port ^ 0xAA));
        EXPECT_EQ(RAM[0x8800], c.port);
    }
    const uint8_t before[6] = {TextHscroll, NearHscroll, NearVscroll, FarHscroll, FarVscroll, PlaneMask};
    PORTOUT(0xE7, 1);
    PORTOUT(0x27, 1);
    const uint8_t after[6] = {TextHscroll, NearHscroll, NearVscroll, FarHscroll, FarVscroll, PlaneMask};
    EXPECT_EQ(std::memcmp(before, after, 6), 0);
    EXPECT_EQ(ZeltHarwinPORTIN(3), 0);
}

TEST_F(Dormant, OptionsGoIntoTheDipSwitches) {
    struct Case { uint8_t lives; uint32_t bonus; uint8_t o0, o1; uint8_t d003, d004; };
    const Case cases[] = {{4, 3, 0, 0, 0xFE, 0xFF}, {4, 3, 1, 1, 0xFE, 0x9F},
                          {1, 0, 0, 1, 0xF3, 0xBF}, {5, 1, 1, 0, 0xF7, 0xDF}, {2, 2, 0, 0, 0xF8, 0xFF}};
    for (const Case& c : cases) {
        RAM[0xD003] = 0xFE;
        RAM[0xD004] = 0xFF;
        uint8_t settings[2] = {c.o0, c.o1};
        SetZeltHarwinDifficulty(9, c.lives, c.bonus, 0, settings, 0);
        EXPECT_EQ(RAM[0xD003], c.d003);
        EXPECT_EQ(RAM[0xD004], c.d004);
    }
}

TEST_F(Dormant, ScoresGoToTheSavedBlockAndBack) {
    for (int i = 0; i < 44; ++i) RAM[0xE008 + i] = uint8_t(i + 1);
    RAM[0xE0FB] = 0x99;
    std::vector<uint8_t> surface(z80test::kSurfacePitch * z80test::kSurfaceHeight);
    UpdateZeltHarwinFrame(9, surface.data(), z80test::kSurfacePitch, z80test::kSurfaceHeight);
    EXPECT_EQ(SavedScores[0], 1);
    EXPECT_EQ(SavedScores[43], 44);
    EXPECT_EQ(SavedScores[44], 0x99);
    // The next initialisation puts them back.
    InitZeltHarwinEmulator(9, images.main.data(), images.sound.data());
    EXPECT_EQ(RAM[0xE008], 1);
    EXPECT_EQ(RAM[0xE0FB], 0x99);
    // Without dip bit 7 nothing is copied; a clear leaves 0xE0FB alone.
    RAM[0xD004] = 0x7F;
    RAM[0xE008] = 7;
    UpdateZeltHarwinFrame(9, surface.data(), z80test::kSurfacePitch, z80test::kSurfaceHeight);
    EXPECT_EQ(SavedScores[0], 1);
    ClearZeltHarwinScores();
    EXPECT_EQ(RAM[0xE008], 0);
    EXPECT_EQ(SavedScores[0], 0);
    EXPECT_EQ(SavedScores[44], 0);
    EXPECT_EQ(RAM[0xE0FB], 0x99);
    EXPECT_EQ(mainZ80.regPC, 0);
}

// --- renderer ------------------------------------------------------------------------

class DormantPicture : public Dormant {
protected:
    void SetUp() override {
        Dormant::SetUp();
        // A clean board: no characters, no sprites, layers of known bytes.
        std::memset(RAM + 0x8000, 0, 0x800);
        std::memset(RAM + 0x9000, 0, 0x800);
        std::memset(RAM + 0xC800, 0, 0x100);
        std::memset(RAM + 0x10000, 0x10, 0x4000);
        std::memset(RAM + 0x14000, 0x01, 0x4000);
        std::memset(RAM + 0x18000, 0x02, 0x4000);
        std::memset(RAM + 0x38000, 0, 0x10000);
        TextHscroll = NearHscroll = NearVscroll = FarHscroll = FarVscroll = 0;
        PlaneMask = 0x30 | 0x26;  // no layers
    }
    uint8_t at(int x, int y) const { return surface[size_t(y) * 1024 + x]; }
    void draw() { UpdateZeltHarwinFrame(9, surface.data(), 1024, 512); }
    std::vector<uint8_t> surface = std::vector<uint8_t>(1024 * 512, 0xEE);
};

TEST_F(DormantPicture, LayersByPlaneMaskAndScroll) {
    struct Case { uint8_t mask, vscroll; int line; uint8_t value; };
    const Case cases[] = {
        {0x00, 0, 10, 0x10 | 0x02},  {0x00, 0, 64, 0x73},  // near from 0x18000, fill 0x73
        {0x04, 0, 10, 0x10 | 0x01},  {0x04, 0, 100, 0x63},  // near from 0x14000, fill 0x63
        {0x26, 0, 10, 0x10},         {0x26, 0, 100, 0x6C},  // far only
        {0x26, 200, 199, 0x00},      {0x26, 200, 255, 0x10},
        {0x36, 0, 10, 0x00},                                // no layer at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mask) << " " << c.line);
        PlaneMask = c.mask;
        FarVscroll = NearVscroll = c.vscroll;
        draw();
        EXPECT_EQ(at(100, c.line), c.value);
    }
    // Outside the 256 x 256 picture the surface is cleared.
    EXPECT_EQ(at(300, 10), 0);
    EXPECT_EQ(at(10, 300), 0);
}

TEST_F(DormantPicture, CharacterCellsRedrawOncePerChange) {
    // Cell 8 x 32 + 1 (below the top eight rows), attribute 0x98: bank 1,
    // mask 0xE3; tile pixel 0xFD gives 0xE1.
    const int cell = 8 * 32 + 1;
    const int tile = 3 + 256;
    std::memset(RAM + 0x1C000 + 64 * tile, 0xFD, 64);
    RAM[0x8000 + cell] = 3;
    RAM[0x8400 + cell] = 0x98;
    draw();
    EXPECT_EQ(at(8 + 3, 64 + 3), 0xE1);
    // Same code and attribute again: no redraw (the bitmap keeps a mark).
    RAM[0x38000 + 256 * 64 + 8] = 0x42;
    draw();
    EXPECT_EQ(at(8, 64), 0x42);
    // Only the attribute changes: redrawn.
    RAM[0x8400 + cell] = 0x9C;
    draw();
    EXPECT_NE(at(8, 64), 0x42);
    // Top rows use the opaque copy: a 0 pixel becomes 0xFC AND mask.
    RAM[0x8000 + 1] = 5;
    RAM[0x8400 + 1] = 0x3F;
    std::memset(RAM + 0x1C000 + 64 * 5, 0, 64);
    std::memset(RAM + 0x2C000 + 64 * 5, 0xFC, 64);
    draw();
    EXPECT_EQ(at(8, 0), 0xFC);
}

TEST_F(DormantPicture, SpritesHalvesColoursFlipsWrapAndBorder) {
    std::memset(RAM + 0x24000 + 256 * 5, 0xFF, 256);
    auto sprite = [](int entry, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        uint8_t* e = RAM + 0xC800 + 4 * entry;
        e[0] = b0, e[1] = b1, e[2] = b2, e[3] = b3;
    };
    // Entry 1 with y = 225 is not drawn; the same bytes in entry 33 are.
    sprite(1, 0x10, 1, 5, 100);
    draw();
    EXPECT_EQ(at(100, 225), 0);
    sprite(1, 0, 0, 0, 0);
    sprite(33, 0x10, 1, 5, 100);
    draw();
    EXPECT_EQ(at(100, 225), 0x87);  // 0xFF AND (1 << 2 | 0x83)
    // Colours 5 and 6 are never drawn; colour 4 leaves 0x92 transparent.
    sprite(33, 0x10, 5, 5, 100);
    draw();
    EXPECT_EQ(at(100, 225), 0);
    std::memset(RAM + 0x24000 + 256 * 5, 0x92, 256);
    sprite(33, 0x10, 4, 5, 100);
    draw();
    EXPECT_EQ(at(100, 225), 0);
    // x = 250 wraps to columns 0-9, and the border leaves only 8 and 9.
    std::memset(RAM + 0x24000 + 256 * 5, 0xFF, 256);
    sprite(33, 0x10, 1, 5, 250);
    draw();
    EXPECT_EQ(at(8, 230), 0x87);
    EXPECT_EQ(at(9, 230), 0x87);
    EXPECT_EQ(at(10, 230), 0);
    EXPECT_EQ(at(250, 230), 0);
    // Entry 0 is drawn last, on top.
    sprite(33, 0, 0, 0, 0);
    sprite(2, 200, 1, 5, 50);
    sprite(0, 200, 2, 5, 50);
    draw();
    EXPECT_EQ(at(55, 45), 0xFF & ((2 << 2) | 0x83));
}

// Byte 1 bit 6 mirrors left-right, bit 7 top-bottom: a sprite whose only
// mark is its first pixel (top left), at column 100, line 100.
TEST_F(DormantPicture, SpriteMirrorBits) {
    std::memset(RAM + 0x24000 + 256 * 5, 0, 256);
    RAM[0x24000 + 256 * 5] = 0xFF;
    for (int mirrors = 0; mirrors < 4; ++mirrors) {
        const bool leftRight = mirrors & 1, topBottom = mirrors & 2;
        SCOPED_TRACE(::testing::Message() << "left-right " << leftRight << " top-bottom " << topBottom);
        uint8_t* e = RAM + 0xC800;
        e[0] = 241 - 100;
        e[1] = uint8_t(1 | (leftRight ? 0x40 : 0) | (topBottom ? 0x80 : 0));
        e[2] = 5;
        e[3] = 100;
        draw();
        EXPECT_EQ(at(100 + (leftRight ? 15 : 0), 100 + (topBottom ? 15 : 0)), 0x87);
        int marks = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) marks += at(x, y) == 0x87;
        EXPECT_EQ(marks, 1);
    }
}

// Each sprite colour c masks its pixels with (c << 2) OR 0x83 and leaves one
// masked value transparent besides 0; colours 5 and 6 draw nothing. A row of
// pixel values that mask onto every colour's transparent value, drawn in
// each of the 32 colours over the far layer's fill (0x6C).
TEST_F(DormantPicture, EachColoursTransparentValue) {
    PlaneMask = 0x26;
    const uint8_t row[16] = {0xFF, 0xFE, 0xFD, 0x92, 0xAB, 0xAF, 0xBA, 0xBD,
                             0xD2, 0xEB, 0x7F, 0x01, 0x80, 0x40, 0x24, 0x03};
    std::memset(RAM + 0x24000 + 256 * 5, 0, 256);
    std::memcpy(RAM + 0x24000 + 256 * 5, row, 16);
    std::map<int, int> transparent = {{4, 0x92}, {10, 0xAB}, {11, 0xAF}, {14, 0xBA}, {15, 0xBD}};
    for (int colour = 0; colour < 32; ++colour) {
        SCOPED_TRACE(colour);
        uint8_t* e = RAM + 0xC800;
        e[0] = 241 - 100;
        e[1] = uint8_t(colour);
        e[2] = 5;
        e[3] = 100;
        draw();
        const uint8_t mask = uint8_t((colour << 2) | 0x83);
        for (int k = 0; k < 16; ++k) {
            const int p = row[k] & mask;
            const bool drawn = colour != 5 && colour != 6 && p != 0 && p != transparent[colour];
            EXPECT_EQ(at(100 + k, 100), drawn ? p : 0x6C) << "pixel " << std::hex << int(row[k]);
        }
    }
}

TEST_F(DormantPicture, SmallSurfaceIsReportedOnceAndNotDrawn) {
    std::vector<uint8_t> small(200 * 300, 0x5A);
    ::testing::internal::CaptureStdout();
    UpdateZeltHarwinFrame(9, small.data(), 200, 300);
    UpdateZeltHarwinFrame(9, small.data(), 200, 300);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "UpdateZeltHarwinFrame, surface of pitch 200 and 300 lines is too small: not drawn\n");
    for (uint8_t v : small) ASSERT_EQ(v, 0x5A);
}

// --- sound ---------------------------------------------------------------------------

class DormantSound : public Dormant {
protected:
    // The 6803's stores to port 2 as they reach the trap.
    void port2(uint8_t value) {
        SRAM[3] = value;
        PortTrap();
    }
};

TEST_F(DormantSound, PortTrapSelectsWritesAndReadsRegisters) {
    sound6803.prev3 = 0;
    Regs8910[16 + 7] = 0x2A;
    SRAM[2] = 0x07;
    port2(0x14);
    port2(0x10);  // falling bit 2: chip 1 latches register 7, port 1 reads it
    EXPECT_EQ(SRAM[2], 0x2A);
    SRAM[2] = 0x3F;
    port2(0x00);  // falling bit 4 with bit 2 clear: a write
    EXPECT_EQ(Regs8910[16 + 7], 0x3F);
    SRAM[2] = 0x11;
    port2(0x10);  // no bit falls: nothing
    EXPECT_EQ(Regs8910[16 + 7], 0x3F);
    EXPECT_EQ(sound6803.prev3, 0x10);
}

TEST_F(DormantSound, ConversionOfPeriodsAndLevels) {
    std::memset(Regs8910, 0, 32);
    struct Case { int period; int samples; };
    const Case tones[] = {{4095, 1757}, {3, 1}, {2, 0}, {1, 0}};
    for (const Case& c : tones) {
        Regs8910[0] = uint8_t(c.period);
        Regs8910[1] = uint8_t(c.period >> 8);
        Regs8910[8] = 15;
        Regs8910[7] = 0x3E;
        Regs8910[13] = 123;
        Convert8910Registers();
        // Measure the half period: samples between toggles of chip 0 A.
        std::vector<int16_t> s(8000);
        for (int16_t& v : s) v = int16_t(SynthSoundBytes());
        const double expected = c.samples <= 1 ? 24000.0 : 48000.0 / (2 * c.samples);
        EXPECT_NEAR(z80test::measuredFrequency(s), expected, expected * 0.02) << c.period;
    }
    // Levels: channel B fixed 10 while C is in envelope mode, and the reverse.
    Regs8910[16 + 9] = 0x0A;
    Regs8910[16 + 10] = 0x10;
    Regs8910[16 + 13] = 123;
    Regs8910[16 + 7] = 0;
    Convert8910Registers();
    // All volumes 0 on chip 0 and channel B level 10 alone on chip 1 when
    // everything is high: (map[10] x 2 - 256) x 64 at most.
    std::memset(Regs8910, 0, 16);
    Regs8910[13] = 123;
    Convert8910Registers();
    int top = -99999;
    for (int i = 0; i < 4000; ++i) top = std::max(top, SynthSoundBytes());
    EXPECT_LE(top, (19 * 2 - 256) * 64);
}

TEST_F(DormantSound, SilenceAndLoudest) {
    std::memset(Regs8910, 0, 32);
    Regs8910[13] = Regs8910[29] = 123;
    Convert8910Registers();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(SynthSoundBytes(), -16384);
}

TEST_F(DormantSound, EnvelopeRestartsOnR13AndDecays) {
    std::memset(Regs8910, 0, 32);
    Regs8910[0] = 112;   // 500 Hz
    Regs8910[7] = 0x3E;
    Regs8910[8] = 0x10;  // envelope
    Regs8910[11] = 0x00;
    Regs8910[12] = 0x01;  // period 256: a step every 109 samples
    Regs8910[13] = 0;
    Regs8910[29] = 123;
    Convert8910Registers();
    EXPECT_EQ(Regs8910[13], 123);
    std::vector<int16_t> s(4000);
    for (int16_t& v : s) v = int16_t(SynthSoundBytes());
    const int early = z80test::peakToPeak(s, 0, 200);
    const int late = z80test::peakToPeak(s, 1500, 1700);
    EXPECT_EQ(early, 42 * 64);
    EXPECT_LT(late, early);
    EXPECT_EQ(z80test::peakToPeak(s, 3000, 4000), 0);  // decayed to 0
    // A 6803 write of 123 does not restart it.
    Regs8910[13] = 123;
    Convert8910Registers();
    for (int16_t& v : s) v = int16_t(SynthSoundBytes());
    EXPECT_EQ(z80test::peakToPeak(s, 0, 4000), 0);
}

// The envelope period P (0 read as 65,536) steps the level every
// P x 48000 / 111844 samples.
TEST_F(DormantSound, EnvelopeStepIntervals) {
    struct Case { int period; int decay; };
    const Case cases[] = {{256, 109}, {44740, 19201}, {65535, 28125}, {0, 28126}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        std::memset(Regs8910, 0, 32);
        Regs8910[7] = 0x3E;
        Regs8910[8] = 0x10;
        Regs8910[11] = uint8_t(c.period);
        Regs8910[12] = uint8_t(c.period >> 8);
        Regs8910[29] = 123;
        Convert8910Registers();
        // Period 0: the tone toggles every sample; the level shows on the high ones.
        int first = SynthSoundBytes(), changedAt = -1;
        for (int i = 1; i < c.decay + 4 && changedAt < 0; ++i) {
            const int v = SynthSoundBytes();
            if (v > -16384 && first > -16384 && v < first) changedAt = i;
            if (first == -16384) first = v;
        }
        EXPECT_NEAR(changedAt, c.decay, 1);
    }
}

TEST_F(DormantSound, ExplosionSamplePlaysEachValueTwice) {
    std::memset(Regs8910, 0, 32);
    Regs8910[13] = Regs8910[29] = 123;
    Convert8910Registers();
    // A value of 0x8000 adds -16384 to two outputs.
    images.main[0x20000] = 0x00;
    images.main[0x20001] = 0x80;
    images.main[0x20002] = 0x00;
    images.main[0x20003] = 0x40;
    sound6803.explosion = 0x20000;
    sound6803.ecount = 32768;
    EXPECT_EQ(SynthSoundBytes(), -16384 - 16384);
    EXPECT_EQ(SynthSoundBytes(), -16384 - 16384);
    EXPECT_EQ(SynthSoundBytes(), -16384 + 8192);
    EXPECT_EQ(sound6803.ecount, 32765);
    // A position outside the image plays silence instead of reading past it.
    sound6803.explosion = kZ80MainImageSize - 1;
    EXPECT_EQ(SynthSoundBytes(), -16384);
}

// The 6803 program of the test images, driven as the sound pump does:
// commands from the Z80's queue, the tone of chip 1 at 500 Hz, chip 0 at
// 250 Hz decaying, an explosion on command 1.
TEST_F(DormantSound, TestProgramPlaysItsTonesAndExplosion) {
    z80test::BoardRunner board(9);
    board.frame();
    auto s = board.sound(48000, 0);
    EXPECT_NEAR(z80test::measuredFrequency(std::vector<int16_t>(s.begin() + 24000, s.end())), 500.0, 10.0);
    // The envelope of chip 0 (started by command 4 at initialisation) has
    // gone by the second half: only chip 1 sounds there.
    EXPECT_LT(z80test::peakToPeak(s, 24000, 48000), z80test::peakToPeak(s, 0, 2000));
    // FIRE (0x80) queues command 1: the explosion starts.
    board.frame(0x80);
    board.frame(0x80);
    EXPECT_GT(sound6803.ecount + int(cpu6800.SoundIndex == 0), 0);
    s = board.sound(4000, 0);
    EXPECT_GT(z80test::peakToPeak(s, 0, 4000), 20000);
}

}  // namespace
