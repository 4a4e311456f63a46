// Pads in a window: keyboard and SDL2 game controllers (pad.cpp's source of
// input when TAK_VIDEO=window). Private to the pad stand-in.
#pragma once
#include "pad.h"

union SDL_Event;

// The button words each pad went through since the previous read, one per
// key or button event, in order (a tap shorter than a field shows here even
// though the pad holds nothing by the time it is read).
struct PadWindowSteps {
    static constexpr int kMax = 16;
    uint16_t words[4][kMax] = {};
    int count[4] = {};
};

// Starts SDL's game-controller support and listens to the window's key and
// controller events; false when game controllers are not available (the
// keyboard still works).
bool padWindowInit();
// The pads as the keyboard and the attached game controllers hold them now,
// with the steps that led there.
void padWindowRead(HostPadsInput& input, PadWindowSteps& steps);
// One event from the window's event pump (padWindowInit registers it; tests
// call it with events of their own).
void padWindowEvent(const SDL_Event& event);
// Forgets every key held and every step (tests).
void padWindowReset();
