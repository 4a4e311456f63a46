/*
 * Tests the mixer with gtest. The Mixer fixture returns everything to the power-on state, sets
 * master volume 9 and runs DFSound::Init. Buffers made with its buffer helper are filled through
 * Lock and released in TearDown, unless a test takes them out of the list first. The mix helper's
 * result holds left and right sample vectors, and most expected values follow from gain 256 at
 * master 9, where a sample passes unchanged. The tests cover step rounding, gain, pan, clamping,
 * stereo pairing, the channel limit, notification events, callbacks that change the table,
 * parameter checks, and the assertion lines of broken invariants.
 */
#include "DFSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "assertion_stop.h"
#include "shell.h"
#include "sound_fixtures.h"

namespace {

using soundtest::Mixed;
using soundtest::mix;
using soundtest::zeroCrossingHz;

class Mixer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets before Init, so the table, events and statics left by an earlier test cannot leak
        // in.
        dfsoundResetToPowerOn();
        // Master 9 makes the scale gain x 9, which divides exactly: at gain 256 a sample is added
        // unchanged.
        EmulatorVolume = 9;
        ASSERT_EQ(DFSound::Init(0), 1);
    }
    void TearDown() override
    {
        // Releasing each buffer takes it out of the channel table before the power-on reset. A
        // buffer released elsewhere must be erased from the list first, or it would be released
        // twice.
        for (DIRECTSOUNDBUFFER* b : buffers)
            b->Release();
        dfsoundResetToPowerOn();
    }

    DIRECTSOUNDBUFFER* buffer(int channels, uint32_t rate, const std::vector<int16_t>& samples)
    {
        // The block alignment is 2 bytes per channel, as playableFormat demands.
        WAVEFORMATEX f = {1, uint16_t(channels), rate, 2u * channels * rate,
                          uint16_t(2 * channels), 16, 0};
        DIRECTSOUNDBUFFER* b = DFSound::CreateBuffer(&f, uint32_t(samples.size() * 2), nullptr);
        EXPECT_NE(b, nullptr);
        if (!b)
            return nullptr;
        void* first = nullptr;
        uint32_t bytes = 0;
        // Locks the whole buffer. Lock returns one part and no second, so a single copy fills it.
        EXPECT_EQ(b->Lock(0, uint32_t(samples.size() * 2), &first, &bytes, nullptr, nullptr, 0),
                  kDSOk);
        std::memcpy(first, samples.data(), bytes);
        buffers.push_back(b);
        return b;
    }
    // Erases before releasing, so TearDown does not release the buffer again.
    void release(DIRECTSOUNDBUFFER* b)
    {
        buffers.erase(std::find(buffers.begin(), buffers.end(), b));
        b->Release();
    }
    static uint32_t status(const DIRECTSOUNDBUFFER* b)
    {
        // GetStatus never returns 99, so an unwritten value fails the test.
        uint32_t s = 99;
        b->GetStatus(&s);
        return s;
    }
    static uint32_t playBytes(const DIRECTSOUNDBUFFER* b)
    {
        // Different sentinels, so equal results show that both outputs were written with the same
        // position.
        uint32_t play = 99, write = 98;
        b->GetCurrentPosition(&play, &write);
        EXPECT_EQ(play, write);
        return play;
    }

    std::vector<DIRECTSOUNDBUFFER*> buffers;
};

// Each value is start + i x delta; for example, ramp(3, 300, 7) gives 300, 307, 314.
std::vector<int16_t> ramp(int n, int start = 1, int delta = 1)
{
    std::vector<int16_t> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s[size_t(i)] = int16_t(start + i * delta);
    return s;
}

TEST_F(Mixer, OneShotAtTheOutputRateAddsEachSampleUnchangedThenLeavesRewound)
{
    // At 48000 Hz the step is 256, so output frame i reads sample i, and frames 100 to 149 stay as
    // cleared.
    const std::vector<int16_t> samples = ramp(100, 300, 7);
    DIRECTSOUNDBUFFER* b = buffer(1, 48000, samples);
    ASSERT_EQ(b->Play(0, 0, 0), kDSOk);
    EXPECT_EQ(status(b), 1u);
    const Mixed m = mix(150);
    for (int i = 0; i < 150; ++i) {
        const int16_t expect = i < 100 ? samples[size_t(i)] : 0;
        ASSERT_EQ(m.left[size_t(i)], expect) << i;
        ASSERT_EQ(m.right[size_t(i)], expect) << i;
    }
    // Reaching its end returned 0, and EmulatorSound emptied the slot.
    EXPECT_EQ(status(b), 0u) << "left the channel table";
    EXPECT_EQ(playBytes(b), 0u) << "rewound";
    // A second mix finds the table empty.
    EXPECT_EQ(mix(10).left, std::vector<int16_t>(10, 0));
}

// The output runs at 48000 Hz: a buffer steps rate / 48000 frames per output
// frame (8.8 fixed point, rounded), linear in the frequency.
TEST_F(Mixer, StepFollowsTheFrequencyAgainstTheOutputRate)
{
    struct Case {
        int channels;
        uint32_t rate;
        uint32_t step;
    };
    // Worked from (rate x 256 + 24000) / 48000. 44100 gives 235, 7120 gives 1846720 / 48000 = 38,
    // and rate 1 gives 0, raised to 1.
    const Case cases[] = {
        {1, 48000, 256}, {2, 48000, 256}, {1, 24000, 128}, {1, 96000, 512},
        {1, 44100, 235}, {1, 22050, 118}, {1, 7120, 38},   {1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " x " << c.rate);
        DIRECTSOUNDBUFFER* b = buffer(c.channels, c.rate, ramp(16));
        EXPECT_EQ(b->Step(), c.step);
        // Doubling stays within 1 of twice the step because of rounding: 22050 gives 118, and
        // 44100 gives 235, not 236.
        if (c.rate <= 24000) {
            EXPECT_EQ(b->SetFrequency(c.rate * 2), kDSOk);
            EXPECT_NEAR(double(b->Step()), 2.0 * c.step, 1.0) << "linear, not squared";
        }
    }
}

TEST_F(Mixer, FrequencyOutsideThePlayableRangeIsRefusedAndKeepsTheStep)
{
    DIRECTSOUNDBUFFER* b = buffer(1, 24000, ramp(16));
    // Both 0 and values above the maximum are refused before anything changes.
    for (uint32_t f : {0u, kDSMaxFrequency + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(b->SetFrequency(f), kDSErrInvalidParam);
        EXPECT_EQ(b->Step(), 128u);
        EXPECT_EQ(b->Frequency(), 24000.0f);
    }
}

TEST_F(Mixer, HalfRateBufferRepeatsEachSampleTwice)
{
    const std::vector<int16_t> samples = ramp(20, -500, 50);
    // With step 128 each sample lasts two output frames, so 20 samples fill 40 frames and frame 40
    // is silent.
    DIRECTSOUNDBUFFER* b = buffer(1, 24000, samples);
    b->Play(0, 0, 0);
    const Mixed m = mix(44);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(m.left[size_t(i)], samples[size_t(i / 2)]) << i;
    EXPECT_EQ(m.left[40], 0);
}

TEST_F(Mixer, A441HzToneRecordedAt44100PlaysAt441Hz)
{
    std::vector<int16_t> cycle(100);
    // Sampling at half steps keeps every sample away from zero, so the crossings fall between
    // samples.
    for (int i = 0; i < 100; ++i)
        cycle[size_t(i)] = int16_t(std::lround(12000.0 * std::sin(2 * M_PI * (i + 0.5) / 100)));
    DIRECTSOUNDBUFFER* b = buffer(1, 44100, cycle);
    b->Play(0, 0, kDSPlayLoop);
    const Mixed m = mix(48000);
    // Step 235 plays the buffer at 235 / 256 x 48000 = 44062.5 Hz, so the tone is 440.6 Hz, within
    // the 0.5% tolerance.
    EXPECT_NEAR(zeroCrossingHz(m.left, 48000), 441.0, 441.0 * 0.005);
}

TEST_F(Mixer, VolumeGivesTheGainAndNeverAmplifies)
{
    struct Case {
        int volume;
        int32_t gain;
        int32_t stored;
    };
    // Gain is 256 x 10^(volume / 2000), truncated. Volumes above 0 are stored as 0, and those
    // below -10000 as -10000.
    const Case cases[] = {
        {0, 256, 0},         {-100, 228, -100},     {-600, 128, -600},
        {-1000, 80, -1000},  {-2000, 25, -2000},    {-2400, 16, -2400},
        {-2500, 14, -2500},  {-10000, 0, -10000},   {500, 256, 0},
        {-20000, 0, -10000},
    };
    DIRECTSOUNDBUFFER* b = buffer(1, 48000, std::vector<int16_t>(8, 10000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        b->SetVolume(c.volume);
        int32_t v = 1;
        b->GetVolume(&v);
        EXPECT_EQ(v, c.stored);
        EXPECT_EQ(b->LeftGain(), c.gain);
        EXPECT_EQ(b->RightGain(), c.gain);
        // Rewinds for each case. The 8-sample one-shot is still in the table after one frame, and
        // Play keeps its slot.
        b->SetCurrentPosition(0);
        b->Play(0, 0, 0);
        const Mixed m = mix(1);
        // For example, at -600: 128 x 10000 >> 8 = 5000.
        EXPECT_EQ(m.left[0], (c.gain * 10000) >> 8);
        EXPECT_EQ(m.right[0], (c.gain * 10000) >> 8);
    }
}

TEST_F(Mixer, PanChoosesTheOutputsAndMasterVolumeScales)
{
    struct Case {
        int pan;
        uint8_t master;
        int16_t left, right;
    };
    // Sample 9000 at gain 256: (256 x 9000 x master / 9) >> 8.
    const Case cases[] = {
        {3, 9, 9000, 9000}, {1, 9, 9000, 0}, {2, 9, 0, 9000}, {0, 9, 0, 0},
        {3, 5, 5000, 5000}, {3, 1, 1000, 1000}, {1, 0, 0, 0},
    };
    DIRECTSOUNDBUFFER* b = buffer(1, 48000, std::vector<int16_t>(4, 9000));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pan " << c.pan << " master " << int(c.master));
        // Master 1 gives scale 256, which is not a multiple of 9: 256 x 9000 / 9 >> 8 = 1000.
        // Master 0 takes the silent path.
        EmulatorVolume = c.master;
        b->SetPan(c.pan);
        b->SetCurrentPosition(0);
        b->Play(0, 0, 0);
        const Mixed m = mix(1);
        EXPECT_EQ(m.left[0], c.left);
        EXPECT_EQ(m.right[0], c.right);
    }
}

TEST_F(Mixer, SilentMasterVolumeStillAdvancesAndSignals)
{
    // Master 0 makes both scales 0, which takes the path that only advances positions.
    EmulatorVolume = 0;
    EventHandle ev = s_CreateEvent(nullptr, 0, 0, nullptr);
    DIRECTSOUNDBUFFER* b = buffer(1, 48000, ramp(50, 1000));
    const _DSBPOSITIONNOTIFY n = {0, ev};
    b->SetNotificationPositions(1, &n);
    b->Play(0, 0, 0);
    EXPECT_EQ(mix(60).left, std::vector<int16_t>(60, 0));
    EXPECT_EQ(status(b), 0u);
    // The 50 frames end inside the 60, and offset 0 lies before the end, so the event is set.
    EXPECT_EQ(EventState(ev), 1);
}

TEST_F(Mixer, SumsClampAtSixteenBits)
{
    // Each buffer adds the full value, and the second addition saturates at 32767 or -32768.
    for (int16_t full : {int16_t(30000), int16_t(-30000)}) {
        SCOPED_TRACE(full);
        DIRECTSOUNDBUFFER* a = buffer(1, 48000, std::vector<int16_t>(4, full));
        DIRECTSOUNDBUFFER* b = buffer(1, 48000, std::vector<int16_t>(4, full));
        a->Play(0, 0, 0);
        b->Play(0, 0, 0);
        const Mixed m = mix(4);
        EXPECT_EQ(m.left, std::vector<int16_t>(4, full > 0 ? 32767 : -32768));
        // Released each pass, so the next pass starts with an empty table.
        release(a);
        release(b);
    }
}

// Stereo buffers hold left/right pairs: whatever the rate, the left output
// gets only left samples, the right only right ones, and nothing is read
// past the last pair.
TEST_F(Mixer, StereoKeepsItsChannelsAtEveryRate)
{
    constexpr int kFrames = 40;
    std::vector<int16_t> pairs;
    for (int i = 0; i < kFrames; ++i) {
        pairs.push_back(int16_t(1000 + i));
        pairs.push_back(int16_t(-1000 - i));
    }
    // These rates give steps of 256, 235, 128, 192, 512 and 38.
    for (uint32_t rate : {48000u, 44100u, 24000u, 36000u, 96000u, 7120u}) {
        SCOPED_TRACE(rate);
        DIRECTSOUNDBUFFER* b = buffer(2, rate, pairs);
        b->Play(0, 0, 0);
        const Mixed m = mix(600);
        int played = 0;
        int16_t previous = 0;
        for (int i = 0; i < 600; ++i) {
            const int16_t l = m.left[size_t(i)], r = m.right[size_t(i)];
            // No sample is 0, so a silent left frame means the buffer has ended, and its right
            // must be silent too.
            if (l == 0) {
                EXPECT_EQ(r, 0) << i;
                continue;
            }
            ++played;
            ASSERT_GE(l, 1000) << i;
            ASSERT_LT(l, 1000 + kFrames) << i;
            // Left samples are 1000 + i and right ones -1000 - i, so a right value equal to -left
            // proves both came from the same pair.
            ASSERT_EQ(r, -l) << "the pair of frame " << l - 1000;
            ASSERT_GE(l, previous) << i;
            previous = l;
        }
        // Uses the same ceiling as MixTo: 44100 gives (10240 + 234) / 235 = 44 frames.
        const int expected = int((uint64_t(kFrames) * 256 + b->Step() - 1) / b->Step());
        EXPECT_EQ(played, expected);
        EXPECT_EQ(status(b), 0u);
        release(b);
    }
}

TEST_F(Mixer, MonoOutputTakesOnlyTheLeftOfAStereoBuffer)
{
    DIRECTSOUNDBUFFER* b = buffer(2, 48000, {100, -7, 200, -7, 300, -7});
    b->Play(0, 0, 0);
    std::vector<int16_t> out(4, 55);
    // A null right output takes the left sample of each pair. The fourth frame, past the end, is
    // cleared from 55 to 0.
    BraxEmulatorSound(out.data(), nullptr, 4, 1);
    EXPECT_EQ(out, (std::vector<int16_t>{100, 200, 300, 0}));
}

TEST_F(Mixer, InterleavedOutputUsesTheStride)
{
    DIRECTSOUNDBUFFER* b = buffer(2, 48000, {100, -1, 200, -2, 300, -3});
    b->Play(0, 0, 0);
    std::vector<int16_t> out(8, 55);
    // With stride 2, the left output is the even indices and the right output the odd ones of one
    // interleaved array.
    BraxEmulatorSound(out.data(), out.data() + 1, 4, 2);
    EXPECT_EQ(out, (std::vector<int16_t>{100, -1, 200, -2, 300, -3, 0, 0}));
}

TEST_F(Mixer, ThirteenthPlayFailsUntilAChannelFrees)
{
    std::vector<DIRECTSOUNDBUFFER*> playing;
    for (int i = 0; i < kDSChannels; ++i) {
        // Buffer 0 ends after 10 frames; the others, 1000 samples of 1, outlast the test.
        playing.push_back(buffer(1, 48000, std::vector<int16_t>(size_t(i == 0 ? 10 : 1000), 1)));
        ASSERT_EQ(playing.back()->Play(0, 0, 0), kDSOk) << i;
    }
    DIRECTSOUNDBUFFER* extra = buffer(1, 48000, std::vector<int16_t>(10, 5000));
    EXPECT_EQ(extra->Play(0, 0, 0), kDSErrNoChannel);
    EXPECT_EQ(status(extra), 0u);
    const Mixed m = mix(20);
    // Twelve buffers of 1 add up to 12; the refused buffer's 5000 is absent.
    EXPECT_EQ(m.left[0], 12) << "the 13th was not mixed";
    EXPECT_EQ(status(playing[0]), 0u) << "the short one ended";
    // The short buffer's end freed slot 0.
    EXPECT_EQ(extra->Play(0, 0, 0), kDSOk);
    EXPECT_EQ(status(extra), 1u);
}

TEST_F(Mixer, StopKeepsThePositionAndPlayContinues)
{
    const std::vector<int16_t> samples = ramp(30, 10, 10);
    DIRECTSOUNDBUFFER* b = buffer(1, 48000, samples);
    b->Play(0, 0, 0);
    mix(10);
    b->Stop();
    EXPECT_EQ(status(b), 0u);
    // The 10 mono frames played are 20 bytes.
    EXPECT_EQ(playBytes(b), 20u);
    EXPECT_EQ(mix(3).left, std::vector<int16_t>(3, 0));
    b->Play(0, 0, 0);
    // Play resumes at frame 10.
    EXPECT_EQ(mix(1).left[0], samples[10]);
    b->SetCurrentPosition(0);
    EXPECT_EQ(mix(1).left[0], samples[0]);
}

TEST_F(Mixer, LoopedBufferSignalsOncePerWrapAndOneShotAtItsEnd)
{
    EventHandle loopEvent = s_CreateEvent(nullptr, 0, 0, nullptr);
    EventHandle onceEvent = s_CreateEvent(nullptr, 0, 0, nullptr);
    DIRECTSOUNDBUFFER* looped = buffer(1, 48000, ramp(100));
    DIRECTSOUNDBUFFER* once = buffer(1, 48000, ramp(250));
    // The looped buffer signals every lap of 100 frames. The one-shot's offset of 100 bytes is
    // frame 50, but its event is set only at its end, reached in the third mix (frames 200 to
    // 249).
    const _DSBPOSITIONNOTIFY loopAt = {0, loopEvent}, onceAt = {100, onceEvent};
    looped->SetNotificationPositions(1, &loopAt);
    once->SetNotificationPositions(1, &onceAt);
    looped->Play(0, 0, kDSPlayLoop);
    once->Play(0, 0, 0);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const Mixed m = mix(100);
        // Each 100-frame mix starts the looped buffer at sample 1 again, and the one-shot at 1 +
        // 100 x pass.
        EXPECT_EQ(m.left[0], 2 + 100 * pass) << "both buffers add";
        EXPECT_EQ(EventState(loopEvent), 1);
        // Waiting clears the set event, so each lap must show a fresh signal.
        s_WaitForMultipleObjects(1, &loopEvent, 0, 0);
        EXPECT_EQ(EventState(loopEvent), 0);
        EXPECT_EQ(EventState(onceEvent), pass == 2 ? 1 : 0);
    }
    // Looped and still in the table, so status is 2.
    EXPECT_EQ(status(looped), 2u);
    EXPECT_EQ(status(once), 0u);
}

TEST_F(Mixer, EventsAreHandedOutInOrderAndWaitTakesTheFirstSet)
{
    std::vector<EventHandle> handles;
    // Handles come out as 1 to 23, in order.
    for (int i = 1; i < kEventSlots; ++i)
        handles.push_back(s_CreateEvent(nullptr, 0, 0, nullptr));
    for (int i = 1; i < kEventSlots; ++i)
        EXPECT_EQ(handles[size_t(i - 1)], i);
    EXPECT_EQ(s_CreateEvent(nullptr, 0, 0, nullptr), 0) << "all 23 taken";
    // Closing 7 makes it the lowest free handle again.
    s_CloseHandle(7);
    EXPECT_EQ(s_CreateEvent(nullptr, 0, 0, nullptr), 7);

    const EventHandle list[] = {4, 9, 2, 11};
    EXPECT_EQ(s_WaitForMultipleObjects(4, list, 0, 0), -1);
    EXPECT_EQ(s_WaitForMultipleObjects(0, list, 0, 0), -1);
    s_SetEvent(2);
    s_SetEvent(11);
    // Index 2 of the list is handle 2, the first set one. Handle 11 stays set and is returned as
    // index 3 next time.
    EXPECT_EQ(s_WaitForMultipleObjects(4, list, 0, 0), 2);
    EXPECT_EQ(EventState(2), 0);
    EXPECT_EQ(EventState(11), 1) << "only the first set one is cleared";
    EXPECT_EQ(s_WaitForMultipleObjects(4, list, 0, 0), 3);
    EXPECT_EQ(s_WaitForMultipleObjects(4, list, 0, 0), -1);
}

TEST_F(Mixer, ResetEmptiesTheChannelsAndRemovesTheCallout)
{
    static int callouts = 0;
    callouts = 0;
    // A lambda without captures converts to the plain function pointer DSCallback, which is why
    // the counter is static.
    DIRECTSOUND::SetNotificationCallout([](void*) { ++callouts; });
    DIRECTSOUNDBUFFER* b = buffer(1, 48000, std::vector<int16_t>(100, 77));
    b->Play(0, 0, kDSPlayLoop);
    mix(5);
    EXPECT_EQ(callouts, 1);
    // Reset drops the callout and the slot but does not destroy the buffer; TearDown releases it.
    ResetDS();
    EXPECT_EQ(mix(5).left, std::vector<int16_t>(5, 0));
    EXPECT_EQ(callouts, 1);
    EXPECT_EQ(status(b), 0u);
}

TEST_F(Mixer, ReleasingAPlayingBufferTakesItOutOfTheTable)
{
    DIRECTSOUNDBUFFER* b = buffer(1, 48000, std::vector<int16_t>(100, 77));
    b->Play(0, 0, kDSPlayLoop);
    release(b);
    // Slot 0, taken by Play, is free again after the release.
    EXPECT_EQ(DIRECTSOUND::FindChannel(nullptr), 0);
    EXPECT_EQ(mix(5).left, std::vector<int16_t>(5, 0));
}

// Callbacks run inside the mix and may stop, start or release buffers.
TEST_F(Mixer, CallbacksMayChangeTheChannelTable)
{
    struct World {
        DIRECTSOUNDBUFFER* self;
        DIRECTSOUNDBUFFER* other;
        DIRECTSOUNDBUFFER* victim;
    };
    // Static so that the captureless callback can reach it.
    static World w;
    w.self = buffer(1, 48000, std::vector<int16_t>(100, 1));
    w.other = buffer(1, 48000, std::vector<int16_t>(100, 10));
    w.victim = buffer(1, 48000, std::vector<int16_t>(100, 100));
    w.self->SetCallback(
        [](void*) {
            w.self->Stop();
            w.other->Play(0, 0, 0);
            if (w.victim) {
                // Released once only; nulling the pointer keeps later callbacks from releasing it
                // again.
                w.victim->Release();
                w.victim = nullptr;
            }
        },
        nullptr);
    w.self->Play(0, 0, kDSPlayLoop);
    w.victim->Play(0, 0, kDSPlayLoop);
    // The callback releases the victim, so TearDown must not.
    buffers.erase(std::find(buffers.begin(), buffers.end(), w.victim));
    const Mixed first = mix(4);
    // self is in slot 0 and the victim in slot 1. self adds 1, then its callback frees slot 0,
    // puts other there and destroys the victim. Slot 1 is empty when the loop reaches it, and
    // other, in a slot already passed, waits for the next mix.
    EXPECT_EQ(first.left[0], 1) << "the released buffer is not mixed";
    EXPECT_EQ(DIRECTSOUND::FindChannel(w.self), kDSChannels);
    EXPECT_EQ(mix(4).left[0], 10) << "the buffer the callback started plays";
}

// A callback may release its own buffer: in the middle of its sound, at its
// end, or while it waits for its first fill, and may start another buffer,
// which takes the freed slot. The callback runs once; the mix holds what the
// buffer played before it and goes on with the buffers after it, and nothing
// of the released buffer is touched again: its end-of-buffer event, which its
// owner closed in the callback and another owner took again (the same
// handle), stays clear.
TEST_F(Mixer, ACallbackMayReleaseItsOwnBuffer)
{
    struct Case {
        const char* what;
        uint32_t flags;
        size_t samples;
        bool startsAnother;
        std::vector<int16_t> first, second;  // two mixes of 4 frames
    };
    // In the first two cases slot 0 adds 7 before its callback releases it, and the other buffer
    // in slot 1 adds 100, giving 107. The 3-sample one-shot leaves frame 3 at 100, and awaiting
    // the fill adds nothing. The started buffer takes slot 0 after the loop has passed it, so it
    // is heard only in the second mix: 100 + 1000 to 1003.
    const Case cases[] = {
        {"looped, in the middle", kDSPlayLoop, 100, false, {107, 107, 107, 107}, {100, 100, 100, 100}},
        {"one-shot, at its end", 0, 3, false, {107, 107, 107, 100}, {100, 100, 100, 100}},
        {"waiting for its fill", kDSPlayLoop | kDSPlayAwaitFill, 100, false, {100, 100, 100, 100},
         {100, 100, 100, 100}},
        {"one-shot, at its end, starting another", 0, 3, true, {107, 107, 107, 100},
         {1100, 1101, 1102, 1103}},
    };
    static struct {
        DIRECTSOUNDBUFFER* self;
        EventHandle event;
        int calls;
        bool startsAnother;
        DIRECTSOUNDBUFFER* another;
    } w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w = {buffer(1, 48000, std::vector<int16_t>(c.samples, 7)), s_CreateEvent(nullptr, 0, 0, nullptr), 0,
             c.startsAnother, nullptr};
        // Erased from the list because its own callback releases it.
        buffers.erase(std::find(buffers.begin(), buffers.end(), w.self));
        const EventHandle handle = w.event;
        // Offset samples x 2 - 2 is the last frame, so the event can be set only at the buffer's
        // end.
        const _DSBPOSITIONNOTIFY atEnd = {uint32_t(c.samples * 2 - 2), handle};
        w.self->SetNotificationPositions(1, &atEnd);
        w.self->SetCallback(
            [](void*) {
                ++w.calls;
                w.self->Release();
                w.self = nullptr;
                s_CloseHandle(w.event);
                // The lowest free handle is the one just closed, so the new owner gets the same
                // handle, now clear.
                w.event = s_CreateEvent(nullptr, 0, 0, nullptr);
                if (w.startsAnother) {
                    WAVEFORMATEX f = {1, 1, 48000, 96000, 2, 16, 0};
                    w.another = DFSound::CreateBuffer(&f, 200, nullptr);
                    void* samples = nullptr;
                    uint32_t bytes = 0;
                    w.another->Lock(0, 200, &samples, &bytes, nullptr, nullptr, 0);
                    const std::vector<int16_t> r = ramp(100, 1000);
                    std::memcpy(samples, r.data(), bytes);
                    w.another->Play(0, 0, 0);
                }
            },
            nullptr);
        w.self->Play(0, 0, c.flags);
        DIRECTSOUNDBUFFER* const other = buffer(1, 48000, std::vector<int16_t>(100, 100));
        other->Play(0, 0, kDSPlayLoop);
        EXPECT_EQ(mix(4).left, c.first);
        EXPECT_EQ(w.self, nullptr) << "released";
        ASSERT_EQ(w.event, handle) << "another owner has the handle";
        // Nothing of the released buffer runs after its callback, so the re-created event stays
        // clear.
        EXPECT_EQ(EventState(handle), 0) << "not set by the released buffer";
        if (w.another) {
            // Tracked now, so the cleanup below releases it.
            buffers.push_back(w.another);
            EXPECT_EQ(DIRECTSOUND::FindChannel(w.another), 0) << "the new buffer has the slot";
            EXPECT_EQ(status(w.another), 1u);
        } else {
            EXPECT_EQ(DIRECTSOUND::FindChannel(nullptr), 0) << "its slot is free";
        }
        EXPECT_EQ(mix(4).left, c.second);
        EXPECT_EQ(w.calls, 1);
        EXPECT_EQ(EventState(handle), 0);
        // Frees the handle and the remaining buffers, so the next case starts again from slot 0.
        s_CloseHandle(handle);
        release(other);
        if (w.another)
            release(w.another);
    }
}

// A one-shot buffer whose callback, at its end, stops it and starts
// another: the other takes the freed slot in the same mix, and the end of the
// first does not empty the slot under it.
TEST_F(Mixer, ACallbackThatStopsItsBufferAndStartsAnotherKeepsTheOtherPlaying)
{
    static struct {
        DIRECTSOUNDBUFFER* first;
        DIRECTSOUNDBUFFER* next;
        int calls;
    } w;
    // first holds 3 samples of 7, and next holds a ramp from 1000.
    w = {buffer(1, 48000, std::vector<int16_t>(3, 7)), buffer(1, 48000, ramp(100, 1000)), 0};
    const EventHandle handle = s_CreateEvent(nullptr, 0, 0, nullptr);
    // Byte 4 is frame 2, the last of the three.
    const _DSBPOSITIONNOTIFY atEnd = {4, handle};
    w.first->SetNotificationPositions(1, &atEnd);
    w.first->SetCallback(
        [](void*) {
            ++w.calls;
            w.first->Stop();
            w.next->Play(0, 0, 0);
        },
        nullptr);
    w.first->Play(0, 0, 0);
    // first plays 7, 7, 7 and ends. Its callback stops it, and next takes slot 0 in the same mix
    // after the loop has passed that slot, so frame 3 is silent.
    EXPECT_EQ(mix(4).left, (std::vector<int16_t>{7, 7, 7, 0}));
    EXPECT_EQ(w.calls, 1);
    // MixTo returned 0 for first, but the slot now holds next, so EmulatorSound leaves it alone.
    EXPECT_EQ(DIRECTSOUND::FindChannel(w.next), 0) << "the next buffer keeps the slot";
    EXPECT_EQ(mix(4).left, (std::vector<int16_t>{1000, 1001, 1002, 1003}));
    s_CloseHandle(handle);
}

TEST_F(Mixer, LockMustLieInsideTheBuffer)
{
    DIRECTSOUNDBUFFER* b = buffer(1, 48000, std::vector<int16_t>(100, 0));
    struct Case {
        uint32_t offset, bytes;
        DSResult result;
    };
    // 198 + 2 ends exactly at byte 200, while 198 + 4 and 200 + 2 pass it. 0xFFFFFFF0 + 0x20 would
    // wrap in 32 bits to 0x10.
    const Case cases[] = {
        {0, 200, kDSOk}, {198, 2, kDSOk}, {198, 4, kDSErrInvalidParam},
        {200, 2, kDSErrInvalidParam}, {0xFFFFFFF0u, 0x20, kDSErrInvalidParam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.bytes);
        void* first = reinterpret_cast<void*>(1);
        uint32_t firstBytes = 0;
        EXPECT_EQ(b->Lock(c.offset, c.bytes, &first, &firstBytes, nullptr, nullptr, 0), c.result);
        if (c.result == kDSOk) {
            // All offsets here are even, so the pointer is exactly the memory plus the offset.
            EXPECT_EQ(static_cast<uint8_t*>(first),
                      reinterpret_cast<const uint8_t*>(b->Memory()) + c.offset);
            EXPECT_EQ(firstBytes, c.bytes);
        }
    }
}

TEST_F(Mixer, BuffersOnlyForPlayableFormats)
{
    struct Case {
        const char* what;
        WAVEFORMATEX format;
        uint32_t bytes;
    };
    // Each case breaks one of playableFormat's rules, or the length limit of 16 MB.
    const Case cases[] = {
        {"three channels", {1, 3, 22050, 0, 6, 16, 0}, 600},
        {"8-bit", {1, 1, 22050, 0, 1, 8, 0}, 600},
        {"rate 0", {1, 1, 0, 0, 2, 16, 0}, 600},
        {"rate too high", {1, 1, kDSMaxFrequency + 1, 0, 2, 16, 0}, 600},
        {"block alignment 3", {1, 1, 22050, 0, 3, 16, 0}, 600},
        {"longer than 16 MB", {1, 1, 22050, 0, 2, 16, 0}, kDSMaxBufferBytes + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WAVEFORMATEX f = c.format;
        EXPECT_EQ(DFSound::CreateBuffer(&f, c.bytes, nullptr), nullptr);
        EXPECT_NE(DFSound::hr, kDSOk);
    }
    // Without Init there is no mixer, so even a playable format fails.
    dfsoundResetToPowerOn();
    WAVEFORMATEX good = {1, 1, 22050, 44100, 2, 16, 0};
    EXPECT_EQ(DFSound::CreateBuffer(&good, 64, nullptr), nullptr) << "no mixer yet";
}

TEST_F(Mixer, PrimaryBufferHoldsTheSettingsVolumeAndIsNeverMixed)
{
    ASSERT_NE(DFSound::lpPrimary, nullptr);
    // The primary has no memory, records the loop flag from StartPrimary, and starts at volume 0.
    EXPECT_EQ(DFSound::lpPrimary->Memory(), nullptr);
    EXPECT_EQ(DFSound::lpPrimary->PlayFlags(), kDSPlayLoop);
    EXPECT_EQ(DFSound::_GetVolume(), 0);
    EXPECT_EQ(DIRECTSOUND::FindChannel(DFSound::lpPrimary), kDSChannels);
    struct Case {
        int n;
        int volume;
    };
    // n is limited to 0..25 and becomes -100 x n, except that 25 means -10000.
    const Case cases[] = {{0, 0}, {6, -600}, {24, -2400}, {25, -10000}, {40, -10000}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        DFSound::SetVolume(c.n);
        EXPECT_EQ(DFSound::_GetVolume(), c.volume);
        EXPECT_EQ(DFSound::game_volume, c.volume);
    }
    // Disabling releases the primary; enabling creates a new one because the mixer still exists.
    DFSound::Enable(false);
    EXPECT_EQ(DFSound::lpPrimary, nullptr);
    DFSound::Enable(true);
    EXPECT_NE(DFSound::lpPrimary, nullptr);
}

}  // namespace

namespace {

// A mono 22050 Hz buffer of 100 samples on a fresh mixer.
DIRECTSOUNDBUFFER* freshBuffer()
{
    // The death test uses no fixture, so this resets and initialises here, then creates a buffer
    // for the statement to act on.
    dfsoundResetToPowerOn();
    DFSound::Init(0);
    WAVEFORMATEX f = {1, 1, 22050, 44100, 2, 16, 0};
    return DFSound::CreateBuffer(&f, 200, nullptr);
}

// Broken invariants stop the program with the framework's assertion line.
TEST(MixerDeath, BrokenInvariantsStopWithTheirLines)
{
    struct Case {
        const char* what;
        void (*statement)();
        const char* expression;
        int line;
    };
    // Each case gives the expression text and line the assertion must report. The checks that an
    // event exists report the caller's line + 1, which gives 858 and 871.
    const Case cases[] = {
        {"a format record of the wrong size",
         [] {
             WAVEFORMATEX f;
             freshBuffer()->GetFormat(&f, sizeof f - 2, nullptr);
         },
         "len == sizeof(WAVEFORMATEX)", 524},
        {"two notification positions",
         [] {
             const _DSBPOSITIONNOTIFY n[2] = {{0, 1}, {100, 2}};
             freshBuffer()->SetNotificationPositions(2, n);
         },
         "posHandle == 1", 561},
        {"closing handle 24", [] { s_CloseHandle(24); }, "h < (2*(12))", 845},
        {"setting handle 24", [] { s_SetEvent(24); }, "h < (2*(12))", 857},
        {"setting an event not created",
         [] {
             // Freeing every event makes sure handle 3 was never created.
             InitializeEvent();
             s_SetEvent(3);
         },
         "EventList[h] != (0xff)", 858},
        {"waiting on handle -1",
         [] {
             const EventHandle handles[1] = {-1};
             s_WaitForMultipleObjects(1, handles, 0, 0);
         },
         "h < (2*(12))", 870},
        {"waiting on an event not created",
         [] {
             InitializeEvent();
             // The first handle is created and clear, so the loop moves on to handle 5, which was
             // never created, and stops there.
             const EventHandle handles[2] = {s_CreateEvent(nullptr, 0, 0, nullptr), 5};
             s_WaitForMultipleObjects(2, handles, 0, 0);
         },
         "EventList[h] != (0xff)", 871},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_ASSERTION_STOP(c.statement(), c.expression, "Brax/Libs/DFSound", c.line);
    }
}

}  // namespace
