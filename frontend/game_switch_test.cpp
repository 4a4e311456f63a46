#include "game_switch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend_power.h"
#include "game_interface.h"
#include "game_table.h"
#include "host.h"
#include "kernel.h"
#include "pad.h"
#include "pcm.h"
#include "recording_game.h"
#include "menu_frame.h"
#include "menu_layout.h"
#include "settings_block.h"
#include "shell.h"
#include "video.h"

namespace {

using Names = std::vector<std::string>;

std::vector<uint16_t> idleThenHold(int idle, int held, uint16_t buttons) {
  std::vector<uint16_t> fields(idle, 0);
  fields.insert(fields.end(), held, buttons);
  return fields;
}

class GameSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    powerOnFrontEnd();
    actAsVeskal();
  }
  void switchTo(int game) {
    newGame = game;
    SetEmulatorGame();
  }
};

TEST_F(GameSwitch, MenuSwitchRunsTheInterfaceInOrderWithoutWaiting) {
  switchTo(kMenuGame);
  EXPECT_EQ(recordedGameCallNames(),
            (Names{"EmulatorReadCMOS", "LoadROMData", "InitEmulator", "EmulatorWriteCMOS",
                   "EmulatorDifficulty"}));
  for (const GameCall& call : recordedGameCalls()) EXPECT_EQ(call.game, kMenuGame) << call.name;
  EXPECT_EQ(thisGame, kMenuGame);
  EXPECT_EQ(EmulationPaused, 0);
  // No loading screen, no press-to-start: only the final present.
  EXPECT_LE(scriptedFields(), 1);
  for (int32_t paused : pausedAtFieldEnds()) EXPECT_EQ(paused, 0);
}

TEST_F(GameSwitch, GameSwitchHandsTheOptionsAndWaitsForPressAndRelease) {
  scriptPad(1, idleThenHold(6, 3, kPadCross));
  switchTo(3);
  EXPECT_EQ(recordedGameCallNames(),
            (Names{"EmulatorReadCMOS", "LoadROMData", "InitEmulator", "EmulatorWriteCMOS",
                   "EmulatorDifficulty"}));
  const std::vector<GameCall>& calls = recordedGameCalls();
  EXPECT_EQ(calls[0].game, kMenuGame);  // the leaving game
  for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].game, 3);
  // Frane's options: lives 5, bonus 20000, vivud2 0, its settings bytes, letters 20.
  EXPECT_EQ(calls[4].arguments, (std::vector<int64_t>{5, 20000, 0, 1, 20}));
  EXPECT_EQ(thisGame, 3);
  EXPECT_EQ(EmulationPaused, 0);
  // Held as paused from the press-to-start wait until the release (field 9).
  EXPECT_GE(scriptedFields(), 9);
  const std::vector<int32_t>& paused = pausedAtFieldEnds();
  EXPECT_GE(std::count(paused.begin(), paused.end(), 1), 8);
  EXPECT_EQ(paused.back(), 0);
  EXPECT_EQ(SurfaceAlpha[0], 255);
  EXPECT_EQ(UsesPaletteAlpha[0], 0);
}

// What surface 0 holds at each field end while probing: 'L' the loading
// screen with its "Loading" line, 'S' with the "Start" prompt shown, '-' with
// neither. A line is there when its place holds text: pixels of the screen's
// text colour (its darkest, index 0) among others.
bool probingLoadingScreen;
std::string loadingScreenAtFieldEnds;

bool textIn(const uint8_t* surface, int x0, int y0, int x1, int y1) {
  int ink = 0, other = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) (surface[y * 1024 + x] == 0 ? ink : other) += 1;
  return ink > 20 && other > 20;
}

void probeLoadingScreen() {
  if (!probingLoadingScreen) return;
  const uint8_t* surface = surfaces[0];
  // "Loading Frane. . ." centred at (320, 444); "Start" in the Start box at
  // (254, 369), 11 rows above its middle.
  const int startTop = ControlPicturePos[8][1] + 32 - 21;
  loadingScreenAtFieldEnds += textIn(surface, 240, 444, 400, 461)                      ? 'L'
                              : textIn(surface, 290, startTop, 332, startTop + 17) ? 'S'
                                                                                   : '-';
}

TEST_F(GameSwitch, LoadingScreenShowsTwiceThenThePromptBlinksEvery32Passes) {
  static bool listening = false;
  if (!listening) hostAddFieldListener(probeLoadingScreen);
  listening = true;
  loadingScreenAtFieldEnds.clear();
  probingLoadingScreen = true;
  scriptPad(1, idleThenHold(90, 3, kPadCross));
  switchTo(3);
  probingLoadingScreen = false;
  const std::string& seen = loadingScreenAtFieldEnds;
  // Both display buffers get the loading screen; the wait starts with the
  // prompt shown, turns it off for passes 32 to 63 and on again from 64.
  const std::string expected = "LL" + std::string(32, 'S') + std::string(32, '-') +
                               std::string(24, 'S');
  ASSERT_GE(seen.size(), expected.size());
  EXPECT_EQ(seen.substr(0, expected.size()), expected);
  // The press is answered with the prompt shown; the release wait draws
  // nothing; the cleared surfaces are presented once at the end.
  EXPECT_EQ(seen.find_first_not_of('S', expected.size()), seen.size() - 1) << seen;
  EXPECT_EQ(seen.back(), '-');
}

// Whether PCM output was playing at each game-interface call.
std::vector<int> playingAtCalls;
void notePlaying(const GameCall&) { playingAtCalls.push_back(directPCM.IsPlaying); }

TEST_F(GameSwitch, SoundIsPausedWhileTheGameIsLoadedAndResumedAfter) {
  struct Case {
    const char* what;
    int game;
  };
  constexpr Case kCases[] = {{"menu", kMenuGame}, {"game", 6}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    powerOnFrontEnd();
    actAsVeskal();
    DirectPCM_Play();
    playingAtCalls.clear();
    setGameCallObserver(notePlaying);
    scriptPad(1, idleThenHold(4, 2, kPadCross));
    switchTo(c.game);
    setGameCallObserver(nullptr);
    EXPECT_EQ(playingAtCalls, std::vector<int>(5, 0));
    EXPECT_EQ(directPCM.IsPlaying, 1);
  }
}

TEST_F(GameSwitch, OptionValuesAreTheLiveOnes) {
  const uint8_t lives = DefaultLives[7];
  DefaultLives[7] = 9;
  scriptPad(1, idleThenHold(4, 2, kPadStart));
  switchTo(7);
  DefaultLives[7] = lives;
  ASSERT_EQ(recordedGameCalls().size(), 5u);
  EXPECT_EQ(recordedGameCalls()[4].arguments[0], 9);
}

TEST_F(GameSwitch, CrossOnThePadFourStartsTheGame) {
  scriptPad(4, idleThenHold(6, 2, kPadCross));
  switchTo(5);
  EXPECT_EQ(thisGame, 5);
  EXPECT_GE(scriptedFields(), 8);
}

TEST_F(GameSwitch, ButtonHeldWhenTheWaitBeginsOnlyNeedsItsRelease) {
  // Cross held from the first field: the first pad read counts as a press.
  scriptPad(1, idleThenHold(0, 12, kPadCross));
  switchTo(1);
  EXPECT_EQ(thisGame, 1);
  EXPECT_GE(scriptedFields(), 12);
  EXPECT_LE(scriptedFields(), 14);
}

TEST_F(GameSwitch, LeavingGameIsStoredAndTheNewOneRestored) {
  setRecordingCmos(3, 1024, 0xAB);
  scriptPad(1, idleThenHold(4, 2, kPadCross));
  switchTo(3);
  // Back to the menu: Frane's window goes into its slot.
  switchTo(kMenuGame);
  EXPECT_EQ(SaveBuffer[3], 1);
  EXPECT_EQ(SaveBuffer[ScoreSlotOffset(3)], 0xAB);
  EXPECT_EQ(SaveBuffer[ScoreSlotOffset(3) + 1023], 0xAB);
  // And comes back into a fresh window when Frane is switched in again.
  setRecordingCmos(3, 1024, 0x00);
  scriptPad(1, idleThenHold(4, 2, kPadCross));
  clearRecordedGameCalls();
  switchTo(3);
  EXPECT_EQ(recordingCmosBuffer()[0], 0xAB);
  EXPECT_EQ(recordingCmosBuffer()[1023], 0xAB);
}

TEST_F(GameSwitch, FirstSwitchStoresNothing) {
  // At start-up thisGame is the menu, even where a window already exists.
  static uint8_t window[64];
  std::fill(std::begin(window), std::end(window), 0x5A);
  CMOS = window;
  CMOSDataSize = sizeof window;
  scriptPad(1, idleThenHold(4, 2, kPadCross));
  switchTo(4);
  for (int g = 0; g < 26; ++g) EXPECT_EQ(SaveBuffer[g], 0) << g;
}

TEST_F(GameSwitch, VivudOpensTheBonusPageOfTheLastGame) {
  struct Case {
    int lastGame;
    int category;
  };
  constexpr Case kCases[] = {{3, 3}, {7, 2}, {12, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lastGame);
    actAsVivud();
    vivud_material = 0;
    first_vivud = 0;
    // Page positions left by another game's (longer) lists.
    trivia_page = 7;
    history_skip_lines = 12;
    EmulatorLastGame = c.lastGame;
    switchTo(kMenuGame);
    EXPECT_EQ(VivudCategory, c.category);
    EXPECT_EQ(vivud_material, 1);
    EXPECT_EQ(first_vivud, 1);
    EXPECT_EQ(trivia_page, 0);
    EXPECT_EQ(history_skip_lines, 0);
  }
}

TEST_F(GameSwitch, VeskalLeavesTheBonusPagesAlone) {
  EmulatorLastGame = 3;
  switchTo(kMenuGame);
  EXPECT_EQ(vivud_material, 0);
  EXPECT_EQ(first_vivud, 0);
}

TEST_F(GameSwitch, BoardProgramAskedForAGameOfVeskalStartsItBeforeAnythingElse) {
  actAsBoardProgram(20);
  recordProgramExecutions();
  EmulationPaused = 5;
  switchTo(3);
  ASSERT_EQ(recordedExecutions().size(), 1u);
  EXPECT_EQ(recordedExecutions()[0].path, "cdrom0:\\VESKAL.ELF;1");
  EXPECT_TRUE(recordedGameCalls().empty());
  EXPECT_EQ(EmulationPaused, 5);
  EXPECT_EQ(thisGame, kMenuGame);
}

TEST_F(GameSwitch, BoardProgramSwitchesItsOwnGameInItsVideoMode) {
  actAsBoardProgram(16);
  scriptPad(1, idleThenHold(4, 2, kPadCross));
  switchTo(16);
  EXPECT_EQ(thisGame, 16);
  EXPECT_EQ(currentBytesPerPixel, 2);
}

TEST_F(GameSwitch, GameOutsideTheTableIsRefused) {
  testing::internal::CaptureStdout();
  switchTo(40);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(output.rfind("SetEmulatorGame,", 0), 0u);
  EXPECT_TRUE(recordedGameCalls().empty());
  EXPECT_EQ(newGame, thisGame);
}

}  // namespace
