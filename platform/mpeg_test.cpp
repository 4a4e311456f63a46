// The MPEG player stand-in driven by a streaming loop of its own, on clips
// encoded by the test-support clip writer and put on a fixture disc.
#include "mpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cd.h"
#include "clip_writer.h"
#include "disc.h"
#include "disc_builder.h"
#include "gs.h"
#include "host.h"
#include "host_testing.h"
#include "iop.h"
#include "sound_measure.h"
#include "spu2.h"

namespace {

using testsupport::ClipRecipe;
using testsupport::makeClip;

constexpr const char* kClipPath = "cdrom0:\\MOVIES\\TST\\TST-1.PSS;1";

// A clip large enough to be streamed over many turns (every picture intra
// coded): about 4.5 KB a picture.
ClipRecipe streamedClip(int pictures, double toneHz)
{
    ClipRecipe recipe;
    recipe.width = 320;
    recipe.height = 224;
    recipe.pictures = pictures;
    recipe.picturesBetweenIntra = 1;
    recipe.toneHz = toneHz;
    return recipe;
}

struct LoopResult {
    int turns = 0;
    bool displayStarted = false;
};

// The documented streaming loop; `abortAt` aborts once that many pictures
// are decoded (negative: never). The turn bound only stops a broken player
// from hanging the test.
LoopResult playLoaded(int abortAt = -1)
{
    LoopResult result;
    int toRead = infile.size, toHand = infile.size;
    constexpr int kTurnLimit = 200000;
    while (toHand >= 5 && videoDecGetState(&videoDec) != kVideoDecFinished && result.turns++ < kTurnLimit) {
        if (abortAt >= 0 && videoDec.mpeg.frameCount >= abortAt)
            videoDecAbort(&videoDec);
        uint8_t* p = nullptr;
        if (toRead > 0 && readBufBeginPut(&readBuf, &p) > 65535) {
            int n = strFileRead(&infile, p, 65536);
            readBufEndPut(&readBuf, n);
            toRead -= n;
        }
        switchThread();
        int n = readBufBeginGet(&readBuf, &p);
        if (n > 0) {
            int used = sceMpegDemuxPssRing(&videoDec, p, n, readBuf.data, readBuf.size);
            readBufEndGet(&readBuf, used);
            toHand -= used;
        }
        proceedAudio();
        if (!result.displayStarted && voBufIsFull(&voBuf) && isAudioOK()) {
            startDisplay(1);
            if (isWithAudio)
                audioDecStart(&audioDec);
            result.displayStarted = true;
        }
    }
    while (!videoDecFlush(&videoDec) && result.turns++ < kTurnLimit) {
        switchThread();
        proceedAudio();
    }
    while (!videoDecIsFlushed(&videoDec) && videoDecGetState(&videoDec) != kVideoDecFinished &&
           result.turns++ < kTurnLimit) {
        switchThread();
        proceedAudio();
    }
    endDisplay();
    audioDecReset(&audioDec);
    EXPECT_LT(result.turns, kTurnLimit) << "the player did not finish";
    return result;
}

class MoviePlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostUseTestSettings();
        cdResetToPowerOn();
        gsPowerOn();
        gsDrawAlways(true);
        hostSoundPowerOnForTest();
        sceSifInitIopHeap();
        sceSdRemoteInit();  // headless: the SPU2 plays 800 pairs a field
        for (int core = 0; core < 2; ++core) {
            sceSdRemote(1, kSdRemoteSetParam, kSdParamMasterVolumeLeft + core, 0x3FFF);
            sceSdRemote(1, kSdRemoteSetParam, kSdParamMasterVolumeRight + core, 0x3FFF);
        }
        hostSetDiscRoot(disc.path());
    }
    void TearDown() override
    {
        termAll();
        cdResetToPowerOn();
    }

    void putClip(const std::vector<uint8_t>& bytes) { disc.file("MOVIES/TST/TST-1.PSS", bytes); }

    testsupport::TempDisc disc;
};

// Red, green, blue of picture pixel (x, y).
std::vector<int> pixelAt(int x, int y)
{
    uint32_t v = gsPicture()[y * kPictureWidth + x];
    return {int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)};
}

void expectNear(const std::vector<int>& got, const std::vector<int>& want)
{
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 24) << "channel " << i;
}

TEST_F(MoviePlayer, PlaysEveryPictureScaledIntoThePictureWithItsTone)
{
    putClip(makeClip(streamedClip(60, 1000)));
    ASSERT_EQ(initAll(kClipPath), 1);
    EXPECT_GT(infile.size, 0);
    LoopResult result = playLoaded();

    EXPECT_TRUE(result.displayStarted);
    EXPECT_EQ(isWithAudio, 1);
    EXPECT_EQ(videoDec.mpeg.frameCount, 60);
    EXPECT_EQ(hostMpegPicturesShown(), 60);
    // 25 pictures a second at 59.94 fields a second: 2.4 fields a picture,
    // and a few more while the end of the sound plays.
    EXPECT_GE(hostMpegFieldsShown(), 143);
    EXPECT_LE(hostMpegFieldsShown(), 152);

    // The last picture (index 59) fills the whole 640 x 448 picture: its
    // bars are shifted 59 % 8 = 3 bars right, so the leftmost bar is bar 5
    // (red) and the rightmost bar 4 (magenta); the light edge is at the top.
    SCOPED_TRACE("last picture");
    expectNear(pixelAt(20, 200), {235, 16, 16});
    expectNear(pixelAt(620, 200), {235, 16, 235});
    expectNear(pixelAt(320, 2), {200, 200, 200});

    // The tone reached the SPU2 while the clip played.
    std::vector<int16_t> sound = hostSpu2Recording();
    const size_t pairs = sound.size() / 2;
    ASSERT_GT(pairs, 48000u);
    EXPECT_GT(testsupport::soundLevel(sound, 4800, 24000), 4000.0);
    EXPECT_NEAR(testsupport::soundPitch(sound, 4800, 24000), 1000.0, 10.0);
}

TEST_F(MoviePlayer, ClipWithoutSoundAndClipShorterThanTheOutputBuffer)
{
    struct Case {
        const char* what;
        int pictures;
    };
    for (const Case& c : {Case{"twelve pictures", 12}, Case{"two pictures", 2}}) {
        SCOPED_TRACE(c.what);
        ClipRecipe recipe;
        recipe.pictures = c.pictures;
        putClip(makeClip(recipe));
        initAll(kClipPath);
        playLoaded();
        EXPECT_EQ(isWithAudio, 0);
        EXPECT_EQ(hostMpegPicturesShown(), c.pictures);
        EXPECT_EQ(videoDecGetState(&videoDec), kVideoDecFinished);
        termAll();
    }
}

// Pictures are decoded and queued in memory: a clip whose pictures have more
// pixels than 1024 x 768, in whatever shape, ends with one line.
TEST_F(MoviePlayer, PicturesOfMoreThanTheMostPixelsEndTheClip)
{
    struct Case {
        int width, height;
        bool plays;
    };
    for (const Case& c : {Case{1024, 768, true}, Case{768, 1024, true}, Case{2048, 384, true},
                          Case{1040, 768, false}, Case{2048, 400, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ClipRecipe recipe;
        recipe.width = c.width;
        recipe.height = c.height;
        recipe.pictures = 2;
        putClip(makeClip(recipe));
        testing::internal::CaptureStdout();
        initAll(kClipPath);
        playLoaded();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  c.plays ? "" : "MPEG player, pictures of more than 1024 x 768 pixels: " + std::string(kClipPath) + "\n");
        EXPECT_EQ(hostMpegPicturesShown(), c.plays ? 2 : 0);
        termAll();
    }
}

TEST_F(MoviePlayer, AbortEndsTheClipAtOnce)
{
    putClip(makeClip(streamedClip(40, 500)));
    initAll(kClipPath);
    playLoaded(11);
    EXPECT_EQ(videoDec.mpeg.frameCount, 11);
    EXPECT_EQ(videoDecGetState(&videoDec), kVideoDecFinished);
    EXPECT_LT(hostMpegPicturesShown(), 11);
    termAll();
    EXPECT_EQ(videoDecGetState(&videoDec), kVideoDecIdle);
}

TEST_F(MoviePlayer, FilesItCannotPlayPrintOneLineAndEndTheClip)
{
    std::vector<uint8_t> clip = makeClip(ClipRecipe{});
    std::vector<uint8_t> scrambled = clip;
    for (size_t i = 2048; i < scrambled.size(); i += 7)
        scrambled[i] = uint8_t(scrambled[i] * 31 + 7);
    struct Case {
        const char* what;
        bool present;
        std::vector<uint8_t> bytes;
        const char* line;  // what the one line says
    };
    const Case cases[] = {
        {"missing file", false, {}, "MPEG player, unable to open"},
        {"empty file", true, {}, "MPEG player,"},
        {"text", true, testsupport::patternBytes(300000, 3), "MPEG player,"},
        {"scrambled stream", true, scrambled, ""},
        {"first half", true, std::vector<uint8_t>(clip.begin(), clip.begin() + long(clip.size() / 2)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(disc.root() / "MOVIES/TST/TST-1.PSS");
        if (c.present)
            putClip(c.bytes);
        testing::internal::CaptureStdout();
        initAll(kClipPath);
        playLoaded();
        termAll();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_LE(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
}

// A clip the file layer refuses ends at once, in one line naming it and why.
TEST_F(MoviePlayer, RefusedFilesSayWhyInOneLine)
{
    for (const testsupport::UnreadableEntry& e : testsupport::kUnreadableEntries) {
        SCOPED_TRACE(e.what);
        disc.unreadable("MOVIES/TST/TST-1.PSS", e.kind);
        testing::internal::CaptureStdout();
        initAll(kClipPath);
        EXPECT_FALSE(playLoaded().displayStarted);
        EXPECT_EQ(hostMpegPicturesShown(), 0);
        termAll();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("MPEG player, unable to open ") + kClipPath + e.reason + "\n");
    }
}

TEST_F(MoviePlayer, ReleasingIsSafeAtAnyTime)
{
    termAll();
    termAll();
    EXPECT_EQ(videoDecGetState(&videoDec), kVideoDecIdle);
    putClip(makeClip(ClipRecipe{}));
    // Set up, then released before any turn; then released mid-clip.
    initAll(kClipPath);
    termAll();
    initAll(kClipPath);
    uint8_t* p = nullptr;
    readBufBeginPut(&readBuf, &p);
    readBufEndPut(&readBuf, strFileRead(&infile, p, 65536));
    int n = readBufBeginGet(&readBuf, &p);
    readBufEndGet(&readBuf, sceMpegDemuxPssRing(&videoDec, p, n, readBuf.data, readBuf.size));
    for (int i = 0; i < 5; ++i)
        switchThread();
    EXPECT_GT(videoDec.mpeg.frameCount, 0);
    termAll();
    EXPECT_EQ(readBuf.data, nullptr);
    EXPECT_EQ(infile.fd, -1);
}

}  // namespace
