// Arithmetic and logic: quick, address, extended, compare, immediate, two-operand
// and unary forms, SWAP/EXT/EXG, ABCD, multiply and divide.
#pragma once

#include <utility>

#include "access68.h"

namespace ops68 {

enum class Alu { Or, And, Sub, Add, Eor };

// One flag rule per operation; X follows C for ADD and SUB only.
template <Alu OP, int S> inline uint32_t alu(uint32_t d, uint32_t s) {
  // X copies C for ADD and SUB only; the logical forms leave X as it was.
  if constexpr (OP == Alu::Add) {
    uint32_t r = addFlags<S>(d, s, 0);
    G::iiX = G::iiC;
    return r;
  } else if constexpr (OP == Alu::Sub) {
    uint32_t r = subFlags<S>(d, s, 0);
    G::iiX = G::iiC;
    return r;
  } else {
    // The result is masked to S bytes before the flags, so N and Z see only the operand's size.
    uint32_t r = OP == Alu::Or ? (d | s) : OP == Alu::And ? (d & s) : (d ^ s);
    r &= kMask<S>;
    logicFlags<S>(r);
    return r;
  }
}

// Read-modify-write of a memory destination (address formed once, kept in addr).
template <int S, typename F> inline void modifyMemory(uint32_t a, F&& fn) {
  // The address is translated once and kept in G::addr. The read takes the untranslated address,
  // the write the translated one, and fn runs between them, so its flags come from the old value.
  const uint32_t t = T(a);
  G::addr = t;
  uint32_t old = readCharged<S>(a);
  writeT<S>(t, fn(old));
}

// A long immediate is two program words and costs 8 cycles. A byte immediate takes the low byte of
// its word.
template <int S> inline uint32_t immediate() {
  if constexpr (S == 4) {
    G::clocks -= 8;
    return progLong();
  } else {
    G::clocks -= 4;
    return progWord() & kMask<S>;
  }
}

// ---- quick arithmetic ----
template <Alu OP, int S> void quick_m() {
  // Bits 11-9 of the opcode give 1-7, and 0 stands for 8, so ADDQ #8 encodes 0.
  const uint32_t q = uint32_t(G::op_quick(G::op));
  modifyMemory<S>(destAddr<S>(eaMode(), eaReg()), [q](uint32_t d) { return alu<OP, S>(d, q); });
}
template <Alu OP, int S> void quick_r() {
  const int n = eaReg();
  setDn<S>(n, alu<OP, S>(D(n), uint32_t(G::op_quick(G::op))));
}
// An address-register destination changes all 32 bits and touches no flags.
template <Alu OP> void quick_a() {
  const uint32_t q = uint32_t(G::op_quick(G::op));
  if constexpr (OP == Alu::Add) A(eaReg()) += q;
  else A(eaReg()) -= q;
}

// ---- address arithmetic ----
template <Alu OP, int S> void adda() {
  // A word source is sign-extended, so ADDA.W #$FFFF,A0 subtracts 1. No flags change.
  uint32_t s = S == 2 ? sext16(src<2>(eaMode(), eaReg())) : src<4>(eaMode(), eaReg());
  if constexpr (OP == Alu::Add) A(regHi()) += s;
  else A(regHi()) -= s;
  G::clocks -= S == 2 ? 4 : 2;
}

// ---- ADDX Dy,Dx ----
template <int S> void addx_r() {
  const int x = regHi();
  // X goes in as the carry, then takes the new C.
  uint32_t r = addFlags<S>(D(x), D(eaReg()), G::iiX & 1);
  G::iiX = G::iiC;
  setDn<S>(x, r);
  if constexpr (S == 4) G::clocks -= 2;
}

// ---- compares ----
template <int S> void cmp() { subFlags<S>(D(regHi()), src<S>(eaMode(), eaReg()), 0); }
template <int S> void cmpa() {
  uint32_t s = S == 2 ? sext16(src<2>(eaMode(), eaReg())) : src<4>(eaMode(), eaReg());
  // The compare is always over 32 bits; a word source is sign-extended first, so #$8000 compares
  // as 0xFFFF8000.
  subFlags<4>(A(regHi()), s, 0);
}
template <int S> void cmpi() {
  // The immediate is fetched before the operand because its words come before any extension words
  // of the effective address.
  uint32_t imm = immediate<S>();
  subFlags<S>(src<S>(eaMode(), eaReg()), imm, 0);
}
// CMPM (Ay)+,(Ax)+; A7 steps by 1 in the byte form like the other registers.
template <int S> void cmpm() {
  // Each address is taken before its register steps. The source (Ay)+ is read before the
  // destination (Ax)+.
  const int y = eaReg(), x = regHi();
  uint32_t ay = A(y);
  A(y) += S;
  uint32_t s = readCharged<S>(ay);
  uint32_t ax = A(x);
  A(x) += S;
  uint32_t d = readCharged<S>(ax);
  subFlags<S>(d, s, 0);
}

// ---- immediate forms ----
template <Alu OP, int S> void imm_m() {
  // The immediate is fetched before destAddr, which reads the effective address's extension words
  // that follow it.
  const uint32_t imm = immediate<S>();
  modifyMemory<S>(destAddr<S>(eaMode(), eaReg()), [imm](uint32_t d) { return alu<OP, S>(d, imm); });
}
template <Alu OP, int S> void imm_r() {
  const uint32_t imm = immediate<S>();
  const int n = eaReg();
  setDn<S>(n, alu<OP, S>(D(n), imm));
  if constexpr (S == 4) G::clocks -= 2;
}

// ---- two-operand forms with a data register ----
template <Alu OP, int S> void to_ea() {
  const uint32_t s = D(regHi());
  modifyMemory<S>(destAddr<S>(eaMode(), eaReg()), [s](uint32_t d) { return alu<OP, S>(d, s); });
}
template <Alu OP, int S> void to_dn() {
  const uint32_t s = src<S>(eaMode(), eaReg());
  const int n = regHi();
  setDn<S>(n, alu<OP, S>(D(n), s));
  if constexpr (S == 4) G::clocks -= 2;
}
template <int S> void eor_r() {
  const int n = eaReg();
  setDn<S>(n, alu<Alu::Eor, S>(D(n), D(regHi())));
  if constexpr (S == 4) G::clocks -= 2;
}

// ---- unary ----
template <int S> inline uint32_t negate(uint32_t d) {
  // The result is 0 - d. X takes the new C, as with SUB.
  uint32_t r = subFlags<S>(0, d, 0);
  G::iiX = G::iiC;
  return r;
}
template <int S> inline uint32_t invert(uint32_t d) {
  uint32_t r = ~d & kMask<S>;
  logicFlags<S>(r);
  return r;
}
template <int S> void neg_m() { modifyMemory<S>(destAddr<S>(eaMode(), eaReg()), negate<S>); }
template <int S> void neg_r() {
  setDn<S>(eaReg(), negate<S>(D(eaReg())));
  if constexpr (S == 4) G::clocks -= 2;
}
template <int S> void not_m() { modifyMemory<S>(destAddr<S>(eaMode(), eaReg()), invert<S>); }
template <int S> void not_r() {
  setDn<S>(eaReg(), invert<S>(D(eaReg())));
  if constexpr (S == 4) G::clocks -= 2;
}

inline void swap() {
  uint32_t& d = D(eaReg());
  // Exchanges the halves: 0x12345678 becomes 0x56781234. Flags come from all 32 bits.
  d = (d << 16) | (d >> 16);
  logicFlags<4>(d);
}
inline void extw() {
  const int n = eaReg();
  // The low byte is sign-extended and stored as a word: a low byte of 0xF0 gives a low word of
  // 0xFFF0. Flags are taken from that word.
  setDn<2>(n, sext8(D(n)));
  logicFlags<2>(D(n));
}
inline void extl() {
  uint32_t& d = D(eaReg());
  d = sext16(d);
  logicFlags<4>(d);
}
inline void exgdd() { std::swap(D(regHi()), D(eaReg())); }
inline void exgaa() {
  std::swap(A(regHi()), A(eaReg()));
  G::clocks -= 2;
}
inline void exgda() {
  std::swap(D(regHi()), A(eaReg()));
  G::clocks -= 2;
}

// ABCD Dy,Dx: decimal adjust on the low digit, then the 0xA0 rule on the sum;
// C, N and V are left alone; Z is set by a zero result and otherwise kept.
inline void abcd_r() {
  // Worked example: 0x19 + 0x28 gives 0x41, and 9 + 8 >= 10 adds 6, giving 0x47. With 0x99 + 0x01,
  // t = 0x9A and 9 + 1 >= 10 gives 160. That reaches 0xA0, so t becomes 0 with X = 1 and Z = 1.
  const uint32_t x = G::iiX ? 1 : 0;
  const uint32_t s = D(eaReg()) & 0xFF;
  const int n = regHi();
  const uint32_t d = D(n) & 0xFF;
  uint32_t t = d + s + x;
  if ((d & 15) + (s & 15) + x >= 10) t += 6;
  if (t >= 160) {
    t -= 160;
    G::iiX = 1;
  } else {
    G::iiX = 0;
  }
  if ((t & 0xFF) == 0) G::iiZ = 1;
  setDn<1>(n, t);
  G::clocks -= 2;
}

// ---- multiply and divide ----
inline void mulu() {
  const uint32_t s = src<2>(eaMode(), eaReg());
  G::clocks -= 36;
  uint32_t& d = D(regHi());
  // A 16 x 16 unsigned product always fits: 0xFFFF * 0xFFFF = 0xFFFE0001.
  d = s * (d & 0xFFFF);
  logicFlags<4>(d);
}
inline void muls() {
  const int32_t s = int16_t(uint16_t(src<2>(eaMode(), eaReg())));
  G::clocks -= 38;
  uint32_t& d = D(regHi());
  // Signed 16 x 16 fits in int32: -32768 * -32768 = 2^30.
  d = uint32_t(s * int32_t(int16_t(uint16_t(d))));
  logicFlags<4>(d);
}
inline void divu() {
  const uint32_t s = src<2>(eaMode(), eaReg());
  uint32_t& d = D(regHi());
  // Division by zero only calls hitbreak and leaves D alone. On overflow (quotient above 0xFFFF)
  // only V is set. Otherwise 100 / 7 gives 0x0002000E, with remainder 2 high and quotient 14 low.
  if (s == 0) {
    G::hitbreak("div by 0");
  } else {
    const uint32_t q = d / s;
    if (q > 0xFFFF) {
      G::iiV = 1;
    } else {
      d = ((d % s) << 16) | q;
      G::iiN = (q >> 15) & 1;
      G::iiZ = q == 0;
      G::iiV = 0;
      G::iiC = 0;
    }
  }
  // The same cycle cost is charged for every outcome.
  G::clocks -= 104;
}
inline void divs() {
  const int64_t s = int16_t(uint16_t(src<2>(eaMode(), eaReg())));
  uint32_t& d = D(regHi());
  if (s == 0) {
    G::hitbreak("div by 0");
  } else {
    // In 64 bits, so 0x80000000 / -1 cannot trap on the host.
    const int64_t dividend = int32_t(d);
    // C++ truncates toward zero, and the remainder takes the dividend's sign. For -7 / 2, q = -3
    // and r = -1, so D becomes 0xFFFFFFFD.
    const int64_t q = dividend / s, r = dividend % s;
    if (q < -32768 || q > 32767) {
      G::iiV = 1;
    } else {
      d = ((uint32_t(r) & 0xFFFF) << 16) | (uint32_t(q) & 0xFFFF);
      G::iiN = (uint32_t(q) >> 15) & 1;
      G::iiZ = (uint32_t(q) & 0xFFFF) == 0;
      G::iiV = 0;
      G::iiC = 0;
    }
  }
  G::clocks -= 118;
}

}  // namespace ops68
