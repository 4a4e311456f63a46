// Game sound: EmulatorSound's scaling and dispatch, the two sample players
// and their WAV reader on fixtures written by the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive.h"
#include "archive_writer.h"
#include "board_fixture.h"
#include "boards6809.h"
#include "boardsz80.h"
#include "cpu6800.h"
#include "encode6800.h"
#include "game_interface.h"
#include "sample_players.h"
#include "shell.h"
#include "wav_member.h"
#include "wav_writer.h"

namespace {

using boardtest::BoardTest;
using testsupport::squareWave;
using testsupport::wavBytes;

std::vector<int16_t> constant(int16_t value, int count) { return std::vector<int16_t>(size_t(count), value); }

class Sound : public BoardTest {
protected:
    // Writes `archive` with the members and loads game 8's or 12's samples
    // from it; returns what the loader printed.
    std::string loadSamples(int g, const testsupport::ArchiveWriter& members)
    {
        disc.archive(g == 8 ? "frane2.sr" : "skelmor.sr", members);
        return loadSamplesOnDisc(g);
    }
    // Loads game 8's or 12's samples from the disc as it is; returns what the
    // loader printed.
    static std::string loadSamplesOnDisc(int g)
    {
        testing::internal::CaptureStdout();
        if (g == 8)
            LoadFrane2Sounds();
        else
            LoadSkelmorSounds();
        return testing::internal::GetCapturedStdout();
    }
    std::vector<int> samples(int n)
    {
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            out.push_back(Frane2SoundSample());
        return out;
    }
};

TEST_F(Sound, ScalingByVolumeTruncatesTowardZero)
{
    // Game 12's player gives half of each sample's value.
    loadSamples(12, testsupport::ArchiveWriter().add("sklm_10.wav", wavBytes(48000, 16, constant(-14, 100))));
    struct Case {
        int volume;
        int16_t expected;
    };
    for (Case c : {Case{9, -7}, Case{5, -3}, Case{0, 0}}) {
        SCOPED_TRACE(c.volume);
        EmulatorVolume = uint8_t(c.volume);
        SkelmorSoundCommand(0x10);
        int16_t left[4] = {}, right[4] = {};
        EmulatorSound(12, left, right, 2, 2);  // stride 2: every second slot
        EXPECT_EQ(left[0], c.expected);
        EXPECT_EQ(right[2], c.expected);
        EXPECT_EQ(left[1], 0);
    }
}

TEST_F(Sound, CountZeroRunsNothingAndNullLeftDoesNothing)
{
    build(0);
    cpu6800.trap = 3;
    const int64_t pc = cpu6800.sregPC;
    int16_t left[1] = {99}, right[1] = {99};
    EmulatorSound(0, nullptr, right, 4, 1);
    EXPECT_EQ(cpu6800.trap, 3);
    EmulatorSound(0, left, right, 0, 1);
    EXPECT_EQ(cpu6800.trap, -1);
    EXPECT_EQ(cpu6800.sregPC, pc);
    EXPECT_EQ(left[0], 99);
}

TEST_F(Sound, DormantBoardEntersItsNonMaskableInterruptEveryElevenSamples)
{
    // A 6803 program whose interrupt handler counts in 0x0010.
    encoder::Asm6800 a(0xF000);
    a("LDS #$00FF");
    a.label("loop");
    a("BRA loop");
    a.label("nmi");
    a("INC $0010");
    a("RTI");
    std::memset(SoundROMBuffer, 0, 0x1000);
    const std::vector<uint8_t> code = a.code();
    std::copy(code.begin(), code.end(), SoundROMBuffer);
    const uint16_t nmi = a.address("nmi");
    SoundROMBuffer[0xFFC] = uint8_t(nmi >> 8);
    SoundROMBuffer[0xFFD] = uint8_t(nmi);
    SoundROMBuffer[0xFFE] = 0xF0;
    SoundROMBuffer[0xFFF] = 0x00;
    InitEmulator(9, MainROMBuffer, SoundROMBuffer);
    // Entered after samples 11 and 22, each handled in the sample after.
    std::vector<int16_t> left(22), right(22);
    EmulatorSound(9, left.data(), right.data(), 22, 1);
    EXPECT_EQ(SRAM[0x0010], 1);
    EXPECT_EQ(sound6803.NMIdivider, 0);
    EmulatorSound(9, left.data(), right.data(), 1, 1);
    EXPECT_EQ(SRAM[0x0010], 2);
    EXPECT_EQ(cpu6800.trap, 3);
}

TEST_F(Sound, Z80BoardGamesAreHalvedAndCarryOneChipASideInStereo)
{
    struct Case {
        int game;
        uint8_t stereo;
        int16_t left, right;  // at sample 1100
    };
    // Chip 0 sounds channel A at level 15 (42 of 255: source -22016), chip 1
    // is silent (-32768); mixed, half of each: (21 - 128) x 256 = -27392.
    constexpr Case kCases[] = {{10, 1, -11008, -16384}, {10, 0, -13696, -13696}, {11, 1, -11008, -16384},
                               {11, 0, -13696, -13696}, {13, 1, -11008, -16384}, {13, 0, -13696, -13696}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " stereo " << int(c.stereo));
        ResetZ80Boards();  // each case from the board's power-on
        InitEmulator(c.game, MainROMBuffer, SoundROMBuffer);
        const uint8_t idle[] = {0xF3, 0x18, 0xFE};  // DI; JR $: the test sets the chips' registers
        std::memcpy(sRAM, idle, sizeof idle);
        PowerUpSoundZ80();
        std::memset(sRAM + 0x8000, 0, 32);
        sRAM[0x8000] = 0xFF;  // tone A period 0xFFF: high from sample 786 to 1571
        sRAM[0x8001] = 0x0F;
        sRAM[0x8007] = 0x38;  // no noise
        sRAM[0x8008] = 15;
        EmulatorMusicEnable = 0;
        EmulatorStereo = c.stereo;
        EmulatorVolume = 9;
        std::vector<int16_t> left(1200), right(1200);
        EmulatorSound(c.game, left.data(), right.data(), 1200, 1);
        EXPECT_EQ(left[0], -16384);
        EXPECT_EQ(right[0], -16384);
        EXPECT_EQ(left[1100], c.left);
        EXPECT_EQ(right[1100], c.right);
    }
    // Volume 5 on the silent board: -32768 x 5 / 9 = -18204, halved.
    ResetZ80Boards();
    InitEmulator(10, MainROMBuffer, SoundROMBuffer);
    EmulatorVolume = 5;
    int16_t left[1], right[1];
    EmulatorSound(10, left, right, 1, 1);
    EXPECT_EQ(left[0], -9102);
}

TEST_F(Sound, QivGossinPassesItsMusicCommandOncePerCall)
{
    EmulatorMusicEnable = 1;
    QivMusic = 16 | 2;
    int16_t left[1], right[1];
    EmulatorSound(11, left, right, 0, 1);  // no samples, the command all the same
    EXPECT_EQ(QivMusic, 0);
    EmulatorMusicEnable = 0;
    QivMusic = 16 | 1;
    EmulatorSound(11, left, right, 0, 1);
    EXPECT_EQ(QivMusic, 16 | 1);  // the latch is left alone without the option
}

TEST_F(Sound, Frane2SumIsHeldWithinSixteenBits)
{
    // A loud 6800 program: converter at 0xFF and the speech line high.
    build(8);
    encoder::Asm6800 a(0xF000);
    a("LDAA #$FF");
    a("STAA $0400");
    a("LDAA #$08");
    a("STAA $0401");
    a.label("loop");
    a("BRA loop");
    std::memset(SRAM + 0xF000, 0, 0x1000);
    a.loadInto(SRAM);
    SRAM[0xFFFE] = 0xF0;
    SRAM[0xFFFF] = 0x00;
    cpu6800.sregPC = 0;
    cpu6800.SoundIndex = 63;
    // Loud samples on all three channels of the sample board.
    EmulatorMusicEnable = 1;
    loadSamples(8, testsupport::ArchiveWriter()
                       .add("1.WAV", wavBytes(44100, 16, constant(32767, 4000)))
                       .add("30.WAV", wavBytes(44100, 16, constant(32767, 4000)))
                       .add("80.WAV", wavBytes(44100, 16, constant(32767, 4000))));
    for (int command : {1, 96, 0x30, 0x80})
        EmulatorFrane2Music(command);
    EmulatorVolume = 9;
    std::vector<int16_t> left(600), right(600);
    EmulatorSound(8, left.data(), right.data(), 600, 1);
    // 18416 from the 6800 and 3 x 8191 from the samples: held at 32767.
    EXPECT_EQ(left[599], 32767);
    EXPECT_EQ(right[599], 32767);
}

TEST_F(Sound, Frane2CommandsDriveItsThreeChannels)
{
    EmulatorMusicEnable = 1;
    loadSamples(8, testsupport::ArchiveWriter()
                       .add("1.WAV", wavBytes(44100, 16, constant(4000, 100)))
                       .add("2.WAV", wavBytes(44100, 16, constant(800, 100)))
                       .add("30.WAV", wavBytes(11025, 8, constant(256, 10)))
                       .add("80.WAV", wavBytes(22050, 16, constant(400, 20))));
    // Music starts silent until a level command; 0x40 is track 1.
    EmulatorFrane2Music(0x40);
    EXPECT_EQ(frane2.music, 1);
    EXPECT_EQ(samples(1)[0], 0);
    EmulatorFrane2Music(96);
    EXPECT_EQ(frane2.musicVol, 256);
    EXPECT_EQ(samples(1)[0], 1000);  // 4000 >> 2 at full level
    EmulatorFrane2Music(114);
    EXPECT_EQ(frane2.musicVol, 2);
    EmulatorFrane2Music(0x44);  // ignored
    EmulatorFrane2Music(100);
    EXPECT_EQ(frane2.musicVol, 187);
    // A level while no music plays is ignored; command 0 stops the channels.
    EmulatorFrane2Music(0);
    EXPECT_EQ(frane2.music, 0);
    EmulatorFrane2Music(96);
    EXPECT_EQ(frane2.musicVol, 187);
    // Effects: an 11025 Hz 8-bit effect of n bytes lasts 4n samples, a
    // 22050 Hz 16-bit one of n bytes n samples.
    EmulatorFrane2Music(0x30);
    EXPECT_EQ(frane2.cvsd, 0x30);
    EXPECT_EQ(Frane2SampleLen[0x30], 40u);
    EXPECT_EQ(samples(1)[0], 64);  // (129 - 128) x 64
    EXPECT_EQ(Frane2SampleLen[0x80], 40u);
    EmulatorFrane2Music(0x80);
    samples(39);
    EXPECT_EQ(frane2.cvsd, 0);  // ended after 40 samples
    EXPECT_EQ(frane2.yamaha, 0x80);
    samples(1);
    EXPECT_EQ(frane2.yamaha, 0);
    // An effect that is not loaded silences its channel.
    EmulatorFrane2Music(0x30);
    EmulatorFrane2Music(0x31);
    EXPECT_EQ(frane2.cvsd, 0);
    // With the music option off a track command starts nothing.
    EmulatorMusicEnable = 0;
    EmulatorFrane2Music(2);
    EXPECT_EQ(frane2.music, 0);
    EXPECT_EQ(frane2.newmusic, 0);
}

TEST_F(Sound, Frane2TracksChangeOnBarsAndLoop)
{
    EmulatorMusicEnable = 1;
    // 44100 Hz: one value per output sample.
    loadSamples(8, testsupport::ArchiveWriter()
                       .add("1.WAV", wavBytes(44100, 8, constant(0, 60000)))
                       .add("2.WAV", wavBytes(44100, 8, constant(0, 200000)))
                       .add("10.WAV", wavBytes(44100, 8, constant(0, 1000))));
    EmulatorFrane2Music(2);
    EmulatorFrane2Music(1);  // waits for the bar
    EXPECT_EQ(frane2.newmusic, 1);
    samples(kFrane2Bar - 1);
    EXPECT_EQ(frane2.music, 2);
    samples(1);
    EXPECT_EQ(frane2.music, 1);
    EXPECT_EQ(frane2.musicPos, 0);
    // Track 1 shorter than its loop point starts over.
    samples(60000);
    EXPECT_EQ(frane2.music, 1);
    EXPECT_EQ(frane2.musicPos, 0);
    // Track 16 is followed by track 1.
    EmulatorFrane2Music(0);
    EmulatorFrane2Music(16);
    EXPECT_EQ(frane2.music, 16);
    samples(1000);
    EXPECT_EQ(frane2.music, 1);
    // Command 0 keeps a waiting track: the next track plays until its bar.
    EmulatorFrane2Music(2);
    EXPECT_EQ(frane2.newmusic, 2);
    EmulatorFrane2Music(0);
    EXPECT_EQ(frane2.newmusic, 2);
    EmulatorFrane2Music(1);
    samples(kFrane2Bar);
    EXPECT_EQ(frane2.music, 2);
}

TEST_F(Sound, Frane2TrackOneGoesOnAtItsLoopPointAndTracksTwoToFourStartOver)
{
    EmulatorMusicEnable = 1;
    // 11025 Hz, 8 bits: four output samples a byte, 2372800 in all.
    loadSamples(8, testsupport::ArchiveWriter()
                       .add("1.WAV", wavBytes(11025, 8, constant(0, 593200)))
                       .add("2.WAV", wavBytes(44100, 8, constant(0, 100)))
                       .add("3.WAV", wavBytes(44100, 8, constant(0, 100)))
                       .add("4.WAV", wavBytes(44100, 8, constant(0, 100))));
    ASSERT_EQ(Frane2SampleLen[1], 2372800u);
    struct Case {
        int track, positionAfterEnd;
    };
    constexpr Case kCases[] = {{1, 2372736}, {2, 0}, {3, 0}, {4, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.track);
        EmulatorFrane2Music(0);
        EmulatorFrane2Music(c.track);
        ASSERT_EQ(frane2.music, c.track);
        frane2.musicPos = int(Frane2SampleLen[c.track]) - 1;  // the track's last sample
        samples(1);
        EXPECT_EQ(frane2.music, c.track);
        EXPECT_EQ(frane2.musicPos, c.positionAfterEnd);
    }
}

TEST_F(Sound, SkelmorStopCommandsRemoveTheirCodes)
{
    struct Case {
        int command;
        std::vector<int> stopped;
    };
    const Case kCases[] = {{1, {0x10}},       {2, {0x11}}, {3, {0x19}}, {5, {0x12, 0x1A}}, {6, {0x13}},
                           {9, {0x1B}},       {0x38, {0x37}}, {0x4D, {0x37}}, {0x6D, {0x6C}}};
    testsupport::ArchiveWriter members;
    for (int code : {0x08, 0x10, 0x11, 0x12, 0x13, 0x19, 0x1A, 0x1B, 0x37, 0x6C}) {
        char name[16];
        std::snprintf(name, sizeof name, "sklm_%02x.wav", code);
        members.add(name, wavBytes(48000, 16, constant(10, 100)));
    }
    loadSamples(12, members);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        SkelmorSoundCommand(0);
        SkelmorSoundCommand(0x08);  // a code no command stops
        for (int code : c.stopped)
            SkelmorSoundCommand(uint8_t(code));
        SkelmorSoundCommand(uint8_t(c.command));
        EXPECT_EQ(SkelmorSampleList[0], 0x08);
        EXPECT_EQ(SkelmorSampleList[0x08], 0);
    }
}

TEST_F(Sound, SkelmorPlaysAListOfSamples)
{
    loadSamples(12, testsupport::ArchiveWriter()
                        .add("sklm_10.wav", wavBytes(24000, 16, constant(1000, 3)))
                        .add("sklm_14.wav", wavBytes(48000, 16, constant(30000, 10)))
                        .add("sklm_15.wav", wavBytes(48000, 16, constant(30000, 10)))
                        .add("sklm_16.wav", wavBytes(48000, 16, constant(30000, 10)))
                        .add("sklm_56.wav", wavBytes(48000, 16, constant(100, 10))));
    EXPECT_EQ(SkelmorSampleMode[0x10], 2u);
    EXPECT_EQ(SkelmorSampleLen[0x10], 6u);
    SkelmorSoundCommand(0x10);
    SkelmorSoundCommand(0x14);
    SkelmorSoundCommand(0x56);  // not on the load list: never loaded
    EXPECT_EQ(SkelmorSampleList[0], 0x14);
    EXPECT_EQ(SkelmorSynthByte(), 15000 + 500);
    // Restarting an active code keeps its place.
    SkelmorSoundCommand(0x10);
    EXPECT_EQ(SkelmorSamplePos[0x10], 0u);
    EXPECT_EQ(SkelmorSampleList[0], 0x14);
    // Each contributes half its value; three loud samples are clamped.
    SkelmorSoundCommand(0x15);
    EXPECT_EQ(SkelmorSynthByte(), 30500);
    SkelmorSoundCommand(0x16);
    SkelmorSoundCommand(0x15);
    SkelmorSoundCommand(0x14);
    SkelmorSoundCommand(0x10);
    EXPECT_EQ(SkelmorSynthByte(), 32767);
    // Command 4 stops 0x14 to 0x18 wherever they stand.
    SkelmorSoundCommand(4);
    EXPECT_EQ(SkelmorSampleList[0], 0x10);
    EXPECT_EQ(SkelmorSampleList[0x10], 0);
    // A sample leaves the list at its end; command 0 empties it.
    for (int i = 0; i < 5; ++i)
        SkelmorSynthByte();
    EXPECT_EQ(SkelmorSampleList[0], 0);
    SkelmorSoundCommand(0x14);
    SkelmorSoundCommand(0x15);
    for (int i = 0; i < 10; ++i)
        SkelmorSynthByte();  // both end on the same sample
    EXPECT_EQ(SkelmorSampleList[0], 0);
    SkelmorSoundCommand(0x10);
    SkelmorSoundCommand(0);
    EXPECT_EQ(SkelmorSampleList[0], 0);
}

TEST_F(Sound, DamagedWavMembersAreRefusedWithOneLine)
{
    auto header = [](std::vector<uint8_t> wav, size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav[at + i] = uint8_t(value >> (8 * i));
        return wav;
    };
    const std::vector<uint8_t> good = wavBytes(22050, 16, constant(100, 50));
    struct Case {
        const char* what;
        std::vector<uint8_t> member;
        const char* line;  // empty: loaded
        uint32_t length;   // output samples when loaded
    };
    const Case kCases[] = {
        {"a good member", good, "", 100},
        {"an 18-byte format block", wavBytes(22050, 16, constant(100, 50), true), "", 100},
        {"sample rate 0", header(good, 24, 0, 4), "Frane2 samples, 30.WAV: sample rate 0, not loaded\n", 0},
        {"12 bits a sample", header(good, 34, 12, 2),
         "Frane2 samples, 30.WAV: neither 8 nor 16 bits per sample, not loaded\n", 0},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 30),
         "Frane2 samples, 30.WAV: too short for a WAV header, not loaded\n", 0},
        {"no data length", std::vector<uint8_t>(good.begin(), good.begin() + 42),
         "Frane2 samples, 30.WAV: too short for its data length, not loaded\n", 0},
        {"a data length past the member", header(good, 40, 1000000, 4), "", 100},
        {"an empty data chunk", header(good, 40, 0, 4), "Frane2 samples, 30.WAV: no sample data, not loaded\n", 0},
        {"96000 Hz", header(good, 24, 96000, 4), "Frane2 samples, 30.WAV: 96000 Hz, 16 bits cannot be played, not loaded\n", 0},
        // 8000 Hz reads as 11025 Hz: never longer than its values last.
        {"8000 Hz", wavBytes(8000, 8, constant(100, 50)), "", 200},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ResetSamplePlayers();
        EXPECT_EQ(loadSamples(8, testsupport::ArchiveWriter().add("30.WAV", c.member)), c.line);
        EXPECT_EQ(Frane2Sample[0x30] != nullptr, c.line[0] == '\0');
        EXPECT_EQ(Frane2SampleLen[0x30], c.length);
        EmulatorFrane2Music(0x30);
        for (uint32_t i = 0; i < c.length + 10; ++i)
            Frane2SoundSample();
        EXPECT_EQ(frane2.cvsd, 0);
    }
    // Skelmor refuses 8-bit members and rates above 48000.
    struct SkelmorCase {
        std::vector<uint8_t> member;
        const char* line;
    };
    const SkelmorCase kSkelmor[] = {
        {wavBytes(22050, 8, constant(1, 20)), "Skelmor samples, sklm_10.wav: 22050 Hz, 8 bits cannot be played, not loaded\n"},
        {header(good, 24, 50000, 4), "Skelmor samples, sklm_10.wav: 50000 Hz, 16 bits cannot be played, not loaded\n"},
    };
    for (const SkelmorCase& c : kSkelmor) {
        ResetSamplePlayers();
        EXPECT_EQ(loadSamples(12, testsupport::ArchiveWriter().add("sklm_10.wav", c.member)), c.line);
        EXPECT_EQ(SkelmorSample[0x10], nullptr);
    }
    // No archive: the archive layer's one line, nothing loaded.
    std::filesystem::remove(disc.root() / "DATA" / "SKELMOR.SR");
    ResetSamplePlayers();
    testing::internal::CaptureStdout();
    LoadSkelmorSounds();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open cdrom0:\\DATA\\SKELMOR.SR;1\n");
    // Not an archive: its one line, nothing loaded.
    disc.archive("skelmor.sr", std::vector<uint8_t>(700, 0xA5));
    testing::internal::CaptureStdout();
    LoadSkelmorSounds();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "archive: skelmor.sr is not an archive (no record count, record size and base at its start)\n");
    for (int code = 0; code < 256; ++code)
        ASSERT_EQ(SkelmorSample[code], nullptr) << code;
}

// Members that claim their data over a sparse archive: a sample may hold
// 32 MiB, and the two players together 48 MiB.
TEST_F(Sound, SamplesLoadUpToTheMostTheyMayHoldAndNoFurther)
{
    // `small` members as they are, then `huge` ones of `dataBytes` each.
    const auto load = [&](int g, uint32_t dataBytes, std::initializer_list<const char*> small,
                          std::initializer_list<const char*> huge) {
        testsupport::ArchiveWriter members;
        for (const char* name : small)
            members.add(name, wavBytes(48000, 16, constant(5, 1)));
        for (const char* name : huge)
            members.add(name, std::vector<uint8_t>{});
        std::vector<uint8_t> head = wavBytes(48000, 16, {});
        for (int i = 0; i < 4; ++i)
            head[40 + i] = uint8_t(dataBytes >> (8 * i));
        members.writeSparse(disc.root() / "DATA" / (g == 8 ? "FRANE2.SR" : "SKELMOR.SR"), huge.size(), dataBytes + 44,
                            head);
        return loadSamplesOnDisc(g);
    };
    EXPECT_EQ(load(12, kWavMemberMostBytes + 2, {}, {"sklm_10.wav"}),
              "Skelmor samples, sklm_10.wav: 33554434 bytes of sample data, over 32 MiB, not loaded\n");
    EXPECT_EQ(SkelmorSample[0x10], nullptr);
    EXPECT_EQ(load(12, kWavMemberMostBytes, {}, {"sklm_10.wav"}), "");
    EXPECT_NE(SkelmorSample[0x10], nullptr);
    EXPECT_EQ(SkelmorSampleLen[0x10], kWavMemberMostBytes / 2);
    // The other player's samples fill the sum exactly (1.WAV loads first);
    // the next finds no room, and those after it are refused without a line.
    EXPECT_EQ(load(8, kWavSamplesMostBytes - kWavMemberMostBytes, {"2.WAV", "30.WAV"}, {"1.WAV"}),
              "Frane2 samples, 2.WAV: the samples loaded would pass 48 MiB; it and the others that do not fit are not "
              "loaded\n");
    EXPECT_NE(Frane2Sample[1], nullptr);
    EXPECT_EQ(Frane2Sample[2], nullptr);
    EXPECT_EQ(Frane2Sample[0x30], nullptr);
}

}  // namespace
