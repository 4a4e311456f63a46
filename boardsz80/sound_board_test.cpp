// Sound board of games 10, 11 and 13: the boot handshake, the pacing of the
// sound Z80 against 48 kHz, and the two AY-3-8910 measured on the samples.
#include <cmath>
#include <algorithm>
#include <cstring>

#include "board_runner.h"
#include "boardsz80.h"
#include "interface_stand_in.h"

namespace {

// A sound program that counts its interrupts at 0x8100 and keeps the latch
// byte of each of the first eight at 0x8200 + n.
//   0x0000: LD SP,0x8800; IM 1; EI; JR $
//   0x0038: PUSH AF; PUSH HL; LD HL,(0x8100); LD A,(0x9000); PUSH HL;
//           LD DE,0x8200; ADD HL,DE; LD (HL),A (only below 8); POP HL;
//           INC HL; LD (0x8100),HL; POP HL; POP AF; EI; RET
const uint8_t kCountingProgram[] = {
    0x31, 0x00, 0x88, 0xED, 0x56, 0xFB, 0x18, 0xFE};
const uint8_t kCountingInterrupt[] = {
    0xF5, 0xE5, 0xD5, 0x2A, 0x00, 0x81, 0x3A, 0x00, 0x90,  // push af,hl,de; ld hl,(8100); ld a,(9000)
    0xE5,                                                  // push hl
    0x11, 0x00, 0x82, 0x19,                                // ld de,8200; add hl,de
    0x77,                                                  // ld (hl),a  (counts stay small here)
    0xE1, 0x23, 0x22, 0x00, 0x81,                          // pop hl; inc hl; ld (8100),hl
    0xD1, 0xE1, 0xF1, 0xFB, 0xC9};                         // pop de,hl,af; ei; ret

class SoundBoard : public BoardTest {
protected:
    void loadCountingProgram() {
        std::memcpy(sRAM, kCountingProgram, sizeof kCountingProgram);
        std::memcpy(sRAM + 0x38, kCountingInterrupt, sizeof kCountingInterrupt);
    }
    int interrupts() const { return sRAM[0x8100] | sRAM[0x8101] << 8; }

    // A silent sound program; the test writes the register images itself.
    void loadIdleProgram() {
        const uint8_t idle[] = {0xF3, 0x18, 0xFE};  // DI; JR $
        std::memcpy(sRAM, idle, sizeof idle);
        PowerUpSoundZ80();
    }
    uint8_t* chip(int n) { return sRAM + 0x8000 + 16 * n; }
    std::vector<int16_t> pull(int samples, int channel) {
        std::vector<int16_t> out(static_cast<size_t>(samples), 0);
        for (int16_t& v : out) v = int16_t(SynthVrxSoundBytes(channel));
        return out;
    }
};

TEST_F(SoundBoard, HandshakeRunsTheBootSequenceAndLeavesTheLatchesAtAA) {
    loadCountingProgram();
    ResetSoundCPU();
    // An accepted interrupt's handler runs in the next slice: 1027 so far,
    // each seeing the latches written after the slice that accepted it.
    EXPECT_EQ(interrupts(), 1027);
    const uint8_t seen[5] = {0x00, 0xFF, 0x55, 0xAA, 0xAA};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(sRAM[0x8200 + n], seen[n]) << n;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sRAM[0x9000 + i], 0xAA);
    EXPECT_EQ(sRAM[0xF000], 0xFF);
    EXPECT_EQ(sRAM[0xF010] | sRAM[0xF011] << 8, 0x0038);
    const uint8_t commands[4] = {1, 2, 3, 4};
    NewSoundData(commands);
    EXPECT_EQ(std::memcmp(sRAM + 0x9000, commands, 4), 0);
}

TEST_F(SoundBoard, SlicesArePacedAt62And63SamplesAndTheSoundZ80CannotWriteRom) {
    loadCountingProgram();
    sRAM[0xF010] = 0x38;
    PowerUpSoundZ80();
    // Each handler runs in the slice after the one that accepted it.
    SynthVrxSoundBytes(2);
    EXPECT_EQ(interrupts(), 0);
    pull(61, 2);
    EXPECT_EQ(interrupts(), 0);  // positions 0-61 came from the first slice
    pull(1, 2);
    EXPECT_EQ(interrupts(), 1);
    pull(62, 2);
    EXPECT_EQ(interrupts(), 1);  // the second slice gave 63
    pull(1, 2);
    EXPECT_EQ(interrupts(), 2);
    pull(48000 - 126, 2);
    EXPECT_EQ(interrupts(), 767);  // 768 slices a second
    // Stereo: the channel-0 call runs the slice, channel 1 reads the same position.
    for (int i = 0; i < 1000; ++i) {
        SynthVrxSoundBytes(0);
        SynthVrxSoundBytes(1);
    }
    EXPECT_EQ(interrupts(), 783);
    EXPECT_EQ(sRAM[0], kCountingProgram[0]);
}

TEST_F(SoundBoard, SoundFrameRuns25And26SlicesInTurn) {
    loadCountingProgram();
    sRAM[0xF010] = 0x38;
    PowerUpSoundZ80();
    RunSoundZ80();  // the first handler then runs inside the first frame
    int before = interrupts();
    for (int expected : {25, 26, 26, 25, 25}) {
        EXPECT_EQ(SoundFrame(), sRAM + 0x8000);
        EXPECT_EQ(interrupts() - before, expected);
        before = interrupts();
    }
}

// A tone period P gives a half-wave of floor(P x 48000 / 250000) samples.
TEST_F(SoundBoard, TonePeriodsGiveTheirFrequencies) {
    struct Case { int period; double hz; };
    const Case cases[] = {{250, 500.0}, {125, 1000.0}, {0x0FFF, 48000.0 / (2 * 786)}, {0x1FFF, 48000.0 / (2 * 786)},
                          {60, 48000.0 / 22}, {8, 24000.0}, {3, 24000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        resetBoardsForTest();
        loadIdleProgram();
        chip(0)[0] = uint8_t(c.period);
        chip(0)[1] = uint8_t(c.period >> 8);
        chip(0)[7] = 0x3E;
        chip(0)[8] = 15;
        const auto samples = pull(48000, 0);
        EXPECT_NEAR(z80test::measuredFrequency(samples), c.hz, c.hz * 0.01);
    }
}

TEST_F(SoundBoard, LevelsMixerAndWindows) {
    loadIdleProgram();
    // Silence: every sample -32768, on the mixed channel too.
    auto silent = pull(200, 2);
    for (int16_t v : silent) EXPECT_EQ(v, -32768);
    // Three channels at level 15 with tone and noise high at once: 252, the
    // largest sample. Period 0xFFF holds the tone high for 786 samples.
    resetBoardsForTest();
    loadIdleProgram();
    for (int ch = 0; ch < 3; ++ch) {
        chip(0)[2 * ch] = 0xFF;
        chip(0)[2 * ch + 1] = 0x0F;
        chip(0)[8 + ch] = 0x1F;  // bit 4 ignored
    }
    chip(0)[6] = 0x1F;
    chip(0)[7] = 0;
    const auto loud = pull(1572, 0);  // the tone is high from sample 786 on
    EXPECT_EQ(*std::max_element(loud.begin(), loud.end()), 31744);
    // Tone off by the mixer: the level falls away within the window of 16.
    resetBoardsForTest();
    loadIdleProgram();
    chip(1)[0] = 125;
    chip(1)[8] = 15;
    chip(1)[7] = 0x3F;
    chip(1)[14] = 0xF0;
    chip(1)[15] = 0x0F;
    const auto muted = pull(100, 1);
    for (size_t i = 16; i < muted.size(); ++i) EXPECT_EQ(muted[i], -32768);
}

TEST_F(SoundBoard, NoiseChangesTheChipsSignal) {
    loadIdleProgram();
    chip(1)[0] = 125;
    chip(1)[8] = 12;
    chip(1)[6] = 8;
    chip(1)[7] = 0x3E;  // tone A only
    const auto tone = pull(24000, 1);
    EXPECT_NEAR(z80test::measuredFrequency(tone), 1000.0, 10.0);
    chip(1)[9] = 10;
    chip(1)[7] = 0x2E;  // and noise on B
    const auto noisy = pull(24000, 1);
    // The tone alone takes two values; the noise adds a third and a fourth.
    auto levels = [](const std::vector<int16_t>& s) {
        std::vector<int16_t> v(s.begin() + 200, s.end());
        std::sort(v.begin(), v.end());
        return std::unique(v.begin(), v.end()) - v.begin();
    };
    EXPECT_EQ(levels(tone), 2);
    EXPECT_EQ(levels(noisy), 4);
}

// Each channel averages its last (nibble + 1) samples: R14's low nibble for
// A, its high nibble for B, R15's low nibble for C (its high nibble unread).
// A tone of period 1000 (192 samples a half-wave) at level 15 (42) rises
// from 0 to 42 in window steps once it turns high at sample 191.
TEST_F(SoundBoard, AveragingWindowsComeFromR14AndR15) {
    struct Case { int channel; uint8_t r14, r15; int window; };
    const Case cases[] = {{0, 0x53, 0x0C, 4}, {1, 0x53, 0x0C, 6}, {2, 0x53, 0x0C, 13},
                          {0, 0xF0, 0x00, 1}, {1, 0xF0, 0x00, 16}, {2, 0x0F, 0xF5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "channel " << c.channel << " R14 " << int(c.r14) << " R15 "
                                          << int(c.r15));
        resetBoardsForTest();
        loadIdleProgram();
        chip(0)[2 * c.channel] = 0xE8;  // period 1000
        chip(0)[2 * c.channel + 1] = 0x03;
        chip(0)[7] = uint8_t(0x3F & ~(1 << c.channel));
        chip(0)[8 + c.channel] = 15;
        chip(0)[14] = c.r14;
        chip(0)[15] = c.r15;
        const auto s = pull(240, 0);
        for (int i = 150; i < 240; ++i) {
            const int k = i - 190;  // samples since the tone turned high, this one included
            const int ring = k < 1 ? 0 : k >= c.window ? 42 : 42 * k / c.window;
            ASSERT_EQ(s[size_t(i)], (ring - 128) * 256) << "sample " << i;
        }
    }
}

// Noise alone on channel A (window 1): the generator steps every
// (R6 AND 0x1F) x 0.192 samples. From the all-ones register it first turns
// at its 15th step (bits 0 and 1 equal until then), then at the steps below.
TEST_F(SoundBoard, NoiseTogglesWhenTheRegistersLowBitsDiffer) {
    const std::vector<int> toggles = {15, 17, 30, 34, 45, 47, 49, 51, 60, 68};
    struct Case { uint8_t r6; int samplesPerStep; };
    const Case cases[] = {{0xFF, 5}, {0x1F, 5}, {0x25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.r6));
        resetBoardsForTest();
        loadIdleProgram();
        chip(0)[6] = c.r6;
        chip(0)[7] = 0x37;  // noise A only
        chip(0)[8] = 15;
        const auto s = pull(70 * c.samplesPerStep, 0);
        std::vector<int> turned;
        int16_t level = -32768;
        for (size_t i = 0; i < s.size(); ++i) {
            ASSERT_TRUE(s[i] == -32768 || s[i] == (42 - 128) * 256) << i;
            if (s[i] != level) {
                ASSERT_EQ((i + 1) % size_t(c.samplesPerStep), 0u) << "turned between steps at " << i;
                turned.push_back(int(i + 1) / c.samplesPerStep);
                level = s[i];
            }
        }
        EXPECT_EQ(turned, toggles);
    }
}

// Mono takes half of each chip's ring value (each halved on its own) and
// centres the sum: chip 0 at 5 and chip 1 at 9 give 2 + 4, not 7 or 14.
TEST_F(SoundBoard, MonoAddsHalfOfEachChip) {
    loadIdleProgram();
    for (int n = 0; n < 2; ++n) {
        chip(n)[0] = 0xFF;  // period 0xFFF: high from sample 785 to 1570
        chip(n)[1] = 0x0F;
        chip(n)[7] = 0x3E;
        chip(n)[8] = n == 0 ? 5 : 7;  // levels 5 and 9
    }
    const auto s = pull(1000, 2);
    EXPECT_EQ(s[700], -32768);
    EXPECT_EQ(s[800], (2 + 4 - 128) * 256);
}

// The test program of game 10: 500 Hz on chip 0, 1000 Hz while FIRE is held;
// chip 1 always 1000 Hz.
TEST_F(SoundBoard, TestProgramsToneFollowsThePad) {
    for (int game : {10, 11, 13}) {
        SCOPED_TRACE(game);
        resetBoardsForTest();
        z80test::BoardRunner board(game);
        const uint8_t fire = game == 13 ? 0x88 : 0x10;
        for (int f = 0; f < 3; ++f) board.frame();
        EXPECT_NEAR(z80test::measuredFrequency(board.sound(9600, 0)), 500.0, 5.0);
        EXPECT_NEAR(z80test::measuredFrequency(board.sound(9600, 1)), 1000.0, 10.0);
        for (int f = 0; f < 3; ++f) board.frame(fire);
        board.sound(200, 0);
        board.sound(200, 1);
        EXPECT_NEAR(z80test::measuredFrequency(board.sound(9600, 0)), 1000.0, 10.0);
    }
}

}  // namespace
