/*
 * Runs the player through each action code with gtest. TestPlayer adds 18 speech records and one
 * action of its own to the shared table, and each test starts from SetUp, which writes a
 * constant-level sample per file into a temporary disc archive, powers the sound system on, then
 * builds and initialises a fresh player while capturing its load messages. Tests send commands
 * through BaseAction, step Update and run the mixer with mix, then read buffer status, attenuation
 * or mixed sample values; because each sample holds 1000 + 10 x id, a mixed sum names the sounds
 * playing. TearDown destroys the player before powering the sound system off.
 */
#include "Sound65.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CSound.h"
#include "DFSound.h"
#include "assertion_stop.h"
#include "sound_fixtures.h"

namespace {

using soundtest::mix;

// Not a base code: Sound65::Action's default ignores it, and TestPlayer counts it.
constexpr int kOwnAction = 40;

// A table exercising every action code. Samples are constant at
// 1000 + 10 x id, so a mixed sum tells which sounds play.
const s_data kTable[] = {
    {0, nullptr, 27, 0, 0},
    {2, "s002.raw", 2, 0, 0},
    {3, "s003.wav", 3, 0, 0},
    {3, "s003.wav", 5, 0, 0},  // a later record of id 3: never used
    {4, "s004.wav", 4, 0, 10},
    {5, "s005.wav", 5, 0, 0},
    {6, "s006.wav", 6, 0, 0},
    {7, "s007.wav", 7, 0, 0},
    {8, "s008.wav", 8, 0, 0},
    {9, "s009.wav", 9, 0, 0},
    {11, "s011.wav", 11, 3, 0},
    {12, "s012.wav", 12, 0, 0},
    {13, "m013.wav", 13, 0, 0},
    {14, "m014.wav", 14, 0, 0},
    {15, nullptr, 15, 5, 0},
    {16, 3, 16, 5, 0},
    {17, nullptr, 17, 3, 0},
    {18, nullptr, 18, 5, 0},
    {19, "m019.wav", 19, 1, 0},
    {20, nullptr, 20, -1, 0},
    {21, nullptr, 21, 0, 0},
    {23, nullptr, 23, 0, 0},
    {24, nullptr, 24, 5, 0},
    {25, nullptr, 25, 0, 0},
    {26, nullptr, 26, 0, 0},
    {28, nullptr, 28, 0, 0},
    {29, "s029.wav", 29, 1, 0},
    {30, "s030.wav", 30, 1, 0},
    {31, nullptr, 31, 1, 0},
    {32, "s032.wav", 32, 70, 0},
    {33, "s033.wav", 33, 71, 0},
    {34, 80, 34, 4, 0},
    {35, 250, 34, 10, 0},
    {36, nullptr, 17, 300, 0},
    {37, nullptr, 15, 999, 0},
    {38, nullptr, 17, 39, 0},
    {39, nullptr, kOwnAction, 0, 0},
    {60, nullptr, 22, 15, 0},
    {61, nullptr, 22, 3, 0},
    {62, nullptr, 22, 2, 0},
    {63, nullptr, 22, 99, 0},
    {64, nullptr, 22, -4, 0},
    {65, "s065.wav", 29, 7, 0},
    {66, "s066.wav", 10, 0, 70},
    {70, "s070.wav", 3, 0, 0},
    {71, "s071.wav", 3, 0, 0},
    {80, "s080.wav", 3, 0, 0},
    {81, "s081.wav", 3, 0, 0},
    {82, "s082.wav", 3, 0, 0},
    {83, "s083.wav", 3, 0, 0},
    {90, "missing.wav", 3, 0, 0},
    {91, "s091.wav", 32, 92, 0},
    {300, "s300.wav", 3, 0, 0},  // outside the 256 ids: skipped
    {255, "NOT_a_file", 0, 0, 0},
    {-1, nullptr, 0, 0, 0},
};
// Eighteen ids: one plays, sixteen fill the queue and the last pushes out the oldest.
constexpr int kFirstSpeech = 40;  // ids 40 to 57: speech
constexpr int kLastSpeech = 57;

class TestPlayer : public Sound65 {
public:
    const char* PathName() override { return "..\\..\\..\\..\\Sound\\Test\\"; }
    // The vector is static because Sound65::Init keeps pointers to its records in sptable; it is
    // refilled on each call, with the speech records placed before the -1 terminator.
    void Init() override
    {
        static std::vector<s_data> table;
        table.assign(std::begin(kTable), std::end(kTable) - 1);
        for (int id = kFirstSpeech; id <= kLastSpeech; ++id)
            table.push_back({id, speechNames()[size_t(id - kFirstSpeech)].c_str(), 10, 0, 0});
        table.push_back(kTable[std::size(kTable) - 1]);
        Sound65::Init(table.data());
    }
    // Nested actions, such as 38 forwarding to 39, reach this override too, since BaseAction calls
    // the virtual Action.
    void Action(int id, const s_data* d, int action) override
    {
        if (action == kOwnAction) {
            ++ownActions;
            return;
        }
        Sound65::Action(id, d, action);
    }
    static const std::vector<std::string>& speechNames()
    {
        static std::vector<std::string> names;
        // The loop runs only while fewer than 18 names exist, so the first call builds v40.wav to
        // v57.wav and later calls add nothing.
        for (int id = kFirstSpeech; names.size() <= size_t(kLastSpeech - kFirstSpeech); ++id)
            names.push_back(std::string(1, 'v').append(std::to_string(id)).append(".wav"));
        return names;
    }
    int ownActions = 0;
};

// Built by a static initialiser of this unit, before any test runs: the
// player's constructor reaches the sound objects, which must be ready.
TestPlayer earlyPlayer;

int16_t level(int id)
{
    return int16_t(1000 + 10 * id);
}

class SamplePlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ArchiveWriter archive;
        // Frame counts of the samples whose length matters; any other file gets 2000 frames.
        const std::map<std::string, int> frames = {
            {"s005.wav", 1000}, {"s008.wav", 1000}, {"s009.wav", 1000}, {"s029.wav", 1000},
            {"s065.wav", 1000}, {"s032.wav", 2500}, {"s033.wav", 2500}, {"s091.wav", 2500},
            {"m013.wav", 40000}, {"m014.wav", 40000}, {"m019.wav", 40000}};
        auto add = [&](int id, const char* name) {
            const auto f = frames.find(name);
            const std::vector<int16_t> samples(size_t(f == frames.end() ? 2000 : f->second),
                                               level(id));
            // .raw files are written as bare PCM for action 2; the others go through addSample.
            if (std::string(name).ends_with(".raw"))
                archive.add(name, soundtest::pcmBytes(samples));
            else
                soundtest::addSample(archive, name, samples);
        };
        // No sample is written for records without a name, for 90 (the missing one), for 255's
        // name, or for the second record of id 3.
        for (const s_data& d : kTable)
            if (d.file.name && d.id != 90 && d.id != 255 && !(d.id == 3 && d.action == 5))
                add(d.id, d.file.name);
        for (int id = kFirstSpeech; id <= kLastSpeech; ++id) {
            archive.add(TestPlayer::speechNames()[size_t(id - kFirstSpeech)],
                        soundtest::pcmBytes(std::vector<int16_t>(100, level(id))), 1, 48000, 16);
        }
        soundtest::powerOnSound(disc, archive);
        // Init's load messages are captured so tests can check which samples were missing.
        testing::internal::CaptureStdout();
        player = std::make_unique<TestPlayer>();
        player->Init();
        initOutput = testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        player.reset();
        soundtest::powerOffSound();
    }

    static uint32_t status(int id)
    {
        uint32_t s = 0;
        const CSound* sound = Sound65::Sound(id);
        // With no buffer the status stays 0, read as not playing; the tests expect 1 for a
        // one-shot and 2 for a looped sound.
        if (sound && sound->Buffer())
            sound->Buffer()->GetStatus(&s);
        return s;
    }
    static bool playing(int id) { return status(id) != 0; }
    static int attenuation(int id) { return Sound65::Sound(id)->GetVolume(); }
    static int playingCount()
    {
        int n = 0;
        for (int id = 0; id < Sound65::kSounds; ++id)
            n += playing(id);
        return n;
    }

    testsupport::TempDisc disc;
    std::unique_ptr<TestPlayer> player;
    std::string initOutput;
};

TEST_F(SamplePlayer, StaticPlayerBuiltBeforeTheTestsFoundItsSounds)
{
    // earlyPlayer was constructed during static initialisation and still reads its reset state;
    // Sound answers for 255 but not for 256 or -1.
    EXPECT_EQ(earlyPlayer.CurrentSpeech(), 0);
    EXPECT_EQ(earlyPlayer.MusicLevel(), 15);
    EXPECT_NE(Sound65::Sound(255), nullptr);
    EXPECT_EQ(Sound65::Sound(256), nullptr);
    EXPECT_EQ(Sound65::Sound(-1), nullptr);
}

TEST_F(SamplePlayer, InitTakesTheFirstRecordOfEachIdAndLoadsActions1To12)
{
    EXPECT_EQ(Sound65::sptable[3]->action, 3);
    EXPECT_EQ(initOutput,
              "CSound, ..\\..\\..\\..\\Sound\\Test\\missing.wav: no such member (other members missing from its "
              "folder go unnamed)\n")
        << "the one missing sample of actions 1 to 12";
    // Actions 1 to 12 are loaded by Init; music (13, 14), shift (29) and trigger (32, 33) samples
    // wait for their first play.
    for (int id : {2, 3, 4, 5, 6, 7, 8, 9, 11, 12})
        EXPECT_TRUE(Sound65::Sound(id)->IsPlayable()) << id;
    for (int id : {13, 14, 29, 32, 33})
        EXPECT_FALSE(Sound65::Sound(id)->IsPlayable()) << id;
    EXPECT_EQ(Sound65::Sound(2)->Buffer()->Step(), 38u) << "action 2 loads raw 7120 Hz PCM";
    EXPECT_EQ(player.get(), theSound);
}

TEST_F(SamplePlayer, IdsWithoutARecordAreIgnoredThenTakeTheDefault)
{
    // The first lookup of an unrecorded id is null; afterwards it shares record 255.
    EXPECT_EQ(player->Info(100), nullptr);
    EXPECT_EQ(Sound65::sptable[100], Sound65::sptable[255]);
    EXPECT_EQ(player->Info(100), Sound65::sptable[255]);
    // The first 101 is ignored and the second runs record 255's action 0; neither plays.
    player->BaseAction(101);
    player->BaseAction(101);
    // Out-of-range ids give null on every lookup and fill nothing.
    for (int id : {256, 277, -1, 1000}) {
        SCOPED_TRACE(id);
        player->BaseAction(id);
        EXPECT_EQ(player->Info(id), nullptr);
    }
    EXPECT_EQ(playingCount(), 0);
}

TEST_F(SamplePlayer, PlayActionsStartOnceLoopedAndPanned)
{
    struct Case {
        int id;
        uint32_t status;  // 1 once, 2 looped
        bool left, right;
    };
    // left and right say which channel has gain: 6 and 8 pan left, 7 and 9 right.
    const Case cases[] = {
        {2, 1, true, true},  {3, 1, true, true},  {4, 1, true, true},  {5, 2, true, true},
        {6, 1, true, false}, {7, 1, false, true}, {8, 2, true, false}, {9, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        player->BaseAction(c.id);
        EXPECT_EQ(status(c.id), c.status);
        const DIRECTSOUNDBUFFER* b = Sound65::Sound(c.id)->Buffer();
        EXPECT_EQ(b->LeftGain() != 0, c.left);
        EXPECT_EQ(b->RightGain() != 0, c.right);
        EXPECT_EQ(attenuation(c.id), 0);
    }
    player->BaseAction(12);
    EXPECT_FALSE(playing(12)) << "action 12 does nothing";
    const soundtest::Mixed m = mix(1);
    // Sounds 7 and 9 are panned right, so the left channel's first sample is the sum of the other
    // six levels.
    EXPECT_EQ(m.left[0], level(2) + level(3) + level(4) + level(5) + level(6) + level(8));
}

TEST_F(SamplePlayer, PriorityLevelGatesPlayButNotPanOrSlots)
{
    struct Step {
        int command;
        int level;
        bool plays3, plays4;
    };
    // Level 5 refuses id 3 (priority 0) but passes id 4 (priority 10); level 60 refuses both;
    // command 25 restores 0.
    const Step steps[] = {{24, 5, false, true}, {26, 60, false, false}, {25, 0, true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        player->BaseAction(s.command);
        EXPECT_EQ(player->PriorityLevel(), s.level);
        player->BaseAction(3);
        player->BaseAction(4);
        EXPECT_EQ(playing(3), s.plays3);
        EXPECT_EQ(playing(4), s.plays4);
        // Command 0 is action 27, which stops everything before the next step.
        player->BaseAction(0);
    }
    // With DFSound disabled, pan and shift-slot bookkeeping still happen; only the play is
    // refused.
    DFSound::enabled = false;
    player->BaseAction(7);
    EXPECT_FALSE(playing(7));
    EXPECT_EQ(Sound65::Sound(7)->Buffer()->LeftGain(), 0) << "panned all the same";
    player->BaseAction(30);
    EXPECT_EQ(Sound65::shift[1], 30) << "slot taken all the same";
    EXPECT_FALSE(playing(30));
    DFSound::enabled = true;
}

// Speech plays one at a time; up to 16 ids wait, a 17th drops the oldest,
// and the queue moves on only from Update, one id per ended speech sound.
TEST_F(SamplePlayer, SpeechQueuesSixteenAndAdvancesFromUpdate)
{
    player->BaseAction(kFirstSpeech);
    EXPECT_EQ(player->CurrentSpeech(), kFirstSpeech);
    // Ids 41 to 57 are 17 appends to a 16-deep queue, so 41 is pushed out.
    for (int id = kFirstSpeech + 1; id <= kLastSpeech; ++id)
        player->BaseAction(id);
    EXPECT_EQ(TalkQ.count, TalkQueue::kCapacity);
    EXPECT_EQ(playingCount(), 1);
    mix(150);
    EXPECT_EQ(player->CurrentSpeech(), kFirstSpeech) << "no Update yet";
    std::vector<int> spoken;
    // Twenty rounds cover the 16 queued ids with rounds to spare; each mix(150) lets the current
    // speech end before the next round's first Update.
    for (int round = 0; round < 20; ++round) {
        player->Update();
        if (player->CurrentSpeech())
            spoken.push_back(player->CurrentSpeech());
        player->Update();  // still talking: nothing moves
        mix(150);
    }
    std::vector<int> expected;
    for (int id = kFirstSpeech + 2; id <= kLastSpeech; ++id)
        expected.push_back(id);
    EXPECT_EQ(spoken, expected) << "the oldest queued id was dropped";
    EXPECT_EQ(player->CurrentSpeech(), 0);
}

TEST_F(SamplePlayer, KillSpeechEmptiesTheQueueAndSpeechBelowThePriorityIsDropped)
{
    player->BaseAction(kFirstSpeech);
    player->BaseAction(kFirstSpeech + 1);
    // Command 23 kills speech 40 and empties the queue holding 41.
    player->BaseAction(23);
    EXPECT_FALSE(playing(kFirstSpeech));
    EXPECT_EQ(TalkQ.count, 0);
    EXPECT_EQ(player->CurrentSpeech(), kFirstSpeech) << "kept until Update sees it ended";
    player->Update();
    EXPECT_EQ(player->CurrentSpeech(), 0);
    EXPECT_EQ(playingCount(), 0);
    player->BaseAction(66);
    EXPECT_EQ(player->CurrentSpeech(), 66) << "priority 70 passes level 0";
    // Level 60 now refuses speech 40's priority 0 while speech 66 is still current.
    player->BaseAction(26);
    player->BaseAction(kFirstSpeech);
    EXPECT_EQ(TalkQ.count, 0) << "below the level: not even queued";
}

TEST_F(SamplePlayer, MusicLevelAppliesOnlyToMusicStartedWithAnArgument)
{
    struct Case {
        int command;
        int level;
        int attenuation;
    };
    // Level 3 gives (15 - 3) x 2 = 24; 99 is limited to 15 and -4 to 0; levels 2 and 0 read back
    // as 25 where the formula gives 26 and 30.
    const Case cases[] = {
        {60, 15, 0}, {61, 3, 24}, {62, 2, 25}, {63, 15, 0}, {64, 0, 25},
    };
    // Record 19 streams music once with argument 1, so the level applies to it.
    player->BaseAction(19);
    ASSERT_EQ(player->Music(), Sound65::Sound(19));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        player->BaseAction(c.command);
        EXPECT_EQ(player->MusicLevel(), c.level);
        EXPECT_EQ(attenuation(19), c.attenuation);
    }
    player->BaseAction(61);
    player->BaseAction(14);  // argument 0: full volume, level not applied
    EXPECT_EQ(player->Music(), Sound65::Sound(14));
    EXPECT_EQ(attenuation(14), 0);
    // 60 then 61 change the level but not the volume of tune 14.
    player->BaseAction(60);
    player->BaseAction(61);
    EXPECT_EQ(player->MusicLevel(), 3);
    EXPECT_EQ(attenuation(14), 0);
}

TEST_F(SamplePlayer, MusicStartsReplacesFadesAndStops)
{
    player->BaseAction(14);
    EXPECT_EQ(player->TuneNumber(), 14);
    EXPECT_TRUE(Sound65::Sound(14)->IsStreaming());
    // 800 frames into the looped tune, the next mixed sample is still its level.
    mix(800);
    EXPECT_EQ(mix(1).left[0], level(14)) << "looped music plays";
    player->BaseAction(19);
    EXPECT_EQ(player->TuneNumber(), 19);
    EXPECT_FALSE(Sound65::Sound(14)->IsStreaming()) << "the old music was killed";
    player->BaseAction(13);
    EXPECT_TRUE(Sound65::Sound(13)->IsStreaming());
    EXPECT_EQ(player->TuneNumber(), 19) << "a plain stream is not the music";
    // Record 20's argument -1 fades whatever music is set, here 19, into the first fade slot.
    player->BaseAction(20);
    EXPECT_EQ(player->TuneNumber(), 0);
    EXPECT_EQ(player->FadeSlot(0).sound, Sound65::Sound(19));
    player->BaseAction(14);
    player->BaseAction(21);
    EXPECT_EQ(player->TuneNumber(), 0);
    EXPECT_TRUE(Sound65::Sound(14)->Killed());
}

TEST_F(SamplePlayer, KillActions)
{
    struct Case {
        int command;
        std::vector<int> before, after;
    };
    // Each case starts from command 0 and then starts its before ids. 15 kills its argument 5; 16
    // kills 5 and file id 3; 11 kills 3 then plays itself; 37's 999 matches nothing; 0 stops
    // everything, speech included.
    const std::vector<Case> cases = {
        {15, {5, 3}, {3}},
        {16, {5, 3, 4}, {4}},
        {11, {3, 4}, {4, 11}},
        {37, {3}, {3}},  // an id past 255 kills nothing
        {0, {3, 5, kFirstSpeech}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        player->BaseAction(0);
        for (int id : c.before)
            player->BaseAction(id);
        player->BaseAction(c.command);
        std::vector<int> now;
        for (int id = 0; id < Sound65::kSounds; ++id)
            if (playing(id))
                now.push_back(id);
        EXPECT_EQ(now, c.after);
    }
    // Stopping empties the speech queue too.
    EXPECT_EQ(TalkQ.count, 0);
}

// Sound 0 has no record of its own here: its object plays a looped sample.
TEST_F(SamplePlayer, StopAllButSpeechSparesTheSpeechOrSoundZero)
{
    CSound* zero = Sound65::Sound(0);
    ASSERT_TRUE(zero->Load("..\\..\\..\\..\\Sound\\Test\\s005.wav"));
    ASSERT_TRUE(zero->PlayLoopedFromStart());
    player->BaseAction(kFirstSpeech);
    player->BaseAction(3);
    player->BaseAction(5);
    // With speech 40 current, command 28 kills every other id, 0 included.
    player->BaseAction(28);
    EXPECT_TRUE(playing(kFirstSpeech));
    EXPECT_EQ(playingCount(), 1) << "sound 0 too is stopped while a speech sound is current";
    mix(200);
    // Once the speech has ended and Update clears it, no speech is current, so 28 skips id 0.
    player->Update();
    EXPECT_EQ(player->CurrentSpeech(), 0);
    ASSERT_TRUE(zero->PlayLoopedFromStart());
    player->BaseAction(2);
    player->BaseAction(5);
    player->BaseAction(28);
    EXPECT_TRUE(playing(0)) << "no current speech: sound 0 is spared";
    EXPECT_EQ(playingCount(), 1);
}

TEST_F(SamplePlayer, ForwardedCommandsReachTheGameClassAndStayInRange)
{
    // Record 17 forwards to 3, which plays.
    player->BaseAction(17);
    EXPECT_TRUE(playing(3));
    // 38 forwards to 39, whose own action the override counts.
    player->BaseAction(38);
    EXPECT_EQ(player->ownActions, 1) << "the nested action is the game class's";
    player->BaseAction(39);
    EXPECT_EQ(player->ownActions, 2);
    player->BaseAction(36);  // forwards to 300
    // Only 3, from the first command, is playing.
    EXPECT_EQ(playingCount(), 1);
}

// A fade loses 1 dB every second Update: silent after 50, killed after 160;
// measured on the mixed samples.
TEST_F(SamplePlayer, FadeLowersTheSoundStepByStepThenKillsIt)
{
    player->BaseAction(5);
    player->BaseAction(18);
    const CSound* five = Sound65::Sound(5);
    // One dB every second Update gives 6 after 12, 12 after 24 and 24 after 48; from the 50th the
    // reading stays 25 and the sample is 0, and the 160th Update reaches the slot's limit of 80
    // and kills the sound.
    struct Mark {
        int updates;
        int attenuation;
        int16_t sample;
    };
    // Gains: 6 dB gives 128/256, 12 dB 64/256, 24 dB 16/256.
    const Mark marks[] = {{12, 6, int16_t(level(5) * 128 / 256)},
                          {24, 12, int16_t(level(5) * 64 / 256)},
                          {48, 24, int16_t(level(5) * 16 / 256)},
                          {50, 25, 0},
                          {159, 25, 0}};
    int done = 0;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.updates);
        for (; done < m.updates; ++done)
            player->Update();
        EXPECT_EQ(five->GetVolume(), m.attenuation);
        EXPECT_EQ(mix(1).left[0], m.sample);
        EXPECT_TRUE(playing(5));
    }
    // The 160th Update.
    player->Update();
    EXPECT_FALSE(playing(5));
    EXPECT_EQ(player->FadeSlot(0).sound, nullptr);
}

TEST_F(SamplePlayer, FadeOfARestartedSoundIsAbandonedWithoutKillingIt)
{
    player->BaseAction(5);
    player->BaseAction(18);
    for (int i = 0; i < 10; ++i)
        player->Update();
    // Ten Updates give five 1 dB steps.
    EXPECT_EQ(attenuation(5), 5);
    // Playing again changes the rewind count, so the next Update frees the slot without killing
    // the sound.
    player->BaseAction(5);
    player->Update();
    EXPECT_EQ(player->FadeSlot(0).sound, nullptr);
    EXPECT_TRUE(playing(5));
    EXPECT_EQ(attenuation(5), 0);
}

TEST_F(SamplePlayer, ShiftSlotsReplaceTheirSoundAndFadeIt)
{
    // Record 29 takes slot 1 and loops; 30 then takes the same slot.
    player->BaseAction(29);
    EXPECT_EQ(Sound65::shift[1], 29);
    EXPECT_EQ(status(29), 2u);
    player->BaseAction(30);
    EXPECT_FALSE(playing(29)) << "the slot's old sound is killed";
    EXPECT_EQ(status(30), 1u);
    EXPECT_EQ(Sound65::shift[1], 30);
    // 31 fades the slot's current sound, 30.
    player->BaseAction(31);
    EXPECT_EQ(player->FadeSlot(0).sound, Sound65::Sound(30));
    player->BaseAction(65);  // slot 7 does not exist: the sound still plays
    EXPECT_EQ(status(65), 2u);
}

TEST_F(SamplePlayer, TriggerStartsItsArgumentWhenTheSoundEndsEvenAfterAMixerReset)
{
    struct Case {
        int command;
        int follower;
    };
    const Case cases[] = {{32, 70}, {33, 71}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Every game start resets the mixer, which drops the notification callout.
        ResetDS();
        // Reset stops everything; the Register done by the trigger command installs the callout
        // again.
        player->Reset();
        player->BaseAction(c.command);
        EXPECT_TRUE(playing(c.command));
        // The sample is 2500 frames: not over after 2000, over after 3000, when the dispatcher has
        // started the follower.
        mix(2000);
        EXPECT_FALSE(playing(c.follower));
        mix(1000);
        EXPECT_FALSE(playing(c.command));
        EXPECT_TRUE(playing(c.follower)) << "started at the end";
    }
    EXPECT_EQ(NOF.count, 3) << "the wake event and two registrations";
}

TEST_F(SamplePlayer, TriggerDoesNothingWhileThePlayerIsPaused)
{
    player->BaseAction(33);
    mix(2000);
    // A pause and unpause first, then the sound's end is mixed with paused set, so the dispatcher
    // skips it.
    player->Pause();
    player->Unpause();
    Sound65::paused = 1;
    mix(1000);
    Sound65::paused = 0;
    EXPECT_FALSE(playing(71));
}

TEST_F(SamplePlayer, TriggerWhoseFollowerHasNoRecordPlaysAlone)
{
    // Follower 92's first lookup is null, so nothing starts and its sample is not loaded.
    player->BaseAction(91);
    EXPECT_TRUE(playing(91));
    mix(3000);
    EXPECT_EQ(playingCount(), 0);
    EXPECT_FALSE(Sound65::Sound(92)->IsPlayable());
}

TEST_F(SamplePlayer, RandomPicksOneOfTheGroupAfterKillingItAndStaysBelow256)
{
    std::vector<int> picked;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // Each seed restarts 80 to 83; command 34 kills all four and starts one of them.
        std::srand(seed);
        for (int id = 80; id <= 83; ++id)
            player->BaseAction(id);
        player->BaseAction(34);
        std::vector<int> now;
        for (int id = 80; id <= 83; ++id)
            if (playing(id))
                now.push_back(id);
        ASSERT_EQ(now.size(), 1u) << "seed " << seed;
        picked.push_back(now[0]);
    }
    // Twelve seeds should not all pick the same id.
    EXPECT_GT(std::set<int>(picked.begin(), picked.end()).size(), 1u);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        player->BaseAction(35);  // 250 to 259: only up to 255 exist
    }
    // Ids 250 to 254 have no record and 255 plays nothing, so the one sound still playing is the
    // last group pick.
    EXPECT_EQ(playingCount(), 1);
}

TEST_F(SamplePlayer, PauseStopsEverythingAndUnpauseResumesWhereItWas)
{
    player->BaseAction(5);
    player->BaseAction(3);
    mix(300);
    player->Pause();
    EXPECT_EQ(MasterPaused, 1);
    // Pause halts every buffer.
    EXPECT_EQ(playingCount(), 0);
    player->BaseAction(4);
    EXPECT_FALSE(playing(4)) << "nothing starts while paused";
    // Update returns at once while paused.
    player->Update();
    player->Unpause();
    EXPECT_EQ(MasterPaused, 0);
    EXPECT_EQ(status(5), 2u);
    EXPECT_EQ(status(3), 1u);
    // Sound 3 is 2000 frames and had played 300, so 1700 more end it.
    mix(1700);
    EXPECT_FALSE(playing(3)) << "the one-shot went on from frame 300";
    EXPECT_TRUE(playing(5));
}

// A game paused by the board (an unregistered opcode) must hear again after
// the board's reset.
TEST_F(SamplePlayer, ResetClearsThePause)
{
    player->Pause();
    player->Reset();
    EXPECT_EQ(MasterPaused, 0);
    EXPECT_EQ(Sound65::paused, 0);
    player->BaseAction(3);
    EXPECT_TRUE(playing(3));
}

TEST_F(SamplePlayer, VolumeOfASoundBySixteenths)
{
    player->BaseAction(5);
    struct Case {
        unsigned v;
        int attenuation;
    };
    // (v > 16 ? 16 : v) x 25 >> 4: 1 gives 1, 8 gives 12, 15 gives 23; 16 and 1000 give 25.
    const Case cases[] = {{0, 0}, {1, 1}, {8, 12}, {15, 23}, {16, 25}, {1000, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        player->Volume(5, c.v);
        EXPECT_EQ(attenuation(5), c.attenuation);
    }
    player->Volume(277, 3);  // a decoder's id past 255: ignored
}

TEST_F(SamplePlayer, MissingSampleStaysSilentAndIsLookedForOnce)
{
    ASSERT_NE(initOutput, "") << "Init looked for it";
    testing::internal::CaptureStdout();
    // The load failure was remembered at Init, so neither play looks for the file again or prints.
    player->BaseAction(90);
    player->BaseAction(90);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(playingCount(), 0);
}

TEST(SamplePlayerDeath, InitWithoutATableStops)
{
    EXPECT_ASSERTION_STOP(
        {
            Sound65 bare;
            bare.Init();
        },
        "0", "Brax/Libs/Sound65", 263);
}

// The clean-up at the program's end sets and closes the dispatcher's wake
// event only when it exists.
TEST(SamplePlayerDeath, CleanUpAtTheEndWithoutAWakeEvent)
{
    // NOF is marked initialised with no event created in slot 0, then the process exits, running
    // the end-of-program clean-up, which must leave exit code 0.
    EXPECT_EXIT(
        {
            dfsoundResetToPowerOn();
            NOF = Notifund();
            NOF.initialised = true;
            NOF.count = 1;
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
