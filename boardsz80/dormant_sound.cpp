// Sound of the dormant board: two AY-3-8910 behind the 6803's ports, their
// tone, noise and decaying envelopes counted in 48 kHz output samples, plus
// the explosion samples of the main image.
#include <cstring>
#include <initializer_list>

#include "board_state.h"
#include "boardsz80.h"
#include "cpu6800.h"

// Chip 0 uses bytes 0-15 and chip 1 bytes 16-31; PortTrap writes them and Convert8910Registers
// reads them into the counters below.
uint8_t Regs8910[32];

namespace {

constexpr uint64_t kOutputRate = 48000;
constexpr uint64_t kPeriodTicks = 111844;  // chip period ticks a second
// Convert writes this into R13, so only a new R13 value other than 123 restarts an envelope.
constexpr uint8_t kEnvelopeConsumed = 123;
// Maps a level 0-15 to an amplitude; one chip's six terms add up to at most 6 x 42 = 252.
constexpr uint8_t map[16] = {0, 0, 1, 2, 3, 5, 7, 9, 12, 15, 19, 23, 27, 32, 37, 42};

struct Chips {
    uint8_t Latch8910[2];
    uint8_t chip;
    // Four slots per chip: channels A-C, then noise at index 3. vol holds six levels per chip
    // (tone A-C, then noise A-C), and envelope three flags per chip.
    uint32_t freq[8], count[8];
    int32_t state[8];
    int32_t vol[12];
    int32_t envelope[6];
    uint32_t decay[2], etick[2];
    int64_t noise[2] = {-1, -1};  // shift registers, all ones at program start
};

Chips g;

void powerOnChips() { g = Chips{}; }

// Half periods in output samples, rounded down: 256 x 48000 / 111844 gives 109. Periods of 2 or
// less give 0, so that channel toggles every sample.
uint32_t toSamples(uint32_t period) { return uint32_t(period * kOutputRate / kPeriodTicks); }

void convertChip(int c) {
    uint8_t* r = Regs8910 + 16 * c;
    for (int ch = 0; ch < 3; ++ch) {
        g.freq[4 * c + ch] = toSamples((r[2 * ch] | r[2 * ch + 1] << 8) & 0xFFF);
        g.envelope[3 * c + ch] = r[8 + ch] & 0x10;
        // Envelope channels keep their current decaying level.
        if (!g.envelope[3 * c + ch]) g.vol[6 * c + ch] = g.vol[6 * c + 3 + ch] = r[8 + ch] & 0x0F;
    }
    g.freq[4 * c + 3] = toSamples(r[6] & 0x1F);
    const uint32_t period = r[11] | r[12] << 8;
    g.decay[c] = toSamples(period ? period : 65536);
    if (r[13] != kEnvelopeConsumed) {
        for (int ch = 0; ch < 3; ++ch)
            if (g.envelope[3 * c + ch]) g.vol[6 * c + ch] = g.vol[6 * c + 3 + ch] = 15;
        r[13] = kEnvelopeConsumed;
        g.etick[c] = 0;
    }
    // Mixer bits 0-2 silence tone A-C and bits 3-5 noise A-C. This runs after any envelope
    // restart, so a disabled channel stays at 0.
    for (int b = 0; b < 6; ++b)
        if (r[7] & (1 << b)) g.vol[6 * c + b] = 0;
}

int chipSample(int c) {
    for (int ch = 0; ch < 3; ++ch) {
        const int i = 4 * c + ch;
        if (++g.count[i] >= g.freq[i]) {
            g.count[i] = 0;
            // State flips between 0 and -1 and is used as a mask on the level.
            g.state[i] = ~g.state[i];
        }
    }
    const int n = 4 * c + 3;
    if (++g.count[n] >= g.freq[n]) {
        g.count[n] = 0;
        // The noise output flips when bits 0 and 1 of the register differ.
        if ((g.noise[c] ^ (g.noise[c] >> 1)) & 1) g.state[n] = ~g.state[n];
        if (g.noise[c] & 1) g.noise[c] ^= 0x28000;
        g.noise[c] >>= 1;
    }
    int sum = 0;
    for (int ch = 0; ch < 3; ++ch)
        sum += map[g.vol[6 * c + ch] & g.state[4 * c + ch] & 15] + map[g.vol[6 * c + 3 + ch] & g.state[n] & 15];
    // Every decay samples, each envelope level drops by one and stops at 0.
    if (++g.etick[c] >= g.decay[c]) {
        g.etick[c] = 0;
        for (int ch = 0; ch < 3; ++ch) {
            if (!g.envelope[3 * c + ch]) continue;
            for (int v : {6 * c + ch, 6 * c + 3 + ch})
                if (g.vol[v] > 0) --g.vol[v];
        }
    }
    return sum;
}

// The explosion sample at `explosion` in the main image, or 0 outside it.
int explosionSample() {
    const int32_t at = sound6803.explosion;
    const uint8_t* image = boardsz80::dormantMainImage;
    if (!image || at < 0 || at > kZ80MainImageSize - 2) return 0;
    return int16_t(image[at] | image[at + 1] << 8);
}

}  // namespace

void PortTrap() {
    const uint8_t n = SRAM[3];
    const uint8_t prev = sound6803.prev3;
    // Acts only when a bit of port 2 falls; bits 4 and 2 of the previous value choose the chip and
    // latch-and-read versus write. For example 0x14 then 0x10 latches on chip 1.
    if (prev & ~n) {
        g.chip = (prev >> 4) & 1;
        uint8_t* regs = Regs8910 + 16 * g.chip;
        if (prev & 4) {
            g.Latch8910[g.chip] = SRAM[2] & 0x0F;
            SRAM[2] = regs[g.Latch8910[g.chip]];
        } else {
            regs[g.Latch8910[g.chip]] = SRAM[2];
        }
    }
    sound6803.prev3 = n;
}

void Convert8910Registers() {
    convertChip(0);
    convertChip(1);
}

int SynthSoundBytes() {
    // Silence gives (0 - 256) x 64 = -16384.
    int out = (chipSample(0) + chipSample(1) - 256) * 64;
    if (sound6803.ecount != 0) {
        out += explosionSample() >> 1;
        // The read position advances only on odd counts, so each 16-bit value plays for two
        // samples.
        if (sound6803.ecount & 1) sound6803.explosion += 2;
        --sound6803.ecount;
    }
    return int16_t(out);
}

void boardsz80::resetDormantSound() {
    powerOnChips();
    std::memset(Regs8910, 0, sizeof Regs8910);
}
