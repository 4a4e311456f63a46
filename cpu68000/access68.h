// Address space, program stream, operand routines and flag helpers of the
// 68000 core. Inline so that the handlers and the fetch loop compile to direct
// image loads; only generic68 sources include this.
#pragma once

#include "generic68.h"

namespace ops68 {

using G = generic68;

// Address translation: the program's mask, and in GRAS the fold of the top
// 32 KB onto the 32 KB below it. Every image access goes through it.
inline uint32_t T(uint32_t a) {
  a &= G::addressMask;
  if (G::foldHigh && a > 0x3F7FFF) a &= 0x3F7FFF;
  return a;
}

// TIVVERY's bank window: 0x040000-0x047FFF and 0x140000-0x147FFF.
inline bool inWindow(uint32_t x) { return ((x | 0x100000) - 0x140000) < 0x8000; }
inline void reportRead(uint32_t t) {
  if (G::bankWindowTest && inWindow(t)) G::TRUNIT(t);
}
// A program word is reported untranslated, then translated.
inline void reportProgram(uint32_t a) {
  if (G::bankWindowTest) {
    if (inWindow(a)) G::TRUNIT(a);
    uint32_t t = T(a);
    if (inWindow(t)) G::TRUNIT(t);
  }
}

// Raw image access at a translated address (the image has spare bytes after
// its end, so the second byte of a word at the last address stays inside).
inline uint32_t peekB(uint32_t t) { return G::prog_space[t]; }
inline uint32_t peekW(uint32_t t) { return (uint32_t(G::prog_space[t]) << 8) | G::prog_space[t + 1]; }

inline uint32_t readB(uint32_t a) { uint32_t t = T(a); reportRead(t); return peekB(t); }
inline uint32_t readW(uint32_t a) { uint32_t t = T(a); reportRead(t); return peekW(t); }
// A long is two words, each translated: a long that crosses the end of the
// address space wraps like the 68000's 24-bit bus instead of running past the image.
inline uint32_t readL(uint32_t a) {
  uint32_t t = T(a), u = T(a + 2);
  reportRead(t);
  reportRead(u);
  return (peekW(t) << 16) | peekW(u);
}

inline uint32_t progWord() {
  reportProgram(G::MPC);
  uint32_t w = peekW(T(G::MPC));
  G::MPC += 2;
  return w;
}
inline uint32_t progLong() {
  uint32_t a = G::MPC;
  if (G::bankWindowTest) {
    if (inWindow(a)) G::TRUNIT(a);
    if (inWindow(a + 2)) G::TRUNIT(a + 2);
    uint32_t t = T(a), u = T(a + 2);
    if (inWindow(t)) G::TRUNIT(t);
    if (inWindow(u)) G::TRUNIT(u);
  }
  G::MPC += 4;
  return (peekW(T(a)) << 16) | peekW(T(a + 2));
}

inline uint32_t sext8(uint32_t v) { return uint32_t(int32_t(int8_t(uint8_t(v)))); }
inline uint32_t sext16(uint32_t v) { return uint32_t(int32_t(int16_t(uint16_t(v)))); }

inline uint32_t& D(int n) { return G::reg68[n]; }
inline uint32_t& A(int n) { return G::reg68[8 + n]; }

template <int S> constexpr uint32_t kMask = S == 1 ? 0xFFu : S == 2 ? 0xFFFFu : 0xFFFFFFFFu;
template <int S> constexpr int kTop = S * 8 - 1;
template <int S> constexpr int kReadCost = S == 4 ? 8 : 4;

template <int S> inline uint32_t readS(uint32_t a) {
  if constexpr (S == 1) return readB(a);
  else if constexpr (S == 2) return readW(a);
  else return readL(a);
}
// A charged operand read.
template <int S> inline uint32_t readCharged(uint32_t a) {
  G::clocks -= kReadCost<S>;
  return readS<S>(a);
}
// Write at a translated address through the board's write decoding.
template <int S> inline void writeT(uint32_t t, uint32_t v) {
  G::addr = t;
  if constexpr (S == 1) G::HW_WCHECKb(t, v & 0xFF);
  else if constexpr (S == 2) G::HW_WCHECKw(t, v & 0xFFFF);
  else G::HW_WCHECKl(t, v);
}
template <int S> inline void writeS(uint32_t a, uint32_t v) { writeT<S>(T(a), v); }

template <int S> inline void setDn(int n, uint32_t v) {
  if constexpr (S == 4) D(n) = v;
  else D(n) = (D(n) & ~kMask<S>) | (v & kMask<S>);
}

// Post-increment and pre-decrement step: A7 keeps word alignment for bytes.
template <int S> inline uint32_t step(int reg) { return (S == 1 && reg == 7) ? 2 : S; }

// Brief extension word: d8 plus the index register (word sign-extended or long).
inline uint32_t briefDisp(uint32_t ext) {
  uint32_t x = G::reg68[(ext >> 12) & 15];
  if (!(ext & 0x800)) x = sext16(x);
  return sext8(ext) + x;
}

// Reached only by encodings the table screen lets through by mistake.
inline uint32_t badMode() {
  G::hitbreak("bad addressing mode");
  return 0;
}

template <int S> inline uint32_t src(int mode, int reg) {
  switch (mode) {
  case 0: return D(reg) & kMask<S>;
  case 1: return A(reg) & kMask<S>;
  case 2: return readCharged<S>(A(reg));
  case 3: { uint32_t a = A(reg); A(reg) += step<S>(reg); return readCharged<S>(a); }
  case 4: A(reg) -= step<S>(reg); return readCharged<S>(A(reg));
  case 5: { uint32_t a = A(reg) + sext16(progWord()); G::clocks -= 4; return readCharged<S>(a); }
  case 6: { uint32_t ext = progWord(); G::clocks -= 6; return readCharged<S>(A(reg) + briefDisp(ext)); }
  case 7:
    switch (reg) {
    case 0: { uint32_t a = sext16(progWord()); G::clocks -= 4; return readCharged<S>(a); }
    case 1: { uint32_t a = progLong(); G::clocks -= 8; return readCharged<S>(a); }
    case 2: { uint32_t base = G::MPC; uint32_t a = base + sext16(progWord()); G::clocks -= 4; return readCharged<S>(a); }
    case 3: { uint32_t base = G::MPC; uint32_t ext = progWord(); G::clocks -= 6; return readCharged<S>(base + briefDisp(ext)); }
    case 4:
      if constexpr (S == 4) { G::clocks -= 8; return progLong(); }
      else { G::clocks -= 4; return progWord() & kMask<S>; }
    }
  }
  return badMode();
}

template <int S> inline uint32_t destAddr(int mode, int reg) {
  switch (mode) {
  case 2: return A(reg);
  case 3: { uint32_t a = A(reg); A(reg) += step<S>(reg); return a; }
  case 4: A(reg) -= step<S>(reg); return A(reg);
  case 5: { uint32_t a = A(reg) + sext16(progWord()); G::clocks -= 4; return a; }
  // The index word's 4 and the index's 2 are offset by a credit of 6.
  case 6: return A(reg) + briefDisp(progWord());
  case 7:
    switch (reg) {
    case 0: G::clocks -= 4; return sext16(progWord());
    case 1: G::clocks -= 8; return progLong();
    case 2: { uint32_t base = G::MPC; G::clocks -= 4; return base + sext16(progWord()); }
    case 3: { uint32_t base = G::MPC; G::clocks -= 6; return base + briefDisp(progWord()); }
    }
  }
  return badMode();
}

inline int eaMode() { return (G::op >> 3) & 7; }
inline int eaReg() { return G::op & 7; }
inline int regHi() { return (G::op >> 9) & 7; }

// Flag rules.
template <int S> inline void setNZ(uint32_t r) {
  G::iiN = (r >> kTop<S>) & 1;
  G::iiZ = (r & kMask<S>) == 0;
}
template <int S> inline void logicFlags(uint32_t r) {
  setNZ<S>(r);
  G::iiV = 0;
  G::iiC = 0;
}
// x + y + carry in the size; C, V, N, Z set (X left to the caller).
template <int S> inline uint32_t addFlags(uint32_t x, uint32_t y, uint32_t carry) {
  x &= kMask<S>;
  y &= kMask<S>;
  uint64_t wide = uint64_t(x) + y + carry;
  uint32_t r = uint32_t(wide) & kMask<S>;
  G::iiC = uint32_t(wide >> (S * 8)) & 1;
  G::iiV = (((x ^ r) & (y ^ r)) >> kTop<S>) & 1;
  setNZ<S>(r);
  return r;
}
// x - y - borrow in the size; C, V, N, Z set.
template <int S> inline uint32_t subFlags(uint32_t x, uint32_t y, uint32_t borrow) {
  x &= kMask<S>;
  y &= kMask<S>;
  uint64_t wide = uint64_t(x) - y - borrow;
  uint32_t r = uint32_t(wide) & kMask<S>;
  G::iiC = uint32_t(wide >> 63) & 1;
  G::iiV = (((x ^ y) & (x ^ r)) >> kTop<S>) & 1;
  setNZ<S>(r);
  return r;
}

template <int CC> inline bool cond() {
  const uint32_t c = G::iiC & 1, v = G::iiV & 1, z = G::iiZ & 1, n = G::iiN & 1;
  if constexpr (CC == 0) return true;
  else if constexpr (CC == 1) return false;
  else if constexpr (CC == 2) return !c && !z;
  else if constexpr (CC == 3) return c || z;
  else if constexpr (CC == 4) return !c;
  else if constexpr (CC == 5) return c;
  else if constexpr (CC == 6) return !z;
  else if constexpr (CC == 7) return z;
  else if constexpr (CC == 8) return !v;
  else if constexpr (CC == 9) return v;
  else if constexpr (CC == 10) return !n;
  else if constexpr (CC == 11) return n;
  else if constexpr (CC == 12) return n == v;
  else if constexpr (CC == 13) return n != v;
  else if constexpr (CC == 14) return !z && n == v;
  else return z || n != v;
}

}  // namespace ops68
