// SCAFFOLDING: stand-ins for functions and state of the menu, preview, bonus,
// pause, loading-screen, menu-sound and sample-board units that the shell,
// pads, video, sound and card units call. They carry the real names and
// signatures and do the least (silence, a plain screen, "not showing"). The
// menu and bonus issues replace them unit by unit: delete the stand-in here
// when its real definition lands.
#pragma once
#include <cstdint>

// Menu (game 14): start, one input pass (controls = OR of the four pads) and
// the renderer of surface TargetSurface.
void InitMainMenu();
void MainMenuCPU(uint32_t controls);
void UpdateMenuFrame(uint8_t* surface, int pitch, int height);

// Pause overlay: 1 to resume play, 0 to stay paused.
int PauseMenu(uint32_t* controls, uint8_t* surface, int width, int height, int pitch);

// Loading screen: mode 1 with the "Loading" line, 0 waiting with the
// press-to-start prompt shown, 2 waiting with the prompt off.
// Loads its palette into the shared colour arrays.
void DrawLoadingScreen(uint8_t* surface, int pitch, int height, int mode);

// WAV samples of the sound boards of games 8 and 12.
void LoadFrane2Sounds();
void LoadSkelmorSounds();
void StopSkelmorSounds();

// Bonus pages state.
extern int32_t VivudCategory;    // 0 interviews, 1 trivia, 2 gallery, 3 history
extern int32_t first_vivud;      // 1 until the bonus pages showed their first item

// Puts the stand-ins' own state back to power-on.
void ResetScaffoldState();
