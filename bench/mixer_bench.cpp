// mixer-bench [FIELDS]: the board programs' software mixer at work. Mixes 16
// looping voices (mono and stereo, 7120 to 44100 Hz, panned and attenuated)
// into one field of the front end's output (800 frames at 48000 Hz), the work
// of every playing channel when the front end pulls sound, then a full pull
// of 12 channels through BraxEmulatorSound (clearing, mixing, callout).
// Reports the host time per field. Build Release to measure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "DFSound.h"
#include "shell.h"

namespace {

constexpr int kVoices = 16;
constexpr int kFieldFrames = kDSOutputRate / 60;

struct Voice {
    int channels;
    uint32_t rate;
    int pan;
    int volume;
};

DIRECTSOUNDBUFFER* makeVoice(const Voice& v, int index)
{
    WAVEFORMATEX f = {1, uint16_t(v.channels), v.rate, 2u * v.channels * v.rate,
                      uint16_t(2 * v.channels), 16, 0};
    const uint32_t samples = uint32_t(v.channels) * v.rate / 3;  // a third of a second
    DIRECTSOUNDBUFFER* b = DFSound::CreateBuffer(&f, samples * 2, nullptr);
    void* memory = nullptr;
    uint32_t bytes = 0;
    b->Lock(0, samples * 2, &memory, &bytes, nullptr, nullptr, 0);
    int16_t* s = static_cast<int16_t*>(memory);
    for (uint32_t i = 0; i < samples; ++i)
        s[i] = int16_t(((i * (37 + index)) % 2000) * 16 - 16000);
    b->SetPan(v.pan);
    b->SetVolume(v.volume);
    b->Play(0, 0, kDSPlayLoop);
    return b;
}

struct Timing {
    double mean;  // microseconds per field over the whole run
    double best;  // per field in the fastest batch of 100 (least disturbed by other processes)
};

template <typename Work>
Timing microsecondsPerField(int fields, Work work)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 100;
    double best = 1e30;
    const auto start = Clock::now();
    for (int done = 0; done < fields; done += kBatch) {
        const auto batchStart = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            work();
        const std::chrono::duration<double, std::micro> batch = Clock::now() - batchStart;
        best = std::min(best, batch.count() / kBatch);
    }
    const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
    const int run = (fields + kBatch - 1) / kBatch * kBatch;
    return {spent.count() / run, best};
}

}  // namespace

int main(int argc, char** argv)
{
    const int fields = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (fields < 1) {
        std::printf("mixer-bench: FIELDS must be a positive number\n");
        return 1;
    }
    EmulatorVolume = 9;
    DFSound::Init(0);
    const Voice kinds[] = {{1, 22050, 3, 0},   {1, 44100, 1, -600}, {2, 44100, 3, -300},
                           {1, 7120, 2, 0},    {1, 11025, 3, -1000}, {2, 22050, 3, 0},
                           {1, 32000, 1, -200}, {1, 16000, 2, -1200}};
    std::vector<DIRECTSOUNDBUFFER*> voices;
    for (int i = 0; i < kVoices; ++i)
        voices.push_back(makeVoice(kinds[i % 8], i));

    std::vector<int16_t> left(kFieldFrames), right(kFieldFrames);
    int64_t checksum = 0;
    const Timing sixteen = microsecondsPerField(fields, [&] {
        std::fill(left.begin(), left.end(), 0);
        std::fill(right.begin(), right.end(), 0);
        for (DIRECTSOUNDBUFFER* v : voices)
            v->MixTo(left.data(), right.data(), kFieldFrames, 1);
        checksum += left[kFieldFrames / 2] + right[kFieldFrames / 3];
    });
    const Timing pull = microsecondsPerField(fields, [&] {
        BraxEmulatorSound(left.data(), right.data(), kFieldFrames, 1);
        checksum += left[kFieldFrames / 2];
    });
    std::printf("mixer: %d voices into one field (%d frames): %.2f us per field (best batch %.2f)\n",
                kVoices, kFieldFrames, sixteen.mean, sixteen.best);
    std::printf("mixer: BraxEmulatorSound with %d channels playing: %.2f us per field (best batch %.2f)\n",
                kDSChannels, pull.mean, pull.best);
    std::printf("(checksum %lld over %d fields)\n", static_cast<long long>(checksum), fields);
    for (DIRECTSOUNDBUFFER* v : voices)
        v->Release();
    return 0;
}
