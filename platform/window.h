// The window of a windowed run (TAK_VIDEO=window): shows the GS picture scaled
// to the window, and owns SDL's video subsystem and its event queue.
//
// The GS stand-in calls windowShowField() once per field (from sceGsSyncV);
// that shows the picture and pumps SDL's events, so anything that reads SDL
// state (keyboard, game controllers) sees it fresh every field. Closing the
// window is the console's power switch: hostPowerOff(0).
//
// Headless runs never touch SDL video: every call here does nothing then.
#pragma once
#include <cstdint>

union SDL_Event;

// True once the window is open (only in a windowed run).
bool windowIsOpen();
// Opens the window in a windowed run (SDL video init); does nothing headless
// or when it is already open. Returns whether a window is open afterwards.
bool windowOpen();
// Shows a 640 x 448 picture (bytes red, green, blue, unused) and pumps events.
void windowShowField(const uint32_t* picture, int width, int height);
// Pumps SDL's events without showing anything.
void windowPumpEvents();

// Listeners see every SDL event the pump takes from the queue (for example
// game controllers being plugged in). Events are pumped once per field.
using WindowEventListener = void (*)(const SDL_Event& event);
void windowAddEventListener(WindowEventListener listener);
