/*
 * Defines the planes' frame globals and puts them back to their power-on values.
 */
#include "FrameSurface.h"

uint16_t* gVideo;
int32_t gWidth, gHeight, gPixSize;
int32_t gFrameSkip = 1;
int32_t CutOffMode;

void ResetFrameSurface() {
  gVideo = nullptr;
  gWidth = gHeight = gPixSize = 0;
  gFrameSkip = 1;
  CutOffMode = 0;
}
