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

// A voice's byte is chosen by bit 0 of its phase, not by bit 0 of its byte
// address: the pair at 0x2000 holds 30 (first byte) and 70 (second).
TEST_F(Wavetable, OddPhasesTakeTheSecondByteOfThePair) {
    struct Case { uint16_t base, step; int value; };
    const Case cases[] = {{0x2000, 1, 70}, {0x2001, 2, 30}, {0x2001, 1, 70}, {0x2000, 0x100, 30}, {0x2000, 2, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.base << " step " << c.step);
        resetBoardsForTest();
        TevraSarpROM[0x2000] = 30;
        TevraSarpROM[0x2001] = 70;
        row(kPiece, 10, c.base, c.step);
        load();
        TevraSarpCommand(1);
        EXPECT_EQ(tick(), scaled(c.value));
    }
}

// Page 0x40 holds 10 x id at byte 2 x id: a row's voice 0 on that byte
// names the row in the output (voice 7 of the improvisation reads byte 0,
// which is 0, over a fresh echo line of 127s).
class WavetableRows : public Wavetable {
protected:
    void SetUp() override {
        Wavetable::SetUp();
        for (int id = 1; id <= 11; ++id) TevraSarpROM[0x4000 + 2 * id] = uint8_t(10 * id);
    }
    void namedRow(int at, int id) { row(at, 1, uint16_t(0x4000 + 2 * id), 0); }
    void jumps(int at, uint16_t control, int first, int second) {
        word(at, control);
        word(at + 1, uint16_t(2 * first));
        word(at + 2, uint16_t(2 * second));
    }
    // Row `id` at `at`, then 0xFFFD to the rows id + 1 and id + 2 at
    // `second`, each followed by 0xFFFE to the two places of `third`.
    void jumpTree(int at, int id, const int (&second)[2], const int (&third)[2]) {
        namedRow(at, id);
        jumps(at + 13, 0xFFFD, second[0], second[1]);
        for (int i = 0; i < 2; ++i) {
            namedRow(second[i], id + 1 + i);
            jumps(second[i] + 13, 0xFFFE, third[0], third[1]);
        }
    }
    static int mainValue(int id) { return scaled(10 * id); }
    static int improvValue(int id) { return scaled(20 * id + 127); }
};

// Each alternate-jump word of each stream keeps its own toggle: the main
// stream's 0xFFFD and 0xFFFE, then the improvisation's, which start afresh
// although the main stream's have already turned.
TEST_F(WavetableRows, EachAlternateJumpKeepsItsOwnToggle) {
    constexpr int B1 = 6000, B2 = 6100, C1 = 6200, C2 = 6300;
    constexpr int K1 = 15300, K2 = 15330, L1 = 15360, L2 = 15390;
    jumpTree(kPiece, 1, {B1, B2}, {C1, C2});
    for (int c : {C1, C2}) {
        namedRow(c, c == C1 ? 4 : 5);
        word(c + 13, 0xFFF0);
    }
    jumpTree(kImprov, 7, {K1, K2}, {L1, L2});
    for (int l : {L1, L2}) {
        namedRow(l, l == L1 ? 10 : 11);
        word(l + 13, 0xFFFC);
        word(l + 14, 2 * kImprov);
    }
    load();
    TevraSarpCommand(1);
    std::vector<int> heard;
    for (int i = 0; i < 12; ++i) heard.push_back(tick());
    const std::vector<int> expected = {mainValue(1),    mainValue(2),    mainValue(4),     improvValue(7),
                                       improvValue(8),  improvValue(10), improvValue(7),   improvValue(9),
                                       improvValue(11), improvValue(7),  improvValue(8),   improvValue(10)};
    EXPECT_EQ(heard, expected);
}

// The improvising voice plays voice 0's wave page, whatever its own word of
// the row names: voice 0 at 0x4080 reads 10, voice 7 reads byte 0x4000 (50),
// the row's own page 0x50 would give 90.
TEST_F(Wavetable, ImprovisingVoicePlaysVoiceZerosPage) {
    std::memset(TevraSarpROM + 0x4000, 50, 0x80);
    std::memset(TevraSarpROM + 0x4080, 10, 0x80);
    std::memset(TevraSarpROM + 0x5000, 90, 0x100);
    word(kPiece, 0xFFF0);
    row(kImprov, 5, 0x4080, 0);
    word(kImprov + 12, 0x5000);
    load();
    TevraSarpCommand(1);
    EXPECT_EQ(tick(), scaled(2 * 10 + 50 + (50 + 127)));
}

// Each improvisation row walks the step index by voice 0's phase (bit 8 adds
// 2, bit 15 turns the walk back) and takes voice 7's step from the table at
// word 3968. Voice 7 runs over a ramp (byte n holds n), so its sample shows
// how far its phase has come: the sum of the steps taken.
TEST_F(Wavetable, ImprovisationPitchWalksThroughTheStepTable) {
    struct Case { uint16_t phase0; int heard[3]; };
    // Steps in ramp bytes: index 0 4, 1 12, 2 20, 3 30, 255 40, any other 2.
    const Case cases[] = {
        {0x0100, {12, 12 + 20, 12 + 20 + 30}},  // index 1, 2, 3
        {0x8100, {4, 4 + 12, 4 + 12 + 4}},      // 0, 1, 0
        {0x8000, {40, 40 + 12, 40 + 12 + 40}},  // 255, 1, 255
        {0x0000, {4, 8, 12}},                   // 0, 0, 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.phase0);
        resetBoardsForTest();
        for (int n = 0; n < 0x80; ++n) TevraSarpROM[0x4000 + n] = uint8_t(n);
        for (int i = 0; i < 256; ++i) word(3968 + i, 0x0200);
        word(3968 + 0, 0x0400);
        word(3968 + 1, 0x0C00);
        word(3968 + 2, 0x1400);
        word(3968 + 3, 0x1E00);
        word(3968 + 255, 0x2800);
        // One main tick sets voice 0's phase; its rows in the improvisation
        // read a silent page (0x40FF + phase >> 8 lies on page 0x41 or at 0x40FE).
        row(kPiece, 1, 0x4000, c.phase0);
        word(kPiece + 13, 0xFFF0);
        for (int r = 0; r < 3; ++r) row(kImprov + 13 * r, 1, 0x40FF, 0);
        word(kImprov + 39, 0);
        load();
        TevraSarpCommand(1);
        tick();
        for (int r = 0; r < 3; ++r) EXPECT_EQ(tick(), scaled(2 * c.heard[r] + 127)) << r;
    }
}

// Each pass through the 2048-slot echo line adds back half of what was there:
// voice 7 at a steady 100 over a fresh line of 127s gives 100 + 100 + 127,
// one line later 100 + 100 + 113, then 100 + 100 + 106.
TEST_F(Wavetable, EchoLineHalvesWhatItAddsBack) {
    std::memset(TevraSarpROM + 0x4000, 100, 0x80);
    word(kPiece, 0xFFF0);
    row(kImprov, 5000, 0x4080, 0);  // voice 0 reads page 0x40's silent half
    load();
    TevraSarpCommand(1);
    std::vector<int> heard;
    for (int t = 0; t < 2 * 2048 + 1; ++t) {
        const int v = tick();
        if (t % 2048 == 0) heard.push_back(v);
    }
    EXPECT_EQ(heard, (std::vector<int>{scaled(200 + 127), scaled(200 + 113), scaled(200 + 106)}));
}

TEST_F(Wavetable, DamagedImagesStayInsideAndEnd) {
    // A base near the top of the address range reads wrapped inside the
    // image: byte 0xFFFF + n is byte n - 1 (its pair's first byte, the phase
    // being even); the row plays its 20 ticks and the 0 after it ends the piece.
    for (int n = 2; n < 24; ++n) TevraSarpROM[n] = uint8_t(3 * n);
    row(kPiece, 20, 0xFFFF, 0x0100);
    load();
    TevraSarpCommand(1);
    for (int n = 1; n <= 20; ++n) {
        const int byte = (n - 1) & ~1;  // byte 0 is word 0's first: 0
        EXPECT_EQ(tick(), scaled(3 * byte)) << n;
    }
    EXPECT_EQ(tick(), 0);
    EXPECT_EQ(tevraSarpView().lastcmd, 3);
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
