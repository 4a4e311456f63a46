#include "Blitter.h"

#include "CrundBoard.h"
#include "tms34010.h"

namespace {

constexpr int kLine = 512;
constexpr int kPaletteOffset = 0x40000;  // palette plane above the colour plane

// The graphics memory: 25 consecutive pages of the pool. Source bytes outside
// it read as 0 (transparent).
struct Source {
  const uint8_t* base;
  int64_t size;
  uint8_t at(int64_t i) const { return i >= 0 && i < size ? base[i] : 0; }
  bool inside(int64_t from, int64_t to) const { return from >= 0 && to < size && from < size && to >= 0; }
};

enum class Kind { None, Transparent, Opaque, ColourIfSource, Colour };

struct Mode {
  Kind kind;
  bool mirrored;
};

// Modes 0-50; everything else is a bad blit.
bool modeOf(unsigned mode, Mode& m) {
  switch (mode) {
    case 0: m = {Kind::None, false}; return true;
    case 2: case 34: m = {Kind::Transparent, false}; return true;
    case 3: m = {Kind::Opaque, false}; return true;
    case 8: case 10: m = {Kind::ColourIfSource, false}; return true;
    case 12: case 15: m = {Kind::Colour, false}; return true;
    case 18: case 50: m = {Kind::Transparent, true}; return true;
    case 19: m = {Kind::Opaque, true}; return true;
    case 24: case 26: m = {Kind::ColourIfSource, true}; return true;
    default: return false;
  }
}

// One row: pixel i reads source s + i (or s - i when mirrored).
void drawRow(const Mode& m, const Source& src, int64_t s, uint8_t* d, uint8_t* p, int w, uint8_t palette,
             uint8_t colour) {
  const int64_t dir = m.mirrored ? -1 : 1;
  const bool fast = src.inside(s, s + dir * (w - 1));
  for (int i = 0; i < w; ++i) {
    const int64_t at = s + dir * i;
    const uint8_t v = m.kind == Kind::Colour ? 1 : fast ? src.base[at] : src.at(at);
    switch (m.kind) {
      case Kind::Transparent: if (v) { d[i] = v; p[i] = palette; } break;
      case Kind::Opaque: d[i] = v; p[i] = palette; break;
      case Kind::ColourIfSource: if (v) { d[i] = colour; p[i] = palette; } break;
      case Kind::Colour: d[i] = colour; p[i] = palette; break;
      case Kind::None: break;
    }
  }
}

}  // namespace

Blitter boardBlitter() {
  return Blitter(machine::hostByte(crund::kBlitterBase));
}

int Blitter::Blit(unsigned control) {
  setReg(0, uint16_t(control));
  if (!(control & 0x8000)) {
    for (int n = 6; n <= 9; ++n) setReg(n, 0);
    return 0;
  }
  setReg(0, uint16_t(control & ~0x8000u));
  // Clip to the 512 x 512 area; a start at or beyond its edge draws nothing.
  const int x = dst_x(), y = dst_y();
  const int w = x >= kLine ? 0 : x + width() < kLine ? width() : kLine - x;
  const int h = y >= kLine ? 0 : y + height() < kLine ? height() : kLine - y;
  if (w * h == 0) return 1;
  machine::clocks -= w * h;
  Mode m;
  if (!modeOf(control & 63, m)) {
    machine::hitbreak("Bad Blit");
    return 1;
  }
  if (m.kind == Kind::None) return 1;
  const Source src{machine::hostByte(crund::kGraphicsRom), 25 * int64_t(machine::kPageBytes)};
  int64_t s = int64_t((src_addr() & 0x1FFFFFF) >> 3);
  // The row step uses the unclipped width, so a clipped blit still walks the source rows.
  const int64_t step = m.mirrored ? (offset() - int(width()) + 3) & ~3 : (offset() + int(width()) + 3) & ~3;
  uint8_t* d = crund::colourPlane() + y * kLine + x;
  for (int row = 0; row < h; ++row, d += kLine, s += step)
    drawRow(m, src, s, d, d + kPaletteOffset, w, palette(), colour());
  return 1;
}
