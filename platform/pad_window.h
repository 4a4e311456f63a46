// Pads in a window: keyboard and SDL2 game controllers (pad.cpp's source of
// input when TAK_VIDEO=window). Private to the pad stand-in.
#pragma once
#include "pad.h"

// Starts SDL's game-controller support; false when it is not available.
bool padWindowInit();
// The pads as the keyboard and the attached game controllers hold them now.
void padWindowRead(HostPadsInput& input);
