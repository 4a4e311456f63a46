// Arithmetic, compare, logic, bit test, extension, shift, rotate, multiply and
// divide instructions. Flags not named by an instruction stay as they were.
#include <bit>

#include "ops34010.h"

namespace ops34010 {

namespace {

inline uint32_t kCount32(uint32_t op) { return kField(op) ? kField(op) : 32; }

void shiftLeftArithmetic(uint32_t& r, uint32_t c) {
  const uint32_t v = r;
  const int64_t wide = int64_t(int32_t(v)) * (int64_t(1) << c);
  r = v << c;
  setNZ(r);
  M::iiC = c ? (v >> (32 - c)) & 1 : 0;
  M::iiV = outsideInt32(wide);
  M::clocks -= 2;
}

void shiftLeftLogical(uint32_t& r, uint32_t c) {
  const uint32_t v = r;
  r = v << c;
  M::iiZ = r == 0;
  M::iiC = c ? (v >> (32 - c)) & 1 : 0;
}

// A count of 0 leaves the register unchanged; Z and N describe it, C clears.
void shiftRightArithmetic(uint32_t& r, uint32_t c) {
  const uint32_t v = r;
  r = c ? uint32_t(int32_t(v) >> c) : v;
  setNZ(r);
  M::iiC = c ? (v >> (c - 1)) & 1 : 0;
}

void shiftRightLogical(uint32_t& r, uint32_t c) {
  const uint32_t v = r;
  r = c ? v >> c : v;
  M::iiZ = r == 0;
  M::iiC = c ? (v >> (c - 1)) & 1 : 0;
}

void rotateLeft(uint32_t& r, uint32_t c) {
  r = std::rotl(r, int(c));
  M::iiZ = r == 0;
  M::iiC = r & 1;
}

// The register after Rd: the next of the same file; after B14 the spare slot.
inline uint32_t& nextRegister(uint32_t op) { return M::regTMS[rdIndex(op) + 1]; }
inline bool evenRegister(uint32_t op) { return (op & 1) == 0; }

}  // namespace

void op_ADD(uint32_t op) { rd(op) = addWithFlags(rd(op), rs(op), 0); }
void op_ADDC(uint32_t op) { rd(op) = addWithFlags(rd(op), rs(op), M::iiC & 1); }
void op_wADDI(uint32_t op) {
  const uint32_t iw = fetchSignedWord();
  M::clocks -= 1;
  rd(op) = addWithFlags(rd(op), iw, 0);
}
void op_lADDI(uint32_t op) {
  const uint32_t il = M::fetchLong();
  M::clocks -= 2;
  rd(op) = addWithFlags(rd(op), il, 0);
}
void op_kADDK(uint32_t op) { rd(op) = addWithFlags(rd(op), kCount32(op), 0); }
void op_SUB(uint32_t op) { rd(op) = subWithFlags(rd(op), rs(op), 0); }
void op_SUBB(uint32_t op) { rd(op) = subWithFlags(rd(op), rs(op), M::iiC & 1); }
// The immediate forms of SUBI and CMPI hold the one's complement of the constant.
void op_wSUBI(uint32_t op) {
  const uint32_t iw = ~fetchSignedWord();
  M::clocks -= 1;
  rd(op) = subWithFlags(rd(op), iw, 0);
}
void op_lSUBI(uint32_t op) {
  const uint32_t il = ~M::fetchLong();
  M::clocks -= 2;
  rd(op) = subWithFlags(rd(op), il, 0);
}
void op_kSUBK(uint32_t op) { rd(op) = subWithFlags(rd(op), kCount32(op), 0); }
void op_CMP(uint32_t op) { subWithFlags(rd(op), rs(op), 0); }
void op_wCMPI(uint32_t op) {
  const uint32_t iw = ~fetchSignedWord();
  M::clocks -= 1;
  subWithFlags(rd(op), iw, 0);
}
void op_lCMPI(uint32_t op) {
  const uint32_t il = ~M::fetchLong();
  M::clocks -= 2;
  subWithFlags(rd(op), il, 0);
}
void op_NEG(uint32_t op) {
  uint32_t& r = rd(op);
  M::iiC = r != 0;
  M::iiV = r == 0x80000000;
  r = 0 - r;
  setNZ(r);
}
void op_NEGB(uint32_t op) {
  uint32_t& r = rd(op);
  const uint32_t c = M::iiC & 1;
  M::iiV = outsideInt32(-int64_t(int32_t(r)) - c);
  M::iiC = c || r != 0;
  r = 0 - r - c;
  setNZ(r);
}
void op_ABS(uint32_t op) {
  uint32_t& r = rd(op);
  const uint32_t negated = 0 - r;
  setNZ(negated);
  if (int32_t(r) < 0) r = negated;
  M::iiV = r == 0x80000000;
}

void op_AND(uint32_t op) { M::iiZ = (rd(op) &= rs(op)) == 0; }
void op_ANDN(uint32_t op) { M::iiZ = (rd(op) &= ~rs(op)) == 0; }
void op_OR(uint32_t op) { M::iiZ = (rd(op) |= rs(op)) == 0; }
void op_XOR(uint32_t op) { M::iiZ = (rd(op) ^= rs(op)) == 0; }
void op_lANDI(uint32_t op) {
  const uint32_t il = M::fetchLong();
  M::clocks -= 2;
  M::iiZ = (rd(op) &= ~il) == 0;
}
void op_lORI(uint32_t op) {
  const uint32_t il = M::fetchLong();
  M::clocks -= 2;
  M::iiZ = (rd(op) |= il) == 0;
}
void op_lXORI(uint32_t op) {
  const uint32_t il = M::fetchLong();
  M::clocks -= 2;
  M::iiZ = (rd(op) ^= il) == 0;
}
void op_NOT(uint32_t op) { M::iiZ = (rd(op) = ~rd(op)) == 0; }
// The K field of BTST holds the complement of the bit number.
void op_kBTST(uint32_t op) { M::iiZ = ((rd(op) >> (~kField(op) & 31)) & 1) == 0; }
void op_BTST(uint32_t op) {
  M::clocks -= 1;
  M::iiZ = ((rd(op) >> (rs(op) & 31)) & 1) == 0;
}
template <int F> void op_SEXT(uint32_t op) {
  const fieldset& f = M::fields[F];
  uint32_t& r = rd(op);
  if (r & f.signbit) r |= ~f.mask;
  else r &= f.mask;
  setNZ(r);
}
template <int F> void op_ZEXT(uint32_t op) { M::iiZ = (rd(op) &= M::fields[F].mask) == 0; }
template void op_SEXT<0>(uint32_t);
template void op_SEXT<1>(uint32_t);
template void op_ZEXT<0>(uint32_t);
template void op_ZEXT<1>(uint32_t);
void op_LMO(uint32_t op) {
  const uint32_t v = rs(op);
  rd(op) = v ? uint32_t(std::countl_zero(v)) : 0;
  M::iiZ = v == 0;
}

void op_kSLA(uint32_t op) { shiftLeftArithmetic(rd(op), kField(op)); }
void op_SLA(uint32_t op) {
  const uint32_t count = rs(op);
  if (int32_t(count) < 0 || count > 32) M::hitbreak("LSL_DWORD");
  uint32_t& r = rd(op);
  const uint32_t bit0 = r & 1;
  shiftLeftArithmetic(r, count & 31);
  if ((count & 31) == 0 && count != 0) M::iiC = uint8_t(bit0);
}
void op_kSLL(uint32_t op) { shiftLeftLogical(rd(op), kField(op)); }
void op_SLL(uint32_t op) { shiftLeftLogical(rd(op), rs(op) & 31); }
// The right shifts' count field holds the two's complement of the count.
void op_kSRA(uint32_t op) { shiftRightArithmetic(rd(op), (32 - kField(op)) & 31); }
void op_SRA(uint32_t op) { shiftRightArithmetic(rd(op), (0 - rs(op)) & 31); }
void op_kSRL(uint32_t op) { shiftRightLogical(rd(op), (32 - kField(op)) & 31); }
void op_SRL(uint32_t op) { shiftRightLogical(rd(op), (0 - rs(op)) & 31); }
void op_kRL(uint32_t op) { rotateLeft(rd(op), kField(op)); }
void op_RL(uint32_t op) { rotateLeft(rd(op), rs(op) & 31); }

// Multiplies take Rs at field 1's size; an even Rd receives the high half and
// the next register the low half.
void op_MPYS(uint32_t op) {
  M::clocks -= 20;
  const fieldset& f = M::fields[1];
  uint32_t s = rs(op);
  s = (s & f.signbit) ? s | ~f.mask : s & f.mask;
  const int64_t p = int64_t(int32_t(rd(op))) * int32_t(s);
  if (evenRegister(op)) {
    nextRegister(op) = uint32_t(p);
    rd(op) = uint32_t(uint64_t(p) >> 32);
    M::iiZ = p == 0;
  } else {
    rd(op) = uint32_t(p);
    M::iiZ = uint32_t(p) == 0;
  }
  M::iiN = uint8_t(rd(op) >> 31);
}
void op_MPYU(uint32_t op) {
  M::clocks -= 20;
  const uint64_t p = uint64_t(rd(op)) * (rs(op) & M::fields[1].mask);
  if (evenRegister(op)) {
    nextRegister(op) = uint32_t(p);
    rd(op) = uint32_t(p >> 32);
    M::iiZ = p == 0;
  } else {
    rd(op) = uint32_t(p);
    M::iiZ = uint32_t(p) == 0;
  }
}

namespace {
// A zero divisor, and the one quotient that does not fit (0x80000000 / -1 in
// the 32-bit form), leave Rd unchanged and set V, as the chip does on overflow.
void divideOverflow() {
  M::iiV = 1;
  M::iiZ = 0;
  M::iiN = 0;
}
}  // namespace

void op_DIVS(uint32_t op) {
  M::clocks -= 40;
  const int32_t divisor = int32_t(rs(op));
  if (divisor == 0) return divideOverflow();
  uint32_t quotient;
  if (evenRegister(op)) {
    const uint64_t bits = uint64_t(rd(op)) << 32 | nextRegister(op);
    const int64_t dividend = int64_t(bits);
    // INT64_MIN / -1 wraps to itself: low 32 bits 0, remainder 0.
    const int64_t q = divisor == -1 ? int64_t(0 - bits) : dividend / divisor;
    const int64_t r = divisor == -1 ? 0 : dividend % divisor;
    quotient = uint32_t(q);
    nextRegister(op) = uint32_t(r);
  } else {
    const int32_t dividend = int32_t(rd(op));
    if (dividend == INT32_MIN && divisor == -1) return divideOverflow();
    quotient = uint32_t(dividend / divisor);
  }
  rd(op) = quotient;
  setNZ(quotient);
  M::iiV = 0;
}
void op_DIVU(uint32_t op) {
  M::clocks -= 40;
  const uint32_t divisor = rs(op);
  if (divisor == 0) return divideOverflow();
  uint32_t quotient;
  if (evenRegister(op)) {
    const uint64_t dividend = uint64_t(rd(op)) << 32 | nextRegister(op);
    quotient = uint32_t(dividend / divisor);
    nextRegister(op) = uint32_t(dividend % divisor);
  } else {
    quotient = rd(op) / divisor;
  }
  rd(op) = quotient;
  M::iiZ = quotient == 0;
  M::iiV = 0;
}
void op_MODS(uint32_t op) { M::op_nothing(op); }
void op_MODU(uint32_t op) { M::op_nothing(op); }

}  // namespace ops34010
