// HEXW's settings bridge and engine through the game interface: the wheel,
// pedal, buttons and coin from the pads, the option word, the play state, the
// high-score block and the engine's samples and pitch.
#include <gtest/gtest.h>

#include <cstring>

#include "CSound.h"
#include "Game.h"
#include "SetupHexw.h"
#include "assertion_stop.h"
#include "family_a.h"
#include "game_table.h"
#include "hexw_board.h"
#include "hexw_test.h"
#include "machine6502.h"
#include "machine68.h"
#include "sound_fixtures.h"

namespace hexw_test {
namespace {

using namespace family_a;

class Controls : public HexwTest {
protected:
  // Booted with the wheel on the left stick's x and the pedal on its y.
  void SetUp() override {
    HexwTest::SetUp();
    writeArchive();
    unsigned char settings[kGameSettingsSize];
    std::memcpy(settings, DefaultDifficulty[kHexw], sizeof settings);
    settings[0] = 1;
    settings[1] = 0;
    boot(settings);
  }
  static int wheelByte() { return *at(kTrackball); }
  static int pedalWord() { return int(word(kAnalog + 2 * hexw::kPedalInput)); }
};

TEST_F(Controls, WheelAndPedalBecomeTheTrackballByteAndTheAnalogWord) {
  struct Case {
    uint16_t x, y;
    int wheel, pedal;
  };
  const Case cases[] = {
      {0, 255, 173, 0}, {255, 255, 88, 0}, {128, 128, 130, 119}, {128, 0, 130, 240}, {64, 64, 151, 179},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    xaxis[0] = c.x;
    yaxis[0] = c.y;
    frame();
    EXPECT_EQ(wheelByte(), c.wheel);
    EXPECT_EQ(pedalWord(), c.pedal);
  }
}

TEST_F(Controls, ButtonsAreTheSwitchNibbleActiveLowAndStartIsThePedalWhileNobodyPlays) {
  yaxis[0] = 255;  // pedal released
  struct Case {
    uint32_t held;
    int nibble;
    int pedal;
  };
  const Case cases[] = {{0, 0xF, 0}, {kCross, 0xD, 0}, {kCircle, 0xE, 0}, {kCross | kCircle, 0xC, 0}, {kStart, 0xF, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    frame({c.held});
    EXPECT_EQ(*at(kStatus) & 0x0F, c.nibble);
    EXPECT_EQ(*at(kStatusCopy), *at(kStatus));
    EXPECT_EQ(pedalWord(), c.pedal);
  }
}

TEST_F(Controls, AHeldCoinCountsOnceAndAPausedGameTakesNothing) {
  Settings.ClearAction();
  for (int i = 0; i < 4; ++i) {
    Settings.ClearAction();
    Settings.PadInputs(kTriangle, 128, 0, 0);
    Settings.AssignHW();
  }
  EXPECT_EQ(m65.coins & 3, 1);

  xaxis[0] = 128;
  frame();
  CGame::m_Paused = 1;
  xaxis[0] = 0;
  Settings.ClearAction();
  Settings.PadInputs(kCross, 0, 255, 0);
  Settings.AssignHW();
  CGame::m_Paused = 0;
  EXPECT_EQ(wheelByte(), 130);
  EXPECT_EQ(*at(kStatus) & 0x0F, 0xF);
}

TEST_F(Controls, TheOptionBytesBuildTheOptionWord) {
  struct Case {
    const char* what;
    unsigned char o[9];
    uint16_t word;  // over the archive's option word 0x0072 (bit 4 kept)
  };
  const Case cases[] = {
      {"the defaults", {0, 0, 0, 3, 1, 0, 1, 0, 0}, 0x0272},
      {"4 continues, hard, track 2, no attract sound, demo mode, contest",
       {0, 0, 0, 4, 2, 2, 0, 1, 1},
       0x4514},
      {"an unknown continue count", {0, 0, 0, 9, 0, 3, 1, 0, 1}, 0x6010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine::eerom_writew(kOptionOffset, hexw::kImageOptions);
    Settings.SetDifficulty(0, 0, 0, const_cast<unsigned char*>(c.o), 0);
    EXPECT_EQ(machine::eerom_readw(kOptionOffset), c.word);
    EXPECT_EQ(machine::eerom_readw(kFactoryOffset), kFactoryWord);
    EXPECT_EQ(Settings.GMOPT, c.word);
  }
}

TEST_F(Controls, PlayStateAndHighScores) {
  const struct {
    uint16_t state;
    int players;
  } states[] = {{0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 0}, {0xFFFF, 0}};
  for (const auto& s : states) {
    SCOPED_TRACE(s.state);
    pokeW(hexw::kGameState, s.state);
    EXPECT_EQ(Settings.GetPlayState(), s.players);
  }
  unsigned char block[50];
  for (int i = 0; i < 50; ++i) block[i] = uint8_t(i * 3);
  Settings.LoadHighScores(block, 50);
  EXPECT_EQ(std::memcmp(at(hexw::kHighScores), block, 50), 0);
  unsigned char back[50] = {};
  Settings.ReadHighScores(back, 50);
  EXPECT_EQ(std::memcmp(back, block, 50), 0);
  Settings.ResetHighScores();
  EXPECT_EQ(*at(hexw::kHighScores + 1), 0x10);  // 1,000 first
  EXPECT_EQ(*at(hexw::kHighScores + 46), 0x01);  // 100 last
}

TEST_F(Controls, AnyOtherHighScoreLengthIsABrokenInvariant) {
  uint8_t block[51] = {};
  EXPECT_ASSERTION_STOP(Settings.LoadHighScores(block, 49), "len == 50", "Brax/BraxHexwin/SetupHexwin", 486);
  EXPECT_ASSERTION_STOP(Settings.ReadHighScores(block, 51), "len == 50", "Brax/BraxHexwin/SetupHexwin", 492);
}

// The engine through the sound latch: samples, the pitch of each step and the
// pitch measured in the mix.
class Engine : public HexwTest {
protected:
  void SetUp() override {
    HexwTest::SetUp();
    writeArchive();
    boot();
  }
  static void command(int id) { generic68::bus_writeb(kSoundCommand, uint8_t(id)); }
  // Looped or not, the sample's buffer is on a mixer channel.
  static bool sounding(int id) {
    const CSound* s = Sound65::Sound(id);
    uint32_t status = 0;
    if (s->Buffer()) s->Buffer()->GetStatus(&status);
    return status != 0;
  }
  static bool playing(int engineSound) { return sounding(SoundHX::kEngineSample + engineSound); }
};

TEST_F(Engine, RevsSwitchSamplesAndTheStepsPitchIsForTheSoundBeforeIt) {
  command(23);  // on: idle
  EXPECT_EQ(Soundit.engineSound, 0);
  EXPECT_TRUE(playing(0));
  for (int i = 0; i < 28; ++i) command(25);
  EXPECT_EQ(Soundit.rpm, 28);
  EXPECT_EQ(Soundit.engineSound, 1);
  EXPECT_TRUE(playing(1));
  EXPECT_FALSE(playing(0));
  command(25);  // 29: "eng02.wav", with 1024 - (28 - 29) x 7 applied to "eng01.wav"
  EXPECT_EQ(Soundit.engineSound, 2);
  EXPECT_EQ(Soundit.pitch, 1031);
  EXPECT_TRUE(playing(2));
  EXPECT_FALSE(playing(1));
  command(26);  // 28 going down: "eng01.wav" again
  EXPECT_EQ(Soundit.engineSound, 1);
  command(28);  // boost: "higear.wav"
  EXPECT_EQ(Soundit.engineSound, 7);
  command(29);  // off
  EXPECT_EQ(Soundit.engineSound, SoundHX::kNone);
  EXPECT_EQ(Soundit.rpm, 0);
  EXPECT_FALSE(playing(7));
  command(25);  // the engine is off: the count moves, nothing plays
  EXPECT_EQ(Soundit.rpm, 1);
  EXPECT_EQ(Soundit.engineSound, SoundHX::kNone);
}

TEST_F(Engine, ThePitchOfTheEngineRisesWithTheRevolutions) {
  command(23);
  double hz[2];
  const int counts[2] = {5, 25};
  for (int k = 0; k < 2; ++k) {
    while (Soundit.rpm < counts[k]) command(25);
    EXPECT_EQ(Soundit.pitch, 1024 - (28 - counts[k]) * 7);
    soundtest::mix(4800);
    hz[k] = soundtest::zeroCrossingHz(soundtest::mix(48000).left, 48000);  // a second: 1 Hz steps
  }
  // "eng01.wav" (200 Hz) at 1024 - (28 - 5) x 7 = 863 and at 1024 - 3 x 7 =
  // 1003 (within the mixer's 1/256 steps of rate).
  EXPECT_NEAR(hz[0], 200.0 * 863 / 1024, 200.0 * 0.03);
  EXPECT_NEAR(hz[1], 200.0 * 1003 / 1024, 200.0 * 0.03);
  EXPECT_GT(hz[1], hz[0] * 1.1);
}

TEST_F(Engine, CommandZeroAndTheEffectGroups) {
  command(23);
  command(0);  // ignored
  EXPECT_EQ(Soundit.engineSound, 0);
  command(48);  // the group's base once
  EXPECT_TRUE(Sound65::Sound(48)->IsGoing());
  command(52);  // argument 4: fades the base, does not start the drop-off
  EXPECT_FALSE(Sound65::Sound(52)->IsGoing());
  command(53);  // argument 5: base and drop-off stopped
  EXPECT_FALSE(Sound65::Sound(48)->IsGoing());
}

// The program's own actions besides the engine: an intro whose music follows
// it, and the looping effects, of which one plays at a time.
TEST_F(Engine, AnIntroThenItsMusicAndOneLoopingEffectAtATime) {
  command(11);  // "011intro.wav" looped as the music, naming 220 to follow
  EXPECT_EQ(Soundit.intro, 11);
  EXPECT_EQ(Soundit.followUp, 220);
  EXPECT_TRUE(sounding(11));
  command(15);  // the follow-up starts, the intro stops
  EXPECT_FALSE(sounding(11));
  EXPECT_TRUE(sounding(220));

  command(36);  // a looping effect
  EXPECT_EQ(Soundit.loopingEffect, 36);
  EXPECT_TRUE(sounding(36));
  command(36);  // the same one again: it keeps playing
  EXPECT_TRUE(sounding(36));
  command(38);  // another replaces it
  EXPECT_EQ(Soundit.loopingEffect, 38);
  EXPECT_FALSE(sounding(36));
  EXPECT_TRUE(sounding(38));
  command(39);  // a record without a file stops it
  EXPECT_EQ(Soundit.loopingEffect, SoundHX::kNone);
  EXPECT_FALSE(sounding(38));
}

}  // namespace
}  // namespace hexw_test
