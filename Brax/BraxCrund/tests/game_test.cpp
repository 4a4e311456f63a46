// CRUNDEL's game objects on the framework: first start, frames through the
// game class, the picture through the plane, sound through the sample player,
// pauses, the second start, the settings bridge and a missing program ROM.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "Audit.h"
#include "CrundBoard.h"
#include "CrundControls.h"
#include "CrundGame.h"
#include "CrundTestProgram.h"
#include "FrameSurface.h"
#include "archive_writer.h"
#include "disc_builder.h"
#include "sound_fixtures.h"
#include "tms34010.h"

namespace {

class Game : public ::testing::Test {
protected:
  void SetUp() override { start(true); }
  void TearDown() override { soundtest::powerOffSound(); }
  void start(bool withProgram) {
    testsupport::ArchiveWriter archive;
    for (const crundtest::ArchiveMember& m : crundtest::crundTestArchive())
      if (withProgram || m.name != "fixedcpu.KLD") archive.add(m.name, m.bytes, m.channels, m.rate, m.bits);
    soundtest::powerOnSound(disc, archive);
    ResetFrameSurface();
    CGame::m_Paused = 0;
    theGameCart.SetMissingBoard(nullptr);
    int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
    theGameCart.ColorInit(shifts, widths);
    theGameCart.InitInstance();
  }
  static void frames(int n, uint32_t pad1 = 0) {
    for (int i = 0; i < n; ++i) {
      Settings.PlayerBits(0, pad1, nullptr, nullptr);
      Settings.PlayerBits(1, 0, nullptr, nullptr);
      Settings.UpdateHW();
      theGameCart.RunFrame();
    }
  }
  testsupport::TempDisc disc;
};

TEST_F(Game, SoundTableRecords) {
  int rows = 0, previous = 0, music = 0;
  for (; SoundCrund::DATA[rows].id != -1; ++rows) {
    EXPECT_GE(SoundCrund::DATA[rows].id, previous) << rows;
    previous = SoundCrund::DATA[rows].id;
    music += SoundCrund::DATA[rows].action == 19;
  }
  EXPECT_EQ(rows + 1, 79);
  EXPECT_EQ(music, 14);
  EXPECT_EQ(SoundCrund::DATA[rows - 1].id, 255);
  EXPECT_STREQ(SoundCrund::DATA[1].file.name, "02btune2.wav");
  EXPECT_STREQ(SoundCrund::DATA[2].file.name, "02endt~1.wav");
  EXPECT_STREQ(Soundit.PathName(), "..\\..\\..\\..\\Sound\\Crundel\\");
}

// The program starts, its frame reaches the surface through the plane, and
// the shot it sounds when player 1's right stick is pushed plays through the
// sample player and the mixer (880 Hz).
TEST_F(Game, FramesPictureAndSound) {
  EXPECT_EQ(theGameCart.MissingBoard(), nullptr);
  frames(12);
  std::vector<uint16_t> surface(1024 * 512, 0xFFFF);
  gVideo = surface.data();
  gWidth = 1024;
  gHeight = 512;
  gPixSize = 2;
  theGameCart.UpdateDibs(-1);
  for (int y : {0, 7, 100, 255})
    for (int x : {0, 9, 150, 399}) EXPECT_EQ(surface[y * 1024 + x], crund::frame[y][x]) << x << "," << y;
  EXPECT_EQ(surface[256 * 1024], 0xFFFF);
  EXPECT_EQ(surface[400], 0xFFFF);
  soundtest::mix(48000);  // past the start tune's first notes
  frames(1, 0x4000);
  const soundtest::Mixed mixed = soundtest::mix(4800);
  EXPECT_GT(soundtest::nonSilent(mixed.left), 4000);
  EXPECT_NEAR(soundtest::zeroCrossingHz(mixed.left, 48000), 880, 20);
}

TEST_F(Game, PausesAndTheFaultPauseEndsWithAReset) {
  frames(2);
  theGameCart.Pause(2);
  EXPECT_TRUE(CGame::IsPaused());
  theGameCart.UnPause(2);
  machine::op_nothing(0);  // an unregistered opcode pauses with 0x8000
  EXPECT_EQ(CGame::m_Paused, CGame::kFaultPause);
  theGameCart.ResetBoard();
  EXPECT_EQ(CGame::m_Paused, 0);
}

// A later switch to the game resets the processor and the board but does not
// load the ROM images or the CMOS image again.
TEST_F(Game, SecondStartResetsWithoutReloading) {
  frames(3);
  machine::poke16(0xFFE40000, 0x1234);
  crund::cmosBankPage(3)[0] = 0x77;
  theGameCart.ResetBoard();
  EXPECT_EQ(machine::peek16(0xFFE40000), 0x1234);
  EXPECT_EQ(crund::cmosBankPage(3)[0], 0x77);
  EXPECT_EQ(machine::GetPC(), 0xFFE00000u);
  EXPECT_EQ(machine::GRAPHICS_FLAG, 0u);
  frames(3);
  EXPECT_EQ(machine::GRAPHICS_FLAG, 1u);
}

// A start after frames that wrote the board's memory finds it as the first
// start did (the graphics banks, the page after them, work RAM, the program)
// and draws the same frames.
TEST_F(Game, AnotherStartFindsTheMemoryAsTheFirst) {
  constexpr uint32_t kBanksEnd = crund::kGraphicsRom + 8u * 3 * crund::kGraphicsBankBytes;
  const uint32_t probes[] = {crund::kGraphicsRom, kBanksEnd - 16, kBanksEnd, kBanksEnd + 0x1000, 0x1000000,
                             crund::kProgramRom + 0x100, 0xFFFFFFF0};
  const auto memory = [&] {
    std::vector<uint16_t> words;
    for (uint32_t a : probes) words.push_back(machine::peek16(a));
    return words;
  };
  const std::vector<uint16_t> first = memory();
  frames(3);
  std::vector<uint16_t> picture(&crund::frame[0][0], &crund::frame[0][0] + crund::kFrameWidth * crund::kFrameHeight);
  for (uint32_t a : probes) machine::poke16(a, 0xA55A);
  soundtest::powerOffSound();
  start(true);
  EXPECT_EQ(memory(), first);
  frames(3);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), &crund::frame[0][0]));
}

TEST_F(Game, SettingsBridge) {
  frames(2);
  uint8_t settings[1] = {2};
  theSettings->SetDifficulty(4, 0, 0, settings, 0);
  EXPECT_EQ(GET_ADJ(13), 3u);
  EXPECT_EQ(GET_ADJ(15), 4u);
  EXPECT_EQ(theSettings->GetPlayState(), 1);  // the program puts player 1 in play
  theSettings->ResetHighScores();
  uint8_t block[320];
  theSettings->ReadHighScores(block, 320);
  EXPECT_EQ(std::memcmp(block, crund::defaultHS, 320), 0);
  Settings.PlayerBits(1, 0x10, nullptr, nullptr);
  Settings.UpdateHW();
  EXPECT_EQ(machine::peek16(crund::kInputPort + 16), 0xFFDF);
}

TEST_F(Game, MissingProgramRomStopsTheBoard) {
  soundtest::powerOffSound();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  start(false);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  ASSERT_NE(theGameCart.MissingBoard(), nullptr);
  EXPECT_NE(std::string(theGameCart.MissingBoard()).find("fixedcpu.KLD"), std::string::npos);
}

}  // namespace
