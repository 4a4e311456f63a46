// Shifts and rotates: register count, immediate count and the one-bit memory forms.
#pragma once

#include "access68.h"

namespace ops68 {

enum class Shift { Asr, Asl, Lsr, Lsl, Roxr, Roxl, Ror, Rol };

// Rotations by a count above the width, or through X by any count: n single
// steps over the (w + 1)-bit ring X:operand, as the 68000 does them.
template <int S> inline uint32_t rotateThroughX(uint32_t v, int n, bool right) {
  constexpr int w = S * 8;
  uint32_t x = G::iiX & 1;
  for (int i = 0; i < n; ++i) {
    uint32_t out;
    if (right) {
      out = v & 1;
      v = (v >> 1) | (x << (w - 1));
    } else {
      out = (v >> (w - 1)) & 1;
      v = ((v << 1) | x) & kMask<S>;
    }
    x = out;
  }
  G::iiX = G::iiC = x;
  return v & kMask<S>;
}

template <Shift OP, int S> inline const char* edgeMessage() {
  if constexpr (OP == Shift::Ror) return S == 1 ? "ROR_BYTE" : S == 2 ? "ROR_WORD" : "ROR_DWORD";
  else if constexpr (OP == Shift::Roxr) return S == 1 ? "RCR_BYTE" : S == 2 ? "RCR_WORD" : "RCR_DWORD";
  else return S == 1 ? "RCL_BYTE" : S == 2 ? "RCL_WORD" : "RCL_DWORD";
}

template <Shift OP, int S> inline uint32_t shiftValue(uint32_t v, uint32_t n) {
  constexpr uint32_t w = S * 8;
  G::iiV = 0;  // ASL never sets V here
  uint32_t r;
  if constexpr (OP == Shift::Asl || OP == Shift::Lsl) {
    const uint32_t s = n & 31;  // a count of 32 to 63 shifts by n - 32
    r = (v << s) & kMask<S>;
    G::iiC = (s == 0 || s > w) ? 0 : (v >> (w - s)) & 1;
    G::iiX = G::iiC;
  } else if constexpr (OP == Shift::Lsr) {
    const uint32_t s = n & 31;
    r = v >> s;
    G::iiC = (s == 0 || s > w) ? 0 : (v >> (s - 1)) & 1;
    G::iiX = G::iiC;
  } else if constexpr (OP == Shift::Asr) {
    const uint32_t s = n & 31;
    const int32_t sv = int32_t(v << (32 - w)) >> (32 - w);
    r = uint32_t(sv >> s) & kMask<S>;
    G::iiC = (s == 0 || s > w) ? 0 : (v >> (s - 1)) & 1;
    G::iiX = G::iiC;
  } else if constexpr (OP == Shift::Rol) {
    const uint32_t d = n & (w - 1);
    r = d ? ((v << d) | (v >> (w - d))) & kMask<S> : v;
    G::iiC = r & 1;
  } else {
    if (n == 0 || n > w) G::hitbreak(edgeMessage<OP, S>());
    if (n == 0) {
      r = v;
      if constexpr (OP == Shift::Ror) {
        G::iiC = 0;
      } else if constexpr (S == 4) {
        G::iiC = G::iiX & 1;  // long ROXR/ROXL by 0: C = X, as on the chip
      } else {
        G::iiC = 0;
        G::iiX = 0;
      }
    } else if constexpr (OP == Shift::Ror) {
      const uint32_t d = n % w;
      r = d ? ((v >> d) | (v << (w - d))) & kMask<S> : v;
      G::iiC = (r >> (w - 1)) & 1;  // the last bit rotated out
    } else if (n > w) {
      r = rotateThroughX<S>(v, int(n), OP == Shift::Roxr);
    } else {
      // 1 <= n <= w: terms shifted by 32 or more contribute nothing.
      const uint64_t x = G::iiX & 1, wide = v;
      if constexpr (OP == Shift::Roxr) {
        r = uint32_t((wide >> n) | (x << (w - n)) | (wide << (w + 1 - n))) & kMask<S>;
        G::iiC = (v >> (n - 1)) & 1;
      } else {
        r = uint32_t((wide << n) | (x << (n - 1)) | (wide >> (w + 1 - n))) & kMask<S>;
        G::iiC = (v >> (w - n)) & 1;
      }
      G::iiX = G::iiC;
    }
  }
  setNZ<S>(r);
  return r;
}

template <Shift OP, int S, bool REG_COUNT> void shift_r() {
  const uint32_t n = REG_COUNT ? (D(regHi()) & 63) : uint32_t(G::op_quick(G::op));
  G::clocks -= (S == 4 ? 4 : 2) + 2 * int(n);
  const int y = eaReg();
  setDn<S>(y, shiftValue<OP, S>(D(y) & kMask<S>, n));
}

template <Shift OP, bool HEXW_IDLE_SKIP = false> void shift_m() {
  const uint32_t t = T(destAddr<2>(eaMode(), eaReg()));
  G::addr = t;
  reportRead(t);
  G::clocks -= 4;
  const uint32_t w = peekW(t);
  uint32_t r;
  const uint32_t x = G::iiX & 1;
  G::iiV = 0;
  switch (OP) {
  case Shift::Asl:
  case Shift::Lsl: r = (w << 1) & 0xFFFF; G::iiC = w >> 15; G::iiX = G::iiC; G::iiN = (w >> 14) & 1; break;
  case Shift::Lsr: r = w >> 1; G::iiC = w & 1; G::iiX = G::iiC; G::iiN = 0; break;
  case Shift::Asr: r = (w >> 1) | (w & 0x8000); G::iiC = w & 1; G::iiX = G::iiC; G::iiN = w >> 15; break;
  case Shift::Rol: r = ((w << 1) | (w >> 15)) & 0xFFFF; G::iiC = w >> 15; G::iiN = r >> 15; break;
  case Shift::Ror: r = ((w >> 1) | (w << 15)) & 0xFFFF; G::iiC = w & 1; G::iiN = r >> 15; break;
  case Shift::Roxl: r = ((w << 1) | x) & 0xFFFF; G::iiC = w >> 15; G::iiX = G::iiC; G::iiN = (w >> 14) & 1; break;
  default: r = (x << 15) | (w >> 1); G::iiC = w & 1; G::iiX = G::iiC; G::iiN = x; break;
  }
  G::iiZ = r == 0;
  G::HW_WCHECKw(t, r);
  // HEXW: the idle loop around the memory ASR at 0x1A712 hands the slice back.
  if constexpr (HEXW_IDLE_SKIP) {
    if (G::MPC == 0x1A714 && G::iiC == 0) G::shaveclocks();
  }
}

}  // namespace ops68
