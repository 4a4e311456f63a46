// Single-bit operations, status-register moves and the USP moves.
#pragma once

#include "access68.h"

namespace ops68 {

// Single-bit masks, entry n = 1 << n.
inline constexpr uint32_t bits[32] = {
    1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,
    1u << 8,  1u << 9,  1u << 10, 1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15,
    1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21, 1u << 22, 1u << 23,
    1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};

enum class BitOp { Test, Change, Clear, Set };

// Z comes from the bit before any change: BSET on a clear bit sets Z.
template <BitOp OP> inline uint32_t applyBit(uint32_t v, uint32_t mask) {
  G::iiZ = (v & mask) == 0;
  if constexpr (OP == BitOp::Change) return v ^ mask;
  else if constexpr (OP == BitOp::Clear) return v & ~mask;
  else if constexpr (OP == BitOp::Set) return v | mask;
  else return v;
}

// Cycles the register forms charge beyond the immediate word.
template <BitOp OP> constexpr int kRegisterCost = OP == BitOp::Test ? 2 : OP == BitOp::Clear ? 6 : 4;

// A register operand numbers bits modulo 32, so bit 33 is bit 1.
template <BitOp OP> inline void bitRegister(uint32_t number) {
  uint32_t& d = D(eaReg());
  d = applyBit<OP>(d, bits[number & 31]);
  G::clocks -= kRegisterCost<OP>;
}

// A memory operand is one byte, so the bit number is taken modulo 8. Test reads but never writes
// back.
template <BitOp OP> inline void bitMemory(uint32_t a, uint32_t number) {
  const uint32_t t = T(a);
  G::addr = t;
  uint32_t v = readCharged<1>(a);
  uint32_t r = applyBit<OP>(v, bits[number & 7]);
  if constexpr (OP != BitOp::Test) writeT<1>(t, r);
}

template <BitOp OP> void bit_dyn_r() { bitRegister<OP>(D(regHi())); }
template <BitOp OP> void bit_static_r() {
  // The bit-number word comes first, so it is read before any extension words of the effective
  // address.
  uint32_t number = progWord();
  G::clocks -= 4;
  bitRegister<OP>(number);
}
template <BitOp OP> void bit_dyn_m() {
  if constexpr (OP == BitOp::Test) {
    // BTST Dn,#data is legal on the 68000: it tests the immediate byte.
    if (eaMode() == 7 && eaReg() == 4) {
      // The immediate byte is the low byte of the next program word.
      G::clocks -= 4;
      uint32_t v = progWord() & 0xFF;
      applyBit<OP>(v, bits[D(regHi()) & 7]);
      return;
    }
  }
  uint32_t a = destAddr<1>(eaMode(), eaReg());
  bitMemory<OP>(a, D(regHi()));
}
template <BitOp OP> void bit_static_m() {
  uint32_t number = progWord();
  G::clocks -= 4;
  bitMemory<OP>(destAddr<1>(eaMode(), eaReg()), number);
}

// TIVVERY: BSET D0,(A0) at two idle-loop addresses only reports a fault.
inline void bset_01D0() {
  // MPC already points past the opcode word here, so these are the addresses of the word that
  // follows it.
  if (G::MPC == 0x128DA || G::MPC == 0xFBE0) {
    G::hitbreak("BSET idle loop");
    return;
  }
  bit_dyn_m<BitOp::Set>();
}

// ---- status register ----
enum class SrOp { Or, And, Eor };
template <SrOp OP, bool WHOLE_SR> void imm_sr() {
  // Assembling first puts the current flags into f before it is combined.
  G::assembleSR();
  uint32_t imm = progWord();
  G::clocks -= 4;
  // For the CCR forms, AND fills the high byte with 1s and OR/EOR clear it, so only the low byte
  // can change. ANDI #$FE,CCR becomes 0xFFFE and clears C alone.
  if constexpr (!WHOLE_SR) imm = OP == SrOp::And ? (0xFF00 | (imm & 0xFF)) : (imm & 0xFF);
  const uint32_t f = G::f;
  // loadSR also calls check_pending, so lowering the mask can take a waiting interrupt at once.
  G::loadSR(OP == SrOp::Or ? (f | imm) : OP == SrOp::And ? (f & imm) : (f ^ imm));
  G::clocks -= 8;
}

inline void movetsr() {
  uint32_t v = src<2>(eaMode(), eaReg());
  G::loadSR(v);
  G::clocks -= 8;
}
inline void movetccr() {
  uint32_t v = src<2>(eaMode(), eaReg());
  // The system byte is kept: f = 0x2700 with v = 0x1F loads 0x271F.
  G::loadSR((G::f & 0xFF00) + (v & 0xFF));
  G::clocks -= 8;
}
// assembleSR returns f with the current flags folded in.
inline void movefsr_r() { setDn<2>(eaReg(), G::assembleSR()); }
inline void movefsr() {
  G::assembleSR();
  writeS<2>(destAddr<2>(eaMode(), eaReg()), G::f);
}
inline void movetusp() {
  G::USP = A(eaReg());
  G::clocks -= 2;
}
inline void movefusp() {
  A(eaReg()) = G::USP;
  G::clocks -= 2;
}

}  // namespace ops68
