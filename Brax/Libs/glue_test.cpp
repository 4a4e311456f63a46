// The glue of the board programs through the game interface, on the board
// program of a board that is not built yet (GRAS here): the CMOS window, the
// menu's share, the placeholder screen, and the pause steps and pad maps
// every program's UpdateControls uses.
#include "glue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "BraxSettings.h"
#include "ControlMaps.h"
#include "Game.h"
#include "board_program.h"
#include "game_interface.h"
#include "game_table.h"
#include "archive_writer.h"
#include "disc_builder.h"
#include "menu_catalogue.h"
#include "shell.h"
#include "sound_fixtures.h"

namespace {

constexpr int kGras = 25;
constexpr uint32_t kStart = 0x10, kSelect = 0x20, kCross = 0x40000, kCircle = 0x80000;
constexpr uint32_t kTriangle = 0x100000, kSquare = 0x200000;

class Glue : public ::testing::Test {
protected:
  void SetUp() override { actAsBoardProgram(kGras); }
  uint32_t controls[4] = {};
  uint16_t xaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
  uint16_t yaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
};

TEST_F(Glue, OwnGameOpensItsWindowAndTheMenuSetsTheSound) {
  EmulatorVolume = 3;
  EmulatorStereo = 0;
  InitEmulator(kMenuGame, nullptr, nullptr);
  EXPECT_EQ(EmulatorVolume, 9);
  EXPECT_EQ(EmulatorStereo, 1);

  uint8_t* rom = nullptr;
  EXPECT_EQ(LoadROMData(kGras, &rom, &rom), 0);
  InitEmulator(kGras, nullptr, nullptr);
  EXPECT_EQ(CMOS, CMOSData);
  EXPECT_EQ(CMOSDataSize, 75);
  EXPECT_EQ(cmosAccessDelay, 55);
  EXPECT_EQ(gBraxFrameCounter, 0);
  EXPECT_EQ(GetGamePlayers(kGras), 35);
  EXPECT_EQ(GetGamePlayers(0), 35);
}

TEST_F(Glue, ABoardThatDoesNotRunLeavesTheSavedScoresAsTheyWere) {
  InitEmulator(kGras, nullptr, nullptr);
  for (int i = 0; i < CMOSDataSize; ++i) CMOS[i] = uint8_t(i + 1);
  const std::vector<uint8_t> saved(CMOS, CMOS + CMOSDataSize);
  EmulatorWriteCMOS(kGras);
  for (int frame = 0; frame < 80; ++frame) DoCPU(kGras, controls, xaxis, yaxis);
  ClearScores(kGras);
  EmulatorReadCMOS(kGras);
  EXPECT_EQ(std::vector<uint8_t>(CMOS, CMOS + CMOSDataSize), saved);
  EXPECT_EQ(cmosPendingOperation, kCmosNone);
  EXPECT_EQ(gBraxFrameCounter, 0);  // no frame of a board that does not run
}

TEST_F(Glue, PlaceholderScreenShowsBackdropBandAndText) {
  InitEmulator(kGras, nullptr, nullptr);
  constexpr int kWidth = 1024, kHeight = 512;
  std::vector<uint16_t> surface(size_t(kWidth) * kHeight, 0xFFFF);
  UpdateFrame(kGras, reinterpret_cast<uint8_t*>(surface.data()), kWidth, kHeight);
  EXPECT_EQ(gPixSize, 2);
  const uint16_t backdrop = 3 | 3 << 5 | 5 << 10, band = 7 | 8 << 5 | 11 << 10, ink = 29 | 29 << 5 | 29 << 10;
  EXPECT_EQ(surface[5 * kWidth + 5], backdrop);
  EXPECT_EQ(surface[230 * kWidth + 330], backdrop);
  EXPECT_EQ(surface[120 * kWidth + 2], band);  // the band is centred on the 240-row picture
  int inked = 0;
  for (int row = 84; row < 156; ++row)
    for (int x = 0; x < 336; ++x) inked += surface[size_t(row) * kWidth + x] == ink;
  EXPECT_GT(inked, 200);
}

// A reason wider than the 336-pixel picture wraps inside it: no ink at or
// past its edges, and the band grows to hold the lines.
TEST_F(Glue, PlaceholderTextFitsThePicture) {
  InitEmulator(kGras, nullptr, nullptr);
  constexpr int kWidth = 1024, kHeight = 512;
  std::vector<uint16_t> surface(size_t(kWidth) * kHeight, 0xFFFF);
  UpdateFrame(kGras, reinterpret_cast<uint8_t*>(surface.data()), kWidth, kHeight);
  const uint16_t ink = 29 | 29 << 5 | 29 << 10;
  const char* kLines[] = {"This board is not built yet.",
                          "archive Graskellons-with-a-long-name.sr is not an archive; the board does not run",
                          "ROM member pfmobemu.grs is too short; the board does not run; and then some more words "
                          "that go on and on well past two lines of text in this narrow picture"};
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    DrawPlaceholderScreen(line);
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int row = 0; row < kHeight; ++row)
      for (int x = 0; x < kWidth; ++x)
        if (surface[size_t(row) * kWidth + x] == ink) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, row);
          bottom = std::max(bottom, row);
        }
    EXPECT_GE(left, 8);
    EXPECT_LT(right, 336 - 8);
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, 240);
    EXPECT_GT(right - left, 150) << "the text is there";
  }
}

// A graphics member loads whole; a missing or short one leaves its tiles
// blank, says so in one line (unless the board does not run anyway), and the
// board runs on.
TEST_F(Glue, GraphicsMembersLoadWholeOrLeaveBlankTiles) {
  const char* const notBuilt = theGame->MissingBoard();
  theGame->SetMissingBoard(nullptr);  // as a board that runs
  testsupport::TempDisc disc;
  soundtest::powerOnSound(disc, testsupport::ArchiveWriter()
                                    .add("exact.grs", testsupport::patternBytes(64, 1))
                                    .add("longer.grs", testsupport::patternBytes(80, 2))
                                    .add("short.grs", testsupport::patternBytes(63, 3)));
  struct Case {
    const char* member;
    bool loaded;
    const char* line;
  };
  const Case kCases[] = {
      {"exact.grs", true, ""},
      {"longer.grs", true, ""},
      {"short.grs", false, "GRAS: graphics member short.grs is too short; its tiles are blank\n"},
      {"gone.grs", false, "GRAS: graphics member gone.grs is missing; its tiles are blank\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.member);
    std::vector<uint8_t> tiles(68, 0xEE);
    testing::internal::CaptureStdout();
    EXPECT_EQ(BraxLoadGraphics(c.member, tiles.data(), 64), c.loaded);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find(c.line), 0u) << printed;
    EXPECT_EQ(printed.find("GRAS:", 1), std::string::npos) << printed;
    const uint8_t seed = c.member[0] == 'e' ? 1 : 2;
    for (size_t i = 0; i < 64; ++i)
      ASSERT_EQ(tiles[i], c.loaded ? testsupport::patternBytes(64, seed)[i] : 0) << i;
    EXPECT_EQ(tiles[64], 0xEE);  // nothing past the tiles
  }
  theGame->SetMissingBoard(notBuilt);
  std::vector<uint8_t> tiles(64, 0xEE);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(BraxLoadGraphics("gone.grs", tiles.data(), 64));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(tiles, std::vector<uint8_t>(64, 0));
  soundtest::powerOffSound();
}

// A settings object whose players in play the test chooses.
class PlayersSettings : public GameProps {
public:
  PlayersSettings() : GameProps(4, nullptr, nullptr, nullptr) {}
  int GetPlayState() override { return players; }
  int players = 0;
};

class PauseSteps : public Glue {
protected:
  void SetUp() override {
    Glue::SetUp();
    previous = theSettings;
    settings = new PlayersSettings;
  }
  void TearDown() override {
    delete settings;
    theSettings = previous;
  }
  // One DoCPU's pause steps with the given pads held.
  bool step(std::initializer_list<uint32_t> held) {
    int pad = 0;
    for (uint32_t word : held) controls[pad++] = word;
    for (; pad < 4; ++pad) controls[pad] = 0;
    return BraxControlPause(kGras, controls, players, combined);
  }
  PlayersSettings* settings = nullptr;
  GameProps* previous = nullptr;
  int32_t players = 0;
  uint32_t combined = 0;
};

TEST_F(PauseSteps, TwoPlayersPressingStartTogetherPauseForTheLowerPad) {
  settings->players = 3;
  EXPECT_TRUE(step({kCross, kCircle}));
  EXPECT_EQ(combined, kCross | kCircle);
  EXPECT_FALSE(step({kStart, kStart}));
  EXPECT_EQ(EmulationPaused, 2);
  // Pad 1's press was not taken: it pauses on the next frame although held.
  EmulationPaused = 0;
  EXPECT_FALSE(step({kStart, kStart}));
  EXPECT_EQ(EmulationPaused, 3);
  // Held from before, nothing pauses; Start never reaches the game.
  EmulationPaused = 0;
  EXPECT_TRUE(step({kStart | kCross, kStart}));
  EXPECT_EQ(EmulationPaused, 0);
  EXPECT_EQ(combined, kCross);
}

TEST_F(PauseSteps, PadsOfPlayersNotInPlayNeitherPauseNorCount) {
  settings->players = 1;
  EXPECT_TRUE(step({0, kStart | kSelect | kCross}));
  EXPECT_EQ(EmulationPaused, 0);
  EXPECT_EQ(combined, 0u);
}

TEST_F(PauseSteps, WithTheMenuFlagStartIsAGameButtonAndOnlySelectPauses) {
  settings->players = -1;  // a negative play state counts as players 1, 2 and the flag
  EXPECT_TRUE(step({kStart, kStart}));
  EXPECT_EQ(players, 35);
  EXPECT_EQ(EmulationPaused, 0);
  EXPECT_EQ(combined, kStart);
  EXPECT_FALSE(step({kStart, kStart | kSelect}));
  EXPECT_EQ(EmulationPaused, 3);
}

TEST_F(PauseSteps, AttractModePausesOnSelectOfTheFirstPadsOnly) {
  struct Case {
    uint8_t maxPlayers;
    uint8_t chosen;
    int selectPad;
    int32_t paused;
  };
  constexpr Case kCases[] = {
      {2, 1, 0, 1},     // one player chosen: pad 0 only
      {2, 1, 1, 0},
      {2, 2, 1, 1},
      {0x42, 1, 1, 1},  // every pad of the game counts whatever was chosen
      {0x42, 1, 2, 0},
  };
  const uint8_t saved = MaxPlayers[kGras];
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.selectPad + 10 * c.maxPlayers + 1000 * c.chosen);
    actAsBoardProgram(kGras);
    MaxPlayers[kGras] = c.maxPlayers;
    EmulatorPlayers = c.chosen;
    std::vector<uint32_t> held(4, 0);
    held[size_t(c.selectPad)] = kSelect;
    EXPECT_TRUE(step({kStart}));  // Start does not pause in attract mode
    EXPECT_EQ(step({held[0], held[1], held[2], held[3]}), c.paused == 0);
    EXPECT_EQ(EmulationPaused, c.paused);
  }
  MaxPlayers[kGras] = saved;
}

TEST_F(PauseSteps, TwoPlayersChosenTurnStartIntoTheTwoPlayerStart) {
  const uint8_t saved = MaxPlayers[kGras];
  MaxPlayers[kGras] = 2;
  EmulatorPlayers = 2;
  EXPECT_TRUE(step({kStart | kCross}));
  EXPECT_EQ(combined, 0x80000000u | kCross);
  EmulatorPlayers = 1;
  EXPECT_TRUE(step({0}));
  EXPECT_TRUE(step({kStart}));
  EXPECT_EQ(combined, kStart);
  MaxPlayers[kGras] = saved;
}

TEST_F(PauseSteps, AnUnpluggedPadOfAPlayerInPlayPausesOnce) {
  settings->players = 0b101;
  EXPECT_TRUE(step({}));
  setPadPlugged(1, false);  // player 2 is not in play: no pause
  EXPECT_TRUE(step({}));
  EXPECT_EQ(EmulationPaused, 0);
  setPadPlugged(2, false);
  setPadPlugged(0, false);
  step({});
  EXPECT_EQ(EmulationPaused, 8);  // the highest pad lost
  EmulationPaused = 0;
  step({});
  EXPECT_EQ(EmulationPaused, 0);  // still out: not again
  setPadPlugged(2, true);
  step({});
  setPadPlugged(2, false);
  step({});
  EXPECT_EQ(EmulationPaused, 8);  // back and out again
}

TEST_F(Glue, MapControlsAppliesStickDpadAndButtonOptions) {
  struct Case {
    uint8_t stick, dpad;
    uint8_t map[4];  // the first four game functions; 0 = no reassignment
    uint32_t in, out;
  };
  constexpr Case kCases[] = {
      {0, 1, {0}, 0x400 | 0x8000, 0x400 | 0x8000},
      {1, 1, {0}, 0x400 | 0x8000, 0x4000 | 0x800},  // the sticks exchange
      {2, 1, {0}, 0x20000, 0x20000 | 0x2000},       // the right stick also steers the left
      {0, 0, {0}, 0x40, 0x40 | 0x400},              // the d-pad stays set as well
      {0, 2, {0}, 0x200, 0x200 | 0x20000},
      // Function 0 on Triangle, 1 on Cross, 2 on Square, 3 on Circle.
      {0, 1, {3, 1, 4, 2}, kTriangle | kSquare | kStart, kCross | kTriangle | kStart},
      {0, 1, {3, 1, 4, 2}, kCross | kCircle, kCircle | 0x200000},
      // Bytes of a damaged settings block stay inside the control word.
      {0, 1, {200, 0, 0, 0}, kCross | 0x10, 0x10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in);
    EmulatorStickMode[kGras] = c.stick;
    EmulatorDPadMode[kGras] = c.dpad;
    std::memset(ControlMap[kGras], 0, 12);
    std::memcpy(ControlMap[kGras], c.map, 4);
    if (c.map[0] != 0)
      for (int k = 4; k < 12; ++k) ControlMap[kGras][k] = 9;
    EXPECT_EQ(MapControls(kGras, c.in), c.out);
  }
}

TEST_F(Glue, MapFirePadTurnsFaceButtonsIntoStickDirections) {
  struct Case {
    uint8_t dpad;
    uint32_t in, out;
  };
  constexpr Case kCases[] = {
      {0, kCross | kSquare, kCross | kSquare | 0x4000 | 0x20000},
      {2, kCircle | kTriangle, kCircle | kTriangle | 0x800 | 0x1000},
      {1, kCross, kCross},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.dpad));
    EmulatorDPadMode[kGras] = c.dpad;
    EXPECT_EQ(MapFirePad(kGras, c.in), c.out);
  }
}

TEST_F(Glue, EmulatorDifficultySetsUpTheOptionDrivenPadMaps) {
  struct Case {
    int game;
    int32_t left, right, dpad;  // tank functions
    int32_t steer, gas;
  };
  // Option bytes 2, 3, 1: the turret-less game shifts "Left hand" and
  // "Right hand" past the turret function.
  constexpr Case kCases[] = {
      {24, kTankLeftTread, kTankRightTread, kTankMovement, 0, 0},
      {25, kTankTurret, kTankLeftTread, kTankMovement, 0, 0},
      {21, 0, 0, 0, 2, 3},
      {20, 0, 0, 0, 0, 0},
  };
  uint8_t options[8] = {2, 3, 1, 4};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.game);
    actAsBoardProgram(c.game);
    ResetControlMaps();
    EmulatorDifficulty(c.game, 3, 0, 0, options, 0);
    EXPECT_EQ(leftStickFunc, c.left);
    EXPECT_EQ(rightStickFunc, c.right);
    EXPECT_EQ(dpadFunc, c.dpad);
    EXPECT_EQ(steerMap, c.steer);
    EXPECT_EQ(gasMap, c.gas);
  }
}

TEST_F(Glue, SelectInAttractModeOfTheBoardProgramPauses) {
  InitEmulator(kGras, nullptr, nullptr);
  DoCPU(kGras, controls, xaxis, yaxis);
  controls[0] = kSelect;
  DoCPU(kGras, controls, xaxis, yaxis);
  EXPECT_EQ(EmulationPaused, 1);
}

}  // namespace
