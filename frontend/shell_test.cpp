#include "shell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include "disc.h"
#include "disc_builder.h"
#include "frontend_power.h"
#include "game_table.h"
#include "handoff.h"
#include "host.h"
#include "kernel.h"
#include "pad.h"
#include "pads.h"
#include "picture_viewer.h"
#include "recording_game.h"
#include "video.h"

namespace {

using Names = std::vector<std::string>;

class EmulatorPass : public ::testing::Test {
 protected:
  void SetUp() override {
    powerOnFrontEnd();
    actAsVeskal();
    recordProgramExecutions();
  }
  // Runs the game already switched in.
  void running(int game) {
    thisGame = newGame = game;
    clearRecordedGameCalls();
  }
};

TEST_F(EmulatorPass, MenuRunsItsLogicThenRendersThreeSurfaces) {
  running(kMenuGame);
  EmulatorFrame();
  ASSERT_EQ(recordedGameCallNames(),
            (Names{"DoCPU", "UpdateFrame", "UpdateFrame", "UpdateFrame"}));
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s);
    const GameCall& call = recordedGameCalls()[1 + s];
    EXPECT_EQ(call.game, kMenuGame);
    EXPECT_EQ(call.arguments, (std::vector<int64_t>{s, 1024, 512}));
  }
}

TEST_F(EmulatorPass, FullScreenPictureHoldsTheMenuLogicButNotTheRendering) {
  running(kMenuGame);
  show_fullscreen = 1;
  EmulatorFrame();
  EXPECT_EQ(recordedGameCallNames(), (Names{"UpdateFrame", "UpdateFrame", "UpdateFrame"}));
}

TEST_F(EmulatorPass, PausedGameIsRenderedButNotRun) {
  running(3);
  EmulationPaused = 1;
  EmulatorFrame();
  EXPECT_EQ(recordedGameCallNames(), (Names{"UpdateFrame"}));
  EXPECT_EQ(EmulationPaused, 1);
}

TEST_F(EmulatorPass, PauseOverlayRunsWhilePausedAndItsResumeClearsThePause) {
  // The pause menu opens, Cross chooses Continue while its veil has faded in
  // for two passes, the veil fades out over two passes and play resumes; until
  // then each pass converts the colour arrays into the overlay's palette.
  struct Pass {
    uint32_t controls;
    int32_t pausedAfter;
    bool paletteConverted;
  };
  constexpr Pass kPasses[] = {{0, 1, true},       {0x40000, 1, true}, {0x40000, 1, true},
                              {0, 1, true},       {0, 0, false},      {0, 0, false}};
  running(3);
  EmulationPaused = 1;
  EmulatorRed[7] = 0x11;  // a colour the pause menu leaves alone
  EmulatorAlpha[7] = 255;
  for (size_t i = 0; i < std::size(kPasses); ++i) {
    SCOPED_TRACE(i);
    pausePalette[PalettePosition(7)] = 0;
    controls[0] = kPasses[i].controls;
    EmulatorFrame();
    EXPECT_EQ(EmulationPaused, kPasses[i].pausedAfter);
    EXPECT_EQ(pausePalette[PalettePosition(7)], kPasses[i].paletteConverted ? 0x80000011u : 0u);
  }
}

TEST_F(EmulatorPass, RunningGameGetsTheControlWordsThenOneSurface) {
  running(3);
  scriptPad(1, std::vector<uint16_t>(8, kPadCircle));
  // The pads need a few reads to be found and put into analog mode.
  for (int i = 0; i < 6; ++i) {
    CheckPad();
    EmulatorFrame();
  }
  const std::vector<GameCall>& calls = recordedGameCalls();
  ASSERT_EQ(calls.size(), 12u);
  EXPECT_EQ(calls[10].name, "DoCPU");
  EXPECT_EQ(calls[10].arguments[0], 0x80000);  // Circle
  EXPECT_EQ(calls[11].name, "UpdateFrame");
}

TEST_F(EmulatorPass, RequestedGameIsSwitchedInFirst) {
  running(kMenuGame);
  newGame = 2;
  scriptPad(1, std::vector<uint16_t>{0, 0, 0, 0, kPadCross, kPadCross});
  EmulatorFrame();
  const Names names = recordedGameCallNames();
  ASSERT_GE(names.size(), 7u);
  EXPECT_EQ(names[1], "LoadROMData");
  EXPECT_EQ(names[5], "DoCPU");
  EXPECT_EQ(recordedGameCalls()[5].game, 2);
}

TEST_F(EmulatorPass, MainLoopStartsVivudWhenTheMenuAsksForBonusPages) {
  running(kMenuGame);
  vivud_material = 1;
  ShellMainLoopTurn();
  ASSERT_EQ(recordedExecutions().size(), 1u);
  EXPECT_EQ(recordedExecutions()[0].path, "cdrom0:\\VEVUD.UDU;1");
}

TEST_F(EmulatorPass, VivudNeverStartsItself) {
  actAsVivud();
  running(kMenuGame);
  vivud_material = 1;
  ShellMainLoopTurn();
  EXPECT_TRUE(recordedExecutions().empty());
}

TEST_F(EmulatorPass, OnlyVivudAbortsMoviesOnCross) {
  controls[2] = 0x40000;
  EXPECT_EQ(CheckAbortMovie(), 0);
  actAsVivud();
  EXPECT_EQ(CheckAbortMovie(), 1);
  controls[2] = 0x80000;
  EXPECT_EQ(CheckAbortMovie(), 0);
}

// Start-up needs a disc with the memory card's icons, and no card inserted.
class StartUp : public EmulatorPass {
 protected:
  void SetUp() override {
    EmulatorPass::SetUp();
    disc.file("ICONS/STATIC.ICO", testsupport::patternBytes(64, 1));
    disc.file("ICONS/COPY.ICO", testsupport::patternBytes(64, 2));
    disc.file("ICONS/DELETE.ICO", testsupport::patternBytes(64, 3));
    hostSetDiscRoot(disc.path());
    setenv("TAK_CARDS", (disc.path() + "/no-cards").c_str(), 1);
    hostReloadSettings();
    testing::internal::CaptureStdout();
  }
  void TearDown() override { testing::internal::GetCapturedStdout(); }
  testsupport::TempDisc disc;
};

TEST_F(StartUp, PowerOnOpensTheMenuAfterLoadingEveryModule) {
  char path[] = "cdrom0:\\VESKAL.ELF;1";
  char* argv[] = {path};
  ShellStartUp(1, argv);
  EXPECT_EQ(thisGame, kMenuGame);
  EXPECT_EQ(kernelCallCounts().rebootRequests, 1);
  EXPECT_EQ(kernelRebootImage(), "cdrom0:\\MODULES\\IOPRP271.IMG;1");
  const Names kModules = {
      "cdrom0:\\MODULES\\MEM2MB.IRX;1", "cdrom0:\\MODULES\\SIO2MAN.IRX;1",
      "cdrom0:\\MODULES\\MCMAN.IRX;1",  "cdrom0:\\MODULES\\MCSERV.IRX;1",
      "cdrom0:\\MODULES\\PADMAN.IRX;1", "cdrom0:\\MODULES\\MTAPMAN.IRX;1",
      "cdrom0:\\MODULES\\LIBSD.IRX;1",  "cdrom0:\\MODULES\\SDRDRV.IRX;1",
      "cdrom0:\\MODULES\\CDVDSTM.IRX;1"};
  EXPECT_EQ(kernelLoadedModules(), kModules);
  EXPECT_EQ(recordedGameCallNames(),
            (Names{"EmulatorReadCMOS", "LoadROMData", "InitEmulator", "EmulatorWriteCMOS",
                   "EmulatorDifficulty"}));
  EXPECT_EQ(EmulatorLastGame, 15);
  EXPECT_EQ(EmulatorVolume, 9);
}

TEST_F(StartUp, BoardProgramOpensOnItsOwnGame) {
  actAsBoardProgram(22);
  scriptPad(1, std::vector<uint16_t>{0, 0, 0, 0, 0, 0, kPadStart, kPadStart});
  char path[] = "cdrom0:\\CRUNDEL.ELF;1";
  char* argv[] = {path};
  ShellStartUp(1, argv);
  EXPECT_EQ(thisGame, 22);
  EXPECT_TRUE(recordedExecutions().empty());
}

TEST_F(StartUp, BoardProgramHandedAGameOfVeskalStartsVeskal) {
  actAsBoardProgram(22);
  HandoffArguments sent;
  EncodeHandoff(HandoffValues{0, 0, 3, 3, 1, 1}, nullptr, nullptr, sent);
  std::vector<char*> argv{const_cast<char*>("cdrom0:\\CRUNDEL.ELF;1")};
  for (int i = 0; i < sent.count; ++i) argv.push_back(sent.strings[i]);
  ShellStartUp(static_cast<int>(argv.size()), argv.data());
  ASSERT_EQ(recordedExecutions().size(), 1u);
  EXPECT_EQ(recordedExecutions()[0].path, "cdrom0:\\VESKAL.ELF;1");
  EXPECT_TRUE(recordedGameCalls().empty());
}

// A pad script means what it says from a program's first field: a press in
// any of the fields in which the pads cannot be read yet (the start-up's own
// fields, a pad being found and put into analog mode) is still seen, in
// order, by the main loop's pad reads.
class PressInTheFirstFields : public StartUp, public ::testing::WithParamInterface<int> {};

TEST_P(PressInTheFirstFields, IsSeenByThePadReaders) {
  const long start = hostFieldsElapsed();  // fields other tests ended
  const std::string script = disc.path() + "/pads.txt";
  {
    std::ofstream out(script);
    if (start + GetParam() > 0) out << "*" << start + GetParam() << " -\n";
    out << "1:right\n1:cross\n";
  }
  setenv("TAK_PADS", script.c_str(), 1);
  hostReloadSettings();
  useHostPadScript();
  char path[] = "cdrom0:\\VESKAL.ELF;1";
  char* argv[] = {path};
  ShellStartUp(1, argv);
  clearRecordedGameCalls();
  for (int turn = 0; turn < 16; ++turn) ShellMainLoopTurn();
  // The presses the menu's logic was given, each held press once.
  std::vector<int64_t> presses;
  for (const GameCall& call : recordedGameCalls())
    if (call.name == "DoCPU" && call.arguments[0] != 0 &&
        (presses.empty() || presses.back() != call.arguments[0]))
      presses.push_back(call.arguments[0]);
  EXPECT_EQ(presses, (std::vector<int64_t>{0x200, 0x40000}));
  unsetenv("TAK_PADS");
  hostReloadSettings();
}

INSTANTIATE_TEST_SUITE_P(FieldsZeroToSeven, PressInTheFirstFields, ::testing::Range(0, 8));

}  // namespace
