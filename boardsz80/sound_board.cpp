// Sound board of games 10, 11 and 13: the sound Z80 and two AY-3-8910.
// The chips are synthesised from the register images that the sound program
// keeps in its work RAM (sRAM 0x8000-0x801F), one slice of the sound Z80 per
// 62.5 output samples at 48 kHz.
#include <cstring>
#include <initializer_list>

#include "board_state.h"
#include "boardsz80.h"

// Sound Z80 memory: program from 0, register images at 0x8000 (16 bytes per chip), command latches
// at 0x9000, switch byte at 0xF000, interrupt target at 0xF010.
uint8_t sRAM[kSRAMSize];

namespace {

constexpr int kRingSize = 2048;
constexpr int kRingMask = kRingSize - 1;
constexpr int kRegisterImages = 0x8000;
constexpr int kLatches = 0x9000;
constexpr int kDipSwitches = 0xF000;
constexpr int kInterruptTarget = 0xF010;
constexpr int kSlicesPerHandshakeTail = 1024;
constexpr uint32_t kOutputRate = 48000;
constexpr uint32_t kToneClock = 250000;  // period ticks a second (2 MHz / 8)

// Three channels with tone and noise both at 42 sum to 252, which fits a ring byte.
constexpr uint8_t kVolume[16] = {0, 0, 1, 2, 3, 5, 7, 9, 12, 15, 19, 23, 27, 32, 37, 42};

struct Chip {
    uint32_t counter[4];  // tone A, B, C, noise
    uint32_t output[4];   // 0 or all ones
    int64_t noise = -1;   // shift register, all ones at program start
    // The last 16 samples of each channel, kept for its moving average; position is the next slot
    // written.
    uint8_t history[3][16];
    int position;         // history position shared by the three channels
};

struct SoundBoard {
    uint8_t ring[2][kRingSize];
    // wfrac counts 768ths of a sample; rpos1 and rpos2 are the readers of channels 0 and 1.
    int wpos, wfrac, rpos1, rpos2;
    Chip chip[2];
    int frameCounter;  // SoundFrame's call counter
};

SoundBoard board;

// Value-initialising zeroes everything except noise, which its initialiser sets back to all ones.
void powerOnBoard() { board = SoundBoard{}; }

// Synthesises one chip over ring positions from `from` up to the write position.
void synthesiseChip(Chip& chip, const uint8_t* regs, uint8_t* ring, int from) {
    uint32_t threshold[4];
    for (int ch = 0; ch < 3; ++ch) {
        const uint32_t period = (regs[2 * ch] | regs[2 * ch + 1] << 8) & 0xFFF;
        // A period P gives a half-wave of floor(P x 48000 / 250000) samples: 250 gives 48, a 500
        // Hz tone. Up to P = 10 the threshold is 0 or 1 and the output turns every sample.
        threshold[ch] = period * kOutputRate / kToneClock;
    }
    threshold[3] = uint32_t(regs[6] & 0x1F) * kOutputRate / kToneClock;

    uint32_t toneLevel[3], noiseLevel[3], window[3], sum[3];
    for (int ch = 0; ch < 3; ++ch) {
        // A set mixer bit turns a source off: bits 0-2 for tone, 3-5 for noise.
        toneLevel[ch] = noiseLevel[ch] = kVolume[regs[8 + ch] & 0x0F];
        if (regs[7] & (1 << ch)) toneLevel[ch] = 0;
        if (regs[7] & (8 << ch)) noiseLevel[ch] = 0;
    }
    window[0] = (regs[14] & 0x0F) + 1u;
    window[1] = (regs[14] >> 4) + 1u;
    window[2] = (regs[15] & 0x0F) + 1u;
    // The sums are rebuilt from the history, so averaging carries across calls and window changes.
    for (int ch = 0; ch < 3; ++ch) {
        sum[ch] = 0;
        for (uint32_t k = 1; k <= window[ch]; ++k) sum[ch] += chip.history[ch][(chip.position - k) & 15];
    }

    for (int p = from; p != board.wpos; p = (p + 1) & kRingMask) {
        for (int g = 0; g < 3; ++g) {
            if (++chip.counter[g] >= threshold[g]) {
                chip.counter[g] = 0;
                chip.output[g] = ~chip.output[g];
            }
        }
        if (++chip.counter[3] >= threshold[3]) {
            chip.counter[3] = 0;
            // The output turns only when bits 0 and 1 of the register differ, the only case where
            // noise + 1 has bit 1 set; a set bit 0 XORs bits 15 and 17 in before the shift.
            if ((chip.noise + 1) & 2) chip.output[3] = ~chip.output[3];
            if (chip.noise & 1) chip.noise ^= 0x28000;
            chip.noise >>= 1;
        }
        uint32_t value = 0;
        const int h = chip.position;
        for (int ch = 0; ch < 3; ++ch) {
            // Outputs are 0 or all ones, so the AND keeps a level only while its source is high.
            const uint8_t v = uint8_t((toneLevel[ch] & chip.output[ch]) + (noiseLevel[ch] & chip.output[3]));
            uint8_t& leaving = chip.history[ch][(h - window[ch]) & 15];
            // leaving is read before this slot is written; with a window of 16 it is the same
            // slot.
            sum[ch] = sum[ch] + v - leaving;
            chip.history[ch][h] = v;
            value += sum[ch] / window[ch];
        }
        chip.position = (h + 1) & 15;
        ring[p] = uint8_t(value);
    }
}

void setLatches(uint8_t value) { std::memset(sRAM + kLatches, value, 4); }

}  // namespace

void ResetSoundCPU() {
    PowerUpSoundZ80();
    sRAM[kDipSwitches] = 0xFF;
    sRAM[kInterruptTarget] = 0x38;
    sRAM[kInterruptTarget + 1] = 0x00;
    RunSoundZ80();
    // One slice after the interrupt target is set, one each with latches 0x00, 0xFF and 0x55, then
    // 1024 with 0xAA: 1028 slices in all.
    for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x55)}) {
        setLatches(value);
        RunSoundZ80();
    }
    for (int i = 0; i < kSlicesPerHandshakeTail; ++i) {
        setLatches(0xAA);
        RunSoundZ80();
    }
}

void NewSoundData(const uint8_t* commands) { std::memcpy(sRAM + kLatches, commands, 4); }

int SynthVrxSoundBytes(int channel) {
    const int r = channel == 0 ? board.rpos1 : board.rpos2;
    // A reader at the write position runs one slice and synthesises both chips from there, so
    // either reader can drive the pacing.
    if (r == board.wpos) {
        RunSoundZ80();
        board.wpos += 62;
        // Adding 384 of 768 per slice gives an extra sample every second slice: 62, 63, 62, ...,
        // 62.5 on average, 768 slices per 48000 samples.
        board.wfrac += 384;
        if (board.wfrac >= 768) {
            board.wpos += 1;
            board.wfrac -= 768;
        }
        board.wpos &= kRingMask;
        synthesiseChip(board.chip[0], sRAM + kRegisterImages, board.ring[0], r);
        synthesiseChip(board.chip[1], sRAM + kRegisterImages + 16, board.ring[1], r);
    }
    const int next = (r + 1) & kRingMask;
    // Channels 0 and 1 move only their own reader; any other value moves both and halves each chip
    // before adding, so 5 and 9 give 2 + 4. Ring value 128 reads as 0, and 0 as -32768.
    switch (channel) {
    case 0:
        board.rpos1 = next;
        return (board.ring[0][r] - 128) * 256;
    case 1:
        board.rpos2 = next;
        return (board.ring[1][r] - 128) * 256;
    default:
        board.rpos1 = board.rpos2 = next;
        return ((board.ring[0][r] >> 1) + (board.ring[1][r] >> 1) - 128) * 256;
    }
}

uint8_t* SoundFrame() {
    // The counter runs 1, 2, 3, 0, so successive calls run 25, 26, 26, 25 slices, 25.5 on average.
    board.frameCounter = (board.frameCounter + 1) & 3;
    if (board.frameCounter >= 2) RunSoundZ80();
    for (int i = 0; i < 25; ++i) RunSoundZ80();
    return sRAM + kRegisterImages;
}

void boardsz80::resetSoundBoard() {
    powerOnBoard();
    // The program, latches and interrupt target are cleared along with the chip state.
    std::memset(sRAM, 0, sizeof sRAM);
}
