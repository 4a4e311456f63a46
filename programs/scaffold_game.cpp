// SCAFFOLDING: the minimal game interface each program links until its board
// emulation (VESKAL, VIVUD) or framework glue (board programs) lands. Game 14
// runs the menu stand-in; any other game shows a plain screen in its video
// mode, keeps its non-volatile area in a static window, pauses on Start as
// player 1 (as the games' control mapping does), and goes back to the menu on
// Select.
#include <cstring>

#include "game_interface.h"
#include "game_table.h"
#include "menu_frame.h"
#include "menu_handler.h"
#include "menu_sounds.h"
#include "program.h"
#include "shell.h"
#include "video.h"

uint8_t* CMOS = nullptr;
int32_t CMOSDataSize = 0;

namespace {
constexpr uint32_t kSelect = 0x20;
constexpr uint32_t kStart = 0x10;
uint8_t nonVolatileArea[1024];
uint8_t mainROMBuffer[16];
uint8_t soundROMBuffer[16];
uint32_t previousControls = ~0u;

bool isBoardProgram() { return thisProgram.startingGame != kMenuGame; }
}  // namespace

int LoadROMData(int, uint8_t** mainROM, uint8_t** soundROM) {
  if (isBoardProgram()) return 0;  // board programs load their ROMs in InitEmulator
  *mainROM = mainROMBuffer;
  *soundROM = soundROMBuffer;
  return 1;
}

void InitEmulator(int game, uint8_t*, uint8_t*) {
  EmulatorRed[0] = EmulatorGreen[0] = EmulatorBlue[0] = 0;
  if (game == kMenuGame) {
    InitMainMenu();
    CMOS = nullptr;
    CMOSDataSize = 0;
    return;
  }
  std::memset(nonVolatileArea, 0, sizeof nonVolatileArea);
  CMOS = nonVolatileArea;
  CMOSDataSize = SaveScoreSize[game];
  previousControls = ~0u;
}

void EmulatorDifficulty(int, uint8_t, uint32_t, uint32_t, uint8_t*, uint8_t) {}

void EmulatorSound(int game, int16_t* left, int16_t* right, int count, int stride) {
  EmulatorMenuSound(game, left, right, count, stride);
}

void DoCPU(int game, uint32_t* controls, uint16_t*, uint16_t*) {
  const uint32_t all = controls[0] | controls[1] | controls[2] | controls[3];
  if (game == kMenuGame) {
    MainMenuCPU(all);
    return;
  }
  if (all & ~previousControls & kSelect) newGame = kMenuGame;
  if (all & ~previousControls & kStart) EmulationPaused = 2;
  previousControls = all;
}

void UpdateFrame(int game, uint8_t* surface, int pitch, int height) {
  if (game == kMenuGame) {
    UpdateMenuFrame(surface, pitch, height);
    return;
  }
  if (TargetSurface != 0) {
    // Overlay surfaces of colour 0, see-through by its palette alpha.
    UsesPaletteAlpha[TargetSurface] = 1;
    EmulatorAlpha[0] = 0;
    std::memset(surface, 0, static_cast<size_t>(pitch) * height * (EmulatorVideoModes[game] / 8));
    return;
  }
  if (EmulatorVideoModes[game] == 16) {
    // 16-bit colour: red bits 0-4, green 5-9, blue 10-14; a colour per game.
    const uint16_t colour = static_cast<uint16_t>((game * 5) & 31) << 5 | 12u << 10;
    auto* pixels = reinterpret_cast<uint16_t*>(surface);
    for (int i = 0; i < pitch * height; ++i) pixels[i] = colour;
    return;
  }
  EmulatorRed[1] = static_cast<uint8_t>(game * 9);
  EmulatorGreen[1] = 64;
  EmulatorBlue[1] = 128;
  std::memset(surface, 1, static_cast<size_t>(pitch) * height);
}

void ClearScores(int) {}
int GetGamePlayers(int game) { return game >= kMenuGame ? 35 : 0; }
void EmulatorReadCMOS(int) {}
void EmulatorWriteCMOS(int) {}
