// The menu-sound mixer: its channels over small fixture samples, the built-in
// images, damaged WAVE images, and the sounds played through the PCM output
// into the SPU2 stand-in.
#include "menu_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host_testing.h"
#include "pcm.h"
#include "shell.h"
#include "sound_measure.h"
#include "spu2.h"

namespace {

// Each test starts with every channel silent and the shell state reset. TearDown silences the
// mixer again, so no channel keeps pointing into fixtures after they are destroyed.
class MenuSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        MenuSoundsPowerOn();
        ResetShellState();
    }
    void TearDown() override { MenuSoundsPowerOn(); }

    // Channel `channel` plays `samples` (little-endian bytes kept here).
    void playFixture(int channel, const std::vector<int16_t>& samples, int loop)
    {
        // One buffer per channel lives in the fixture, so the channel's data pointer stays valid
        // for the whole test.
        std::vector<uint8_t>& bytes = fixtures[channel];
        bytes.resize(samples.size() * 2);
        // Copies the host's int16 bytes, which matches the mixer's little-endian reading on a
        // little-endian host.
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        // Arms the channel directly at position 0, bypassing SetMenuSound and its image lookup.
        MenuSound[channel] = MenuSoundChannel{1, 0, loop, int32_t(samples.size()), bytes.data()};
    }
    std::vector<uint8_t> fixtures[kMenuSoundChannels];
};

// Samples of a WAVE image's data chunk, as the mixer reads them.
int32_t imageSamples(const uint8_t* image, int32_t bytes)
{
    int32_t offset = 0, samples = 0;
    // -1 marks an image whose data chunk is not found.
    return FindMenuSoundData(image, bytes, offset, samples) ? samples : -1;
}

TEST_F(MenuSounds, ChannelsAddHalfTheirSampleAndTheSumIsClamped)
{
    struct Case {
        const char* what;
        int channels;
        int16_t value;
        int16_t mixed;
    };
    // Each channel adds value >> 1. Two channels give 2 x 16383 = 32766, three give 49149, clamped
    // to 32767, and nine give 9 x -16384, clamped to -32768; -3 >> 1 rounds down to -2.
    const Case cases[] = {{"two at the top", 2, 32767, 32766},
                          {"three at the top", 3, 32767, 32767},
                          {"nine at the bottom", 9, -32768, -32768},
                          {"one negative odd value", 1, -3, -2},
                          {"nothing playing", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuSoundsPowerOn();
        for (int i = 0; i < c.channels; ++i)
            playFixture(i, {c.value, c.value}, 0);
        EXPECT_EQ(MenuSynthByte(), c.mixed);
    }
}

TEST_F(MenuSounds, OneShotSoundsEndAfterTheirLastSampleLoopsGoOn)
{
    // Channel 2 is a one-shot and channel 1 loops: 50+5, 100+10 and 150+5, then channel 2 is done
    // while channel 1 goes on with 10, 5, 10.
    playFixture(2, {100, 200, 300}, 0);
    playFixture(1, {10, 20}, 1);
    EXPECT_EQ(QueryMenuSoundsPlaying(), 3);  // the first one-shot channel, plus 1
    const int16_t expected[] = {55, 110, 155, 10, 5, 10};
    for (int16_t e : expected)
        EXPECT_EQ(MenuSynthByte(), e);
    EXPECT_EQ(MenuSound[2].playing, 0);
    EXPECT_EQ(MenuSound[1].playing, 1);
    EXPECT_EQ(QueryMenuSoundsPlaying(), 0);
}

TEST_F(MenuSounds, RepeatedRequestsRestartOneShotsButNotMusic)
{
    SetMenuSound(MenuSoundBG, 1, 1);
    // Five hundred mixed samples move the music to position 500, and the second looped request
    // must leave it there.
    for (int i = 0; i < 500; ++i)
        MenuSynthByte();
    SetMenuSound(MenuSoundBG, 1, 1);
    EXPECT_EQ(MenuSound[1].position, 500);

    SetMenuSound(MenuSoundTextNav, 1, 0);
    for (int i = 0; i < 500; ++i)
        MenuSynthByte();
    // A one-shot repeated in mid-play starts again from sample 0.
    SetMenuSound(MenuSoundTextNav, 1, 0);
    EXPECT_EQ(MenuSound[2].position, 0);

    // on 0 stops the channel whatever loop says.
    SetMenuSound(MenuSoundBG, 0, 1);
    EXPECT_EQ(MenuSound[1].playing, 0);
    StopMenuSounds();
    EXPECT_EQ(MenuSound[2].playing, 0);
}

TEST_F(MenuSounds, AOneShotPlaysExactlyItsSamples)
{
    SetMenuSound(MenuSoundTextNav, 1, 0);
    const int32_t n = imageSamples(MenuSoundTextNav, MenuSoundTextNavBytes);
    // The tick's data chunk starts at byte 44 and fills the rest of its 23670 bytes, which makes
    // 11813 samples.
    EXPECT_EQ(n, (23670 - 44) / 2);
    EXPECT_EQ(MenuSound[2].length, n);
    for (int32_t i = 0; i < n - 1; ++i)
        MenuSynthByte();
    // After n - 1 samples the tick still plays; the last sample ends it, and the next mix is
    // silent.
    EXPECT_EQ(QueryMenuSoundsPlaying(), 3);
    MenuSynthByte();
    EXPECT_EQ(QueryMenuSoundsPlaying(), 0);
    EXPECT_EQ(MenuSynthByte(), 0);
}

TEST_F(MenuSounds, ImagesOtherThanTheNineAndThePlaceholderAreIgnored)
{
    // Its contents would parse, so only the pointer lookup refuses it.
    const uint8_t stranger[64] = {'d', 'a', 't', 'a', 8, 0, 0, 0};
    SetMenuSound(stranger, 1, 0);
    SetMenuSound(nullptr, 1, 0);
    // The programs other than VIVUD carry a one-byte placeholder music.
    ASSERT_EQ(VivudSoundBGBytes, 1);
    // The placeholder maps to a channel, but FindMenuSoundData finds no chunk in one byte.
    SetMenuSound(VivudSoundBG, 1, 1);
    for (const MenuSoundChannel& c : MenuSound)
        EXPECT_EQ(c.playing, 0);
}

TEST_F(MenuSounds, VolumeScalesTheMixIntoBothSidesWhileChannelsAdvance)
{
    struct Case {
        uint8_t volume;
        int16_t out;
    };
    // 2000 halves to 1000 and is then scaled by volume / 9: 1000, 5000 / 9 = 555, 111 and 0.
    for (const Case& c : {Case{9, 1000}, Case{5, 555}, Case{1, 111}, Case{0, 0}}) {
        SCOPED_TRACE(int(c.volume));
        // Replaying the fixture puts channel 0 back at position 0 for each case.
        playFixture(0, {2000, 2000, 2000}, 0);
        EmulatorVolume = c.volume;
        int16_t left[4] = {}, right[4] = {};
        // Stride 2 writes indices 0 and 2, and each output sample advances the channel once.
        EmulatorMenuSound(14, left, right, 2, 2);
        EXPECT_EQ(left[0], c.out);
        EXPECT_EQ(right[2], c.out);
        EXPECT_EQ(left[1], 0);  // the stride skips it
        EXPECT_EQ(MenuSound[0].position, 2);
    }
}

TEST_F(MenuSounds, MenuSoundReplacesTheGameWhilePausedOrWhileAOneShotPlays)
{
    // Nothing plays and the game is not paused.
    EXPECT_EQ(UseMenuSoundInGame(), 0);
    SetMenuSound(MenuSoundBG, 1, 1);  // looping music does not hold the game
    EXPECT_EQ(UseMenuSoundInGame(), 0);
    // Any nonzero EmulationPaused holds the game.
    EmulationPaused = 3;
    EXPECT_EQ(UseMenuSoundInGame(), 1);
    EmulationPaused = 0;
    SetMenuSound(LoadingWaitSound, 1, 0);
    EXPECT_EQ(UseMenuSoundInGame(), 1);
}

TEST(MenuSoundImages, EveryBuiltInSoundIsAWholeWaveThatStartsAndEndsQuietly)
{
    struct Case {
        const char* name;
        const uint8_t* image;
        int32_t bytes;
        int32_t recordedBytes;  // the size of the recording it stands for
    };
    // VivudSoundBG is left out because, outside VIVUD, it is the one-byte placeholder.
    const Case cases[] = {
        {"flare", MenuSoundFlare, MenuSoundFlareBytes, 66436},
        {"menu music", MenuSoundBG, MenuSoundBGBytes, 184828},
        {"text move", MenuSoundTextNav, MenuSoundTextNavBytes, 23670},
        {"icon move", MenuSoundIconNav, MenuSoundIconNavBytes, 22364},
        {"cancel", MenuSoundTextCancel, MenuSoundTextCancelBytes, 29390},
        {"accept", MenuSoundTextAccept, MenuSoundTextAcceptBytes, 95866},
        {"error", MenuSoundError, MenuSoundErrorBytes, 30302},
        {"loading", LoadingWaitSound, LoadingWaitSoundBytes, 66436},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bytes, c.recordedBytes);
        EXPECT_EQ(std::memcmp(c.image, "RIFF", 4), 0);
        const int32_t n = imageSamples(c.image, c.bytes);
        // A 44-byte header comes before the data chunk's samples, which fill the rest of the
        // image.
        ASSERT_EQ(n, (c.bytes - 44) / 2);
        std::vector<int16_t> samples(static_cast<size_t>(n));
        // Copies raw little-endian bytes into int16, so the samples are read as the mixer reads
        // them on a little-endian host.
        std::memcpy(samples.data(), c.image + 44, size_t(n) * 2);
        // Audible, never clipped, and silent at both ends, so that a loop or
        // a restart does not click.
        EXPECT_GT(testsupport::soundLevel(samples, 0, size_t(n), 1), 500.0);
        int16_t peak = 0;
        for (int16_t v : samples)
            peak = std::max<int16_t>(peak, int16_t(std::abs(v)));
        EXPECT_LT(peak, 32000);
        EXPECT_LT(std::abs(samples.front()), 64);
        EXPECT_LT(testsupport::soundLevel(samples, size_t(n) - 200, 200, 1), 64.0);
    }
}

TEST(MenuSoundImages, DamagedImagesNeverPlayPastTheirEnd)
{
    // Builds the optional head, then "data", the claimed length in little-endian order, and
    // sampleBytes bytes of 0x11.
    auto image = [](std::vector<uint8_t> head, uint32_t claimed, size_t sampleBytes) {
        const uint8_t length[4] = {uint8_t(claimed), uint8_t(claimed >> 8), uint8_t(claimed >> 16),
                                   uint8_t(claimed >> 24)};
        head.insert(head.end(), {'d', 'a', 't', 'a'});
        head.insert(head.end(), length, length + 4);
        head.resize(head.size() + sampleBytes, 0x11);
        return head;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool found;
        int32_t samples;
    };
    const std::vector<uint8_t> pad56(56, 'x'), pad60(60, 'x'), pad64(64, 'x');
    // pad60 puts the chunk at offset 60, the last offset tried, and pad64 puts it at 64, beyond
    // the search. pad56 leaves exactly the 8 header bytes, so 0 samples fit despite the claim of
    // 1000.
    const Case cases[] = {
        {"as claimed", image({}, 8, 8), true, 4},
        {"length larger than the image", image({}, 0xFFFFFFFF, 10), true, 5},
        {"odd sample bytes", image({}, 7, 7), true, 3},
        {"chunk at the last place searched", image(pad60, 4, 4), true, 2},
        {"chunk past the search", image(pad64, 4, 4), false, 0},
        {"length cut off", std::vector<uint8_t>{'d', 'a', 't', 'a', 9, 9}, false, 0},
        {"identifier cut off", std::vector<uint8_t>{'d', 'a', 't'}, false, 0},
        {"one byte", std::vector<uint8_t>{0}, false, 0},
        {"chunk header ends the image", image(pad56, 1000, 0), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An exactly sized copy, so that a read past its end is caught by the
        // sanitizer build.
        std::vector<uint8_t> exact(c.bytes);
        int32_t offset = -1, samples = -1;
        bool found = FindMenuSoundData(exact.data(), int32_t(exact.size()), offset, samples);
        EXPECT_EQ(found, c.found);
        if (!found)
            continue;
        EXPECT_EQ(samples, c.samples);
        // Wherever the chunk is found, its samples must fit inside the image.
        EXPECT_LE(size_t(offset) + size_t(samples) * 2, exact.size());
    }
}

TEST(MenuSoundOutput, AMenuSoundReachesTheSoundOutputAtItsPitch)
{
    hostUseTestSettings();
    hostSoundPowerOnForTest();
    DirectPCM_PowerOn();
    SoundInit();
    MenuSoundsPowerOn();
    ResetShellState();  // the menu runs, volume 9
    SetEmulatorSoundPointers(&thisGame, &EmulationPaused);
    DirectPCM_Play();
    SetMenuSound(MenuSoundTextNav, 1, 0);
    // Twenty passes of 800 output samples each, with the PCM output topped up after every pass.
    for (int pass = 0; pass < 20; ++pass) {
        hostSpu2Advance(800);
        DirectPCM_Update();
    }
    const std::vector<int16_t> played = hostSpu2Recording();
    // The first top-up lands behind the play position: the silent ring plays
    // once round first.
    const size_t start = kPCMIOPRingBytes / 4;
    // The second soundLevel call below reads with stride 2 and offset 1, so half the recording's
    // size is the number of frames; 4800 must follow the start.
    ASSERT_GT(played.size() / 2, start + 4800);
    EXPECT_LT(testsupport::soundLevel(played, start - 800, 800), 1.0);
    EXPECT_GT(testsupport::soundLevel(played, start, 960), 2000.0);
    // The same window, read with stride 2 from offset 1.
    EXPECT_GT(testsupport::soundLevel(played, start, 960, 2, 1), 2000.0);
    // The tick is an E6 recorded at 44100 Hz and played at 48000 Hz.
    const double e6 = 440.0 * std::pow(2.0, 19 / 12.0) * 48000 / 44100;
    EXPECT_NEAR(testsupport::soundPitch(played, start, 960), e6, 15.0);
    // It is over after its 11813 samples.
    EXPECT_LT(testsupport::soundLevel(played, start + 11813, 2000), 1.0);
    // Leaves no channel playing for later tests, since a plain TEST has no TearDown.
    MenuSoundsPowerOn();
}

}  // namespace
