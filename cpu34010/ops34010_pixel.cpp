// Pixel transfers, the expanding block transfer, the XY fill, DRAV, CVXYL and
// the packed-XY arithmetic. Packed XY: X = low 16 bits, Y = high 16 bits, signed.
#include "ops34010.h"

namespace ops34010 {

namespace {

inline int16_t xOf(uint32_t v) { return int16_t(v & 0xFFFF); }
inline int16_t yOf(uint32_t v) { return int16_t(v >> 16); }
inline uint32_t packXY(int32_t x, int32_t y) { return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16; }

// Implied graphics registers in the B file.
enum : int { SADDR = 16, SPTCH = 17, DADDR = 18, DPTCH = 19, OFFSET = 20, WSTART = 21, WEND = 22, DYDX = 23,
             COLOR0 = 24, COLOR1 = 25 };
inline uint32_t& b(int index) { return M::regTMS[index]; }

inline uint32_t xyAddress(uint32_t xy) {
  return b(OFFSET) + (uint32_t(int32_t(xOf(xy))) << M::SH_PSIZE) + (uint32_t(int32_t(yOf(xy))) << M::SH_CONVDP);
}

// Block counts: negative counts draw nothing, and one dimension never runs past
// this bound (a block four times the video memory's side), so a stray count
// cannot hold the host.
constexpr int32_t kMaxBlockSide = 2048;
inline int32_t blockCount(int16_t n) { return n < 0 ? 0 : n > kMaxBlockSide ? kMaxBlockSide : n; }

void xyFlags(int16_t x, int16_t y) {
  M::iiN = x == 0;
  M::iiV = x < 0;
  M::iiZ = y == 0;
  M::iiC = y < 0;
}

}  // namespace

void op_PIXTri(uint32_t op) { M::FieldWriteP(rd(op), rs(op)); }
void op_PIXTir(uint32_t op) { M::iiV = (rd(op) = M::FieldReadP(rs(op))) != 0; }
void op_PIXTii(uint32_t op) { M::FieldWriteP(rd(op), M::FieldReadP(rs(op))); }
void op_PIXTrixy(uint32_t op) { M::FieldWritePxy(xOf(rd(op)), yOf(rd(op)), rs(op)); }
void op_PIXTixyr(uint32_t op) { M::iiV = (rd(op) = M::FieldReadPxy(xOf(rs(op)), yOf(rs(op)))) != 0; }
void op_PIXTixyixy(uint32_t op) {
  M::FieldWritePxy(xOf(rd(op)), yOf(rd(op)), M::FieldReadPxy(xOf(rs(op)), yOf(rs(op))));
}

void op_DRAV(uint32_t op) {
  uint32_t& r = rd(op);
  M::ram_write_w(xyAddress(r), b(COLOR1), 0xFF);
  const uint32_t step = rs(op);
  r = packXY(xOf(r) + xOf(step), yOf(r) + yOf(step));
}
void op_CVXYL(uint32_t op) { rd(op) = xyAddress(rs(op)); }

void op_ADDXY(uint32_t op) {
  const uint32_t s = rs(op);
  uint32_t& r = rd(op);
  r = packXY(xOf(r) + xOf(s), yOf(r) + yOf(s));
  xyFlags(xOf(r), yOf(r));
}
void op_SUBXY(uint32_t op) {
  const uint32_t s = rs(op);
  uint32_t& r = rd(op);
  r = packXY(xOf(r) - xOf(s), yOf(r) - yOf(s));
  xyFlags(xOf(r), yOf(r));
}
void op_CMPXY(uint32_t op) {
  M::clocks -= 2;
  const uint32_t s = rs(op), r = rd(op);
  xyFlags(int16_t(xOf(r) - xOf(s)), int16_t(yOf(r) - yOf(s)));
}
// Rd is cleared before Rs is read, so CPW Rn,Rn tests the point (0, 0).
void op_CPW(uint32_t op) {
  rd(op) = 0;
  const uint32_t p = rs(op);
  uint32_t code = 0;
  if (xOf(p) < xOf(b(WSTART))) code |= 0x20;
  if (xOf(p) > xOf(b(WEND))) code |= 0x40;
  if (yOf(p) < yOf(b(WSTART))) code |= 0x80;
  if (yOf(p) > yOf(b(WEND))) code |= 0x100;
  rd(op) = code;
  M::iiV = code != 0;
}

void op_PIXBLT_LL(uint32_t) { M::hitbreak("Unimplemented PIXBLT LL"); }
void op_PIXBLT_LXY(uint32_t) { M::hitbreak("Unimplemented PIXBLT LXY"); }
void op_PIXBLT_XYL(uint32_t) { M::hitbreak("Unimplemented PIXBLT XYL"); }
void op_PIXBLT_XYXY(uint32_t) { M::hitbreak("Unimplemented PIXBLT XYXY"); }
void op_PIXBLT_BL(uint32_t) { M::hitbreak("Unimplemented PIXBLT BL"); }

// Expands one-bit source pixels into COLOR1 (bit set) or COLOR0; with
// transparency on, only non-zero colours are written.
void op_PIXBLT_BXY(uint32_t) {
  const bool transparent = M::ioWord(M::CONTROL) & 0x20;
  uint32_t xterm = uint32_t(int32_t(xOf(b(DADDR)))) << M::SH_PSIZE;
  if (transparent) xterm &= 0xFFFF;
  const uint32_t d0 = b(OFFSET) + xterm + (uint32_t(int32_t(yOf(b(DADDR)))) << M::SH_CONVDP);
  const uint32_t pixelStep = M::ioWord(M::PSIZE);
  const int32_t rows = blockCount(yOf(b(DYDX))), cols = blockCount(xOf(b(DYDX)));
  for (int32_t r = 0; r < rows; ++r) {
    uint32_t s = b(SADDR) + uint32_t(r) * b(SPTCH);
    uint32_t d = d0 + uint32_t(r) * b(DPTCH);
    for (int32_t i = 0; i < cols; ++i, ++s, d += pixelStep) {
      const bool one = (M::peek32(s & ~31u) >> (s & 31)) & 1;
      const uint32_t colour = one ? b(COLOR1) : b(COLOR0);
      if (!transparent || colour != 0) M::FieldWriteP(d, colour);
    }
  }
}
void op_FILL_L(uint32_t op) { M::op_nothing(op); }
void op_FILL_XY(uint32_t) {
  const uint32_t d0 = xyAddress(b(DADDR));
  const uint32_t pixelStep = M::ioWord(M::PSIZE);
  const int32_t rows = blockCount(yOf(b(DYDX))), cols = blockCount(xOf(b(DYDX)));
  for (int32_t r = 0; r < rows; ++r) {
    uint32_t d = d0 + uint32_t(r) * b(DPTCH);
    for (int32_t i = 0; i < cols; ++i, d += pixelStep) M::FieldWriteP(d, b(COLOR1));
  }
}

}  // namespace ops34010
