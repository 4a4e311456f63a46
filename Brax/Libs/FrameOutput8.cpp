/*
 * Draws one surface per call by passing UpdateDibs the mask bit for TargetSurface. It then copies
 * all 256 colours and marks surface 0 opaque, or makes colour 0 transparent on the other surfaces.
 */
#include "FrameOutput8.h"

#include <cstring>

#include "Game.h"
#include "shell.h"
#include "video.h"

int BraxUpdateFrame8(CGame& game) {
  const int surface = TargetSurface;
  // A surface number the front end does not have draws nothing.
  const int result = surface < kSurfaceCount ? game.UpdateDibs(1 << surface) : 0;
  for (int i = 0; i < 256; ++i) {
    EmulatorRed[i] = game.colours[i][0];
    EmulatorGreen[i] = game.colours[i][1];
    EmulatorBlue[i] = game.colours[i][2];
  }
  if (surface == 0) {
    SurfaceAlpha[0] = 255;
    UsesPaletteAlpha[0] = 0;
  } else if (surface < kSurfaceCount) {
    UsesPaletteAlpha[surface] = 1;
    EmulatorAlpha[0] = 0;
    std::memset(EmulatorAlpha + 1, 255, 255);
  }
  return result;
}
