// The menu step of game 14: once a pass, MainMenuCPU advances the fades, the
// change to and from the bonus pages, the brightness pulse and the music, and
// runs MainMenuHandler, which turns new presses into the player's actions
// (icon screen, text menus, bonus pages, promotional clips) and advances the
// memory-card step and the automatic load and save. When the leave fade ends
// it sets newGame, EmulatorPlayers and from_black, and the main loop switches.
#pragma once
#include <cstdint>

// Menu control groups (masks of ControlBits).
constexpr uint32_t kMenuUp = 0x440;      // d-pad or left stick up
constexpr uint32_t kMenuDown = 0x880;
constexpr uint32_t kMenuLeft = 0x1100;
constexpr uint32_t kMenuRight = 0x2200;
constexpr uint32_t kMenuAccept = 0x40010;  // Cross or Start
constexpr uint32_t kMenuDirections = 0x3FC0;

// Passes some control has been held (shared with the pause menu).
extern int32_t repeat_count;
// 1 after a promotional clip was started from the other-games menu.
extern uint8_t InDemoClip;
// Caption strip of the full-screen picture viewer, 640 x 17.
extern uint8_t viewer_caption[640 * 17];

// One menu pass; controls is the OR of the four pads' control words.
void MainMenuCPU(uint32_t controls);
// The input step (called by MainMenuCPU).
void MainMenuHandler(uint32_t controls);

// Power-on state of the menu step.
void ResetMenuHandler();
// Power-on state of every menu unit: rows, drawing, frame, step, pause menu,
// control help and loading screen.
void ResetMenusToPowerOn();
