// Wavetable music of game 11: a sequencer over a 32 KB data image drives
// eight wavetable voices, with an improvisation section in which one voice
// wanders in pitch over an echo. A new value every third 48 kHz call
// (16,000 ticks a second).
//
// The image comes from the disc: every read wraps inside it, the sequencer
// reads a bounded number of rows per tick (zero-length rows linked by jumps
// would otherwise loop for ever), and the mix saturates at 16 bits.
#include <bit>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "board_state.h"
#include "boardsz80.h"

static_assert(std::endian::native == std::endian::little, "the image is converted for a little-endian host");

uint8_t TevraSarpROM[kTevraSarpSize];

namespace {

constexpr int kWords = kTevraSarpSize / 2;
constexpr int kImprovSteps = 3968;
constexpr int kNoteSteps = 5126;
constexpr int kPieceStart = 5215;
constexpr int kLeadOut = 14847;
constexpr int kImprovStart = 15251;
constexpr int kRowWords = 13;
constexpr int kEchoSize = 2048;
// Rows a single tick may read before the music is taken as looping without
// sound: far more than any jump chain a real piece needs.
constexpr int kRowReadsPerTick = 64;

enum PlayState { kEnding = 0, kRepeating = 1, kSingle = 2, kStopped = 3 };

struct Synth {
    uint16_t base[8], step[8], offset[8];
    int32_t stream, stream2;
    uint16_t count;
    int32_t resume, Extended, LeadOutWhenDone;
    int32_t JumpToggle[4];
    uint16_t improvStep = 1;
    int32_t lastcmd = kStopped;
    int32_t suspend;
    uint16_t init = 1;
    uint8_t echoBuffer[kEchoSize];
    uint16_t echoOffset = 1;
    int16_t lastdac;
    int32_t repeat;
    uint16_t dac;
};

Synth s;
bool loopReported;  // the diagnostic of a looping piece, once per command

void powerOnSynth() { s = Synth{}; }

uint16_t word(int32_t n) {
    uint16_t w;
    std::memcpy(&w, TevraSarpROM + 2 * (n & (kWords - 1)), 2);
    return w;
}

// Byte of voice v at its phase: bit 0 of the phase chooses the byte of the pair.
uint8_t sample(int v) {
    const uint32_t b = uint32_t(s.base[v]) + (s.offset[v] >> 8);
    const uint16_t w = word(int32_t(b >> 1));
    return (s.offset[v] & 1) ? uint8_t(w) : uint8_t(w >> 8);
}

int16_t scale() {
    const int32_t value = (int32_t(s.dac) * 16 - 14200) * 2;
    s.lastdac = int16_t(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
    return s.lastdac;
}

void readRow(int32_t& position) {
    s.count = word(position);
    for (int v = 0; v < 4; ++v) {
        s.base[v] = word(position + 1 + 2 * v);
        s.step[v] = word(position + 2 + 2 * v);
    }
    for (int v = 4; v < 8; ++v) {
        const uint16_t u = word(position + 5 + v);
        s.base[v] = u & 0xFF00;
        s.step[v] = word(kNoteSteps + (u & 0xFF));
    }
    position += kRowWords;
}

// Alternate jump: the first and the second operand in turn.
int32_t alternateJump(int32_t position, int32_t& toggle) {
    const int32_t t = toggle;
    toggle = 1 - t;
    return word(position + 1 + t) >> 1;
}

// Follows a control word of a stream; true when it was one.
bool jump(int32_t& position, uint16_t w, int32_t& toggleA, int32_t& toggleB) {
    switch (w) {
    case 0xFFFC: position = word(position + 1) >> 1; return true;
    case 0xFFFD: position = alternateJump(position, toggleA); return true;
    case 0xFFFE: position = alternateJump(position, toggleB); return true;
    default: return false;
    }
}

void improvisationRow() {
    readRow(s.stream2);
    s.base[7] = s.base[0] & 0xFF00;
    uint16_t t = (s.offset[0] & 0x100) ? 2 : 0;
    t = (s.offset[0] & 0x8000) ? uint16_t(t - s.improvStep) : uint16_t(t + s.improvStep);
    s.improvStep = t & 0x1FE;
    s.step[7] = word(kImprovSteps + (s.improvStep >> 1));
}

enum class Step { Main, NextMain, ReadMain, Improv, NextImprov, ReadImprov };

// Repeating play obeys the control words; single play ends at the first.
void startPiece(PlayState state) {
    s.LeadOutWhenDone = 0;
    s.stream = kPieceStart;
    s.Extended = state == kRepeating;
    s.lastcmd = state;
}

int16_t stopAtEnd() {
    s.lastcmd = kStopped;
    s.count = 0;
    return 0;
}

int16_t stopLooping() {
    if (!loopReported) std::printf("TevraSarp, music rows without duration loop: stopped\n");
    loopReported = true;
    return stopAtEnd();
}

}  // namespace

void TevraSarpCommand(int command) {
    loopReported = false;
    switch (command) {
    case 1:
        if (s.lastcmd != kRepeating) startPiece(kRepeating);
        break;
    case 2:
        startPiece(kSingle);
        break;
    case 3:
        s.LeadOutWhenDone = 0;
        s.lastcmd = kStopped;
        break;
    case 0:
        if (s.lastcmd == kSingle) {
            s.LeadOutWhenDone = 1;
        } else if (s.lastcmd == kRepeating) {
            s.stream = kLeadOut;
            s.Extended = 1;
            s.lastcmd = kEnding;
        }
        break;
    default:
        break;
    }
    // The image is stored most significant byte first: swapped once per load.
    if (word(0) == 0x0100) {
        for (int n = 0; n < kWords; ++n) std::swap(TevraSarpROM[2 * n], TevraSarpROM[2 * n + 1]);
    }
    if (s.init) {
        s.init = 0;
        s.count = 0;
        std::memset(s.echoBuffer, 127, sizeof s.echoBuffer);
        std::memset(s.base, 0, sizeof s.base);
        std::memset(s.step, 0, sizeof s.step);
        std::memset(s.offset, 0, sizeof s.offset);
    }
    s.suspend = s.lastcmd == kStopped;
}

void ResetTevraSarp() {
    s.count = 0;
    s.resume = 0;
}

int SynthTevraSarp() {
    if (s.suspend) return 0;
    if (--s.repeat != -1) return s.lastdac;
    s.repeat = 2;

    int rowReads = 0;
    Step step = s.resume ? Step::Improv : Step::Main;
    for (;;) {
        switch (step) {
        case Step::Main:
            if (s.count-- == 0) {
                step = Step::NextMain;
                break;
            }
            s.dac = 0;
            for (int v = 0; v < 8; ++v) {
                s.offset[v] = uint16_t(s.offset[v] + s.step[v]);
                s.dac = uint16_t(s.dac + sample(v));
            }
            s.resume = 0;
            return scale();
        case Step::NextMain: {
            const uint16_t w = word(s.stream);
            if (w >= 0xFFF0 && !s.Extended) {
                if (!s.LeadOutWhenDone) return stopAtEnd();
                s.lastcmd = kEnding;
                s.stream = kLeadOut;
                step = Step::ReadMain;
            } else if (w == 0) {
                return stopAtEnd();
            } else if (w == 0xFFF0) {
                s.stream2 = kImprovStart;
                step = Step::ReadImprov;
            } else {
                jump(s.stream, w, s.JumpToggle[0], s.JumpToggle[1]);
                step = Step::ReadMain;
            }
            break;
        }
        case Step::ReadMain:
            if (++rowReads > kRowReadsPerTick) return stopLooping();
            readRow(s.stream);
            step = Step::Main;
            break;
        case Step::ReadImprov:
            if (s.stream2 == 0) {
                s.resume = 0;
                s.stream += 1;
                step = Step::ReadMain;
                break;
            }
            if (++rowReads > kRowReadsPerTick) return stopLooping();
            improvisationRow();
            step = Step::Improv;
            break;
        case Step::Improv: {
            if (s.count-- == 0) {
                step = Step::NextImprov;
                break;
            }
            for (int v : {0, 1, 7}) s.offset[v] = uint16_t(s.offset[v] + s.step[v]);
            uint32_t dac = 2u * sample(0) + sample(1);
            uint32_t e = sample(7);
            dac += e;
            e += s.echoBuffer[s.echoOffset];
            dac += e;
            s.echoBuffer[s.echoOffset] = uint8_t(e >> 1);
            s.echoOffset = (s.echoOffset + 1) & (kEchoSize - 1);
            s.dac = uint16_t(dac);
            s.resume = 1;
            return scale();
        }
        case Step::NextImprov: {
            const uint16_t w = word(s.stream2);
            if (w == 0) s.stream2 = 0;
            else jump(s.stream2, w, s.JumpToggle[2], s.JumpToggle[3]);
            step = Step::ReadImprov;
            break;
        }
        }
    }
}

boardsz80::TevraSarpView boardsz80::tevraSarpView() {
    return {s.stream, s.stream2, s.lastcmd, s.Extended, s.LeadOutWhenDone, s.resume, s.count};
}

void boardsz80::resetTevraSarp() {
    powerOnSynth();
    loopReported = false;
    std::memset(TevraSarpROM, 0, sizeof TevraSarpROM);
}
