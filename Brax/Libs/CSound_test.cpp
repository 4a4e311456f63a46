/*
 * Tests CSound against a temporary disc holding a sample archive, checking what the mixer puts
 * out. The tests cover whole samples played once, raw PCM stepped at its rate, stereo kept apart,
 * damaged or missing members refused with one line, and the cap on bytes held. They also cover
 * volume, pausing, notification, reloads, and streams across refills, loops, kills, other loads
 * and a second stream. SetUp writes every member and powers sound on; TearDown powers it off.
 * expectPlayedOnce is the main check: a member's samples once, in order, after leading silence,
 * then only silence.
 */
#include "CSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive.h"
#include "cd.h"
#include "sound_fixtures.h"

namespace {

using soundtest::countingSamples;
using soundtest::mix;
using soundtest::nonSilent;
using testsupport::ArchiveWriter;

// A sound object that gives back what it holds when the test ends.
struct TestSound : CSound {
    // DeInit stops and releases the buffer and gives the memory back, so each test starts with
    // nothing held from the one before.
    ~TestSound() override { DeInit(); }
};

// Pieces are 32768 bytes: 100000 is three whole pieces (98304) and 1696 bytes more.
constexpr int kMusicFrames = 50000;   // 100000 bytes: three pieces and a short fourth
constexpr int kExactFrames = 32768;   // 65536 bytes: the member ends with a piece
constexpr int kShortFrames = 1500;    // less than one piece
constexpr int kLoopFrames = 10000;

// Every other sample from `first` on: one channel of a stereo member.
std::vector<int16_t> channel(const std::vector<int16_t>& pairs, size_t first)
{
    std::vector<int16_t> s;
    for (size_t i = first; i < pairs.size(); i += 2)
        s.push_back(pairs[i]);
    return s;
}

std::vector<int16_t> stereoPairs(int frames)
{
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i) {
        // Values run from 1 and never reach 0, so leading silence can be told from the first
        // sample; the right channel is the left negated.
        s.push_back(int16_t(1 + i % 30000));
        s.push_back(int16_t(-1 - i % 30000));
    }
    return s;
}

class SoundObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        ArchiveWriter archive;
        soundtest::addSample(archive, "tone.wav", countingSamples(1000, 100));
        soundtest::addSample(archive, "short999.wav", countingSamples(999));
        soundtest::addSample(archive, "other.wav", countingSamples(700, 5000));
        soundtest::addSample(archive, "stereo.wav", stereoPairs(300), 2, 48000);
        archive.add("voice.raw", soundtest::pcmBytes(countingSamples(7120)));
        soundtest::addSample(archive, "music.wav", countingSamples(kMusicFrames));
        soundtest::addSample(archive, "exact.wav", countingSamples(kExactFrames, 7));
        soundtest::addSample(archive, "short.wav", countingSamples(kShortFrames, 3));
        soundtest::addSample(archive, "loop.wav", countingSamples(kLoopFrames, 20000));
        soundtest::addSample(archive, "stereomusic.wav", stereoPairs(20000), 2, 48000);
        // Damaged members.
        soundtest::addSample(archive, "eight.wav", countingSamples(100), 1, 22050, 8);
        soundtest::addSample(archive, "three.wav", countingSamples(300), 3, 22050);
        soundtest::addSample(archive, "norate.wav", countingSamples(100), 1, 0);
        soundtest::addSample(archive, "fast.wav", countingSamples(100), 1, 5000000);
        archive.add("noformat.wav", soundtest::pcmBytes(countingSamples(100)));
        archive.add("empty.wav", std::vector<uint8_t>{}, 1, 22050, 16);
        archive.add("onebyte.wav", std::vector<uint8_t>{7}, 1, 22050, 16);
        archive.add("empty.raw", std::vector<uint8_t>{});
        soundtest::powerOnSound(disc, archive);
    }
    void TearDown() override { soundtest::powerOffSound(); }

    static uint32_t status(const CSound& s)
    {
        // 99 when there is no buffer, so it cannot be mistaken for a stopped buffer's 0.
        uint32_t st = 99;
        if (s.Buffer())
            s.Buffer()->GetStatus(&st);
        return st;
    }

    // Mixes until the stream stops (or `limit` frames), in pulls of `chunk`
    // frames, calling `between` after each pull; returns the left output.
    template <typename Between>
    std::vector<int16_t> playStream(CSound& s, int limit, int chunk, Between between)
    {
        std::vector<int16_t> out;
        while (int(out.size()) < limit) {
            const soundtest::Mixed m = mix(chunk);
            out.insert(out.end(), m.left.begin(), m.left.end());
            between();
            if (!s.IsStreaming())
                break;
        }
        return out;
    }

    testsupport::TempDisc disc;
};

// The samples of `expect` must come out in order, once each, from the first
// frame that is not silent, with nothing but silence after them.
void expectPlayedOnce(const std::vector<int16_t>& out, const std::vector<int16_t>& expect)
{
    // Leading silence is skipped, because a stream plays nothing until its first piece has been
    // read.
    size_t start = 0;
    while (start < out.size() && out[start] == 0)
        ++start;
    const size_t frames = expect.size();
    ASSERT_GE(out.size(), start + frames) << "the output ended early";
    for (size_t i = 0; i < frames; ++i)
        ASSERT_EQ(out[start + i], expect[i]) << "frame " << i;
    for (size_t i = start + frames; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "after the end, frame " << i - start;
}

TEST_F(SoundObject, LoadedSamplePlaysFromMemoryOnceAndEnds)
{
    TestSound s;
    ASSERT_TRUE(s.Load("..\\..\\Sound\\Tivvery\\tone.wav"));
    EXPECT_STREQ(s.Name(), "..\\..\\Sound\\Tivvery\\tone.wav");
    // 1000 samples of 2 bytes each.
    EXPECT_EQ(s.DataLength(), 2000);
    ASSERT_TRUE(s.IsPlayable());
    EXPECT_FALSE(s.IsGoing());
    ASSERT_TRUE(s.PlayFromStart());
    EXPECT_TRUE(s.IsGoing());
    const std::vector<int16_t> out = mix(1200).left;
    expectPlayedOnce(out, countingSamples(1000, 100));
    EXPECT_EQ(nonSilent(out), 1000);
    EXPECT_FALSE(s.IsGoing());
    EXPECT_EQ(s.PlayState(), CSound::kStarted) << "stays 1 after a one-shot ends";
}

TEST_F(SoundObject, RawMemberPlaysAsMono7120Hz)
{
    TestSound s;
    ASSERT_TRUE(s.LoadPCM("voice.raw"));
    EXPECT_EQ(s.DataLength(), 14240);
    ASSERT_NE(s.Buffer(), nullptr);
    EXPECT_EQ(s.Buffer()->BufferSize(), 7120u);
    EXPECT_EQ(s.WaveFormat()->nSamplesPerSec, 7120u);
    EXPECT_EQ(s.Buffer()->Step(), 38u);
    s.PlayFromStart();
    const std::vector<int16_t> out = mix(48000).left;
    // 7120 samples at 38/256 of a sample a frame: just under one second.
    EXPECT_EQ(nonSilent(out), int((7120 * 256 + 37) / 38));
    EXPECT_EQ(out[0], 1);
    // Frame 7 is the first to pass a whole sample: 7 * 38 = 266 is at least 256, while 6 * 38 =
    // 228 is not.
    EXPECT_EQ(out[7], 2);
}

TEST_F(SoundObject, StereoSampleKeepsItsChannels)
{
    TestSound s;
    ASSERT_TRUE(s.Load("stereo.wav"));
    s.PlayFromStart();
    const soundtest::Mixed m = mix(400);
    const std::vector<int16_t> pairs = stereoPairs(300);
    expectPlayedOnce(m.left, channel(pairs, 0));
    expectPlayedOnce(m.right, channel(pairs, 1));
}

TEST_F(SoundObject, DamagedOrMissingMembersGiveOneLineAndStayUnplayable)
{
    struct Case {
        std::string name;
        bool pcm;
    };
    // A 300-character name passes kNameBytes, so Open refuses it before any lookup.
    const Case cases[] = {
        {"missing.wav", false},    {"eight.wav", false},    {"three.wav", false},
        {"norate.wav", false},     {"fast.wav", false},     {"noformat.wav", false},
        {"empty.wav", false},      {"onebyte.wav", false},  {std::string(300, 'a'), false},
        {"missing.raw", true},     {"empty.raw", true},     {std::string(300, 'b'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        TestSound s;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.pcm ? s.LoadPCM(c.name.c_str()) : s.Load(c.name.c_str()));
        const std::string printed = testing::internal::GetCapturedStdout();
        // Each failure prints exactly one line, beginning with the class's prefix.
        EXPECT_EQ(printed.rfind("CSound, ", 0), 0u) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_FALSE(s.IsPlayable());
        EXPECT_FALSE(s.PlayFromStart());
        EXPECT_FALSE(s.Play());
        // With no buffer, no notifier can be made.
        EXPECT_FALSE(s.MakeNotifier());
        testing::internal::CaptureStdout();
        // Streaming the same member fails too; its printed line is not checked.
        EXPECT_FALSE(s.StreamMusic(c.name.c_str(), false));
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(s.IsStreaming());
    }
    // Nothing reached the mixer.
    EXPECT_EQ(mix(100).left, std::vector<int16_t>(100, 0));
}

// Members that claim the most a sample may hold, over a sparse archive: the
// sounds hold four of them at once, and one given back makes room again.
TEST_F(SoundObject, SamplesStopAtTheSumHeldTillMemoryIsGivenBack)
{
    ArchiveWriter big;
    for (int i = 0; i < 6; ++i)
        big.add("big" + std::to_string(i) + ".wav", std::vector<uint8_t>{}, 1, 48000, 16);
    big.writeSparse(disc.root() / "DATA" / "BIG.SR", 6, kDSMaxBufferBytes, {});
    ASSERT_EQ(bin_init("big.sr"), 6);
    const std::string noRoom = ": the samples held would pass 64 MiB; it and the others that do not fit are not loaded\n";
    TestSound s[6];
    testing::internal::CaptureStdout();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s[i].Load(("big" + std::to_string(i) + ".wav").c_str()), i < 4) << i;
    // Only big4's refusal prints; big5's is silent because the line was already said.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CSound, big4.wav" + noRoom);
    // Giving one back makes room for one more and lets the next refusal print again.
    s[0].DeInit();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(s[5].Load("big5.wav"));
    // big5 took the room, so big4 is refused again and says so.
    EXPECT_FALSE(s[4].Load("big4.wav"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CSound, big4.wav" + noRoom);
    EXPECT_EQ(s[5].DataLength(), int32_t(kDSMaxBufferBytes));
    EXPECT_TRUE(s[5].PlayFromStart());
}

TEST_F(SoundObject, FailedReloadLeavesNothingPlayable)
{
    TestSound s;
    ASSERT_TRUE(s.Load("tone.wav"));
    s.PlayLoopedFromStart();
    testing::internal::CaptureStdout();
    // The failed reload stopped the loop and dropped the buffer, so nothing plays.
    EXPECT_FALSE(s.Load("eight.wav"));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(s.IsPlayable());
    EXPECT_EQ(mix(50).left, std::vector<int16_t>(50, 0));
}

TEST_F(SoundObject, VolumeInDecibelStepsNeverAmplifies)
{
    TestSound s;
    ASSERT_TRUE(s.Load("tone.wav"));
    struct Case {
        int n;
        int32_t bufferVolume;
        int readBack;
    };
    // 25 and above are silent at -10000, which reads back clamped to 25; 200 is first clamped to
    // 100, and -5 to 0.
    const Case cases[] = {{0, 0, 0},           {6, -600, 6},         {24, -2400, 24},
                          {25, -10000, 25},    {200, -10000, 25},    {-5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        s.Volume(c.n);
        int32_t v = 1;
        s.Buffer()->GetVolume(&v);
        EXPECT_EQ(v, c.bufferVolume);
        EXPECT_EQ(s.GetVolume(), c.readBack);
    }
}

TEST_F(SoundObject, NothingStartsWhileMasterPaused)
{
    TestSound s;
    ASSERT_TRUE(s.Load("tone.wav"));
    MasterPaused = 1;
    EXPECT_FALSE(s.Play());
    EXPECT_FALSE(s.PlayLooped(0));
    // The paused check comes before playState is set, so the state stays idle.
    EXPECT_EQ(s.PlayState(), CSound::kIdle);
    // Nothing started: the buffer reports status 0.
    EXPECT_EQ(status(s), 0u);
    // MasterPaused is global, so it is set back before later tests play.
    MasterPaused = 0;
    EXPECT_TRUE(s.Play());
}

TEST_F(SoundObject, PauseAndResumeContinueWhereTheSoundWas)
{
    TestSound looped, once, ended;
    ASSERT_TRUE(looped.Load("tone.wav"));
    ASSERT_TRUE(once.Load("other.wav"));
    ASSERT_TRUE(ended.Load("short999.wav"));
    ended.PlayFromStart();
    // short999 plays its 999 frames to the end within this mix.
    mix(1000);
    looped.PlayLoopedFromStart();
    once.PlayFromStart();
    mix(300);
    for (CSound* s : {&looped, &once, &ended})
        s->Pause();
    EXPECT_EQ(looped.PlayState(), CSound::kPausedLooped);
    EXPECT_EQ(once.PlayState(), CSound::kPausedOnce);
    EXPECT_EQ(ended.PlayState(), CSound::kStarted) << "had ended: nothing to pause";
    EXPECT_EQ(mix(10).left, std::vector<int16_t>(10, 0));
    for (CSound* s : {&looped, &once, &ended})
        s->Resume();
    const std::vector<int16_t> out = mix(2000).left;
    // tone.wav starts at 100 and other.wav at 5000; 300 frames in they are at 400 and 5300, mixed
    // into one sample.
    EXPECT_EQ(out[0], 100 + 300 + 5000 + 300) << "both go on from frame 300";
    EXPECT_EQ(status(looped), 2u) << "still looping";
    // other.wav had 400 frames left and finished within this mix.
    EXPECT_EQ(status(once), 0u);
    EXPECT_EQ(status(ended), 0u) << "an ended one-shot is not restarted";
}

TEST_F(SoundObject, RewindCountsEveryRewind)
{
    TestSound s;
    EXPECT_FALSE(s.Rewind()) << "no buffer";
    ASSERT_TRUE(s.Load("tone.wav"));
    EXPECT_TRUE(s.Rewind());
    EXPECT_TRUE(s.Rewind());
    EXPECT_EQ(s.RewindCount(), 2);
    s.PlayFromStart();
    // PlayFromStart rewinds too.
    EXPECT_EQ(s.RewindCount(), 3);
}

TEST_F(SoundObject, NotifierSignalsTheEndOfBuffersOfAtLeast2000Bytes)
{
    struct Case {
        const char* member;
        bool signals;
    };
    // tone.wav is 2000 bytes and is notified at offset 0; short999.wav's 1998 bytes are under 2000
    // and get no notification.
    const Case cases[] = {{"tone.wav", true}, {"short999.wav", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        TestSound s;
        ASSERT_TRUE(s.Load(c.member));
        ASSERT_TRUE(s.MakeNotifier());
        ASSERT_NE(s.NotEvent(), 0);
        EXPECT_TRUE(s.MakeNotifier()) << "made once";
        s.PlayFromStart();
        mix(500);
        EXPECT_EQ(EventState(s.NotEvent()), 0);
        mix(600);
        EXPECT_EQ(EventState(s.NotEvent()), c.signals ? 1 : 0);
    }
}

// Loading again stops the sound first: the buffer never plays memory that
// was replaced or freed under it.
TEST_F(SoundObject, ReloadingWhilePlayingStopsFirst)
{
    for (const char* next : {"other.wav", "tone.wav", "music.wav"}) {
        SCOPED_TRACE(next);
        TestSound s;
        ASSERT_TRUE(s.Load("tone.wav"));
        s.PlayLoopedFromStart();
        mix(100);
        if (std::string(next) == "music.wav") {
            ASSERT_TRUE(s.StreamMusic(next, false));
            mix(1);
        } else {
            ASSERT_TRUE(s.Load(next));
            EXPECT_EQ(status(s), 0u);
            EXPECT_EQ(mix(10).left, std::vector<int16_t>(10, 0));
            s.PlayFromStart();
        }
        const int16_t first = mix(1).left[0];
        // Each new member's first sample comes first: 5000 for other.wav, 100 for tone.wav and 1
        // for music.wav, never a sample of the old loop.
        EXPECT_EQ(first, std::string(next) == "other.wav" ? 5000 : std::string(next) == "tone.wav" ? 100 : 1);
    }
}

// A stream plays its member through two buffer halves refilled by
// asynchronous reads: every sample once, in order, then silence, and it stops
// within one pull after its last sample, whether the member ends inside a
// piece, with a piece, or before the first piece is full.
TEST_F(SoundObject, StreamPlaysTheWholeMemberAcrossRefillsAndStopsAtItsEnd)
{
    struct Case {
        const char* member;
        std::vector<int16_t> samples;
        int channels;
    };
    const Case cases[] = {
        {"music.wav", countingSamples(kMusicFrames), 1},
        {"exact.wav", countingSamples(kExactFrames, 7), 1},
        {"short.wav", countingSamples(kShortFrames, 3), 1},
        {"stereomusic.wav", stereoPairs(20000), 2},
    };
    for (int latency : {0, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.member << ", read latency " << latency);
            cdSetReadLatency(latency);
            TestSound s;
            ASSERT_TRUE(s.StreamMusic(c.member, false));
            EXPECT_TRUE(s.IsStreaming());
            EXPECT_FALSE(s.IsFinished());
            // Interleaved stereo: 40000 samples make 20000 frames, and the left output is channel
            // 0.
            const int frames = int(c.samples.size()) / c.channels;
            // 20000 frames past the member leave room for startup silence and the drain.
            const std::vector<int16_t> out = playStream(s, frames + 20000, 800, [] {});
            expectPlayedOnce(out, c.channels == 2 ? channel(c.samples, 0) : c.samples);
            EXPECT_EQ(nonSilent(out), frames);
            EXPECT_FALSE(s.IsStreaming());
            EXPECT_TRUE(s.IsFinished());
            // A finished stream's buffer is stopped, not released, so status reads 0, not 99.
            EXPECT_EQ(status(s), 0u);
            size_t start = 0;
            while (out[start] == 0)
                ++start;
            EXPECT_LE(out.size(), start + size_t(frames) + 800) << "stopped within one pull";
        }
    }
}

TEST_F(SoundObject, LoopingStreamGoesOnFromTheMembersStartWithoutAGap)
{
    cdSetReadLatency(2);
    TestSound s;
    ASSERT_TRUE(s.StreamMusic("loop.wav", true));
    // 4 * 10000 frames in pulls of 700, so the member wraps at least three times.
    const std::vector<int16_t> out = playStream(s, 4 * kLoopFrames, 700, [] {});
    EXPECT_TRUE(s.IsStreaming());
    EXPECT_FALSE(s.IsFinished());
    size_t start = 0;
    while (out[start] == 0)
        ++start;
    const std::vector<int16_t> once = countingSamples(kLoopFrames, 20000);
    for (size_t i = start; i < out.size(); ++i)
        ASSERT_EQ(out[i], once[(i - start) % kLoopFrames]) << i - start;
    EXPECT_GT(out.size() - start, size_t(3 * kLoopFrames));
}

// The archive has one asynchronous read, which closing any member would
// cancel: samples loaded while a stream refills must not cost it a piece.
TEST_F(SoundObject, StreamSurvivesOtherMembersBeingLoadedMeanwhile)
{
    cdSetReadLatency(3);
    TestSound music, sample;
    ASSERT_TRUE(music.StreamMusic("music.wav", false));
    music.PanLeft();
    int loads = 0;
    const std::vector<int16_t> out = playStream(music, kMusicFrames + 20000, 800, [&] {
        // Each Load opens and closes a member while the stream's read may be outstanding.
        sample.Load(loads++ % 2 ? "tone.wav" : "other.wav");
    });
    expectPlayedOnce(out, countingSamples(kMusicFrames));
    // One load per 800-frame pull; 50000 frames take at least 63 pulls.
    EXPECT_GT(loads, 60);
}

TEST_F(SoundObject, TwoStreamsTakeTurnsAtTheArchive)
{
    cdSetReadLatency(2);
    TestSound a, b;
    ASSERT_TRUE(a.StreamMusic("music.wav", false));
    ASSERT_TRUE(b.StreamMusic("stereomusic.wav", false));
    // Panned apart so each stream's output can be checked on its own side.
    a.PanLeft();
    b.PanRight();
    std::vector<int16_t> left, right;
    for (int i = 0; i < 90 && (a.IsStreaming() || b.IsStreaming()); ++i) {
        const soundtest::Mixed m = mix(800);
        left.insert(left.end(), m.left.begin(), m.left.end());
        right.insert(right.end(), m.right.begin(), m.right.end());
    }
    expectPlayedOnce(left, countingSamples(kMusicFrames));
    const std::vector<int16_t> pairs = stereoPairs(20000);
    // b's right side carries channel 1 of its pairs.
    expectPlayedOnce(right, channel(pairs, 1));
}

TEST_F(SoundObject, KilledStreamStopsAndIsNotReplayed)
{
    TestSound s;
    ASSERT_TRUE(s.StreamMusic("music.wav", false));
    mix(800);
    mix(800);
    // Killed after two pulls, partway through the member.
    s.KillStream();
    EXPECT_TRUE(s.Killed());
    EXPECT_TRUE(s.IsFinished());
    EXPECT_FALSE(s.IsStreaming());
    // Silence right after the kill.
    EXPECT_EQ(mix(800).left, std::vector<int16_t>(800, 0));
    ASSERT_TRUE(s.StreamMusic("short.wav", false)) << "a new stream starts afresh";
    EXPECT_FALSE(s.Killed());
    // Nothing of the killed stream follows the new stream's samples.
    expectPlayedOnce(playStream(s, 10000, 800, [] {}), countingSamples(kShortFrames, 3));
}

}  // namespace
