// The sound side of the 68000 boards: TIVVERY's sample-chip decoder and the
// one-byte sound latch machine6502, measured from the mixed samples.
#include "CSound.h"
#include "DFSound.h"
#include "Sound65.h"
#include "SetupTivvery.h"
#include "generic68.h"
#include "mac65_Tivvery.h"
#include "machine6502.h"
#include "sound_fixtures.h"
#include "tivvery_board.h"
#include "tivvery_fixture.h"

namespace tivvery_test {
namespace {

// A sample player whose table holds the ids the decoder makes (150 and up).
class ChipPlayer : public Sound65 {
public:
  void Init() override { Sound65::Init(kTable); }
  const char* PathName() override { return ""; }
  static constexpr s_data kTable[] = {
      {152, "low.wav", 5, 0, 0},   // looped
      {153, "high.wav", 5, 0, 0},  // looped
      {155, "level.wav", 3, 0, 0},
      {255, "NOT_a_file", 0, 0, 0},
      {-1, nullptr, 0, 0, 0},
  };
};

class SoundChip : public TivveryTest {
protected:
  void SetUp() override {
    TivveryTest::SetUp();
    testsupport::ArchiveWriter archive;
    soundtest::addSample(archive, "low.wav", std::vector<int16_t>(4800, 1000));
    soundtest::addSample(archive, "high.wav", std::vector<int16_t>(4800, 2000));
    soundtest::addSample(archive, "level.wav", std::vector<int16_t>(4800, 16000));
    soundtest::powerOnSound(disc, archive);
    player.Init();
  }
  void TearDown() override {
    TivveryTest::TearDown();
    theSound = &Soundit;
  }
  static void write(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) m65.write(b);
  }
  ChipPlayer player;
};

TEST_F(SoundChip, TwoBytesStartASampleOnTheHighestChannelAtTheirVolume) {
  write({0x85, 0x37});  // sample 155; 0x10 (channel 3) wins over 0x20
  EXPECT_EQ(m65.channelSound[3], 155);
  EXPECT_EQ(m65.channelSound[2], 0);
  EXPECT_EQ(m65.secondByte, 0);
  // Volume 7 of 15: 10 dB down, gain 80 of 256.
  const soundtest::Mixed m = soundtest::mix(100);
  EXPECT_EQ(m.left[50], 16000 * 80 / 256);
  EXPECT_EQ(m.right[50], 16000 * 80 / 256);
}

TEST_F(SoundChip, AStopByteEndsTheSoundOfOneChannel) {
  write({0x82, 0x20, 0x83, 0x10});  // 152 on channel 2, 153 on channel 3, full volume
  EXPECT_EQ(soundtest::mix(100).left[10], 3000);
  write({0x48});  // 0x08 names channel 3 before 0x40 names channel 0
  EXPECT_EQ(soundtest::mix(100).left[10], 1000);  // the low one loops on
}

TEST_F(SoundChip, ASecondByteWithoutAChannelStartsNothing) {
  write({0x85, 0x05});
  EXPECT_EQ(m65.secondByte, 0);
  EXPECT_EQ(soundtest::nonSilent(soundtest::mix(100).left), 0);
  write({0x05});  // now a stop byte naming no channel
  EXPECT_EQ(soundtest::nonSilent(soundtest::mix(100).left), 0);
}

TEST_F(SoundChip, SamplesPastTheTableAreIgnored) {
  write({0xFF, 0x1F});  // sample 277: no such sound object
  EXPECT_EQ(m65.channelSound[3], 277);
  write({0x08});
  EXPECT_EQ(soundtest::nonSilent(soundtest::mix(100).left), 0);
}

class SoundLatch : public TivveryTest {
protected:
  void SetUp() override {
    TivveryTest::SetUp();
    writeArchive();
    boot();
  }
  machine6502 latch;
};

TEST_F(SoundLatch, QueriesAnswerThroughTheBoardsReplyPath) {
  latch.cn_addcoin(2, 1);
  latch.cn_addcoin(2, 1);  // saturates at 3
  latch.cn_addcoin(1, 3);
  latch.cn_addcoin(1, 4);  // no such counter
  EXPECT_EQ(latch.coins, 0x4C);

  generic68::d_pend = 0;
  latch.write(3);
  EXPECT_EQ(generic68::d_pend, 6u);  // the reply interrupt, 1000 cycles later
  EXPECT_EQ(generic68::clocks, 1000);
  EXPECT_EQ(latch.read(), 0x4C);
  EXPECT_EQ(latch.read(), 0);  // the counters were cleared
  latch.write(7);
  EXPECT_EQ(latch.read(), 0);
  EXPECT_EQ(latch.lastCommand, 7);
}

TEST_F(SoundLatch, ResetAnswersFFOnceForEachNewLine) {
  generic68::d_pend = 0;
  latch.reset(1);
  EXPECT_EQ(latch.read(), 0xFF);
  EXPECT_EQ(generic68::d_pend, 6u);
  generic68::d_pend = 0;
  latch.write(9);
  latch.reset(1);  // the same line: nothing
  EXPECT_EQ(generic68::d_pend, 0u);
  EXPECT_EQ(latch.read(), 0xAA);
  latch.reset(0x100);  // only the low byte counts: a change to 0, no reset
  EXPECT_EQ(latch.read(), 0xAA);
  latch.reset(2);
  EXPECT_EQ(latch.read(), 0xFF);
}

TEST_F(SoundLatch, OtherCommandsPlayTheirSamples) {
  latch.write(9);  // "009.wav": 659 Hz
  const soundtest::Mixed m = soundtest::mix(4800);
  EXPECT_NEAR(soundtest::zeroCrossingHz(m.left, 48000), 659.25, 15);
  EXPECT_EQ(latch.read(), 0xAA);
}

}  // namespace
}  // namespace tivvery_test
