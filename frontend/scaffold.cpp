// SCAFFOLDING (see scaffold.h): minimal stand-ins replaced by the menu, bonus,
// pause, loading-screen, menu-sound and sample-board units when they land.
#include "scaffold.h"

#include <cstring>

#include "game_table.h"
#include "shell.h"
#include "video.h"

int32_t VivudCategory;
int32_t first_vivud;

namespace {
// Icon highlighted by the stand-in menu (index into `icon`).
int highlightedIcon;
uint32_t previousMenuControls;
uint32_t previousPauseControls;

constexpr uint32_t kCross = 0x40000;
constexpr uint32_t kStart = 0x10;
constexpr uint32_t kSelect = 0x20;
constexpr uint32_t kLeft = 0x100;   // d-pad left
constexpr uint32_t kRight = 0x200;  // d-pad right

// Stand-in colours: 1 backdrop, 2 highlight bar, 3 loading screen.
void setStandInPalette() {
  constexpr uint8_t kColours[4][3] = {{0, 0, 0}, {16, 32, 96}, {230, 190, 40}, {48, 48, 56}};
  for (int i = 0; i < 4; ++i) {
    EmulatorRed[i] = kColours[i][0];
    EmulatorGreen[i] = kColours[i][1];
    EmulatorBlue[i] = kColours[i][2];
    EmulatorAlpha[i] = i == 0 ? 0 : 255;
  }
}

void fillBox(uint8_t* surface, int pitch, int x, int y, int width, int height, uint8_t colour) {
  for (int row = y; row < y + height; ++row) std::memset(surface + row * pitch + x, colour, width);
}

int iconOfGame(int game) {
  for (int i = 0; i < kIconCount; ++i)
    if (icon[i].game == game) return i;
  return 0;
}
}  // namespace

void ResetScaffoldState() {
  VivudCategory = 0;
  first_vivud = 0;
  highlightedIcon = 0;
  previousMenuControls = 0;
  previousPauseControls = ~0u;
}

void InitMainMenu() {
  highlightedIcon = iconOfGame(EmulatorLastGame);
  previousMenuControls = ~0u;  // a button held while entering is not a press
}

// Left/Right move the highlight through the icons; Cross or Start starts the
// highlighted game the way the real menu leaves.
void MainMenuCPU(uint32_t controls) {
  const uint32_t pressed = controls & ~previousMenuControls;
  previousMenuControls = controls;
  if (pressed & kLeft) highlightedIcon = (highlightedIcon + kIconCount - 1) % kIconCount;
  if (pressed & kRight) highlightedIcon = (highlightedIcon + 1) % kIconCount;
  EmulatorLastGame = icon[highlightedIcon].game;
  if (pressed & (kCross | kStart)) {
    newGame = EmulatorLastGame;
    EmulatorPlayers = GameEmulatorPlayers[newGame];
    from_black = 1;
  }
}

// A plain screen: colour 1 over surface 0, with a bar whose position follows
// the highlighted icon. Surfaces 1 and 2 hold colour 0 and take their opacity
// from the palette, where colour 0 is see-through; the game switch leaves them
// half opaque, which would darken the screen.
void UpdateMenuFrame(uint8_t* surface, int pitch, int height) {
  setStandInPalette();
  if (TargetSurface != 0) {
    UsesPaletteAlpha[TargetSurface] = 1;
    std::memset(surface, 0, static_cast<size_t>(pitch) * height);
    return;
  }
  std::memset(surface, 1, static_cast<size_t>(pitch) * height);
  fillBox(surface, pitch, 64, 40 + highlightedIcon * 16, 512, 12, 2);
}

// Any new press of Start resumes and a new press of Select quits to the menu
// (newGame 14, result 0, as the real overlay's Quit); the real overlay draws
// its menu here.
int PauseMenu(uint32_t* controls, uint8_t*, int, int, int) {
  const uint32_t now = controls[0] | controls[1] | controls[2] | controls[3];
  const uint32_t pressed = now & ~previousPauseControls;
  previousPauseControls = now;
  if (pressed & kSelect) newGame = kMenuGame;
  return (pressed & kStart) ? 1 : 0;
}

void DrawLoadingScreen(uint8_t* surface, int pitch, int height, int mode) {
  setStandInPalette();
  std::memset(surface, 3, static_cast<size_t>(pitch) * height);
  // A bar for the "Loading" line, another for the prompt.
  if (mode == 1) fillBox(surface, pitch, 220, 360, 200, 20, 1);
  if (mode == 0) fillBox(surface, pitch, 220, 400, 200, 20, 2);
}

void LoadFrane2Sounds() {}
void LoadSkelmorSounds() {}
void StopSkelmorSounds() {}
