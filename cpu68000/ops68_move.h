// Data movement, address loads, clear and test; the MOVE fast paths with their
// per-program chip reports; TIVVERY's and HEXW's single-word hooks.
#pragma once

#include "access68.h"

namespace ops68 {

template <int S> void move_r() {
  uint32_t v = src<S>(eaMode(), eaReg());
  setDn<S>(regHi(), v);
  logicFlags<S>(v);
}

template <int S> void move_m() {
  uint32_t v = src<S>(eaMode(), eaReg());
  uint32_t a = destAddr<S>((G::op >> 6) & 7, regHi());
  writeS<S>(a, v);
  logicFlags<S>(v);
}

inline void moveaw() { A(regHi()) = sext16(src<2>(eaMode(), eaReg())); }
inline void moveal() { A(regHi()) = src<4>(eaMode(), eaReg()); }

inline void moveq() {
  uint32_t v = sext8(G::op);
  D(regHi()) = v;
  logicFlags<4>(v);
}

inline void movep() {
  const uint32_t a = A(eaReg()) + sext16(progWord());
  G::clocks -= 4;
  uint32_t& dx = D(regHi());
  const bool toMemory = G::op & 0x80;
  const int bytes = (G::op & 0x40) ? 4 : 2;
  if (toMemory) {
    for (int i = 0; i < bytes; ++i) G::bus_writeb(a + 2 * i, dx >> (8 * (bytes - 1 - i)));
  } else {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      G::clocks -= 4;
      v = (v << 8) | readB(a + 2 * i);
    }
    if (bytes == 4) dx = v;
    else dx = (dx & 0xFFFF0000u) | v;
  }
}

inline void moves() { G::hitbreak("MOVES instruction"); }

inline void lea() { A(regHi()) = destAddr<4>(eaMode(), eaReg()); }

inline void pea() {
  uint32_t a = destAddr<4>(eaMode(), eaReg());
  G::reg68[15] -= 4;
  G::bus_writel(G::reg68[15], a);
}

template <int S> void clr_r() {
  setDn<S>(eaReg(), 0);
  logicFlags<S>(0);
}
template <int S> void clr_m() {
  writeS<S>(destAddr<S>(eaMode(), eaReg()), 0);
  logicFlags<S>(0);
}

template <int S> void tst() { logicFlags<S>(src<S>(eaMode(), eaReg())); }

// TST of an absolute long address (0x4A39, 0x4A79, 0x4AB9).
template <int S> void tstAbsLong() {
  uint32_t a = progLong();
  G::clocks -= 8;
  logicFlags<S>(readCharged<S>(a));
}

// HEXW's TST.B abs.L: each poll of the raster byte flips its bit 7 and records
// the scroll for the next scan line.
inline void tstbRasterPoll() {
  uint32_t a = progLong();
  G::clocks -= 8;
  logicFlags<1>(readCharged<1>(a));
  if (a == 0x2E0001) {
    G::prog_space[T(a)] ^= 0x80;
    if (G::game.rasterReport) G::game.rasterReport();
  }
}

inline void move_33C0() {
  uint32_t v = D(0) & 0xFFFF;
  uint32_t a = progLong();
  G::clocks -= 8;
  writeS<2>(a, v);
  logicFlags<2>(v);
}

// Chip reports of the fast paths: a range compared with the register's full
// value as a signed number, untranslated.
struct ChipRange {
  int32_t lo, hi;
};
constexpr ChipRange kNoRange{1, 0};
constexpr ChipRange chipRange(Program68 p) {
  return p == Program68::Holmg ? ChipRange{0x38000, 0x3FFFF}
         : (p == Program68::Hexw || p == Program68::Gleddo) ? ChipRange{0x80000, 0x87FFF}
                                                             : kNoRange;
}
template <Program68 P> inline void reportIfInRange(uint32_t a) {
  constexpr ChipRange r = chipRange(P);
  if constexpr (r.lo <= r.hi) {
    if (int32_t(a) >= r.lo && int32_t(a) <= r.hi) G::TRUNIT(a);
  }
}

// MOVE.W (An),D0
template <Program68 P> void movew_301x() {
  const uint32_t a = A(eaReg());
  uint32_t v = readCharged<2>(a);
  setDn<2>(0, v);
  logicFlags<2>(v);
  if constexpr (P == Program68::Holmg || P == Program68::Gleddo) reportIfInRange<P>(a);
}

// MOVE.W abs.L,Dn
template <Program68 P> void movew_3x39() {
  uint32_t a = progLong();
  G::clocks -= 8;
  uint32_t v = readCharged<2>(a);
  setDn<2>(regHi(), v);
  logicFlags<2>(v);
  if constexpr (P == Program68::Gleddo) reportIfInRange<P>(a);
}

// MOVE.W (A1),(A2)
template <Program68 P> void movew_3491() {
  uint32_t v = readCharged<2>(A(1));
  G::bus_writew(A(2), v);
  logicFlags<2>(v);
  if constexpr (P == Program68::Gleddo) {
    reportIfInRange<P>(A(1));
    reportIfInRange<P>(A(2));
  }
}

// MOVE.W d8(A0,Xn),D0: the address through the destination routine, whose
// index word costs nothing net.
template <Program68 P> void movew_3030() {
  uint32_t a = destAddr<2>(6, 0);
  uint32_t v = readCharged<2>(a);
  setDn<2>(0, v);
  logicFlags<2>(v);
  if constexpr (P == Program68::Gleddo) reportIfInRange<P>(a);
}

// MOVE.B (A0),D0 and MOVE.B (A1),D0
template <Program68 P, int An> void moveb_101x() {
  const uint32_t a = A(An);
  uint32_t v = readCharged<1>(a);
  setDn<1>(0, v);
  logicFlags<1>(v);
  if constexpr (P == Program68::Holmg) reportIfInRange<P>(a);
}

// MOVE.W (A0),(A1): the chip hears of the source before the read, so the read
// sees the bank the access selected.
template <Program68 P> void movew_3290() {
  const uint32_t a = A(0);
  uint32_t v;
  if constexpr (P == Program68::Tivvery) {
    reportProgram(a);  // untranslated, then translated
    G::clocks -= 4;
    v = peekW(T(a));
  } else {
    reportIfInRange<P>(a);
    G::clocks -= 4;
    v = peekW(T(a));
  }
  G::bus_writew(A(1), v);
  logicFlags<2>(v);
}

// MOVE.L (A0),Dn
template <Program68 P> void move_2x10() {
  const uint32_t a = A(0);
  uint32_t v = readCharged<4>(a);
  D(regHi()) = v;
  logicFlags<4>(v);
  if constexpr (P == Program68::Tivvery) {
    if (inWindow(a)) G::TRUNIT(a);
    if (inWindow(a + 2)) G::TRUNIT(a + 2);
  } else {
    reportIfInRange<P>(a);
    reportIfInRange<P>(a + 2);
  }
}

// TIVVERY: TST.W and TST.L of an absolute long address are the general forms.
// MOVE.W d8(PC,Xn),D0 at 0x1A1FC also sends the low byte of D2 to the sound decoder.
inline void move_303b() {
  if (G::MPC == 0x1A1FE && G::game.soundCommand) G::game.soundCommand(D(2) & 0xFF);
  move_r<2>();
}

// TIVVERY: BGT.S to itself is never taken.
inline void bgt_6efe() {}

}  // namespace ops68
