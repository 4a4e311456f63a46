#include "HexwEvents.h"

#include <algorithm>
#include <cstring>

#include "family_a.h"
#include "machine68.h"

using family_a::kMotionObjects;
using family_a::kPageLatch;

event ev[SCREEN_PH];
int32_t EV_INDEX;
int32_t EMUSCAN;
int32_t reportEndNecessary;
uint8_t rowFlags[kEventMapSide];
uint8_t cellFlags[kEventMapSide][kEventMapSide];

namespace {

constexpr int kBufferSide = 512;
constexpr int kBandWidth = 336;
constexpr int kRasterBase = 247;

// The lines of event k, from its start to the start of the next, that lie on
// the screen, and the buffer line the first of them shows.
struct Band {
  int first, last;  // screen lines first .. last - 1
  int top;          // buffer line shown at `first` (not yet wrapped)
};
Band visibleBand(int k) {
  const event& e = ev[k];
  const int first = std::max(e.start, 0);
  const int last = std::min(e.end, SCREEN_PH);
  return {first, last, e.v + (first - e.start)};
}

}  // namespace

void HexwEventsPowerOn() {
  std::memset(ev, 0, sizeof ev);
  EV_INDEX = EMUSCAN = reportEndNecessary = 0;
  std::memset(rowFlags, 0, sizeof rowFlags);
  std::memset(cellFlags, 0, sizeof cellFlags);
}

void REPORTLINT(int h, int v) {
  if (v == 1) v = EMUSCAN;  // no vertical offset against the line
  if (EV_INDEX > 0) {
    const event& last = ev[EV_INDEX - 1];
    const bool continues = last.h == h && v - EMUSCAN == last.v - last.start;
    // A full list lets every line but the end marker continue the last event.
    const bool full = EV_INDEX >= SCREEN_PH || (EV_INDEX == SCREEN_PH - 1 && EMUSCAN < SCREEN_PH);
    if (continues || full) {
      ++EMUSCAN;
      return;
    }
  }
  ev[EV_INDEX++] = {EMUSCAN, 0, v, h};
  ++EMUSCAN;
}

void REPORTONVBL() {
  EV_INDEX = 0;
  EMUSCAN = 0;
  REPORTLINT(machine::Hscroll(), machine::Vscroll());
  const unsigned page = (generic68::prog_space[kPageLatch] >> 4) & 3;
  const uint8_t* a = generic68::prog_space + kMotionObjects + 0x400 * page + 126;
  EMUSCAN = kRasterBase - ((((a[0] << 8) | a[1]) >> 5) & 0x1FF);
  reportEndNecessary = 1;
}

// The end marker always takes a slot of its own: were it allowed to continue
// the last event, a frame whose scroll continues the picture would end with a
// single event and show no play field at all.
void REPORTEND() {
  if (!reportEndNecessary) return;
  const int h = machine::Hscroll(), v = machine::Vscroll();
  REPORTLINT(h, v);
  if (EV_INDEX < SCREEN_PH) ev[EV_INDEX++] = {SCREEN_PH, 0, v, h};
  EMUSCAN = SCREEN_PH + 1;
  reportEndNecessary = 0;
}

// Each band flags the map rows its buffer lines cross (wrapping at 64) and,
// in each, the 43 cells from its left edge.
void UpdateArray() {
  if (EV_INDEX < 2) return;
  for (int k = 0; k + 1 < EV_INDEX && ev[k].start < SCREEN_PH; ++k) {
    ev[k].end = ev[k + 1].start;
    const Band band = visibleBand(k);
    if (band.last <= band.first) continue;
    const int firstRow = band.top >> 3, lastRow = (band.top + (band.last - band.first) - 1) >> 3;
    const int rows = std::min(lastRow - firstRow + 1, kEventMapSide);
    const int column = (ev[k].h >> 3) & (kEventMapSide - 1);
    for (int i = 0; i < rows; ++i) {
      const int row = (firstRow + i) & (kEventMapSide - 1);
      rowFlags[row] = 1;
      for (int c = 0; c < kEventColumns; ++c) cellFlags[row][(column + c) & (kEventMapSide - 1)] = 1;
    }
  }
}

void EventProcess(uint16_t* surface, int pitch, int height, const uint16_t* plane, int originX, int originY,
                  const event& e) {
  const int end = std::min({e.end, SCREEN_PH, height - originY});
  const int first = std::max(e.start, 0);
  const int width = std::min(kBandWidth, pitch - originX);
  if (width <= 0 || originX < 0 || originY < 0) return;
  const int left = e.h & (kBufferSide - 1);
  // Columns left..511 to surface column 0, then 0.. to surface column 512 - left.
  const int leftPart = std::min(width, kBufferSide - left);
  for (int line = first; line < end; ++line) {
    const uint16_t* source = plane + size_t((e.v + (line - e.start)) & (kBufferSide - 1)) * kBufferSide;
    uint16_t* out = surface + size_t(originY + line) * pitch + originX;
    std::memcpy(out, source + left, size_t(leftPart) * 2);
    std::memcpy(out + leftPart, source, size_t(width - leftPart) * 2);
  }
}
