// The frame surface the planes draw into, and the frame state they read.
//
// The glue sets gVideo, gWidth, gHeight and gPixSize before each UpdateFrame's
// drawing pass (the front end's 16-bit surface: pitch gWidth pixels, gHeight
// rows); gFrameSkip is the number of emulated frames the next DoCPU runs.
#pragma once

#include <cstdint>

extern uint16_t* gVideo;
extern int32_t gWidth, gHeight, gPixSize;
extern int32_t gFrameSkip;
// Narrow screen (a 320-pixel window 8 pixels in, instead of 336 pixels).
// No program sets it; the planes honour it.
extern int32_t CutOffMode;

// Power-on values: no surface, frame skip 1, full width (tests call it in SetUp).
void ResetFrameSurface();
