/*
 * Drives the SPU2 emulation through the same remote calls a program makes, then checks
 * hostSpu2Recording, hostSpu2Memory and the status word. SetUp powers sound on, allocates a
 * four-block ring in the IOP heap and sets every volume to unity. It fills ring pair n with left n
 * + 1 and right -(n + 1), so each recorded value names the pair it came from. Most tests advance
 * playback by hand with hostSpu2Advance. One lets SDL's dummy audio driver pull the ring on its
 * own thread, and the last checks WavCapture's file layout directly.
 */
#include "spu2.h"
#include "wav_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "host.h"
#include "host_testing.h"
#include "test_folder.h"

namespace {

// 4096 bytes make 1024 sample pairs.
constexpr int kRingBytes = 4096;  // four blocks

class Spu2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostUseTestSettings();
        hostSoundPowerOnForTest();
        ring = sceSifAllocIopHeap(kRingBytes);
        ASSERT_NE(ring, 0);
        for (int core = 0; core < 2; ++core) {
            sceSdRemote(1, kSdRemoteSetParam, kSdParamMasterVolumeLeft + core, 0x3FFF);
            sceSdRemote(1, kSdRemoteSetParam, kSdParamMasterVolumeRight + core, 0x3FFF);
        }
        sceSdRemote(1, kSdRemoteSetParam, kSdParamInputVolumeLeft, 0x3FFF);
        sceSdRemote(1, kSdRemoteSetParam, kSdParamInputVolumeRight, 0x3FFF);
        // Pair n of the ring: left n + 1, right -(n + 1), in block layout.
        uint8_t* m = hostIopMemory(ring, kRingBytes);
        for (int n = 0; n < kRingBytes / 4; ++n) {
            // n = 300 gives block 1024 and k = 44: left at 1024 + 88, right at 1024 + 512 + 88.
            int block = n / 256 * 1024, k = n % 256;
            put(m + block + 2 * k, int16_t(n + 1));
            put(m + block + 512 + 2 * k, int16_t(-(n + 1)));
        }
    }
    // Stores little-endian, the order readSample expects.
    static void put(uint8_t* p, int16_t v)
    {
        p[0] = uint8_t(v);
        p[1] = uint8_t(uint16_t(v) >> 8);
    }
    // Low 24 bits: the IOP address being played; bit 24: set while the transfer runs.
    int status() { return sceSdRemote(1, kSdRemoteBlockTransStatus, 0, 0); }
    IopAddress ring = 0;
};

TEST_F(Spu2Test, PlaysBlocksLeftThenRightAndWrapsAtTheRingEnd)
{
    // ring + 3072 is the first pair of the last block.
    ASSERT_EQ(sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, kRingBytes,
                          ring + 3072),
              0);
    EXPECT_EQ(status(), (ring + 3072) | (1 << 24));
    hostSpu2Advance(300);  // 256 pairs of the last block, then 44 from the start
    const auto& rec = hostSpu2Recording();
    ASSERT_EQ(rec.size(), 600u);
    for (int i = 0; i < 300; ++i) {
        // i = 255 is pair 1023, the ring's last; i = 256 wraps to pair 0.
        int n = i < 256 ? 768 + i : i - 256;
        SCOPED_TRACE(i);
        ASSERT_EQ(rec[size_t(2 * i)], n + 1);
        ASSERT_EQ(rec[size_t(2 * i + 1)], -(n + 1));
    }
    // After the wrap, 44 pairs of 4 bytes put the position 176 bytes into the ring.
    EXPECT_EQ(status() & 0xFFFFFF, ring + 44 * 4);
}

TEST_F(Spu2Test, StopReportsThePositionAndSilenceIsRecordedWhileStopped)
{
    sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, kRingBytes, ring);
    hostSpu2Advance(10);
    // Ten pairs of 4 bytes leave the position at ring + 40.
    EXPECT_EQ(sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockStop), ring + 40);
    EXPECT_EQ(status(), ring + 40);  // no running bit
    hostSpu2Advance(5);
    sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, kRingBytes, ring + 40);
    hostSpu2Advance(1);
    const auto& rec = hostSpu2Recording();
    // 10 played, 5 silent and 1 after the restart make 16 pairs, or 32 values.
    ASSERT_EQ(rec.size(), 32u);
    // rec[18] is the left of the tenth pair, pair 9, so its value is 10.
    EXPECT_EQ(rec[18], 10);
    for (int i = 10; i < 15; ++i)
        EXPECT_EQ(rec[size_t(2 * i)], 0);
    // rec[30] is the left of the sixteenth recorded pair. The restart from ring + 40 plays pair
    // 10, whose value is 11.
    EXPECT_EQ(rec[30], 11);  // continues with pair 10, nothing lost
}

TEST_F(Spu2Test, VolumesScaleTheOutput)
{
    // Left input volume 0 silences the left channel. Halving core 1's right master turns pair 99's
    // right value of -100 into -100 * 8191 / 16383 = -49.
    sceSdRemote(1, kSdRemoteSetParam, kSdParamInputVolumeLeft, 0);
    sceSdRemote(1, kSdRemoteSetParam, kSdParamMasterVolumeRight + 1, 0x3FFF / 2);
    sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, kRingBytes, ring + 4 * 99);
    hostSpu2Advance(1);
    EXPECT_EQ(hostSpu2Recording()[0], 0);
    EXPECT_EQ(hostSpu2Recording()[1], -100 * (0x3FFF / 2) / 0x3FFF);
    // 0x123 is no parameter code.
    EXPECT_EQ(sceSdRemote(1, kSdRemoteSetParam, 0x123, 1), -1);
}

TEST_F(Spu2Test, BlockTransferFeedsTheInputAreaAndVoiceTransferOverwritesIt)
{
    sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, kRingBytes, ring);
    // Pair 0 copies block 0 into the first half of the input area, and pair 256 copies block 1
    // into the second half.
    hostSpu2Advance(257);
    const uint8_t* area = hostSpu2Memory() + kSpu2InputArea;
    EXPECT_EQ(area[0], 1);            // block 0, first left sample
    // Pair 256 holds the value 257, whose low byte is 1.
    EXPECT_EQ(area[1024], 257 & 0xFF);  // block 1 in the second half
    IopAddress zero = sceSifAllocIopHeap(kSpu2InputAreaBytes);
    // The freshly allocated IOP block is copied over the whole input area, and every byte is then
    // expected to read 0.
    EXPECT_EQ(sceSdRemote(1, kSdRemoteVoiceTrans, 0, kSdVoiceWrite, zero, kSpu2InputArea,
                          kSpu2InputAreaBytes),
              kSpu2InputAreaBytes);
    for (int i = 0; i < kSpu2InputAreaBytes; ++i)
        ASSERT_EQ(area[i], 0) << i;
}

TEST_F(Spu2Test, PowerOnAfterUseGivesZeroedIopAndSpu2Memory)
{
    sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, kRingBytes, ring);
    hostSpu2Advance(257);
    // Without this, a zeroed memory after power-on would prove nothing.
    ASSERT_NE(hostSpu2Memory()[kSpu2InputArea], 0);
    hostSoundPowerOnForTest();
    const uint8_t* iop = hostIopMemory(0, kIopMemoryBytes);
    for (int i = 0; i < kIopMemoryBytes; ++i)
        ASSERT_EQ(iop[i], 0) << "IOP memory at " << i;
    for (int i = 0; i < kSpu2MemoryBytes; ++i)
        ASSERT_EQ(hostSpu2Memory()[i], 0) << "SPU2 memory at " << i;
}

TEST_F(Spu2Test, RefusesTransfersOutsideMemory)
{
    struct Bad {
        int command, a1, a2, a3, a4, a5;
    };
    // In order: a ring under one block, a start at the ring's end, a ring running past IOP memory,
    // an SPU2 range past its end, an IOP source past its end, and an unknown command.
    const Bad cases[] = {
        {kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, 512, ring},            // under a block
        {kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, kRingBytes, ring + kRingBytes},
        {kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, kIopMemoryBytes - 1024, 2048,
         kIopMemoryBytes - 1024},
        {kSdRemoteVoiceTrans, 0, kSdVoiceWrite, ring, kSpu2MemoryBytes - 10, 64},
        {kSdRemoteVoiceTrans, 0, kSdVoiceWrite, kIopMemoryBytes - 10, 0, 64},
        {0x1234, 0, 0, 0, 0, 0},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.a5);
        EXPECT_EQ(sceSdRemote(1, c.command, c.a1, c.a2, c.a3, c.a4, c.a5), -1);
    }
    // None of these calls may start the transfer.
    EXPECT_EQ(status() & (1 << 24), 0);
}

TEST_F(Spu2Test, HeadlessFieldsPlayEightHundredPairs)
{
    // Init registers the field listener whenever no audio device opens. hostFieldEnded then plays
    // 800 pairs: 1600 values and 3200 bytes.
    sceSdRemoteInit();
    sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, kRingBytes, ring);
    hostFieldEnded();
    EXPECT_EQ(hostSpu2Recording().size(), 1600u);
    EXPECT_EQ(status() & 0xFFFFFF, ring + 3200);
}

// In a window SDL's audio thread plays the ring; the dummy audio driver pulls
// it the same way without a sound card.
TEST_F(Spu2Test, AudioDeviceThreadPlaysTheRingInOrder)
{
    // The dummy driver and window video are set, and settings reloaded, so that sceSdRemoteInit
    // opens an audio device; test settings come back afterwards.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TAK_VIDEO", "window", 1);
    hostReloadSettings();
    sceSdRemoteInit();
    hostUseTestSettings();
    sceSdRemote(1, kSdRemoteBlockTrans, 0, kSdBlockLoopWrite, ring, kRingBytes, ring);
    std::vector<int16_t> rec;
    // Waits for the thread to play 2000 pairs; no time is asserted.
    for (int i = 0; i < 2000 && rec.size() < 4000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rec = hostSpu2Recording();
    }
    // Power-on closes the device first, so the recording stops growing before it is checked.
    hostSpu2PowerOn();  // closes the device
    if (rec.size() < 4000)
        GTEST_SKIP() << "no audio thread ran";
    size_t first = 0;
    // Steps by pairs, past the silence recorded before the transfer started.
    while (first < rec.size() && rec[first] == 0)
        first += 2;  // pulled before the transfer started
    ASSERT_LT(first + 2000, rec.size());
    for (size_t i = first, n = 0; i + 1 < rec.size(); i += 2, ++n) {
        // From the first nonzero pair, pair n must be ring pair n modulo 1024, wrapping around the
        // ring.
        int expected = int(n % (kRingBytes / 4)) + 1;
        ASSERT_EQ(rec[i], expected) << i;
        ASSERT_EQ(rec[i + 1], -expected) << i;
    }
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    // Little-endian 32-bit read.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(WavCaptureTest, WritesAStereo48kFileAsItGoesAndFixesTheSizesAtTheEnd)
{
    const testsupport::TestFolder folder;
    const std::string path = (folder / "sound.wav").string();
    WavCapture wav;
    ASSERT_TRUE(wav.open(path, false));
    const int16_t first[] = {1, -2}, second[] = {0x1234, -32768};
    wav.append(first, 2);
    wav.append(second, 2);
    ASSERT_TRUE(wav.finish());
    std::vector<uint8_t> b = fileBytes(path);
    // Two pairs of two 16-bit values are 8 data bytes: with the 44-byte header, 52 bytes. The RIFF
    // size is 36 + 8 = 44.
    ASSERT_EQ(b.size(), 52u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(le32(b, 4), 44u);                                 // RIFF size
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(b[22], 2);                                        // channels
    EXPECT_EQ(le32(b, 24), 48000u);                             // rate
    EXPECT_EQ(b[34], 16);                                       // bits
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(le32(b, 40), 8u);
    // -2 is FE FF and -32768 is 00 80, little-endian.
    const uint8_t samples[] = {1, 0, 0xFE, 0xFF, 0x34, 0x12, 0x00, 0x80};
    EXPECT_TRUE(std::equal(std::begin(samples), std::end(samples), b.begin() + 44));

    // The next program of the run carries on after the samples there; a file
    // that is not one of these is started afresh.
    struct CarryOn {
        const char* what;
        bool foreign;
        size_t size;
        uint32_t dataBytes;
    };
    // Reopening to carry on after the first file adds one pair: 12 data bytes, 56 bytes in all.
    // Over a foreign file the header is rewritten, leaving 4 data bytes and 48 bytes in all.
    const CarryOn kCarryOn[] = {{"after the first program's samples", false, 56, 12},
                                {"over a foreign file", true, 48, 4}};
    for (const CarryOn& c : kCarryOn) {
        SCOPED_TRACE(c.what);
        if (c.foreign)
            std::ofstream(path, std::ios::binary) << "RIFF, but not a capture of ours: 44 bytes or more";
        ASSERT_TRUE(wav.open(path, true));
        wav.append(first, 2);
        ASSERT_TRUE(wav.finish());
        b = fileBytes(path);
        ASSERT_EQ(b.size(), c.size);
        EXPECT_EQ(le32(b, 4), 36 + c.dataBytes);
        EXPECT_EQ(le32(b, 40), c.dataBytes);
        // size - 4 is the low byte of the last pair's left value, 1.
        EXPECT_EQ(b[c.size - 4], 1);
    }

    // Opening fails when the folder does not exist.
    EXPECT_FALSE(wav.open((folder / "no-such-folder" / "x.wav").string(), false));
}

}  // namespace
