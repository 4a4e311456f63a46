// TIVVERY's game class and the glue around it, through the game interface:
// what the first and later InitEmulator do, the frames of a DoCPU, the
// deferred high-score transfers, and the mended faults (a stopped program's
// pause lifted by the next reset, missing members shown on the placeholder
// screen, the processor's clock kept across drawing).
#include <cstring>
#include <filesystem>

#include "CGameCart.h"
#include "CSound.h"
#include "SetupTivvery.h"
#include "TivveryPlanes.h"
#include "Sound65.h"
#include "game_interface.h"
#include "generic68.h"
#include "glue.h"
#include "machine68.h"
#include "program.h"
#include "shell.h"
#include "sound_fixtures.h"
#include "tivvery_board.h"
#include "tivvery_content.h"
#include "board_program.h"
#include "tivvery_fixture.h"
#include "tivvery_program.h"
#include "pads.h"

namespace tivvery_test {
namespace {

using namespace tivvery;

// What the glue's window holds for a saved table whose best entry is ZED's 99990.
std::vector<uint8_t> savedTable() {
  std::vector<uint8_t> block(InputSettings::defaultHS.begin(), InputSettings::defaultHS.end());
  std::memcpy(block.data(), "ZED\x00\x09\x99\x90", 7);
  return block;
}

class Game : public TivveryTest {};

// Every start decodes the sprite ROM into the same tiles, whatever start
// came before it.
TEST_F(Game, AStartAfterOneWithAChangedSpriteRomDecodesAsTheFirst) {
  expectStartsAlike(standardArchive(), kObjectRom, [] {
    return std::vector<uint8_t>(std::begin(theGameCart.tiles), std::end(theGameCart.tiles));
  });
}

TEST_F(Game, SpriteRomBytesBecomeInvertedNibblePixels) {
  struct Case {
    uint8_t rom, first, second;
  };
  constexpr Case kCases[] = {{0x12, 14, 13}, {0x00, 15, 15}, {0xFF, 0, 0}, {0xA5, 5, 10}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.rom));
    uint8_t rom[32];
    std::memset(rom, c.rom, sizeof rom);
    uint8_t pixels[64];
    CGameCart::DeTivvery(pixels, rom, 1);
    EXPECT_EQ(pixels[0], c.first);
    EXPECT_EQ(pixels[1], c.second);
    EXPECT_EQ(pixels[63], c.second);
  }
}

TEST_F(Game, FirstInitBuildsEverythingLaterOnesResetOnlyTheBoard) {
  writeArchive();
  EmulatorVolume = 4;
  boot();
  EXPECT_EQ(braxInitFlag, 1u);
  EXPECT_EQ(EmulatorVolume, 9);
  ASSERT_NE(theGameCart.planes[CGame::PlayField], nullptr);
  ASSERT_NE(theGameCart.planes[CGame::Sprites], nullptr);
  EXPECT_EQ(theGameCart.planes[CGame::Alpha], nullptr);
  EXPECT_EQ(theGameCart.planes[CGame::Extra], nullptr);
  EXPECT_EQ(theGameCart.tiles[64 * 1 + 8 * 5 + 5], 15);  // the ball's highlight
  frames(30);
  const auto* field = theGameCart.planes[CGame::PlayField];
  uint8_t* const image = generic68::prog_space;
  std::vector<uint8_t> bitmap(at(kBitmap), at(kBitmap) + 512 * 240);
  *at(0x300100) = 0x5A;

  EmulatorVolume = 4;
  InitEmulator(kTivvery, nullptr, nullptr);
  EXPECT_EQ(EmulatorVolume, 4);  // set by the first call only
  EXPECT_EQ(theGameCart.planes[CGame::PlayField], field);
  EXPECT_EQ(generic68::prog_space, image);
  EXPECT_EQ(*at(0x300100), 0x5A);  // RAM keeps its contents
  EXPECT_EQ(std::vector<uint8_t>(at(kBitmap), at(kBitmap) + 512 * 240), bitmap);
  EXPECT_EQ(generic68::MPC, 0x400u + 0);  // restarted at the reset address
  EXPECT_EQ(gBraxFrameCounter, 0);
  EXPECT_EQ(theGameCart.initialDelay, 0);  // the board reset does not reset the game object
  theGameCart.Reset();
  EXPECT_EQ(theGameCart.initialDelay, 240);
}

TEST_F(Game, ADoCPURunsTheSkippedFramesAndThenOne) {
  writeArchive();
  boot();
  frame();
  EXPECT_EQ(gBraxFrameCounter, 1);
  gFrameSkip = 527;
  frame();
  EXPECT_EQ(gBraxFrameCounter, 528);
  EXPECT_EQ(gFrameSkip, 1);
  frame();
  EXPECT_EQ(gBraxFrameCounter, 529);
}

// A program ROM that draws the rows the logo skip looks for (our stand-in
// tables logoHeader and logoLine, copied by a loop of its own into the
// bitmap): the next drawing clears the bitmap and the next DoCPU runs the
// logo's 527 frames at once.
TEST_F(Game, ALogoDrawnByTheProgramRunsItsFramesAtOnce) {
  constexpr uint32_t kTables = 0x10000;
  std::vector<uint8_t> rom(kProgramRomBytes, 0);
  rom[6] = 0x04;  // reset: the program at 0x400
  const uint16_t program[] = {
      0x41F9, 0x0001, 0x0000,  // LEA $10000,A0: the tables
      0x43F9, 0x0020, 0x0004,  // LEA $200004,A1: the bitmap
      0x720E,                  // MOVEQ #14,D1: 15 rows
      0x303C, 0x00EF,          // MOVE.W #239,D0: 240 bytes a row
      0x12D8,                  // MOVE.B (A0)+,(A1)+
      0x51C8, 0xFFFC,          // DBRA D0 to the move
      0x43E9, 0x0110,          // LEA 272(A1),A1: the next row
      0x51C9, 0xFFF0,          // DBRA D1 to the row
      0x60FE,                  // BRA to itself
  };
  for (size_t i = 0; i < std::size(program); ++i) {
    rom[0x400 + 2 * i] = uint8_t(program[i] >> 8);
    rom[0x400 + 2 * i + 1] = uint8_t(program[i]);
  }
  for (int r = 0; r < kLogoRows; ++r) std::copy(logoHeader[r].begin(), logoHeader[r].end(), &rom[kTables + r * kLogoWidth]);
  std::copy(logoLine.begin(), logoLine.end(), &rom[kTables + kLogoRows * kLogoWidth]);
  writeArchive(board68test::replaced(standardArchive(), kProgramRom, rom));
  boot();
  frames(2);
  EXPECT_EQ(std::memcmp(at(kBitmap + kLogoRows * 512), logoLine.data(), kLogoWidth), 0);
  draw();
  EXPECT_EQ(gFrameSkip, kLogoFrameSkip);
  EXPECT_EQ(std::vector<uint8_t>(at(kBitmap), at(kBitmap) + kLogoClearBytes), std::vector<uint8_t>(kLogoClearBytes, 0));
  frame();
  EXPECT_EQ(gBraxFrameCounter, 2 + 527);
  draw();
  frame();
  EXPECT_EQ(gBraxFrameCounter, 2 + 527 + 1);  // the program drew it once
}

// The pads reach the board after the DoCPU's frames: the game sees a press
// in the frames of the next DoCPU.
TEST_F(Game, PadsReachTheBoardAfterTheFramesOfTheirDoCPU) {
  writeArchive();
  boot();
  frames(30);  // the program draws its screen first
  frame({0x10});  // Start: a round begins in the next DoCPU's frames
  EXPECT_EQ(*at(kStartPort) & 1, 0);
  EXPECT_EQ(*at(kInPlay), 0);
  frame();
  EXPECT_EQ(*at(kInPlay), 1);
  EXPECT_EQ(Settings.GetPlayState(), 0b001);
  frame({0, ControlCross});  // player 2 joins
  EXPECT_EQ(*at(kPlayer2Port) & 1, 0);
  EXPECT_EQ(Settings.GetPlayState(), 0b001);
  frame();
  EXPECT_EQ(Settings.GetPlayState(), 0b011);
}

class Cmos : public Game {
protected:
  void SetUp() override {
    Game::SetUp();
    writeArchive();
  }
  // Boots with the window holding `window` (the slot the front end copies in).
  void bootWith(const std::vector<uint8_t>& window) {
    InitEmulator(kTivvery, nullptr, nullptr);
    std::memcpy(CMOS, window.data(), window.size());
    EmulatorWriteCMOS(kTivvery);
  }
  std::vector<uint8_t> table() const { return std::vector<uint8_t>(at(kHighScores), at(kHighScores) + 150); }
};

TEST_F(Cmos, ASavedTableReachesTheGameAfter241Frames) {
  bootWith(savedTable());
  EXPECT_EQ(CMOSDataSize, 150);
  EXPECT_EQ(cmosPendingOperation, kCmosWrite);
  frames(240);
  EXPECT_NE(table(), savedTable());
  EXPECT_EQ(cmosPendingOperation, kCmosWrite);
  frame();
  EXPECT_EQ(table(), savedTable());
  EXPECT_EQ(cmosPendingOperation, kCmosNone);
  // Reading now is at once.
  std::memset(CMOS, 0, 150);
  EmulatorReadCMOS(kTivvery);
  EXPECT_EQ(std::vector<uint8_t>(CMOS, CMOS + 150), savedTable());
}

TEST_F(Cmos, ANeverSavedSlotGivesTheDefaultTable) {
  bootWith(std::vector<uint8_t>(150, 0));
  EXPECT_EQ(cmosPendingOperation, kCmosReset);
  frames(240);
  std::memset(at(kHighScores), 0x11, 150);
  frame();
  EXPECT_EQ(table(), std::vector<uint8_t>(InputSettings::defaultHS.begin(), InputSettings::defaultHS.end()));
}

// Only a window of all zero bytes is a slot never saved: one with a zero
// first byte (or zeros up to its last byte) is a table, loaded as it is.
TEST_F(Cmos, AWindowWithAnyByteSetIsLoaded) {
  for (size_t set : {size_t(1), size_t(149)}) {
    SCOPED_TRACE(set);
    std::vector<uint8_t> window(150, 0);
    window[set] = 0x42;
    bootWith(window);
    EXPECT_EQ(cmosPendingOperation, kCmosWrite);
    frames(241);
    EXPECT_EQ(table(), window);
  }
}

TEST_F(Cmos, LeavingEarlyKeepsTheWindowAndTheLaterRequestReplacesTheEarlier) {
  bootWith(savedTable());
  frames(100);
  EmulatorReadCMOS(kTivvery);
  EXPECT_EQ(cmosPendingOperation, kCmosRead);
  EXPECT_EQ(std::vector<uint8_t>(CMOS, CMOS + 150), savedTable());
  frames(141);  // the pending read, not the write, runs at frame 241
  EXPECT_EQ(cmosPendingOperation, kCmosNone);
  EXPECT_NE(table(), savedTable());
  EXPECT_EQ(std::vector<uint8_t>(CMOS, CMOS + 150), table());
}

// A program that stops at an unregistered opcode pauses itself and its sound;
// the next board reset (the next InitEmulator) lifts that pause.
TEST_F(Game, TheNextBoardResetLiftsThePauseOfAnUnregisteredOpcode) {
  auto archive = standardArchive();
  writeArchive(archive);
  boot();
  frames(3);
  Soundit.BaseAction(11);  // a sample plays
  EXPECT_GT(soundtest::nonSilent(soundtest::mix(800).left), 0);
  pokeW(0x8000, 0xA000);  // line A: no handler
  generic68::MPC = 0x8000;
  frame();
  EXPECT_EQ(CGame::m_Paused, CGame::kFaultPause);
  EXPECT_EQ(MasterPaused, 1);
  EXPECT_EQ(soundtest::nonSilent(soundtest::mix(800).left), 0);
  EXPECT_FALSE(Soundit.Sound(12)->Play());

  InitEmulator(kTivvery, nullptr, nullptr);
  EXPECT_EQ(CGame::m_Paused, 0);
  EXPECT_EQ(MasterPaused, 0);
  Soundit.BaseAction(12);
  EXPECT_GT(soundtest::nonSilent(soundtest::mix(800).left), 0);
}

// A second InitInstance keeps the memory image: neither made again nor cleared.
TEST_F(Game, InitInstanceAgainKeepsTheMemoryImage) {
  writeArchive();
  boot();
  frames(3);
  uint8_t* const image = generic68::prog_space;
  *at(0x300100) = 0x5A;
  *at(kBitmap + 1000) = 0xA5;
  theGameCart.InitInstance();
  EXPECT_EQ(generic68::prog_space, image);
  EXPECT_EQ(*at(0x300100), 0x5A);
  EXPECT_EQ(*at(kBitmap + 1000), 0xA5);
  ASSERT_NE(theGameCart.planes[CGame::PlayField], nullptr);
  frames(3);
  EXPECT_EQ(theGameCart.MissingBoard(), nullptr);
}

TEST_F(Game, DrawingKeepsTheProcessorsCycleCount) {
  writeArchive();
  boot();
  frames(3);
  generic68::clocks = 1234;
  draw();
  EXPECT_EQ(generic68::clocks, 1234);
}

// Damaged archives: a board that cannot run says so once and shows the
// placeholder screen; no frame runs and the saved scores stay as they were.
// Without its sprite graphics the board runs on with blank sprites.
TEST_F(Game, MissingOrDamagedMembersShowThePlaceholder) {
  const testsupport::ArchiveWriter standard = standardArchive();
  auto without = [&](const char* member) { return board68test::without(standard, member); };
  auto replaced = [&](const char* member, std::vector<uint8_t> bytes) {
    return board68test::replaced(standard, member, bytes);
  };
  testsupport::ArchiveWriter noSamples;
  for (const testsupport::ArchiveMember& m : standard.members())
    if (m.name.size() < 4 || m.name.substr(m.name.size() - 4) != ".wav")
      noSamples.add(m.name, m.bytes, m.param1, m.param2, m.param3);
  // The first sample the program loads is named (the "*" in the line).
  const char* noSamplesLine =
      "CSound, ..\\..\\..\\..\\Sound\\Tivvery\\*: no such member (other members missing from its folder go "
      "unnamed)\n";
  auto matches = [](const std::string& printed, const char* line) {
    const std::string pattern = line;
    const size_t star = pattern.find('*');
    if (star == std::string::npos) return printed == pattern;
    const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return printed.size() > head.size() + tail.size() && printed.rfind(head, 0) == 0 &&
           printed.compare(printed.size() - tail.size(), tail.size(), tail) == 0 &&
           printed.find('\n') == printed.size() - 1;
  };
  struct Case {
    const char* what;
    bool archive;
    testsupport::ArchiveWriter members;
    const char* line;     // on the placeholder screen; null: the board runs
    const char* printed;  // the one line printed
    std::vector<uint8_t> file{};  // an archive file of these bytes instead of `members`
  };
  const Case kCases[] = {
      {"no archive", false, {}, "archive Tivvery.sr cannot be opened; the board does not run",
       "Could not open cdrom0:\\DATA\\TIVVERY.SR;1\n"},
      {"seven bytes of garbage", true, {}, "archive Tivvery.sr is not an archive; the board does not run",
       "archive: Tivvery.sr is not an archive (no record count, record size and base at its start)\n",
       {0xD9, 0xB4, 0x1D, 0x1C, 0x7E, 0xA3, 0x8A}},
      {"index past the end", true, {}, "archive Tivvery.sr is damaged; the board does not run",
       "archive: Tivvery.sr is damaged (index runs past the end of the file)\n", testsupport::bytesOf("1 30 0\n")},
      {"no program ROM", true, without(kProgramRom), "ROM member fixedcpu.Tiv is missing; the board does not run",
       "TIVVERY: ROM member fixedcpu.Tiv is missing; the board does not run\n"},
      {"short program ROM", true, replaced(kProgramRom, std::vector<uint8_t>(1000, 0x4E)),
       "ROM member fixedcpu.Tiv is too short; the board does not run",
       "TIVVERY: ROM member fixedcpu.Tiv is too short; the board does not run\n"},
      {"empty program ROM", true, replaced(kProgramRom, {}), "ROM member fixedcpu.Tiv is empty; the board does not run",
       "TIVVERY: ROM member fixedcpu.Tiv is empty; the board does not run\n"},
      {"no sprite ROM", true, without(kObjectRom), nullptr,
       "TIVVERY: graphics member mobrom.Tiv is missing; its tiles are blank\n"},
      {"short sprite ROM", true, replaced(kObjectRom, std::vector<uint8_t>(0x1FFFF, 0x00)), nullptr,
       "TIVVERY: graphics member mobrom.Tiv is too short; its tiles are blank\n"},
      {"no EEPROM image: factory contents", true, without(kEepromImage), nullptr, ""},
      // A sample folder missing whole is one line; the board runs.
      {"no samples", true, noSamples, nullptr, noSamplesLine},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    soundtest::powerOffSound();
    actAsBoardProgram(kTivvery);
    TivveryPowerOn();
    std::filesystem::remove_all(disc.root() / "DATA");
    if (!c.file.empty())
      disc.archive(archiveName, c.file);
    else if (c.archive)
      writeArchive(c.members);
    testing::internal::CaptureStdout();
    InitEmulator(kTivvery, nullptr, nullptr);
    std::memcpy(CMOS, savedTable().data(), 150);
    EmulatorWriteCMOS(kTivvery);
    frames(250);
    EmulatorReadCMOS(kTivvery);
    draw();
    const std::string printed = testing::internal::GetCapturedStdout();
    if (c.line == nullptr) {
      EXPECT_EQ(theGameCart.MissingBoard(), nullptr);
      EXPECT_EQ(gBraxFrameCounter, 250);
      EXPECT_TRUE(matches(printed, c.printed)) << printed;
      // The sprites' tiles are blank (the ball's highlight is not there).
      if (std::string(c.printed).find("graphics member") != std::string::npos) {
        EXPECT_EQ(theGameCart.tiles[64 * 1 + 8 * 5 + 5], 0);
      }
      continue;
    }
    ASSERT_NE(theGameCart.MissingBoard(), nullptr);
    EXPECT_STREQ(theGameCart.MissingBoard(), c.line);
    // One line in all: no member of a bad archive, no sample, says more.
    EXPECT_TRUE(matches(printed, c.printed)) << printed;
    EXPECT_EQ(gBraxFrameCounter, 0);
    EXPECT_EQ(std::vector<uint8_t>(CMOS, CMOS + 150), savedTable());
    EXPECT_EQ(surface[5 * kWidth + 5], 3 | 3 << 5 | 5 << 10);  // the placeholder's backdrop
  }
}

}  // namespace
}  // namespace tivvery_test
