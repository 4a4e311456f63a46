// HEXW's raster events: the game changes its play-field scroll in the middle
// of the screen from a raster interrupt. Each poll of the raster status byte
// records the scroll for the next scan line; consecutive lines whose scroll
// continues the same picture (same h, v growing one a line) form one event.
// The play field is then drawn band by band, each band copied from the
// plane's buffer with its own scroll.
//
//   REPORTONVBL   the end of vertical blank: event 0 at line 0 with the scroll
//                 then, and the line at which the raster polls begin (from
//                 entry 63 of the current motion-object page)
//   REPORTLINT    one poll: the scroll (h, v) for line EMUSCAN
//   REPORTEND     the render: the scroll now, then the end marker at line 240
//   UpdateArray   end lines, and the map rows and cells the bands show
//   EventProcess  one band's copy from the plane buffer to the surface
//
// The list holds at most SCREEN_PH events: polls beyond it continue the last
// event (the end marker keeps its slot). Bands are copied only onto lines 0
// to 239 of the surface, and buffer lines wrap at 512 like the map.
#pragma once
#include <cstdint>

struct event {
  int32_t start, end, v, h;
};

constexpr int SCREEN_PH = 240;
constexpr int kEventMapSide = 64;
constexpr int kEventColumns = 43;  // cells of one 336-pixel line and the one it enters

extern event ev[SCREEN_PH];
extern int32_t EV_INDEX;
extern int32_t EMUSCAN;
extern int32_t reportEndNecessary;
// Redraw flags the bands set and the play field's render consumes.
extern uint8_t rowFlags[kEventMapSide];
extern uint8_t cellFlags[kEventMapSide][kEventMapSide];

void REPORTLINT(int h, int v);
void REPORTONVBL();
void REPORTEND();
void UpdateArray();
// Copies the band of `e` from `plane` (512 x 512 pixels) to `surface` (pitch
// pixels a row, `height` rows) at the drawing origin, inside the surface.
void EventProcess(uint16_t* surface, int pitch, int height, const uint16_t* plane, int originX, int originY,
                  const event& e);

// The raster poll's report: REPORTLINT(Hscroll(), Vscroll() + 1) (the board).
void HexwRasterPoll();

// Power-on of the event state (tests).
void HexwEventsPowerOn();
