// Working storage of one interpreter call, memory access and the flag rules.
// Included only by z80.cpp: everything here is inlined into the run loop so
// that the registers and flag holders stay in host registers.
#pragma once

#include "z80.h"

#include <climits>

// The sanitizer and fuzz builds leave the choice to the compiler: forced
// inlining there makes one enormous instrumented function per processor and
// mode, several minutes of compiling for code that is only checked, not timed.
#ifdef Z80_PLAIN_INLINE
#define Z80_INLINE inline
#else
#define Z80_INLINE [[gnu::always_inline]] inline
#endif

namespace {

// The running copy of a processor during a call. The flags are lazy holders:
// each instruction stores what it has at hand and a flag bit is worked out
// only when something tests it or F is composed.
struct Cpu {
    u8 A, B, C, D, E;
    u16 HL, SP, PC, IX, IY;
    u8 flagS;     // S = bit 7
    u16 flagNZ;   // Z = holder is 0
    i32 flagC;    // C = bit 8
    u8 flagHNP;   // H = bit 4, N = bit 1, bit 0: P/V mode (1 parity, 0 overflow)
    u8 flagP;     // parity mode: P/V = even parity of this byte
    i32 flagV;    // overflow mode: P/V = bit 8 of (flagV + 0x80)
    i32 T;        // T-state counter
    u8* mem;      // the processor's 64 KB space
    i32 zeroCostT;    // T at the last zero-cost instruction
    i32 zeroCostRun;  // zero-cost instructions in a row at that T
    bool redispatch;  // a dropped prefix: the same step goes on (StepZ80)
};

// A run of instructions that charge nothing (undefined ED codes, dropped
// prefixes) ends its slice after this many in a row, so a program made of
// nothing else cannot hold the host in one slice.
constexpr i32 kZeroCostLimit = 65536;

// --- memory ----------------------------------------------------------------

Z80_INLINE u8 fetch(Cpu& c) { return c.mem[c.PC++]; }  // PC wraps at 16 bits
Z80_INLINE u16 fetch16(Cpu& c) {
    u8 lo = fetch(c);
    return u16(lo | fetch(c) << 8);
}
Z80_INLINE u8 read8(const Cpu& c, u16 a) { return c.mem[a]; }
Z80_INLINE u16 read16(const Cpu& c, u16 a) { return u16(c.mem[a] | c.mem[u16(a + 1)] << 8); }

template <class P> Z80_INLINE void write8(Cpu& c, u16 a, u8 v) { P::write(c, a, v); }
template <class P> Z80_INLINE void write16(Cpu& c, u16 a, u16 v) {
    P::write(c, a, u8(v));
    P::write(c, u16(a + 1), u8(v >> 8));
}
template <class P> Z80_INLINE void push(Cpu& c, u16 v) {
    c.SP = u16(c.SP - 2);
    write16<P>(c, c.SP, v);
}
Z80_INLINE u16 pop(Cpu& c) {
    u16 v = read16(c, c.SP);
    c.SP = u16(c.SP + 2);
    return v;
}

// Effective address of an (HL) operand, or (IX+d) / (IY+d) with d fetched.
template <int X> Z80_INLINE u16 memAddr(Cpu& c) {
    if constexpr (X == 0) return c.HL;
    else if constexpr (X == 1) return u16(c.IX + i32(int8_t(fetch(c))));
    else return u16(c.IY + i32(int8_t(fetch(c))));
}

// --- registers ---------------------------------------------------------------

// HL, IX or IY by index mode.
template <int X> Z80_INLINE u16& hlReg(Cpu& c) {
    if constexpr (X == 0) return c.HL;
    else if constexpr (X == 1) return c.IX;
    else return c.IY;
}

// 8-bit register by code (0 B, 1 C, 2 D, 3 E, 4 H, 5 L, 7 A); in index mode X
// codes 4 and 5 are the high and low byte of IX or IY.
template <int R, int X> Z80_INLINE u8 getReg(Cpu& c) {
    static_assert(R != 6);
    if constexpr (R == 0) return c.B;
    else if constexpr (R == 1) return c.C;
    else if constexpr (R == 2) return c.D;
    else if constexpr (R == 3) return c.E;
    else if constexpr (R == 4) return u8(hlReg<X>(c) >> 8);
    else if constexpr (R == 5) return u8(hlReg<X>(c));
    else return c.A;
}
template <int R, int X> Z80_INLINE void setReg(Cpu& c, u8 v) {
    static_assert(R != 6);
    if constexpr (R == 0) c.B = v;
    else if constexpr (R == 1) c.C = v;
    else if constexpr (R == 2) c.D = v;
    else if constexpr (R == 3) c.E = v;
    else if constexpr (R == 4) hlReg<X>(c) = u16((hlReg<X>(c) & 0x00FF) | v << 8);
    else if constexpr (R == 5) hlReg<X>(c) = u16((hlReg<X>(c) & 0xFF00) | v);
    else c.A = v;
}

// Register pair by code (0 BC, 1 DE, 2 HL/IX/IY, 3 SP).
template <int RP, int X> Z80_INLINE u16 getPair(Cpu& c) {
    if constexpr (RP == 0) return u16(c.B << 8 | c.C);
    else if constexpr (RP == 1) return u16(c.D << 8 | c.E);
    else if constexpr (RP == 2) return hlReg<X>(c);
    else return c.SP;
}
template <int RP, int X> Z80_INLINE void setPair(Cpu& c, u16 v) {
    if constexpr (RP == 0) { c.B = u8(v >> 8); c.C = u8(v); }
    else if constexpr (RP == 1) { c.D = u8(v >> 8); c.E = u8(v); }
    else if constexpr (RP == 2) hlReg<X>(c) = v;
    else c.SP = v;
}

// --- flags -------------------------------------------------------------------

Z80_INLINE bool zeroFlag(const Cpu& c) { return c.flagNZ == 0; }
Z80_INLINE int carryFlag(const Cpu& c) { return (c.flagC >> 8) & 1; }
Z80_INLINE bool signFlag(const Cpu& c) { return c.flagS & 0x80; }
Z80_INLINE int halfFlag(const Cpu& c) { return (c.flagHNP >> 4) & 1; }
Z80_INLINE int subtractFlag(const Cpu& c) { return (c.flagHNP >> 1) & 1; }

// P/V as the F bit (4 or 0), through the mode in force.
Z80_INLINE u8 parityOverflowBit(u8 hnp, u8 p, i32 v, const u8* parity) {
    return (hnp & 1) ? parity[p] : u8(((v + 0x80) >> 6) & 4);
}

Z80_INLINE u8 composeFlags(u8 s, u16 nz, i32 cy, u8 hnp, u8 p, i32 v, const u8* parity) {
    return u8((s & 0x80) | (nz ? 0 : 0x40) | (hnp & 0x12) | parityOverflowBit(hnp, p, v, parity) |
              ((cy >> 8) & 1));
}

// F into holders, overflow mode; the parity holder is left as it was.
Z80_INLINE void splitFlags(u8 f, u8& s, u16& nz, i32& cy, u8& hnp, i32& v) {
    s = f;
    hnp = f & 0x12;
    v = (f & 4) << 5;
    nz = (f & 0x40) ? 0 : 1;
    cy = f << 8;
}

template <class P> Z80_INLINE bool parityOverflowFlag(const Cpu& c) {
    return parityOverflowBit(c.flagHNP, c.flagP, c.flagV, P::parity()) != 0;
}

template <class P> Z80_INLINE u8 composeF(const Cpu& c) {
    return composeFlags(c.flagS, c.flagNZ, c.flagC, c.flagHNP, c.flagP, c.flagV, P::parity());
}
Z80_INLINE void splitF(Cpu& c, u8 f) { splitFlags(f, c.flagS, c.flagNZ, c.flagC, c.flagHNP, c.flagV); }

// Condition codes: NZ Z NC C PO PE P M.
template <class P, int CC> Z80_INLINE bool condition(const Cpu& c) {
    if constexpr (CC == 0) return !zeroFlag(c);
    else if constexpr (CC == 1) return zeroFlag(c);
    else if constexpr (CC == 2) return !carryFlag(c);
    else if constexpr (CC == 3) return carryFlag(c);
    else if constexpr (CC == 4) return !parityOverflowFlag<P>(c);
    else if constexpr (CC == 5) return parityOverflowFlag<P>(c);
    else if constexpr (CC == 6) return !signFlag(c);
    else return signFlag(c);
}

// Result byte into S, Z and the parity holder; parity mode.
Z80_INLINE void setSZP(Cpu& c, u8 r, u8 hn) {
    c.flagS = r;
    c.flagNZ = r;
    c.flagP = r;
    c.flagHNP = u8(hn | 1);
}

// --- 8-bit arithmetic and logic ----------------------------------------------

// The add rule: r = A + s + carry.
Z80_INLINE void add8(Cpu& c, u8 s, int carry) {
    int r = c.A + s + carry;
    int x = c.A ^ s ^ r;
    c.flagS = u8(r);
    c.flagNZ = u8(r);
    c.flagC = r;
    c.flagV = x;
    c.flagHNP = u8(x & 0x10);
    c.A = u8(r);
}

// The subtract rule: r = A - s - carry; CP keeps A.
template <bool Store> Z80_INLINE void sub8(Cpu& c, u8 s, int carry) {
    int r = c.A - s - carry;
    int x = c.A ^ s ^ r;
    c.flagS = u8(r);
    c.flagNZ = u8(r);
    c.flagC = r;
    c.flagV = x;
    c.flagHNP = u8((x & 0x10) | 2);
    if constexpr (Store) c.A = u8(r);
}

// The logical rule; H is 1 for AND only.
Z80_INLINE void logic8(Cpu& c, u8 r, u8 h) {
    c.A = r;
    c.flagC = 0;
    setSZP(c, r, h);
}

// ADD ADC SUB SBC AND XOR OR CP by their 3-bit code.
template <int OP> Z80_INLINE void alu8(Cpu& c, u8 s) {
    if constexpr (OP == 0) add8(c, s, 0);
    else if constexpr (OP == 1) add8(c, s, carryFlag(c));
    else if constexpr (OP == 2) sub8<true>(c, s, 0);
    else if constexpr (OP == 3) sub8<true>(c, s, carryFlag(c));
    else if constexpr (OP == 4) logic8(c, c.A & s, 0x10);
    else if constexpr (OP == 5) logic8(c, c.A ^ s, 0);
    else if constexpr (OP == 6) logic8(c, c.A | s, 0);
    else sub8<false>(c, s, 0);
}

// The increment and decrement rules; C is left alone.
Z80_INLINE u8 inc8(Cpu& c, u8 x) {
    int r = x + 1;
    c.flagS = u8(r);
    c.flagNZ = u8(r);
    c.flagV = x ^ r;
    c.flagHNP = u8((x ^ r) & 0x10);
    return u8(r);
}
Z80_INLINE u8 dec8(Cpu& c, u8 x) {
    int r = x - 1;
    c.flagS = u8(r);
    c.flagNZ = u8(r);
    c.flagV = x ^ r;
    c.flagHNP = u8(((x ^ r) & 0x10) | 2);
    return u8(r);
}

// --- 16-bit arithmetic -------------------------------------------------------

// The 16-bit add rule: H from bit 11, C from bit 15; S, Z and P/V kept.
Z80_INLINE u16 add16(Cpu& c, u16 a, u16 b) {
    int r = a + b;
    c.flagHNP = u8((c.flagHNP & 1) | (((a ^ b ^ r) >> 8) & 0x10));
    c.flagC = r >> 8;
    return u16(r);
}

// ADC HL,rr and SBC HL,rr: all flags from the 16-bit result.
template <bool Subtract> Z80_INLINE u16 adcSbc16(Cpu& c, u16 a, u16 b) {
    int r = Subtract ? a - b - carryFlag(c) : a + b + carryFlag(c);
    int x = (a ^ b ^ r) >> 8;
    c.flagV = x;
    c.flagHNP = u8((x & 0x10) | (Subtract ? 2 : 0));
    c.flagC = r >> 8;
    c.flagS = u8(r >> 8);
    c.flagNZ = u16(r);
    return u16(r);
}

// --- rotates, shifts and bits ------------------------------------------------

// RLC RRC RL RR SLA SRA SLL SRL by their 3-bit code; flags S Z P from the
// result, H 0, N 0, C the bit shifted out.
template <int OP> Z80_INLINE u8 rotateShift(Cpu& c, u8 v) {
    int r;
    if constexpr (OP == 0) { r = (v << 1) | (v >> 7); c.flagC = v << 1; }
    else if constexpr (OP == 1) { r = (v >> 1) | (v << 7); c.flagC = v << 8; }
    else if constexpr (OP == 2) { r = (v << 1) | carryFlag(c); c.flagC = v << 1; }
    else if constexpr (OP == 3) { r = (v >> 1) | (carryFlag(c) << 7); c.flagC = v << 8; }
    else if constexpr (OP == 4) { r = v << 1; c.flagC = v << 1; }
    else if constexpr (OP == 5) { r = (v >> 1) | (v & 0x80); c.flagC = v << 8; }
    else if constexpr (OP == 6) { r = (v << 1) | 1; c.flagC = v << 1; }
    else { r = v >> 1; c.flagC = v << 8; }
    setSZP(c, u8(r), 0);
    return u8(r);
}

// BIT: Z from the bit, H 1, N 0; S, P/V (and its mode) and C kept.
template <int BIT> Z80_INLINE void testBit(Cpu& c, u8 v) {
    c.flagNZ = v & (1 << BIT);
    c.flagHNP = u8((c.flagHNP & 1) | 0x10);
}

// The CB operation of x = 1..3 (BIT, RES, SET) or x = 0 (rotate, shift) on v;
// returns the new value (BIT returns v).
template <int OP> Z80_INLINE u8 bitOperation(Cpu& c, u8 v) {
    constexpr int x = OP >> 6, y = (OP >> 3) & 7;
    if constexpr (x == 0) return rotateShift<y>(c, v);
    else if constexpr (x == 1) { testBit<y>(c, v); return v; }
    else if constexpr (x == 2) return u8(v & ~(1 << y));
    else return u8(v | (1 << y));
}

// Notes an instruction that charged nothing; ends the slice after a long run
// of them at the same T-state count.
Z80_INLINE void noteZeroCost(Cpu& c) {
    if (c.T != c.zeroCostT) {
        c.zeroCostT = c.T;
        c.zeroCostRun = 1;
    } else if (++c.zeroCostRun >= kZeroCostLimit) {
        c.T = -1;
    }
}

}  // namespace
