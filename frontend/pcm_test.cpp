#include "pcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host.h"
#include "host_testing.h"
#include "recording_game.h"
#include "shell.h"
#include "spu2.h"
#include "test_folder.h"

namespace {

// A known producer: left sample n is n (1 to 30000, then again from 1),
// right is its negative; it logs how many samples each call asked for.
int16_t nextValue = 1;
std::vector<int> producerCalls;

void rampProducer(int, int16_t* left, int16_t* right, int count, int stride)
{
    producerCalls.push_back(count);
    for (int i = 0; i < count; ++i) {
        left[i * stride] = nextValue;
        right[i * stride] = int16_t(-nextValue);
        nextValue = nextValue == 30000 ? 1 : int16_t(nextValue + 1);
    }
}

int16_t sampleAt(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// Checks that the non-silent pairs played so far are the ramp without a gap
// or repeat, and returns how many silent pairs there were.
int expectRampWithoutGaps(const std::vector<int16_t>& played)
{
    int expected = 1, silent = 0;
    for (size_t i = 0; i < played.size(); i += 2) {
        if (played[i] == 0 && played[i + 1] == 0) {
            ++silent;
            continue;
        }
        EXPECT_EQ(played[i], expected) << "pair " << i / 2;
        EXPECT_EQ(played[i + 1], -expected) << "pair " << i / 2;
        if (played[i] != expected)
            return silent;
        expected = expected == 30000 ? 1 : expected + 1;
    }
    return silent;
}

// The main loop ends a field (the SPU2 plays) before it tops up the sound, so
// after DirectPCM_Play the first top-up lands behind the play position and the
// SPU2 first plays the silent ring once round.
constexpr int kSilenceAfterPlay = kPCMIOPRingBytes / 4;

class PcmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostUseTestSettings();
        hostSoundPowerOnForTest();
        DirectPCM_PowerOn();
        SoundInit();
        DirectPCM_SetProducer(rampProducer);
        nextValue = 1;
        producerCalls.clear();
    }
    // One pass as the main loop runs it headless: the field ends (the SPU2
    // plays 800 pairs), then the sound is topped up.
    int pass()
    {
        hostSpu2Advance(800);
        return DirectPCM_Update();
    }
    const uint8_t* ring() { return hostIopMemory(directPCM.iopBuff, kPCMIOPRingBytes); }
    int playOffset() { return (sceSdRemote(1, kSdRemoteBlockTransStatus, 0, 0) & 0xFFFFFF) - directPCM.iopBuff; }
};

TEST_F(PcmTest, InitAllocatesClearedRingsAndStaysStopped)
{
    EXPECT_GT(directPCM.iopBuff, 0);
    EXPECT_EQ(directPCM.iopBuffSize, kPCMIOPRingBytes);
    EXPECT_GT(directPCM.iopZero, 0);
    EXPECT_EQ(directPCM.iopZeroSize, kPCMZeroBytes);
    EXPECT_EQ(directPCM.size, kPCMStagingBytes);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(directPCM.data) % 64, 0u);
    EXPECT_GE(directPCM.data, directPCM.audioBuff);
    EXPECT_LT(directPCM.data, directPCM.audioBuff + 64);
    EXPECT_EQ(directPCM.IsPlaying, 0);
    EXPECT_EQ(DirectPCM_Update(), 0);  // stopped: nothing asked for
    EXPECT_TRUE(producerCalls.empty());
}

TEST_F(PcmTest, FirstUpdateAfterPlayFillsFiveBlocksAndKeepsTheRestStaged)
{
    DirectPCM_Play();
    EXPECT_EQ(DirectPCM_Update(), 5 * 1024);
    ASSERT_EQ(producerCalls, std::vector<int>{3072});  // 5888 wanted, capped
    EXPECT_EQ(directPCM.BufferSize, 1792);
    EXPECT_EQ(directPCM.count, 0);
    EXPECT_EQ(directPCM.totalBytes, 5120);
    EXPECT_EQ(directPCM.totalBytesSent, 5120);
    EXPECT_EQ(directPCM.iopLastPos, 5120);
    EXPECT_EQ(directPCM.lBuffer[0], 1281);  // the held samples moved to the start
    // Block layout: 256 left samples, then the same pairs' right samples.
    const uint8_t* r = ring();
    EXPECT_EQ(sampleAt(r), 1);
    EXPECT_EQ(sampleAt(r + 510), 256);
    EXPECT_EQ(sampleAt(r + 512), -1);
    EXPECT_EQ(sampleAt(r + 4 * 1024 + 510), 1280);
    EXPECT_EQ(sampleAt(r + 5 * 1024), 0);
}

TEST_F(PcmTest, RoomKeepsOneBlockBeforeThePlayPosition)
{
    struct Case {
        int last, play, room, firstLength, secondLength;
    };
    const Case cases[] = {
        {0, 0, 23552, 23552, 0},          // empty
        {4096, 4096 + 1023, 23552, 20480, 3072},  // player just past the writer: empty
        {23552, 0, 0, 0, 0},              // writer nearly a ring ahead
        {23552, 1023, 0, 0, 0},
        {23552, 2048, 2048, 1024, 1024},  // wraps at the ring's end
        {22528, 3072, 4096, 2048, 2048},
        {10240, 5000, 18432 - 1024, 14336, 3072},
        {0, -30000, -7168, 0, 0},         // a report before the ring: no room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.last << " " << c.play);
        directPCM.iopLastPos = c.last;
        IopAddress first = 0, second = 0;
        int firstLength = -1, secondLength = -1;
        EXPECT_EQ(DirectPCM_GetIOPArea(&first, &firstLength, &second, &secondLength, c.play),
                  c.room);
        EXPECT_EQ(firstLength, c.firstLength);
        EXPECT_EQ(secondLength, c.secondLength);
        EXPECT_EQ(first, directPCM.iopBuff + c.last);
        if (c.secondLength) {
            EXPECT_EQ(second, directPCM.iopBuff);
        }
    }
}

TEST_F(PcmTest, NoRoomMeansNothingGeneratedOrSent)
{
    DirectPCM_Play();
    directPCM.iopLastPos = 23552;  // nearly one ring ahead of the player at 0
    EXPECT_EQ(DirectPCM_Update(), 0);
    EXPECT_TRUE(producerCalls.empty());
    EXPECT_EQ(directPCM.iopLastPos, 23552);
}

TEST_F(PcmTest, ProducerIsNotAskedForZeroSamples)
{
    DirectPCM_Play();
    directPCM.count = directPCM.size - 1024;  // staging nearly full: nothing queued
    DirectPCM_GetPCMData(23552);
    ASSERT_EQ(producerCalls, std::vector<int>{3072});
    EXPECT_EQ(directPCM.BufferSize, 3072);  // kept, not lost
    DirectPCM_GetPCMData(23552);
    EXPECT_EQ(producerCalls.size(), 1u);
    DirectPCM_GetPCMData(3);  // under one sample wanted
    EXPECT_EQ(producerCalls.size(), 1u);
}

TEST_F(PcmTest, ByteStatisticsWrapAfterHoursOfSound)
{
    DirectPCM_Play();
    directPCM.totalBytes = directPCM.totalBytesSent = INT32_MAX - 1023;
    EXPECT_EQ(DirectPCM_Update(), 5120);
    EXPECT_EQ(directPCM.totalBytes, INT32_MIN + 4096);
    EXPECT_EQ(directPCM.totalBytesSent, INT32_MIN + 4096);
}

TEST_F(PcmTest, StagingWrapsAtItsEnd)
{
    DirectPCM_Play();
    directPCM.put = directPCM.size - 2048;
    directPCM.BufferSize = 1280;
    for (int i = 0; i < 1280; ++i)
        directPCM.lBuffer[i] = int16_t(i + 1);
    DirectPCM_GetPCMData(0);
    EXPECT_EQ(directPCM.put, 3072);
    EXPECT_EQ(directPCM.count, 5120);
    EXPECT_EQ(sampleAt(directPCM.data + directPCM.size - 2048), 1);
    EXPECT_EQ(sampleAt(directPCM.data), 513);  // third block at the ring's start
    EXPECT_EQ(directPCM.BufferSize, 0);
}

TEST_F(PcmTest, SteadyPlayAddsAtMostFiveBlocksAPassAndPlaysTheProducerInOrder)
{
    DirectPCM_Play();
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        int sent = pass();
        ASSERT_LE(sent, 5 * 1024);
        ASSERT_EQ(sent % 1024, 0);
        ASSERT_LE(directPCM.count, directPCM.size);
    }
    hostSpu2Advance(800);
    const auto& played = hostSpu2Recording();
    ASSERT_EQ(played.size(), 2u * 401 * 800);
    EXPECT_EQ(expectRampWithoutGaps(played), kSilenceAfterPlay);
    for (int n : producerCalls)
        EXPECT_GT(n, 0);
}

TEST_F(PcmTest, PauseAndResumeContinueWithoutLosingSamples)
{
    DirectPCM_Play();
    for (int i = 0; i < 37; ++i)
        pass();
    DirectPCM_Pause();
    EXPECT_EQ(directPCM.IsPlaying, 0);
    EXPECT_EQ(directPCM.iopPausePos, 37 * 3200 % kPCMIOPRingBytes);
    const uint8_t* input = hostSpu2Memory() + kSpu2InputArea;
    for (int i = 0; i < kSpu2InputAreaBytes; ++i)
        ASSERT_EQ(input[i], 0) << i;  // the SPU2's input area is silent
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pass(), 0);  // paused: nothing topped up
    }
    DirectPCM_Resume();
    EXPECT_EQ(playOffset(), 37 * 3200 % kPCMIOPRingBytes);
    for (int i = 0; i < 40; ++i)
        pass();
    EXPECT_EQ(expectRampWithoutGaps(hostSpu2Recording()), kSilenceAfterPlay + 5 * 800);
    DirectPCM_Pause();
    DirectPCM_Pause();  // a second pause changes nothing
    DirectPCM_Resume();
    DirectPCM_Resume();
    pass();
    EXPECT_EQ(expectRampWithoutGaps(hostSpu2Recording()), kSilenceAfterPlay + 5 * 800);
}

TEST_F(PcmTest, PlayStartsAgainAtTheRingStartWithASilentRing)
{
    DirectPCM_Play();
    for (int i = 0; i < 7; ++i)
        pass();
    ASSERT_NE(playOffset(), 0);
    DirectPCM_Play();  // while playing
    EXPECT_EQ(directPCM.IsPlaying, 1);
    EXPECT_EQ(playOffset(), 0);
    EXPECT_EQ(directPCM.iopLastPos, 0);
    EXPECT_EQ(directPCM.BufferSize, 0);
    for (int i = 0; i < kPCMIOPRingBytes; ++i)
        ASSERT_EQ(ring()[i], 0) << i;
}

TEST_F(PcmTest, StopAndReleaseStopTheSpu2)
{
    DirectPCM_Play();
    pass();
    DirectPCM_Stop();
    EXPECT_EQ(directPCM.IsPlaying, 0);
    EXPECT_EQ(sceSdRemote(1, kSdRemoteBlockTransStatus, 0, 0) & (1 << 24), 0);
    DirectPCM_Resume();
    EXPECT_EQ(DirectPCM_Release(), -1);
    EXPECT_EQ(sceSdRemote(1, kSdRemoteBlockTransStatus, 0, 0) & (1 << 24), 0);
    EXPECT_EQ(directPCM.iopBuff, -1);
    EXPECT_EQ(directPCM.iopZero, -1);
    EXPECT_EQ(directPCM.iopBuffSize, 0);
    EXPECT_EQ(directPCM.iopZeroSize, 0);
    EXPECT_EQ(directPCM.data, nullptr);
    EXPECT_EQ(DirectPCM_Update(), 0);
}

TEST_F(PcmTest, SendAreaCutsTheStagingToTheRoomSecondPieceFirst)
{
    std::vector<uint8_t> staging(4096);
    for (size_t i = 0; i < staging.size(); ++i)
        staging[i] = uint8_t(i / 1024 + 1);  // block k holds k + 1
    IopAddress io = directPCM.iopBuff;
    struct Case {
        int iopFirst, iopSecond, stagingFirst, stagingSecond, copied;
    };
    const Case cases[] = {
        {3072, 0, 2048, 1024, 3072},     // room for all
        {1024, 1024, 2048, 1024, 2048},  // only the first staging piece fits
        {1024, 0, 2048, 1024, 1024},
        {2048, 2048, 1024, 2048, 3072},
        {0, 0, 1024, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        hostIopPowerOn();
        // IOP pieces: the ring's end, then its start.
        IopAddress first = io + kPCMIOPRingBytes - c.iopFirst;
        EXPECT_EQ(DirectPCM_SendAreaToIOP(first, c.iopFirst, io, c.iopSecond, staging.data(),
                                          c.stagingFirst, staging.data() + 2048, c.stagingSecond),
                  c.copied);
        // The stream in IOP order: staging first piece then second piece.
        std::vector<uint8_t> stream(staging.begin(), staging.begin() + c.stagingFirst);
        stream.insert(stream.end(), staging.begin() + 2048, staging.begin() + 2048 + c.stagingSecond);
        for (int i = 0; i < c.copied; ++i) {
            int at = i < c.iopFirst ? first + i : io + (i - c.iopFirst);
            ASSERT_EQ(*hostIopMemory(at, 1), stream[size_t(i)]) << i;
        }
        EXPECT_EQ(*hostIopMemory(io + c.iopSecond, 1), 0);  // nothing past the room
    }
}

TEST_F(PcmTest, CopyAreaRefusesMoreThanTheRoomAndSplitsOtherwise)
{
    uint8_t source[300], destination[400] = {};
    for (int i = 0; i < 300; ++i)
        source[i] = uint8_t(i + 1);
    EXPECT_EQ(DirectPCM_CopyArea(destination, 100, destination + 200, 100, source, 150, source + 150,
                                 150),
              0);
    for (uint8_t b : destination)
        ASSERT_EQ(b, 0);
    EXPECT_EQ(DirectPCM_CopyArea(destination, 100, destination + 200, 200, source, 150, source + 150,
                                 150),
              300);
    EXPECT_EQ(destination[99], 100);
    EXPECT_EQ(destination[100], 0);
    EXPECT_EQ(destination[200], 101);
    EXPECT_EQ(destination[399], uint8_t(300));
    EXPECT_EQ(DirectPCM_SendToIOP(directPCM.iopBuff, source, 0), 0);
}

TEST_F(PcmTest, ProducerIsTheGameUnlessMenuOrPaused)
{
    int32_t game = 3, paused = 0;
    SetEmulatorSoundPointers(&game, &paused);
    EXPECT_EQ(directPCM.gpThisGame, &game);
    EXPECT_EQ(directPCM.gpEmulationPaused, &paused);
    struct Case {
        int32_t game, paused;
        bool gameSound;
    };
    const Case cases[] = {{3, 0, true}, {14, 0, false}, {3, 1, false}, {25, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        game = c.game;
        EmulationPaused = c.paused;  // what the menu-sound stand-in looks at
        clearRecordedGameCalls();
        DirectPCM_Play();
        DirectPCM_Update();
        const auto& calls = recordedGameCalls();
        if (c.gameSound) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].name, "EmulatorSound");
            EXPECT_EQ(calls[0].game, c.game);
            EXPECT_EQ(calls[0].arguments, (std::vector<int64_t>{3072, 1}));
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
    EmulationPaused = 0;
}

// Sources of a game's sound, one sample a call: a silent board resting at
// -16384 (a 6800 board's CVSD integrator) or at -32640 (another rest); one
// that rests at 0 for 10 ms before it falls to -16384; a 440 Hz tone of
// level 8000 about -16384.
long soundSample = 0;
int16_t restingAt16384(int) { return -16384; }
int16_t restingElsewhere(int) { return -32640; }
int16_t restingLater(int) { return soundSample++ < 480 ? 0 : -16384; }
int16_t toneAboutItsRest(int) { return int16_t(-16384 + std::lround(8000 * std::sin(soundSample++ * 2 * M_PI * 440 / 48000))); }

// The boards' outputs were AC-coupled; the game's sound loses its DC where
// it enters the output: a silent game is 0 from its first sample, pausing it
// or going to the menu and back is no step, a game that reaches its rest
// later is at 0 again within a second, and a tone keeps its level.
TEST_F(PcmTest, TheGamesSoundLosesItsDCAndKeepsItsTones)
{
    int32_t game = 3, paused = 0;
    SetEmulatorSoundPointers(&game, &paused);
    // One second of the producer's output (left channel; the right is checked
    // to be the same) for the game in `game`, in calls of a field's samples.
    auto second = [&] {
        std::vector<int16_t> out;
        int16_t left[800], right[800];
        for (int field = 0; field < 60; ++field) {
            directPCM.producer(game, left, right, 800, 1);
            out.insert(out.end(), left, left + 800);
            EXPECT_TRUE(std::equal(left, left + 800, right));
        }
        return out;
    };
    auto loudest = [](const std::vector<int16_t>& s, size_t from = 0) {
        int peak = 0;
        for (size_t i = from; i < s.size(); ++i)
            peak = std::max(peak, std::abs(int(s[i])));
        return peak;
    };

    setRecordingSound(restingAt16384);
    EXPECT_EQ(loudest(second()), 0) << "a silent game starts and stays at 0";
    EmulationPaused = 1;  // paused: the menu sounds instead
    EXPECT_EQ(loudest(second()), 0);
    EmulationPaused = 0;
    EXPECT_EQ(loudest(second()), 0) << "no step when the game goes on";
    game = kMenuGame;
    second();
    game = 3;
    EXPECT_EQ(loudest(second()), 0) << "no step when the menu starts the game again";
    setRecordingSound(restingElsewhere);
    game = 5;
    EXPECT_EQ(loudest(second()), 0) << "no step when another game with another rest starts";

    setRecordingSound(restingLater);
    soundSample = 0;
    game = 6;
    second();
    EXPECT_LE(loudest(second()), 1) << "at 0 again after the first second";

    setRecordingSound(toneAboutItsRest);
    soundSample = 0;
    game = 7;
    second();
    const std::vector<int16_t> tone = second();
    const auto [low, high] = std::minmax_element(tone.begin(), tone.end());
    EXPECT_NEAR(*high, 8000, 80) << "the tone keeps its level, about 0";
    EXPECT_NEAR(*low, -8000, 80);
    setRecordingSound(nullptr);
}

TEST_F(PcmTest, SoundInitReportsEachFailingStepAndGoesOn)
{
    DirectPCM_PowerOn();
    hostSpu2FailRemoteCalls(true);
    testing::internal::CaptureStdout();
    SoundInit();
    std::string printed = testing::internal::GetCapturedStdout();
    hostSpu2FailRemoteCalls(false);
    EXPECT_EQ(printed,
              "Error Initialising sound\n"
              "Error Initialising IOP\n"
              "Error Setting Left Vol on core 0\n"
              "Error Setting Right Vol on core 0\n"
              "Error Setting Left Vol on core 1\n"
              "Error Setting Right Vol on core 1\n");
    EXPECT_GT(directPCM.iopBuff, 0);  // the buffers were still set up
    EXPECT_NE(directPCM.data, nullptr);
}

TEST_F(PcmTest, AllocationFailureStopsTheProgram)
{
    // The zero buffer: an IOP heap with no room left at all.
    EXPECT_EXIT(
        {
            for (int bytes = kIopMemoryBytes; bytes >= 64; bytes /= 2)
                while (sceSifAllocIopHeap(bytes) != 0) {
                }
            DirectPCM_Init(kPCMIOPRingBytes, kPCMStagingBytes);
        },
        testing::ExitedWithCode(1), "");
    // The ring: more than the IOP has.
    EXPECT_EXIT(DirectPCM_Init(kIopMemoryBytes, kPCMStagingBytes), testing::ExitedWithCode(1),
                "");
    // The staging ring.
    EXPECT_EXIT(DirectPCM_Init(kPCMIOPRingBytes, 0), testing::ExitedWithCode(1), "");
}

TEST(PcmCapture, HeadlessRunWritesTheProducersSamplesToSoundWav)
{
    const testsupport::TestFolder capture;
    const std::string folder = capture.string();
    EXPECT_EXIT(
        {
            setenv("TAK_VIDEO", "headless", 1);
            setenv("TAK_CAPTURE", folder.c_str(), 1);
            // The field count runs on from the fields other tests ended.
            setenv("TAK_PASSES", std::to_string(hostFieldsElapsed() + 60).c_str(), 1);
            hostReloadSettings();
            hostIopPowerOn();
            hostSpu2PowerOn();
            DirectPCM_PowerOn();
            SoundInit();
            DirectPCM_SetProducer(rampProducer);
            nextValue = 1;
            DirectPCM_Play();
            for (;;) {
                DirectPCM_Update();
                hostFieldEnded();  // ends the run after 60 fields
            }
        },
        testing::ExitedWithCode(0), "");
    std::ifstream f(folder + "/sound.wav", std::ios::binary);
    std::vector<uint8_t> wav((std::istreambuf_iterator<char>(f)), {});
    ASSERT_EQ(wav.size(), 44u + 60 * 800 * 4);
    std::vector<int16_t> played;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        played.push_back(sampleAt(&wav[i]));
    EXPECT_EQ(played[0], 1);
    EXPECT_EQ(expectRampWithoutGaps(played), 0);
    EXPECT_EQ(played[played.size() - 2], (60 * 800 - 1) % 30000 + 1);
}

}  // namespace
