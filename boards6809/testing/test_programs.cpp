// The test programs of games 0 to 8 (see test_programs.h).
#include "test_programs.h"

#include <cstdio>
#include <string>

#include "encode6800.h"
#include "encode6809.h"

namespace testprograms {

namespace {

using encoder::Asm6809;

constexpr size_t kMainFileSize = 230400;
constexpr uint16_t kCodeStart = 0xD400;  // clear of every game's traps and patches
constexpr uint16_t kStack = 0xBA00;
constexpr uint8_t kDirectPage = 0x9E;    // work variables at 0x9E00

// Direct-page variables.
constexpr const char* DST = "<$00";      // 2 bytes: destination address
constexpr const char* COLOUR = "<$02";
constexpr const char* WIDTH = "<$03";    // bytes across
constexpr const char* HEIGHT = "<$04";   // lines
constexpr const char* ROWS = "<$05";
constexpr const char* BITS = "<$06";
constexpr const char* COUNT = "<$07";
constexpr const char* CURA = "<$08";
constexpr const char* CURB = "<$09";
constexpr const char* PREVA = "<$0A";
constexpr const char* PREVB = "<$0B";
constexpr const char* TMP = "<$0C";
constexpr const char* SCORE = "<$0D";
constexpr const char* MODE = "<$0E";
constexpr const char* SRC = "<$10";      // 2 bytes: source address
constexpr uint16_t kBuffer = 0x9E40;     // 64 bytes: Frane2's colour pages in transit

enum class Video { Blitter, Software };
enum class Palette { Bank, VlqBank, Vorthan, Frane2 };

struct Board {
    Video video;
    uint16_t blitter;  // register base
    uint8_t sizeXor;
    uint16_t portA, portB, controlA, controlB;
    uint8_t idleA, idleB;  // input values with nothing pressed
    uint8_t controlBValue;  // Frane and Drupo: bit 3 selects player 1's inputs at portA
    uint16_t interruptControl;
    uint16_t soundPort, soundControl;  // 0: Frane2's strobed ports
    Palette palette;
    bool backdrop;        // fill the backdrop with colour 1
    uint16_t sourceBase;  // 6809 address where the ROM data below appears
};

const Board kBoards[9] = {
    {Video::Blitter, 0xCA00, 4, 0xC804, 0xC806, 0xC805, 0xC807, 0, 0, 0x04, 0xC80D, 0xC80E, 0xC80F, Palette::Bank, true, 0x0000},
    {Video::Software, 0, 0, 0xCC04, 0xCC06, 0xCC05, 0xCC07, 0, 0, 0x04, 0xCC01, 0xCC02, 0xCC03, Palette::VlqBank, true, 0xC000},
    {Video::Software, 0, 0, 0xC804, 0xC806, 0xC805, 0xC807, 0, 0, 0x04, 0xC80D, 0xC80E, 0xC80F, Palette::Bank, true, 0x0000},
    {Video::Blitter, 0xCA00, 4, 0xC804, 0xC806, 0xC805, 0xC807, 0, 0, 0x0C, 0xC80D, 0xC80E, 0xC80F, Palette::Bank, true, 0x0000},
    {Video::Blitter, 0xCA00, 4, 0xC804, 0xC806, 0xC805, 0xC807, 0, 0, 0x04, 0xC80D, 0xC80E, 0xC80F, Palette::Bank, true, 0x0000},
    {Video::Blitter, 0xCA00, 4, 0xC804, 0xC806, 0xC805, 0xC807, 0x77, 0, 0x04, 0xC80D, 0xC80E, 0xC80F, Palette::Bank, true, 0x0000},
    {Video::Blitter, 0xCA00, 0, 0xC804, 0xC806, 0xC805, 0xC807, 0, 0, 0x0C, 0xC80D, 0xC80E, 0xC80F, Palette::Bank, true, 0x0000},
    {Video::Blitter, 0xCA00, 0, 0xC804, 0xC806, 0xC805, 0xC807, 0x77, 0, 0x04, 0xC80D, 0xC80E, 0xC80F, Palette::Vorthan, false, 0x0000},
    {Video::Blitter, 0xC880, 0, 0xC984, 0xC986, 0xC985, 0xC987, 0xFF, 0xFF, 0x04, 0xC985, 0, 0, Palette::Frane2, false, 0x0000},
};

// Offsets (from sourceBase) of the ROM data the programs read.
constexpr uint16_t kPaletteData = 0x0100;  // 16 colour bytes (Frane2: 64 bytes of colour pages)
constexpr uint16_t kPatternData = 0x0200;  // 8 bytes x 16 lines
constexpr int kPatternWidth = 8, kPatternHeight = 16;

// Colour bytes of the boards' palette hardware: red bits 0-2, green 3-5,
// blue 6-7.
constexpr uint8_t kColours[16] = {0x00, 0x40, 0x07, 0x38, 0xC0, 0x3F, 0xF8, 0xC7,
                                  0xFF, 0x1F, 0x92, 0x8F, 0x18, 0x0B, 0xE4, 0x84};
constexpr uint8_t kOn = 5, kOff = 10;  // colours of a set and a clear bit's square

// Screen places (byte column x 256 + line).
constexpr uint16_t at(int column, int line) { return uint16_t(column * 256 + line); }
constexpr uint16_t kRowA = at(20, 180), kRowB = at(20, 192), kRowScore = at(20, 204), kRowHigh = at(20, 216);

void put(std::vector<uint8_t>& file, size_t offset, const std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        file.at(offset + i) = bytes[i];
}

std::string hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "$%X", v);
    return text;
}

// A 16 x 16 diamond in colours 11-15 on a zero (transparent) ground.
std::vector<uint8_t> pattern()
{
    std::vector<uint8_t> bytes;
    for (int line = 0; line < kPatternHeight; ++line) {
        for (int b = 0; b < kPatternWidth; ++b) {
            uint8_t pixels = 0;
            for (int half = 0; half < 2; ++half) {
                const int x = 2 * b + half;
                const int distance = (x < 8 ? 7 - x : x - 8) + (line < 8 ? 7 - line : line - 8);
                const uint8_t colour = distance < 8 ? uint8_t(11 + distance % 5) : 0;
                pixels = uint8_t(pixels << 4 | colour);
            }
            bytes.push_back(pixels);
        }
    }
    return bytes;
}

// Frane2's colour pages 0 (foreground) and 1 (background): red and green
// levels, then blue level and intensity.
std::vector<uint8_t> frane2Pages()
{
    std::vector<uint8_t> pages;
    for (int page = 0; page < 2; ++page) {
        for (int n = 0; n < 16; ++n) {
            const uint8_t c = kColours[n];
            int red = (c & 7) * 2 + 1, green = ((c >> 3) & 7) * 2 + 1, blue = (c >> 6) * 5;
            int intensity = page == 0 ? 15 : 6;  // a dimmer background
            if (n == 0)
                red = green = blue = 0;
            pages.push_back(uint8_t(green << 4 | red));
            pages.push_back(uint8_t(intensity << 4 | blue));
        }
    }
    return pages;
}

// Four tiles of 16 columns x 12 bytes in background colours 1-4.
std::vector<uint8_t> tiles()
{
    std::vector<uint8_t> bytes(256 * 192);
    for (int code = 0; code < 4; ++code) {
        for (int column = 0; column < 16; ++column) {
            for (int line = 0; line < 12; ++line) {
                uint8_t b = 0x11;
                if (code == 1)
                    b = line % 4 < 2 ? 0x22 : 0x11;
                else if (code == 2)
                    b = (column / 4 + line / 3) % 2 ? 0x33 : 0x11;
                else if (code == 3)
                    b = (line == 0 || column == 0) ? 0x44 : 0x11;
                bytes[code * 192 + column * 12 + line] = b;
            }
        }
    }
    return bytes;
}

class MainProgram {
public:
    MainProgram(int game, const Board& board) : game_(game), b_(board), a_(kCodeStart) {}

    std::vector<uint8_t> code()
    {
        start();
        frame();
        routines();
        return a_.code();
    }
    uint16_t address(const char* label) const { return a_.address(label); }

private:
    int game_;
    const Board& b_;
    Asm6809 a_;

    void op(const std::string& line) { a_(line); }
    void label(const char* name) { a_.label(name); }
    void set(const char* variable, uint32_t value) { op("LDA #" + hex(value)), op(std::string("STA ") + variable); }
    void setWord(const char* variable, uint32_t value) { op("LDD #" + hex(value)), op(std::string("STD ") + variable); }
    void store(uint16_t address, uint8_t value) { op("LDA #" + hex(value)), op("STA " + hex(address)); }

    void fill(int column, int line, int width, int height, uint8_t colour)
    {
        setWord(DST, at(column, line));
        set(WIDTH, uint32_t(width));
        set(HEIGHT, uint32_t(height));
        set(COLOUR, colour);
        op("JSR fill");
    }
    void copyPattern(int column, int line, bool transparent)
    {
        setWord(DST, at(column, line));
        setWord(SRC, b_.sourceBase + kPatternData);
        set(WIDTH, kPatternWidth);
        set(HEIGHT, kPatternHeight);
        set(MODE, transparent ? 0x0A : 0x02);
        op("JSR copy");
    }

    void start()
    {
        op("LDS #" + hex(kStack));
        op("LDA #" + hex(kDirectPage));
        op("TFR A,DP");
        palette();
        // The input ports and the sound port read and write their data
        // registers.
        store(b_.controlA, 0x04);
        store(b_.controlB, b_.controlBValue);
        if (b_.soundPort) {
            store(b_.soundControl, 0x04);
            store(b_.soundPort, 0x3F);  // the idle value arms the next command
        } else {
            store(0xC981, 0x04);
            store(0xC983, 0x04);
        }
        testCard();
        op("LDA #" + hex(StartupSoundCommand(game_)));
        op("JSR sound");
        if (game_ == 8) {
            for (uint8_t command : {uint8_t(96), kFrane2Track, kFrane2StartupEffect}) {
                op("LDA #" + hex(command));
                op("JSR music");
            }
        }
        // The video interrupt at line 0 runs the frame, first thing after
        // the pads were read.
        store(b_.interruptControl, 0x05);
        op("ANDCC #$EF");
        label("idle");
        op("BRA idle");
    }

    void palette()
    {
        switch (b_.palette) {
        case Palette::Bank:
            store(0xC900, 1);
            copyColours(kPaletteData);
            store(0xC900, 0);
            break;
        case Palette::VlqBank:
            store(0xD000, 1);
            copyColours(0xC000 + kPaletteData);
            store(0xD000, 0);
            break;
        case Palette::Vorthan:
            store(0xC980, 3);  // bank 3's window over 0x0000-0x3FFF
            store(0xC900, 1);
            copyColours(kPaletteData);
            store(0xC900, 0);
            // Background bands: every 16 lines from line 8 a flagged line
            // with the complement of its colour byte.
            for (int band = 0; band < 15; ++band) {
                const int line = 8 + 16 * band;
                const uint8_t colour = uint8_t((band / 2) << 3 | (band % 4) << 6 | 1);
                store(uint16_t(0xBB00 + line), uint8_t(~colour));
                store(uint16_t(0xBC00 + line), 1);
            }
            break;
        case Palette::Frane2:
            // Through bank 1 into work RAM, then through bank 3 into the
            // colour pages at 0x8000.
            store(0xC800, 1);
            copyBytes(kPaletteData, kBuffer, 64);
            store(0xC800, 3);
            copyBytes(kBuffer, 0x8000, 64);
            store(0xC800, 0);
            store(0xCB00, 0);  // foreground page
            store(0xCB20, 1);  // background page
            break;
        }
    }
    void copyColours(uint16_t from) { copyBytes(from, 0xC000, 16); }
    void copyBytes(uint16_t from, uint16_t to, int count)
    {
        static int copies = 0;
        const std::string loop = "copybytes" + std::to_string(copies++);
        op("LDX #" + hex(from));
        op("LDY #" + hex(to));
        op("LDB #" + hex(uint32_t(count)));
        label(loop.c_str());
        op("LDA ,X+");
        op("STA ,Y+");
        op("DECB");
        op("BNE " + loop);
    }

    void testCard()
    {
        if (game_ == 8) {
            // Tile map: 208 visible cells from 0xC000, codes in diagonals;
            // then the scroll registers put the background at column 0.
            op("LDX #$C000");
            op("CLRB");
            label("tilemap");
            op("TFR B,A");
            op("LSRA");
            op("LSRA");
            op("LSRA");
            op("LSRA");
            op("STB " + std::string(TMP));
            op("ADDA " + std::string(TMP));
            op("ANDA #3");
            op("STA ,X+");
            op("INCB");
            op("CMPB #208");
            op("BNE tilemap");
            store(0xCB60, 0);
            store(0xCB61, 0);
            store(0xCB40, 10);
        }
        if (b_.backdrop)
            fill(0, 8, 152, 248, 0x11);
        for (int bar = 0; bar < 8; ++bar) {
            const uint8_t colour = uint8_t(2 + bar);
            fill(12 + 16 * bar, 16, 16, 96, uint8_t(colour << 4 | colour));
        }
        if (game_ == 7) {
            // ROM in over the whole window (bank 7), so the blitter reads
            // the pattern from it.
            store(0xC980, 7);
            store(0xC900, 1);
        }
        if (game_ == 8)
            store(0xC800, 2);  // the window whose 0x0200 holds the pattern
        // The game's number as a row of white squares.
        for (int i = 0; i <= game_; ++i)
            fill(12 + 4 * i, 120, 3, 4, 0x88);
        copyPattern(40, 128, false);
        fill(70, 124, 12, 24, 0x33);
        if (game_ == 7)
            store(0xC940, 40);  // the blitter's colour remap 40
        copyPattern(72, 128, true);
        if (game_ == 7) {
            store(0xC940, 0);
            store(0xC900, 0);
        }
        if (game_ == 8)
            store(0xC800, 0);
    }

    void frame()
    {
        label("frame");
        op("LDA " + hex(b_.portA));
        op("EORA #" + hex(b_.idleA));
        op(std::string("STA ") + CURA);
        op("LDA " + hex(b_.portB));
        op("EORA #" + hex(b_.idleB));
        op(std::string("STA ") + CURB);
        op(std::string("LDA ") + PREVA);
        op("COMA");
        op(std::string("ANDA ") + CURA);
        op(std::string("STA ") + TMP);
        op(std::string("LDA ") + PREVB);
        op("COMA");
        op(std::string("ANDA ") + CURB);
        op(std::string("ORA ") + TMP);
        op("BEQ nopress");
        op(std::string("INC ") + SCORE);
        op("LDA #" + hex(kPressSoundCommand));
        op("JSR sound");
        if (game_ == 8) {
            op("LDA #" + hex(kFrane2PressEffect));
            op("JSR music");
        }
        op("JSR hiread");
        op(std::string("CMPA ") + SCORE);
        op("BHS nopress");
        op(std::string("LDA ") + SCORE);
        op("JSR hiwrite");
        label("nopress");
        op(std::string("LDA ") + CURA);
        op(std::string("STA ") + PREVA);
        op(std::string("LDA ") + CURB);
        op(std::string("STA ") + PREVB);
        for (auto [row, variable] : {std::pair{kRowA, CURA}, std::pair{kRowB, CURB}, std::pair{kRowScore, SCORE}}) {
            setWord(DST, row);
            op(std::string("LDA ") + variable);
            op("JSR drawbits");
        }
        setWord(DST, kRowHigh);
        op("JSR hiread");
        op("JSR drawbits");
        op("RTI");
    }

    void routines()
    {
        const uint16_t high = HighScoreCell(game_);
        // A = the high score from its two cells.
        label("hiread");
        op("LDA " + hex(high));
        op("ANDA #$0F");
        for (int i = 0; i < 4; ++i)
            op("ASLA");
        op(std::string("STA ") + TMP);
        op("LDA " + hex(high + 1u));
        op("ANDA #$0F");
        op(std::string("ORA ") + TMP);
        op("RTS");
        // The high score from A into its two cells.
        label("hiwrite");
        op(std::string("STA ") + TMP);
        for (int i = 0; i < 4; ++i)
            op("LSRA");
        op("STA " + hex(high));
        op(std::string("LDA ") + TMP);
        op("ANDA #$0F");
        op("STA " + hex(high + 1u));
        op("RTS");

        // Eight squares of A's bits, most significant first, 4 columns apart.
        label("drawbits");
        op(std::string("STA ") + BITS);
        set(COUNT, 8);
        set(WIDTH, 3);
        set(HEIGHT, 8);
        label("drawbit");
        op("LDA #" + hex(kOff << 4 | kOff));
        op(std::string("ASL ") + BITS);
        op("BCC bitclear");
        op("LDA #" + hex(kOn << 4 | kOn));
        label("bitclear");
        op(std::string("STA ") + COLOUR);
        op("JSR fill");
        op(std::string("LDD ") + DST);
        op("ADDD #$0400");
        op(std::string("STD ") + DST);
        op(std::string("DEC ") + COUNT);
        op("BNE drawbit");
        op("RTS");

        soundRoutines();
        if (b_.video == Video::Blitter)
            blitterRoutines();
        else
            softwareRoutines();
    }

    void soundRoutines()
    {
        label("sound");
        if (b_.soundPort) {
            // A command is taken when the port held the idle value before.
            op("STA " + hex(b_.soundPort));
            op("LDA #$3F");
            op("STA " + hex(b_.soundPort));
            op("RTS");
            return;
        }
        // Frane2: the falling edge of control bit 3 strobes the command in
        // 0xC982, to the sound processor (0xC983) or the sample board (0xC981).
        for (auto [name, control] : {std::pair{"sound", 0xC983}, std::pair{"music", 0xC981}}) {
            if (std::string(name) == "music")
                label("music");
            op("STA $C982");
            store(uint16_t(control), 0x0C);
            store(uint16_t(control), 0x04);
            op("RTS");
        }
    }

    void blitterRoutines()
    {
        const uint16_t base = b_.blitter;
        label("fill");
        op(std::string("LDA ") + COLOUR);
        op("STA " + hex(base + 1u));
        op("LDA #$12");  // solid, destination rows across the columns
        op(std::string("STA ") + MODE);
        op("BRA blit");
        label("copy");
        op(std::string("LDD ") + SRC);
        op("STD " + hex(base + 2u));
        label("blit");
        op(std::string("LDD ") + DST);
        op("STD " + hex(base + 4u));
        op(std::string("LDA ") + WIDTH);
        op("EORA #" + hex(b_.sizeXor));
        op("STA " + hex(base + 6u));
        op(std::string("LDA ") + HEIGHT);
        op("EORA #" + hex(b_.sizeXor));
        op("STA " + hex(base + 7u));
        op(std::string("LDA ") + MODE);
        op("STA " + hex(base));  // starts the blit
        op("RTS");
    }

    // The boards without a blitter: loops over the destination's columns.
    void softwareRoutines()
    {
        label("fill");
        op(std::string("LDX ") + DST);
        op(std::string("LDB ") + HEIGHT);
        op(std::string("STB ") + ROWS);
        label("fillrow");
        op("TFR X,Y");
        op(std::string("LDB ") + WIDTH);
        op(std::string("LDA ") + COLOUR);
        label("fillbyte");
        op("STA ,Y");
        op("LEAY 256,Y");
        op("DECB");
        op("BNE fillbyte");
        op("LEAX 1,X");
        op(std::string("DEC ") + ROWS);
        op("BNE fillrow");
        op("RTS");

        // Plain copy from the ROM bank (both modes).
        label("copy");
        if (b_.palette == Palette::VlqBank)
            store(0xD000, 1);
        else
            store(0xC900, 1);
        op(std::string("LDX ") + DST);
        op(std::string("LDU ") + SRC);
        op(std::string("LDB ") + HEIGHT);
        op(std::string("STB ") + ROWS);
        label("copyrow");
        op("TFR X,Y");
        op(std::string("LDB ") + WIDTH);
        label("copybyte");
        op("LDA ,U+");
        op("STA ,Y");
        op("LEAY 256,Y");
        op("DECB");
        op("BNE copybyte");
        op("LEAX 1,X");
        op(std::string("DEC ") + ROWS);
        op("BNE copyrow");
        if (b_.palette == Palette::VlqBank)
            store(0xD000, 0);
        else
            store(0xC900, 0);
        op("RTS");
    }
};

// The ROM data of a main file: palette and pattern where the board's banks
// show them at sourceBase + 0x100 and + 0x200.
void putRomData(int game, std::vector<uint8_t>& file, size_t paletteAt, size_t patternAt, bool revision1)
{
    std::vector<uint8_t> colours(kColours, kColours + 16);
    if (revision1)
        for (int bar = 0; bar < 8; ++bar)
            colours[2 + bar] = kColours[2 + (bar + 1) % 8];
    put(file, paletteAt, game == 8 ? frane2Pages() : colours);
    put(file, patternAt, pattern());
}

}  // namespace

uint8_t StartupSoundCommand(int game) { return uint8_t(20 + 2 * game); }

double ToneFrequency(uint8_t command) { return 894000.0 / (2.0 * (17 + 6 * command)); }

int ToneHalfPeriods(uint8_t command) { return command >= 48 ? 1500 : 3000; }

uint16_t HighScoreCell(int game)
{
    constexpr uint16_t kCells[9] = {0xCD00, 0xC41D, 0xCD38, 0xCD3E, 0xCD32, 0xCD00, 0xCD00, 0xCD00, 0xCD00};
    return kCells[game];
}

std::vector<uint8_t> BuildSoundProgram(int size)
{
    encoder::Asm6800 a(0xF000);
    a("LDS #$007F");
    a("LDAA #$80");
    a("STAA $0400");
    a.label("idle");
    a("BRA idle");
    // Command entry: the tone's half-period and length from the command.
    a.label("command");
    a("LDAA $0402");
    a("BEQ quiet");  // command 0: silence
    a("STAA <$10");
    a("LDX #1500");
    a("CMPA #48");
    a("BCC go");
    a("LDX #3000");
    a.label("go");
    a("CLR $0400");
    a.label("tone");
    a("LDAB <$10");  // 3 cycles
    a.label("wait");
    a("DECB");       // 2
    a("BNE wait");   // 4
    a("COM $0400");  // 6
    a("DEX");        // 4
    a("BNE tone");   // 4: a half-period of 17 + 6 x command cycles
    a.label("quiet");
    a("LDAA #$80");
    a("STAA $0400");
    a("BRA idle");

    std::vector<uint8_t> image(size_t(size), 0);
    const size_t base = 0x10000 - size_t(size);
    const std::vector<uint8_t> code = a.code();
    for (size_t i = 0; i < code.size(); ++i)
        image[0xF000 - base + i] = code[i];
    auto vector = [&](uint16_t at, uint16_t target) {
        image[at - base] = uint8_t(target >> 8);
        image[at - base + 1] = uint8_t(target);
    };
    vector(0xFFF8, a.address("command"));
    vector(0xFFFC, a.address("command"));
    vector(0xFFFE, 0xF000);
    return image;
}

GameImages BuildGameImages(int game)
{
    GameImages images;
    images.main.assign(kMainFileSize, 0);
    std::vector<uint8_t>& file = images.main;

    MainProgram program(game, kBoards[game]);
    const std::vector<uint8_t> code = program.code();
    put(file, kCodeStart - 0xD000, code);
    auto vector = [&](uint16_t at, uint16_t target) {
        file[at - 0xD000] = uint8_t(target >> 8);
        file[at - 0xD000 + 1] = uint8_t(target);
    };
    vector(0xFFF8, program.address("frame"));
    vector(0xFFFC, kCodeStart);
    vector(0xFFFE, kCodeStart);

    // Factory CMOS page: the high score in its two cells.
    const size_t factory = game == 1 ? 0x3000 : 0xC000;
    const uint16_t high = HighScoreCell(game);
    file[factory + (high & 0x3FF)] = kFactoryHighScore >> 4;
    file[factory + (high & 0x3FF) + 1] = kFactoryHighScore & 15;

    switch (game) {
    case 1:
        putRomData(game, file, 0x3500, 0x3600, false);  // bank 1 at 0xC000
        break;
    case 3:
        putRomData(game, file, 0x3100, 0x3200, false);
        // Revision 1: the same program, its bars in other colours.
        put(file, 0xC400, std::vector<uint8_t>(file.begin(), file.begin() + 0x2000));
        putRomData(game, file, 0xF500, 0xF600, true);
        break;
    case 7:
        putRomData(game, file, 0x14500, 0x3200, false);  // palette in bank 3
        break;
    case 8:
        putRomData(game, file, 0x1A500, 0x3200, false);  // palette in bank 1, pattern in bank 2
        put(file, 0x22400, tiles());
        break;
    default:
        putRomData(game, file, 0x3100, 0x3200, false);
        break;
    }
    images.sound = BuildSoundProgram(game == 5 ? 20480 : 4096);
    return images;
}

}  // namespace testprograms
