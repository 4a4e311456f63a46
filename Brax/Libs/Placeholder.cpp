// The plain screen of a board that does not run (a board not built yet, or one
// whose archive or ROM images could not be read): the program's and the game's
// names and the reason, in the front end's text.
#include <cstdio>
#include <cstring>

#include "game_table.h"
#include "glue.h"
#include "program.h"
#include "shell.h"
#include "text.h"
#include "video.h"

namespace {

// Colour 1 backdrop, 2 the band behind the text, 3 the text.
constexpr uint8_t kColours[4][3] = {{0, 0, 0}, {24, 28, 40}, {56, 64, 88}, {232, 232, 232}};
constexpr int kBandRows = 72;
// The text is drawn in 8-bit indices first; 16-bit surfaces get it converted.
constexpr int kMaxWidth = 1024;
uint8_t band[kBandRows * kMaxWidth];

uint16_t colour16(int index) {
  const uint8_t* c = kColours[index];
  return uint16_t((c[0] >> 3) | ((c[1] >> 3) << 5) | ((c[2] >> 3) << 10));
}

// Width or height of the game's picture, in which the band is centred.
int visible(int axis, int surfaceSize) {
  const int game = thisProgram.startingGame;
  const int size = (game >= 0 && game < kGameCount) ? srcRects[game][axis + 2] - srcRects[game][axis] : 0;
  return size > 0 && size < surfaceSize ? size : surfaceSize;
}

void drawBand(int width, const char* line) {
  std::memset(band, 2, sizeof band);
  if (kerning['A'] == 0) InitKerning();
  const int game = thisProgram.startingGame;
  char title[96];
  std::snprintf(title, sizeof title, "%s: %s", thisProgram.name,
                (game >= 0 && game < kGameCount) ? GameNames[game] : "");
  const int shown = visible(0, width);
  const int scale = TextLineWidth(title) * 2 <= shown - 16 ? 2 : 1;
  TextString8(title, shown / 2, scale == 2 ? 8 : 20, band, width, kBandRows, 3, 1, scale);
  TextString8(line ? line : "", shown / 2, 48, band, width, kBandRows, 3, 1, 1);
}

}  // namespace

void DrawPlaceholderScreen(const char* line) {
  if (gVideo == nullptr || gWidth <= 0 || gHeight < kBandRows || gWidth > kMaxWidth) return;
  const int kBandTop = (visible(1, gHeight) - kBandRows) / 2;
  const size_t pixels = size_t(gWidth) * size_t(gHeight);
  if (gPixSize == 1) {
    uint8_t* surface = reinterpret_cast<uint8_t*>(gVideo);
    for (int i = 0; i < 4; ++i) {
      EmulatorRed[i] = kColours[i][0];
      EmulatorGreen[i] = kColours[i][1];
      EmulatorBlue[i] = kColours[i][2];
      EmulatorAlpha[i] = i == 0 ? 0 : 255;
    }
    if (TargetSurface != 0) {
      // Overlay surfaces stay see-through.
      UsesPaletteAlpha[TargetSurface] = 1;
      std::memset(surface, 0, pixels);
      return;
    }
    std::memset(surface, 1, pixels);
    drawBand(gWidth, line);
    for (int row = 0; row < kBandRows; ++row)
      std::memcpy(surface + size_t(kBandTop + row) * gWidth, band + size_t(row) * gWidth, size_t(gWidth));
    return;
  }
  const uint16_t palette[4] = {colour16(0), colour16(1), colour16(2), colour16(3)};
  for (size_t i = 0; i < pixels; ++i) gVideo[i] = palette[1];
  drawBand(gWidth, line);
  for (int row = 0; row < kBandRows; ++row)
    for (int x = 0; x < gWidth; ++x)
      gVideo[size_t(kBandTop + row) * gWidth + x] = palette[band[size_t(row) * gWidth + x] & 3];
}
