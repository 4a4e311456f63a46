// Wavetable music of game 11: output rhythm, commands and play states, the
// sequencer's control words, the improvisation with its echo, the test
// tune's pitch, and reads of a damaged image kept inside it.
#include <cstring>
#include <map>

#include "board_runner.h"
#include "board_state.h"
#include "boardsz80.h"
#include "interface_stand_in.h"

namespace {

using boardsz80::tevraSarpView;

constexpr int kPiece = 5215;
constexpr int kLeadOut = 14847;
constexpr int kImprov = 15251;

class Wavetable : public BoardTest {
protected:
    // The image as stored: words most significant byte first; word 0 is 1.
    void word(int n, uint16_t v) {
        TevraSarpROM[2 * n] = uint8_t(v >> 8);
        TevraSarpROM[2 * n + 1] = uint8_t(v);
    }
    // A row: duration, voice 0 base and step, voices 1-3 silent (base 0x6000
    // holds zeros), voices 4-7 on page 0x60 note 0.
    void row(int at, uint16_t duration, uint16_t base0 = 0x6000, uint16_t step0 = 0) {
        word(at, duration);
        word(at + 1, base0);
        word(at + 2, step0);
        for (int v = 1; v < 4; ++v) {
            word(at + 1 + 2 * v, 0x6000);
            word(at + 2 + 2 * v, 0);
        }
        for (int v = 4; v < 8; ++v) word(at + 5 + v, 0x6000);
    }
    void load() {
        word(0, 1);
        TevraSarpCommand(3);
    }
    // One computed value (the calls between hold it).
    int tick() {
        const int v = SynthTevraSarp();
        SynthTevraSarp();
        SynthTevraSarp();
        return v;
    }
    static int scaled(int dac) { return (dac * 16 - 14200) * 2; }
};

TEST_F(Wavetable, ANewValueEveryThirdCallAndStoppedIsSilent) {
    // Page 0x20: a ramp, so each value differs.
    for (int k = 0; k < 256; ++k) TevraSarpROM[0x2000 + k] = uint8_t(k);
    row(kPiece, 100, 0x2000, 0x200);
    load();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SynthTevraSarp(), 0);  // stopped
    TevraSarpCommand(1);
    const int first = SynthTevraSarp();
    EXPECT_EQ(first, scaled(2));  // offset 0x200: byte 2
    EXPECT_EQ(SynthTevraSarp(), first);
    EXPECT_EQ(SynthTevraSarp(), first);
    EXPECT_EQ(SynthTevraSarp(), scaled(4));
    // A stop keeps the rhythm where it stood: the start continues it.
    TevraSarpCommand(3);
    EXPECT_EQ(SynthTevraSarp(), 0);
    TevraSarpCommand(1);
    EXPECT_EQ(SynthTevraSarp(), scaled(4));
    EXPECT_EQ(SynthTevraSarp(), scaled(4));
    EXPECT_EQ(SynthTevraSarp(), scaled(6));
}

TEST_F(Wavetable, ImageIsSwappedOnceAndSilenceGivesMinus28400) {
    row(kPiece, 50);
    word(0, 1);
    EXPECT_EQ(TevraSarpROM[0], 0);
    EXPECT_EQ(TevraSarpROM[1], 1);
    TevraSarpCommand(3);
    EXPECT_EQ(TevraSarpROM[0], 1);  // native little-endian now
    TevraSarpCommand(3);
    EXPECT_EQ(TevraSarpROM[0], 1);
    TevraSarpCommand(1);
    EXPECT_EQ(SynthTevraSarp(), -28400);
}

TEST_F(Wavetable, CommandsAndPlayStates) {
    row(kPiece, 1000);
    row(kLeadOut, 1000);
    load();
    struct Step { int command; int ticks; int lastcmd, leadOut, extended; int stream; };
    // stream: the expected position, -1 = not checked
    const Step steps[] = {
        {0, 0, 3, 0, 0, 0},            // 0 while stopped: nothing
        {1, 2, 1, 0, 1, kPiece + 13},  // repeating play, first row read
        {1, 0, 1, 0, 1, kPiece + 13},  // 1 again: position kept
        {2, 0, 2, 0, 0, kPiece},       // single play from the start
        {2, 0, 2, 0, 0, kPiece},
        {0, 0, 2, 1, 0, kPiece},       // lead-out armed, still single play
        {1, 0, 1, 0, 1, kPiece},
        {0, 0, 0, 0, 1, kLeadOut},     // repeating: the ending
        {0, 0, 0, 0, 1, kLeadOut},     // ignored while ending
        {3, 0, 3, 0, 1, kLeadOut},
    };
    for (const Step& s : steps) {
        TevraSarpCommand(s.command);
        for (int t = 0; t < s.ticks; ++t) tick();
        const auto v = tevraSarpView();
        SCOPED_TRACE(s.command);
        EXPECT_EQ(v.lastcmd, s.lastcmd);
        EXPECT_EQ(v.LeadOutWhenDone, s.leadOut);
        EXPECT_EQ(v.Extended, s.extended);
        EXPECT_EQ(v.stream, s.stream);
    }
}

TEST_F(Wavetable, ControlWordsOfTheMainStream) {
    // A row, then an alternate jump to the rows at 6000 and 6100, each
    // followed by a jump back to the first row (a jump target is read as a
    // row, so the jumps land on rows).
    row(kPiece, 1);
    word(kPiece + 13, 0xFFFD);
    word(kPiece + 14, 2 * 6000);
    word(kPiece + 15, 2 * 6100);
    for (int at : {6000, 6100}) {
        row(at, 1);
        word(at + 13, 0xFFFC);
        word(at + 14, 2 * kPiece);
    }
    load();
    TevraSarpCommand(1);
    std::vector<int> rows;
    for (int i = 0; i < 6; ++i) {
        tick();
        rows.push_back(tevraSarpView().stream - 13);
    }
    EXPECT_EQ(rows, (std::vector<int>{kPiece, 6000, kPiece, 6100, kPiece, 6000}));
}

TEST_F(Wavetable, SinglePlayEndsAtAControlWordOrLeadsOut) {
    row(kPiece, 1);
    word(kPiece + 13, 0xFFF0);
    row(kLeadOut, 5);
    for (bool leadOut : {false, true}) {
        SCOPED_TRACE(leadOut);
        resetBoardsForTest();
        row(kPiece, 1);
        word(kPiece + 13, 0xFFF0);
        row(kLeadOut, 5);
        load();
        TevraSarpCommand(2);
        if (leadOut) TevraSarpCommand(0);
        tick();
        const int end = tick();
        EXPECT_EQ(tevraSarpView().lastcmd, leadOut ? 0 : 3);
        if (leadOut) {
            EXPECT_EQ(tevraSarpView().stream, kLeadOut + 13);
            EXPECT_EQ(end, -28400);
        } else {
            EXPECT_EQ(end, 0);
        }
    }
}

TEST_F(Wavetable, ImprovisationWithEcho) {
    word(kPiece, 0xFFF0);
    row(kImprov, 3);
    word(kImprov + 13, 0);  // the improvisation ends
    row(kPiece + 1, 4);
    load();
    TevraSarpCommand(1);
    // Voices 0, 1 and 7 sample 0 over a fresh echo line of 127s.
    EXPECT_EQ(tick(), (127 * 16 - 14200) * 2);
    EXPECT_EQ(tevraSarpView().resume, 1);
    EXPECT_EQ(tevraSarpView().stream2, kImprov + 13);
    // The next tick meets the next slot of the line, still fresh.
    EXPECT_EQ(tick(), -24336);
    tick();
    // End of the improvisation: the main stream goes on after the 0xFFF0 word.
    tick();
    EXPECT_EQ(tevraSarpView().resume, 0);
    EXPECT_EQ(tevraSarpView().stream, kPiece + 1 + 13);
}

TEST_F(Wavetable, DamagedImagesStayInsideAndEnd) {
    // A base near the top of the address range reads wrapped inside the image.
    row(kPiece, 20, 0xFFFF, 0x0100);
    load();
    TevraSarpCommand(1);
    for (int i = 0; i < 30; ++i) tick();
    // Zero-length rows linked by a jump: bounded, and the piece stops.
    resetBoardsForTest();
    word(kPiece, 0xFFFC);
    word(kPiece + 1, 2 * 6000);
    row(6000, 0);
    word(6013, 0xFFFC);
    word(6014, 2 * 6000);
    load();
    TevraSarpCommand(1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(tick(), 0);
    EXPECT_EQ(tick(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "TevraSarp, music rows without duration loop: stopped\n");
    EXPECT_EQ(tevraSarpView().lastcmd, 3);
    // Eight voices at 255 would wrap past 32767: they saturate.
    resetBoardsForTest();
    for (int k = 0; k < 256; ++k) TevraSarpROM[0x2000 + k] = 255;
    word(kPiece, 10);
    for (int v = 0; v < 4; ++v) {
        word(kPiece + 1 + 2 * v, 0x2000);
        word(kPiece + 2 + 2 * v, 0);
    }
    for (int v = 4; v < 8; ++v) word(kPiece + 5 + v, 0x2000);
    load();
    TevraSarpCommand(1);
    EXPECT_EQ(tick(), 32767);
}

TEST_F(Wavetable, TestTunePlaysItsScale) {
    const auto music = z80test::wavetableMusic();
    std::memcpy(TevraSarpROM, music.data(), music.size());
    TevraSarpCommand(3);
    TevraSarpCommand(1);
    std::vector<int16_t> samples(12000);
    for (int16_t& v : samples) v = int16_t(SynthTevraSarp());
    EXPECT_NEAR(z80test::measuredFrequency(samples), 523.25, 523.25 * 0.02);
    for (int16_t& v : samples) v = int16_t(SynthTevraSarp());
    EXPECT_NEAR(z80test::measuredFrequency(samples), 587.33, 587.33 * 0.02);
}

}  // namespace
