// Inside the T-11 core: operand addressing and the instruction families as
// templates, shared by the handler and table units.
//
// Operand fields of an opcode: source mode bits 9-11, register bits 6-8;
// destination mode bits 3-5, register bits 0-2. Word forms step registers by
// 2, byte forms by 1, except SP and PC, which always step by 2.
#pragma once

#include <cstdint>

#include "t11.h"

namespace t11 {

using M = machine;

inline int sourceMode(uint16_t op) { return (op >> 9) & 7; }
inline int sourceRegister(uint16_t op) { return (op >> 6) & 7; }
inline int destinationMode(uint16_t op) { return (op >> 3) & 7; }
inline int destinationRegister(uint16_t op) { return op & 7; }

// A deferred pointer is read as a word; a word operand's address then has
// bit 0 cleared, a byte operand's keeps it.
template <bool Byte>
inline uint16_t deferredAddress(uint16_t pointer) {
  const uint16_t a = M::readWord(pointer);
  return Byte ? a : uint16_t(a & 0xFFFE);
}

// The emulated address of a memory operand (mode 1-7), with the register side
// effects. Immediate (R7 mode 2) is the word after the instruction so far, so
// an immediate destination names that word, as on the chip.
template <bool Byte>
inline uint16_t operandAddress(int mode, int reg) {
  uint16_t& rn = M::r[reg];
  const uint16_t step = (Byte && reg < 6) ? 1 : 2;
  switch (mode) {
    case 1: return rn;
    case 2: {
      const uint16_t a = rn;
      rn = uint16_t(rn + step);
      return a;
    }
    case 3: {
      const uint16_t pointer = rn;
      rn = uint16_t(rn + 2);
      return deferredAddress<Byte>(pointer);
    }
    case 4: rn = uint16_t(rn - step); return rn;
    case 5: rn = uint16_t(rn - 2); return deferredAddress<Byte>(rn);
    case 6: {
      const uint16_t x = M::fetch();  // PC-relative takes PC after this word
      const uint16_t a = uint16_t(x + rn);
      return Byte ? a : uint16_t(a & 0xFFFE);
    }
    default: {
      const uint16_t x = M::fetch();
      return deferredAddress<Byte>(uint16_t(x + rn));
    }
  }
}

// The address a destination is stored at. X(SP) and @X(SP) take (SP + X)
// with bit 0 cleared for bytes as for words: the board keeps its stack
// operands word-aligned (a PDP-11 would address the odd byte).
template <bool Byte>
inline uint16_t destinationAddress(int mode, int reg) {
  if (Byte && reg == 6 && mode >= 6) {
    const uint16_t a = uint16_t((M::fetch() + M::r[6]) & 0xFFFE);
    return mode == 6 ? a : deferredAddress<true>(a);
  }
  return operandAddress<Byte>(mode, reg);
}

// An operand's value (mode 0: the register; a byte in the low 8 bits).
template <bool Byte>
inline uint16_t readOperand(int mode, int reg) {
  if (mode == 0) return Byte ? uint16_t(M::r[reg] & 0xFF) : M::r[reg];
  const uint16_t a = operandAddress<Byte>(mode, reg);
  return Byte ? M::readByte(a) : M::readWord(a);
}

// ---- condition flags ----

template <bool Byte>
constexpr uint16_t kSign = Byte ? 0x80 : 0x8000;
template <bool Byte>
constexpr uint16_t kMask = Byte ? 0xFF : 0xFFFF;

template <bool Byte>
inline void setNZ(uint32_t result) {
  M::iiN = (result & kSign<Byte>) ? 1 : 0;
  M::iiZ = (result & kMask<Byte>) == 0 ? 1 : 0;
}

// ---- instruction families ----
//
// Each family is a struct with apply(source, destination) returning the
// result and setting the flags, and a kind saying what happens to the
// destination:
//   Store   the result replaces the destination, which is not read; memory
//           through the board's decoding, a byte into a register sign-extended
//           when kExtend (MOVB, MFPS), else into its low byte;
//   Modify  the destination is read, the result stored directly;
//   Test    the destination is read, nothing is stored.
enum class Kind { Store, Modify, Test };

struct FamilyBase {
  static constexpr bool kExtend = false;
};

template <bool Byte>
inline uint16_t addFlags(uint32_t d, uint32_t s, uint32_t carryIn) {
  const uint32_t sum = d + s + carryIn;
  const uint32_t result = sum & kMask<Byte>;
  setNZ<Byte>(result);
  M::iiC = (sum >> (Byte ? 8 : 16)) & 1;
  M::iiV = ((~(d ^ s) & (d ^ result)) & kSign<Byte>) ? 1 : 0;
  return uint16_t(result);
}

// d - s: C is the borrow (d < s unsigned).
template <bool Byte>
inline uint16_t subtractFlags(uint32_t d, uint32_t s) {
  const uint32_t result = (d - s) & kMask<Byte>;
  setNZ<Byte>(result);
  M::iiC = (d & kMask<Byte>) < (s & kMask<Byte>) ? 1 : 0;
  M::iiV = (((d ^ s) & (d ^ result)) & kSign<Byte>) ? 1 : 0;
  return uint16_t(result);
}

template <bool Byte>
inline uint16_t logicFlags(uint32_t result) {
  setNZ<Byte>(result);
  M::iiV = 0;
  return uint16_t(result & kMask<Byte>);
}

struct Mov : FamilyBase {
  static constexpr Kind kind = Kind::Store;
  static constexpr bool kExtend = true;
  template <bool Byte>
  static uint16_t apply(uint16_t s, uint16_t) { return logicFlags<Byte>(s); }
};
struct Cmp : FamilyBase {
  static constexpr Kind kind = Kind::Test;
  template <bool Byte>
  static uint16_t apply(uint16_t s, uint16_t d) { return subtractFlags<Byte>(s, d); }
};
struct Bit : FamilyBase {
  static constexpr Kind kind = Kind::Test;
  template <bool Byte>
  static uint16_t apply(uint16_t s, uint16_t d) { return logicFlags<Byte>(s & d); }
};
struct Bic : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t s, uint16_t d) { return logicFlags<Byte>(d & ~s); }
};
struct Bis : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t s, uint16_t d) { return logicFlags<Byte>(d | s); }
};
struct Xor : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t s, uint16_t d) { return logicFlags<Byte>(d ^ s); }
};
struct Add : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t s, uint16_t d) { return addFlags<Byte>(d, s, 0); }
};
struct Sub : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t s, uint16_t d) { return subtractFlags<Byte>(d, s); }
};

// Single-operand families (the source argument is unused).
struct Clr : FamilyBase {
  static constexpr Kind kind = Kind::Store;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t) {
    M::iiN = M::iiV = M::iiC = 0;
    M::iiZ = 1;
    return 0;
  }
};
struct Com : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    M::iiC = 1;
    return logicFlags<Byte>(~uint32_t(d));
  }
};
struct Inc : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint32_t result = (d + 1u) & kMask<Byte>;
    setNZ<Byte>(result);
    M::iiV = (d & kMask<Byte>) == uint32_t(kSign<Byte> - 1) ? 1 : 0;
    return uint16_t(result);
  }
};
struct Dec : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint32_t result = (d - 1u) & kMask<Byte>;
    setNZ<Byte>(result);
    M::iiV = (d & kMask<Byte>) == kSign<Byte> ? 1 : 0;
    return uint16_t(result);
  }
};
struct Neg : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint32_t result = (0u - d) & kMask<Byte>;
    setNZ<Byte>(result);
    M::iiV = result == kSign<Byte> ? 1 : 0;
    M::iiC = result != 0 ? 1 : 0;
    return uint16_t(result);
  }
};
struct Adc : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint32_t carry = M::iiC;
    const uint32_t dm = d & kMask<Byte>;
    const uint32_t sum = dm + carry;
    const uint32_t result = sum & kMask<Byte>;
    setNZ<Byte>(result);
    M::iiV = (dm == uint32_t(kSign<Byte> - 1) && carry) ? 1 : 0;
    M::iiC = (sum >> (Byte ? 8 : 16)) & 1;
    return uint16_t(result);
  }
};
struct Sbc : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint32_t carry = M::iiC;
    const uint32_t dm = d & kMask<Byte>;
    const uint32_t result = (dm - carry) & kMask<Byte>;
    setNZ<Byte>(result);
    M::iiV = (dm == kSign<Byte> && carry) ? 1 : 0;
    M::iiC = (dm == 0 && carry) ? 1 : 0;
    return uint16_t(result);
  }
};
struct Tst : FamilyBase {
  static constexpr Kind kind = Kind::Test;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    M::iiC = 0;
    return logicFlags<Byte>(d);
  }
};

// Shifts and rotates: V = N xor C after the operation.
template <bool Byte>
inline uint16_t shiftFlags(uint32_t result, uint32_t carryOut) {
  setNZ<Byte>(result);
  M::iiC = carryOut;
  M::iiV = M::iiN ^ M::iiC;
  return uint16_t(result & kMask<Byte>);
}
struct Ror : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint32_t dm = d & kMask<Byte>;
    return shiftFlags<Byte>((dm >> 1) | (M::iiC ? kSign<Byte> : 0u), dm & 1);
  }
};
struct Rol : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint32_t dm = d & kMask<Byte>;
    return shiftFlags<Byte>(((dm << 1) | M::iiC) & kMask<Byte>, (dm & kSign<Byte>) ? 1 : 0);
  }
};
struct Asr : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint32_t dm = d & kMask<Byte>;
    return shiftFlags<Byte>((dm >> 1) | (dm & kSign<Byte>), dm & 1);
  }
};
struct Asl : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint32_t dm = d & kMask<Byte>;
    return shiftFlags<Byte>((dm << 1) & kMask<Byte>, (dm & kSign<Byte>) ? 1 : 0);
  }
};
// SWAB: N and Z from the new low byte.
struct Swab : FamilyBase {
  static constexpr Kind kind = Kind::Modify;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t d) {
    const uint16_t result = uint16_t((d >> 8) | (d << 8));
    setNZ<true>(result);
    M::iiV = M::iiC = 0;
    return result;
  }
};
// SXT: all ones when N is set; Z = N was clear; N and C keep their values.
struct Sxt : FamilyBase {
  static constexpr Kind kind = Kind::Store;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t) {
    M::iiZ = M::iiN ^ 1;
    M::iiV = 0;
    return M::iiN ? 0xFFFF : 0;
  }
};
// MFPS: the PSW's low byte with the flags folded in.
struct Mfps : FamilyBase {
  static constexpr Kind kind = Kind::Store;
  static constexpr bool kExtend = true;
  template <bool Byte>
  static uint16_t apply(uint16_t, uint16_t) { return logicFlags<true>(M::foldFlags() & 0xFF); }
};

// Where the first operand of a family comes from.
struct FromSource {  // the source field (double-operand instructions)
  template <bool Byte>
  static uint16_t read(uint16_t op) { return readOperand<Byte>(sourceMode(op), sourceRegister(op)); }
};
struct FromRegister {  // the register in bits 6-8 (XOR)
  template <bool Byte>
  static uint16_t read(uint16_t op) { return M::r[sourceRegister(op)]; }
};
struct NoSource {  // single-operand instructions
  template <bool Byte>
  static uint16_t read(uint16_t) { return 0; }
};

template <bool Byte>
inline void storeThroughBoard(uint16_t address, uint16_t value) {
  if (Byte) M::bus_writeb(address, uint8_t(value));
  else M::bus_writew(address, value);
}

template <bool Byte>
inline void storeDirect(uint16_t address, uint16_t value) {
  if (Byte) M::storeByte(address, uint8_t(value));
  else M::storeWord(address, value);
}

// One handler per family, width and destination form. The register forms
// never reach the address functions.
template <class Family, bool Byte, bool RegisterDestination, class Source>
void alu(uint16_t op) {
  const uint16_t s = Source::template read<Byte>(op);
  const int mode = destinationMode(op), reg = destinationRegister(op);
  if constexpr (RegisterDestination) {
    uint16_t& rd = M::r[reg];
    const uint16_t result = Family::template apply<Byte>(s, rd);
    if constexpr (Family::kind == Kind::Test) {
      // flags only
    } else if constexpr (!Byte) {
      rd = result;
    } else if constexpr (Family::kind == Kind::Store && Family::kExtend) {
      rd = uint16_t(int16_t(int8_t(uint8_t(result))));
    } else {
      rd = uint16_t((rd & 0xFF00) | (result & 0xFF));
    }
  } else if constexpr (Family::kind == Kind::Store) {
    const uint16_t a = destinationAddress<Byte>(mode, reg);
    storeThroughBoard<Byte>(a, Family::template apply<Byte>(s, 0));
  } else if constexpr (Family::kind == Kind::Test) {
    Family::template apply<Byte>(s, readOperand<Byte>(mode, reg));
  } else {
    const uint16_t a = destinationAddress<Byte>(mode, reg);
    const uint16_t d = Byte ? M::readByte(a) : M::readWord(a);
    storeDirect<Byte>(a, Family::template apply<Byte>(s, d));
  }
}

template <class Family, bool Byte, bool RegisterDestination>
constexpr M::Handler kDouble = &alu<Family, Byte, RegisterDestination, FromSource>;
template <class Family, bool Byte, bool RegisterDestination>
constexpr M::Handler kSingle = &alu<Family, Byte, RegisterDestination, NoSource>;

// ---- branches ----

struct Always { static bool holds() { return true; } };
struct NotEqual { static bool holds() { return !M::iiZ; } };
struct Equal { static bool holds() { return M::iiZ; } };
struct GreaterOrEqual { static bool holds() { return M::iiN == M::iiV; } };
struct Less { static bool holds() { return M::iiN != M::iiV; } };
struct Greater { static bool holds() { return !M::iiZ && M::iiN == M::iiV; } };
struct LessOrEqual { static bool holds() { return M::iiZ || M::iiN != M::iiV; } };
struct Plus { static bool holds() { return !M::iiN; } };
struct Minus { static bool holds() { return M::iiN; } };
struct Higher { static bool holds() { return !M::iiC && !M::iiZ; } };
struct LowerOrSame { static bool holds() { return M::iiC || M::iiZ; } };
struct OverflowClear { static bool holds() { return !M::iiV; } };
struct OverflowSet { static bool holds() { return M::iiV; } };
struct CarryClear { static bool holds() { return !M::iiC; } };
struct CarrySet { static bool holds() { return M::iiC; } };

template <class Condition>
void branch(uint16_t op) {
  if (Condition::holds()) M::r[7] = uint16_t(M::r[7] + 2 * int8_t(uint8_t(op)));
}

}  // namespace t11
