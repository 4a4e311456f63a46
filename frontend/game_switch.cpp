#include "game_switch.h"

#include <cstdio>

#include "game_interface.h"
#include "game_table.h"
#include "gs.h"
#include "handoff.h"
#include "loading_screen.h"
#include "menu_frame.h"
#include "pads.h"
#include "pcm.h"
#include "program.h"
#include "settings_block.h"
#include "shell.h"
#include "video.h"

namespace {
constexpr uint32_t kCross = 0x40000;
constexpr uint32_t kStart = 0x10;
constexpr uint32_t kStartButtons = kCross | kStart;

// The new game's loading screen with the given prompt state into surface 0,
// palette converted at full opacity, shown once (one vertical-blank wait).
void showLoadingScreen(int mode, bool draw) {
  if (draw) {
    DrawLoadingScreen(surfaces[0], EmulatorWidth, EmulatorHeight, mode, newGame);
    YourUpdatePalette(EmulatorRed, EmulatorGreen, EmulatorBlue);
  }
  BlitSimple8();
}

uint32_t allPads() { return controls[0] | controls[1] | controls[2] | controls[3]; }

// Holds the new game until Cross or Start is pressed and released, blinking
// the prompt every 32 passes.
void waitForPressToStart() {
  EmulationPaused = 1;
  uint32_t counter = 0, previous = 0, current = 0;
  while (!(current & ~previous & kStartButtons)) {
    CheckPad();
    YourUpdateSound(thisGame);
    previous = current;
    current = allPads();
    const bool redraw = counter % 32 == 0;
    showLoadingScreen((counter & 32) ? 2 : 0, redraw);
    ++counter;
  }
  showLoadingScreen(0, true);
  while (!(~current & previous & kStartButtons)) {
    CheckPad();
    YourUpdateSound(thisGame);
    previous = current;
    current = allPads();
    // The host's pads change only at field ends (the window pumps its events
    // and the pad script advances there), so this wait lets a field pass
    // where the console would spin.
    sceGsSyncV(0);
  }
  EmulationPaused = 0;
}
}  // namespace

void SetEmulatorGame() {
  if (newGame < 0 || newGame >= kGameCount) {
    std::printf("SetEmulatorGame, game %d outside the table: stays on game %d\n", newGame, thisGame);
    newGame = thisGame;
    return;
  }
  if (elfNames[newGame] != nullptr) {
    LaunchNewELF(elfNames[newGame]);
    return;
  }
  DirectPCM_Pause();
  EmulationPaused = 0;
  NewVideoMode(8);
  if (newGame != kMenuGame) {
    showLoadingScreen(1, true);
    showLoadingScreen(1, true);
  }
  EmulatorReadCMOS(thisGame);
  PutSavedScores(thisGame, CMOS, CMOSDataSize);

  uint8_t* mainROM = nullptr;
  uint8_t* soundROM = nullptr;
  LoadROMData(newGame, &mainROM, &soundROM);
  if (thisProgram.isVivud) {
    VivudCategory = BonusCategoryFor(EmulatorLastGame);
    vivud_material = 1;
    first_vivud = 1;
    // The bonus pages open on this game: no page position of another game's
    // lists carries over (a shorter list would be read past its end).
    trivia_page = 0;
    history_skip_lines = 0;
  }
  if (thisProgram.loadsSampleBoards) {
    if (newGame == 8) LoadFrane2Sounds();
    if (newGame == 12) LoadSkelmorSounds();
  }
  InitEmulator(newGame, mainROM, soundROM);
  GetSavedScores(newGame, CMOS, CMOSDataSize);
  EmulatorWriteCMOS(newGame);
  EmulatorDifficulty(newGame, DefaultLives[newGame], DefaultVivud[newGame], DefaultVivud2[newGame],
                     DefaultDifficulty[newGame], DefaultLetters[newGame]);
  thisGame = newGame;
  DirectPCM_Resume();

  if (newGame != kMenuGame) waitForPressToStart();

  NewVideoMode(EmulatorVideoModes[newGame]);
  ClearSurfaces();
  YourBlitFrame();
  SurfaceAlpha[0] = 255;
  UsesPaletteAlpha[0] = 0;
}
