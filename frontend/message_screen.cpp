// The plain screen of a game whose board does not run (see message_screen.h).
#include "message_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game_table.h"
#include "shell.h"
#include "text.h"
#include "video.h"

namespace {

// Colour 1 backdrop, 2 the band behind the text, 3 the text.
constexpr uint8_t kColours[4][3] = {{0, 0, 0}, {24, 28, 40}, {56, 64, 88}, {232, 232, 232}};
constexpr int kMaxWidth = 1024;
constexpr int kMargin = 8;       // between the text and the rectangle's sides
constexpr int kPadding = 8;      // above and below the text, inside the band
constexpr int kTitleGap = 6;     // between the title and the reason
constexpr int kMaxReasonLines = 6;
constexpr int kWidestGlyph = 18;  // 16 columns of ink and the gap after them
constexpr int kMaxBandRows = 2 * kPadding + 2 * kGlyphRows + kTitleGap + kMaxReasonLines * kGlyphRows;
// The band is drawn in 8-bit indices first; 16-bit surfaces get it converted.
// It is drawn again only when what it shows changes (the screen is drawn on
// every pass).
uint8_t band[kMaxBandRows * kMaxWidth];
uint16_t band16[kMaxBandRows * kMaxWidth];
std::string bandShows;  // program, game, width and line of the band drawn
int bandRows = 0;

struct Rect {
  int x, y, width, height;
};

// The game's visible rectangle inside the surface (the whole surface when
// the table gives none that fits).
Rect visibleRect(int game, int pitch, int height) {
  if (game < 0 || game >= kGameCount) return {0, 0, pitch, height};
  const int32_t* r = srcRects[game];
  const int x0 = std::clamp(int(r[0]), 0, pitch), y0 = std::clamp(int(r[1]), 0, height);
  const int x1 = std::clamp(int(r[2]), x0, pitch), y1 = std::clamp(int(r[3]), y0, height);
  if (x1 - x0 <= 2 * kMargin + kWidestGlyph || y1 - y0 < 1) return {0, 0, pitch, height};
  return {x0, y0, x1 - x0, y1 - y0};
}

// The lines of `text` wrapped to `limit` pixels, at most `maxLines` (the last
// one kept takes nothing more).
int wrap(const char* text, int limit, char (*lines)[256], int maxLines) {
  int n = 0;
  while (*text && n < maxLines) text = WrapLine(text, limit, lines[n++], 256);
  return n;
}

// Draws the band (the program's and the game's names, and the reason) into `band`, `width` pixels a row;
// returns its rows.
int drawBand(const char* program, int game, int width, const char* line) {
  if (kerning['A'] == 0) InitKerning();
  char title[96];
  std::snprintf(title, sizeof title, "%s: %s", program, (game >= 0 && game < kGameCount) ? GameNames[game] : "");
  // WrapLine may run one glyph past its limit.
  const int limit = width - 2 * kMargin - kWidestGlyph;
  const int titleScale = TextLineWidth(title) * 2 <= width - 2 * kMargin ? 2 : 1;
  char titleLines[2][256], reasonLines[kMaxReasonLines][256];
  const int titleCount = titleScale == 2 ? 1 : wrap(title, limit, titleLines, 2);
  if (titleScale == 2) std::snprintf(titleLines[0], sizeof titleLines[0], "%s", title);
  const int reasonCount = wrap(line ? line : "", limit, reasonLines, kMaxReasonLines);
  const int titleRows = titleCount * kGlyphRows * titleScale;
  const int rows = 2 * kPadding + titleRows + kTitleGap + reasonCount * kGlyphRows;

  std::memset(band, 2, size_t(rows) * size_t(width));
  int y = kPadding;
  for (int i = 0; i < titleCount; ++i, y += kGlyphRows * titleScale)
    TextString8(titleLines[i], width / 2, y, band, width, rows, 3, 1, titleScale);
  y += kTitleGap;
  for (int i = 0; i < reasonCount; ++i, y += kGlyphRows)
    TextString8(reasonLines[i], width / 2, y, band, width, rows, 3, 1, 1);
  return rows;
}

uint16_t colour16(int index) {
  const uint8_t* c = kColours[index];
  return uint16_t((c[0] >> 3) | ((c[1] >> 3) << 5) | ((c[2] >> 3) << 10));
}

// The band of `line` for `game`, `width` pixels wide, in both pixel sizes;
// returns its rows.
int bandFor(const char* program, int game, int width, const char* line) {
  std::string shows = std::string(program) + '\n' + std::to_string(game) + '\n' + std::to_string(width) +
                      '\n' + (line ? line : "");
  if (shows == bandShows) return bandRows;
  bandRows = drawBand(program, game, width, line);
  const uint16_t palette[4] = {colour16(0), colour16(1), colour16(2), colour16(3)};
  const size_t pixels = size_t(bandRows) * size_t(width);
  for (size_t i = 0; i < pixels; ++i) band16[i] = palette[band[i] & 3];
  bandShows = std::move(shows);
  return bandRows;
}

}  // namespace

void DrawMessageScreen(const char* program, int game, uint8_t* surface, int pitch, int height, int pixelBytes,
                       const char* line) {
  if (surface == nullptr || pitch <= 0 || pitch > kMaxWidth || height <= 0) return;
  const size_t pixels = size_t(pitch) * size_t(height);
  if (pixelBytes == 1) {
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
  }
  const Rect r = visibleRect(game, pitch, height);
  const int rows = std::min(bandFor(program ? program : "", game, r.width, line), r.height);
  const int top = r.y + (r.height - rows) / 2;
  if (pixelBytes == 1) {
    std::memset(surface, 1, pixels);
    for (int row = 0; row < rows; ++row)
      std::memcpy(surface + size_t(top + row) * size_t(pitch) + size_t(r.x), band + size_t(row) * size_t(r.width),
                  size_t(r.width));
    return;
  }
  static uint16_t backdrop[kMaxWidth];
  std::fill(backdrop, backdrop + pitch, colour16(1));
  uint16_t* pixels16 = reinterpret_cast<uint16_t*>(surface);
  for (int y = 0; y < height; ++y) std::memcpy(pixels16 + size_t(y) * size_t(pitch), backdrop, size_t(pitch) * 2);
  for (int row = 0; row < rows; ++row)
    std::memcpy(pixels16 + size_t(top + row) * size_t(pitch) + size_t(r.x), band16 + size_t(row) * size_t(r.width),
                size_t(r.width) * 2);
}
