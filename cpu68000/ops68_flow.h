// Branches, loops, conditional set, jumps, program control, MOVEM, LINK and UNLK.
#pragma once

#include "access68.h"

namespace ops68 {

inline void push32(uint32_t v) {
  G::reg68[15] -= 4;
  G::bus_writel(G::reg68[15], v);
}

template <int CC> void sbcc() {
  if (cond<CC>()) {
    G::MPC += sext8(G::op);
    G::clocks -= 6;
  }
}
inline void sbsr() {
  push32(G::MPC);
  G::MPC += sext8(G::op);
}
template <int CC> void lbcc() {
  const uint32_t base = G::MPC;
  const uint32_t d = progWord();
  G::clocks -= 6;
  if (cond<CC>()) G::MPC = base + sext16(d);
}
inline void lbsr() {
  const uint32_t base = G::MPC;
  const uint32_t d = progWord();
  G::clocks -= 6;
  push32(G::MPC);
  G::MPC = base + sext16(d);
}

template <int CC> void dbcc() {
  const uint32_t base = G::MPC;
  const uint32_t d = progWord();
  G::clocks -= 6;
  if (cond<CC>()) {
    G::clocks -= 6;
    return;
  }
  const int n = eaReg();
  const uint32_t count = (D(n) - 1) & 0xFFFF;
  setDn<2>(n, count);
  if (count == 0xFFFF) G::clocks -= 6;
  else G::MPC = base + sext16(d);
}
// DBT never loops; its displacement word is skipped unread.
inline void dbt() {
  reportProgram(G::MPC);
  G::MPC += 2;
  G::clocks -= 12;
}

template <int CC> void scc() { setDn<1>(eaReg(), cond<CC>() ? 0xFF : 0x00); }

inline void jmp() { G::MPC = destAddr<4>(eaMode(), eaReg()); }
inline void jsr() {
  const uint32_t a = destAddr<4>(eaMode(), eaReg());
  push32(G::MPC);
  G::MPC = a;
}
inline void jsr_4eb9() {
  push32(G::MPC + 4);
  G::MPC = progLong();
  G::clocks -= 8;
}

// TIVVERY: the BRA.S at 0x1A3AE reports a stack byte to the bank chip.
inline void bra_60f6() {
  if (G::MPC == 0x1A3B0 && D(0) != 0) {
    reportRead(T(A(7) + 27));
    G::clocks -= 4;
  }
  sbcc<0>();
}

// ---- program control ----
inline void nop() {}
inline void stop() {
  const uint32_t v = progWord();
  G::clocks -= 4;
  G::loadSR(v);
  G::hitbreak("STOP instruction");
}
inline void rte() {
  const uint32_t oldMask = (G::f >> 8) & 7;
  const uint32_t sr = readW(A(7));
  G::clocks -= 4;
  A(7) += 2;
  G::MPC = readL(A(7));
  G::clocks -= 8;
  A(7) += 4;
  // Returning from the level-4 handler in vertical blank ends the slice at once.
  if (oldMask == 4 && G::in_vbl) G::clocks = 1;
  G::loadSR(sr);
  G::clocks -= 4;
}
inline void rtd() {
  const uint32_t d = progWord();
  G::clocks -= 4;
  const uint32_t pc = readL(A(7));
  G::clocks -= 8;
  A(7) += 4 + sext16(d);
  G::MPC = pc;
}
inline void rts() {
  G::MPC = readL(A(7));
  G::clocks -= 12;
  A(7) += 4;
}
inline void trapv() { G::hitbreak("TRAPV instruction"); }
inline void rtr() { G::hitbreak("RTR instruction"); }

// ---- MOVEM: every element's address is translated on its own ----
template <int S> inline void storeRegister(uint32_t a, int n) { writeS<S>(a, G::reg68[n]); }
// Loads the listed registers from rising addresses; returns the address after them.
template <int S> inline uint32_t loadRegisters(uint32_t list, uint32_t a) {
  for (int n = 0; n < 16; ++n) {
    if (list & (1u << n)) {
      G::clocks -= kReadCost<S>;
      G::reg68[n] = S == 2 ? sext16(readW(a)) : readL(a);
      a += S;
    }
  }
  return a;
}

template <int S> void movem_rm() {
  const uint32_t list = progWord();
  G::clocks -= 4;
  uint32_t a = destAddr<4>(eaMode(), eaReg());
  for (int n = 0; n < 16; ++n) {
    if (list & (1u << n)) {
      storeRegister<S>(a, n);
      a += S;
    }
  }
}
template <int S> void movem_rmpd() {
  const uint32_t list = progWord();
  G::clocks -= 4;
  uint32_t a = A(eaReg());
  for (int bit = 0; bit < 16; ++bit) {
    if (list & (1u << bit)) {
      a -= S;
      storeRegister<S>(a, 15 - bit);
    }
  }
  A(eaReg()) = a;
}
template <int S> void movem_mr() {
  G::clocks -= 4;
  const uint32_t list = progWord();
  G::clocks -= 4;
  loadRegisters<S>(list, destAddr<4>(eaMode(), eaReg()));
}
template <int S> void movem_mrpi() {
  G::clocks -= 4;
  const uint32_t list = progWord();
  G::clocks -= 4;
  const int an = eaReg();
  if (list & (1u << (8 + an))) G::hitbreak("strange movem");
  A(an) = loadRegisters<S>(list, A(an));
}

inline void link() {
  const int n = eaReg();
  push32(A(n));  // LINK A7 stores A7 as it was before the push
  A(n) = A(7);
  const uint32_t d = progWord();
  G::clocks -= 4;
  A(7) += sext16(d);
}
inline void unlk() {
  const int n = eaReg();
  A(7) = A(n);
  const uint32_t v = readL(A(7));
  G::clocks -= 8;
  A(7) += 4;
  A(n) = v;
}

}  // namespace ops68
