// Instruction handlers and the dispatch tables (switches over the opcode byte)
// of the unprefixed, CB, ED, DD/FD and DD CB/FD CB sets. Every handler is a
// template over the processor (P: memory, write rule, ports, hooks), the
// opcode and the index mode X (0 HL, 1 IX, 2 IY), decoded at compile time.
#pragma once

#include "z80_cpu.h"

// A switch over a byte with one case per value: case n runs CALL(n).
#define Z80_CASE(CALL, n) \
    case n: CALL(n); break;
// Expands to sixteen consecutive cases starting at b, so each case passes a constant opcode to
// CALL and every opcode gets its own template instance.
#define Z80_CASES16(CALL, b)                                                                  \
    Z80_CASE(CALL, b + 0) Z80_CASE(CALL, b + 1) Z80_CASE(CALL, b + 2) Z80_CASE(CALL, b + 3)     \
    Z80_CASE(CALL, b + 4) Z80_CASE(CALL, b + 5) Z80_CASE(CALL, b + 6) Z80_CASE(CALL, b + 7)     \
    Z80_CASE(CALL, b + 8) Z80_CASE(CALL, b + 9) Z80_CASE(CALL, b + 10) Z80_CASE(CALL, b + 11)   \
    Z80_CASE(CALL, b + 12) Z80_CASE(CALL, b + 13) Z80_CASE(CALL, b + 14) Z80_CASE(CALL, b + 15)
// A switch with a case for each of the 256 byte values and no default. Every u8 value is covered,
// so one handler always runs. Because n is a constant expression in each case, each handler is
// compiled with its opcode fields already decoded.
#define Z80_SWITCH256(value, CALL)                                                                  \
    switch (value) {                                                                                \
        Z80_CASES16(CALL, 0x00) Z80_CASES16(CALL, 0x10) Z80_CASES16(CALL, 0x20) Z80_CASES16(CALL, 0x30) \
        Z80_CASES16(CALL, 0x40) Z80_CASES16(CALL, 0x50) Z80_CASES16(CALL, 0x60) Z80_CASES16(CALL, 0x70) \
        Z80_CASES16(CALL, 0x80) Z80_CASES16(CALL, 0x90) Z80_CASES16(CALL, 0xA0) Z80_CASES16(CALL, 0xB0) \
        Z80_CASES16(CALL, 0xC0) Z80_CASES16(CALL, 0xD0) Z80_CASES16(CALL, 0xE0) Z80_CASES16(CALL, 0xF0) \
    }

namespace {

// Second bytes after DD or FD that have no index form: the prefix is dropped.
struct ByteRange {
    // Both bounds are inclusive; a range such as {0x5F, 0x5F} names a single byte.
    int first, last;
};
// Bytes outside every range have an index form (for example 0x09 ADD IX,BC, 0x21 LD IX,nn, 0xE1
// POP IX). 0xCB and 0xED fall between ranges, so they count as index forms; execIndex handles them
// itself before it asks this table.
constexpr ByteRange kNoIndexForm[] = {
    {0x00, 0x08}, {0x0A, 0x18}, {0x1A, 0x20}, {0x27, 0x28}, {0x2F, 0x33}, {0x37, 0x38},
    {0x3A, 0x43}, {0x47, 0x4B}, {0x4F, 0x53}, {0x57, 0x5B}, {0x5F, 0x5F}, {0x76, 0x76},
    {0x78, 0x7B}, {0x7F, 0x83}, {0x87, 0x8B}, {0x8F, 0x93}, {0x97, 0x9B}, {0x9F, 0xA3},
    {0xA7, 0xAB}, {0xAF, 0xB3}, {0xB7, 0xBB}, {0xBF, 0xCA}, {0xCC, 0xE0}, {0xE2, 0xE2},
    {0xE4, 0xE4}, {0xE6, 0xE8}, {0xEA, 0xEA}, {0xEC, 0xEC}, {0xEE, 0xF8}, {0xFA, 0xFF},
};
// A linear scan over the ranges. It is constexpr so that execIndex can test it in an if constexpr,
// which leaves no table lookup at run time.
constexpr bool hasIndexForm(int op) {
    for (const ByteRange& r : kNoIndexForm)
        if (op >= r.first && op <= r.last) return false;
    return true;
}
// Counts the bytes that keep DD/FD meaning, for the static check that follows.
constexpr int countIndexForms() {
    int n = 0;
    for (int op = 0; op < 256; ++op) n += hasIndexForm(op);
    return n;
}
// 86 index instructions plus the CB and ED sub-tables.
static_assert(countIndexForms() == 88);

// Forward declarations: execMain reaches dispatchIndex, dispatchED and dispatchCB, and execIndex
// calls back into execMain, so these templates refer to each other before they are defined.
template <class P, int X> Z80_INLINE void dispatchIndex(Cpu& c);
template <class P, int X> Z80_INLINE void dispatchED(Cpu& c, u8 op);
template <class P> Z80_INLINE void dispatchCB(Cpu& c, u8 op);
template <class P, int X> Z80_INLINE void dispatchIndexCB(Cpu& c, u8 op, u16 address);

// --- unprefixed instructions (and their DD/FD forms) -------------------------

template <class P> Z80_INLINE void relativeJump(Cpu& c, bool taken, int takenT, int notTakenT) {
    // The displacement is always fetched, so PC moves past the operand whether or not the jump is
    // taken. It is signed and relative to the following instruction: 0xFE gives -2, which lands
    // back on the JR opcode.
    int8_t e = int8_t(fetch(c));
    if (taken) {
        // The sum is cut to 16 bits, so a jump below 0 or above 0xFFFF wraps around the address
        // space.
        c.PC = u16(c.PC + e);
        c.T -= takenT;
    } else {
        c.T -= notTakenT;
    }
}

// CALL nn. On the main processor the host address of the operand is first compared with
// Breakpoint1 and Breakpoint2; those two paths push nothing and charge no T-states.
template <class P> Z80_INLINE void callNn(Cpu& c) {
    if constexpr (P::kMain) {
        const u8* operand = c.mem + c.PC;
        if (operand == Breakpoint1) {
            // Skipped call that reports a zero result: F = 0x44.
            c.PC = u16(c.PC + 2);
            c.flagS = 0;
            c.flagNZ = 0;
            c.flagC = 0;
            c.flagHNP = 1;
            c.flagP = 0;
            return;
        }
        if (operand == Breakpoint2) {
            // The second marker skips the call and leaves every flag holder unchanged.
            c.PC = u16(c.PC + 2);
            return;
        }
    }
    // The target is fetched before the push, so the return address pushed is the byte after the
    // operand.
    u16 target = fetch16(c);
    push<P>(c, c.PC);
    c.PC = target;
    c.T -= 17;
}

// EX AF,AF' swaps the lazy holders themselves, not a composed F. The P/V mode and the pending
// values therefore carry over, and composing F later from either set gives its own flags.
template <class P> Z80_INLINE void exchangeAF(Cpu& c) {
    Z80State& s = P::state();
    u8 a = c.A;
    c.A = s.regAp;
    s.regAp = a;
    u8 fs = c.flagS;   c.flagS = s.flagSp;     s.flagSp = fs;
    u16 nz = c.flagNZ; c.flagNZ = s.flagNZp;   s.flagNZp = nz;
    i32 cy = c.flagC;  c.flagC = s.flagCp;     s.flagCp = cy;
    u8 hnp = c.flagHNP; c.flagHNP = s.flagHNPp; s.flagHNPp = hnp;
    u8 p = c.flagP;    c.flagP = s.flagPp;     s.flagPp = p;
    i32 v = c.flagV;   c.flagV = s.flagVp;     s.flagVp = v;
}

// EXX swaps only BC, DE and HL with the shadow set; A, the flags, IX, IY and SP stay.
template <class P> Z80_INLINE void exchangeRegisters(Cpu& c) {
    Z80State& s = P::state();
    u8 t;
    t = c.B; c.B = s.regBp; s.regBp = t;
    t = c.C; c.C = s.regCp; s.regCp = t;
    t = c.D; c.D = s.regDp; s.regDp = t;
    t = c.E; c.E = s.regEp; s.regEp = t;
    u16 hl = c.HL; c.HL = s.regHLp; s.regHLp = hl;
}

// DAA after an addition (N 0) or a subtraction (N 1).
Z80_INLINE void decimalAdjust(Cpu& c) {
    // Worked addition: 0x15 + 0x27 leaves A = 0x3C with N 0 and H 0. The low digit 0xC is 10 or
    // more, so 6 is added to give 0x42, and H becomes 1.
    int a0 = c.A, a = a0;
    int h = halfFlag(c), cy = carryFlag(c), n = subtractFlag(c);
    bool lowAbove9 = (a0 & 0x0F) >= 10;
    if (!n) {
        if (lowAbove9 || h) a += 6;
        // This test uses a after the +6. For example, 0x9A becomes 0xA0, then 0x100, so carry is
        // set and A ends at 0x00.
        if (a >= 0xA0 || cy) a += 0x60;
        if (a >= 0x100) cy = 1;
        h = lowAbove9;
    } else {
        // Worked subtraction: 0x10 - 0x01 leaves 0x0F with N 1 and H 1. Subtracting 6 gives 0x09,
        // and H is cleared because the low digit 0xF is not below 6.
        if (lowAbove9 || h) a -= 6;
        // Unlike the addition branch, this test uses the value before any adjustment.
        if (a0 >= 0x9A || cy) a -= 0x60;
        h = h && (a0 & 0x0F) < 6;
        // Carry is only ever set here; an incoming carry of 1 stays 1.
        if (a0 >= 0x9A) cy = 1;
    }
    // u8 cuts off a result that went negative; for example, -6 is stored as 0xFA.
    c.A = u8(a);
    c.flagC = cy << 8;
    // S, Z and parity come from the adjusted A, and the holders are left in parity mode. N keeps
    // its incoming value.
    setSZP(c, c.A, u8(h << 4 | n << 1));
}

// PC already points past the 0x76 byte, so that is the address pushed as the return address.
template <class P> Z80_INLINE void halt(Cpu& c) {
    // No waiting: a call of the non-maskable interrupt entry.
    push<P>(c, c.PC);
    c.PC = 0x0066;
    c.T -= 11;
}

// x, y, z, p and q are the standard opcode bit fields. When X is not 0, extra adds the 4 T-states
// that the DD/FD prefix costs on register forms.
template <class P, int OP, int X = 0> Z80_INLINE void execMain(Cpu& c) {
    constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7, p = y >> 1, q = y & 1;
    constexpr int extra = X ? 4 : 0;  // an index form of a register instruction
    // 0x76 is tested first because it would otherwise decode as x 1, y 6, z 6, the LD (HL),(HL)
    // slot.
    if constexpr (OP == 0x76) {
        halt<P>(c);
    } else if constexpr (x == 1) {
        // The register operand uses mode 0, so H and L keep their own meaning beside (IX+d): DD 66
        // d loads H, not the high byte of IX.
        if constexpr (z == 6) {          // LD r,(HL)
            u16 a = memAddr<X>(c);
            setReg<y, 0>(c, read8(c, a));
            c.T -= X ? 19 : 7;
        } else if constexpr (y == 6) {   // LD (HL),r
            u16 a = memAddr<X>(c);
            write8<P>(c, a, getReg<z, 0>(c));
            c.T -= X ? 19 : 7;
        } else {                         // LD r,r'
            // Both operands follow X: DD 44 is LD B with the high byte of IX, and DD 65 copies the
            // low byte of IX into its high byte.
            setReg<y, X>(c, getReg<z, X>(c));
            c.T -= 4 + extra;
        }
    } else if constexpr (x == 2) {
        if constexpr (z == 6) {
            u16 a = memAddr<X>(c);
            alu8<y>(c, read8(c, a));
            c.T -= X ? 19 : 7;
        } else {
            // After DD/FD, codes 4 and 5 read the halves of IX or IY. Code 6 never reaches this
            // branch.
            alu8<y>(c, getReg<z, X>(c));
            c.T -= 4 + extra;
        }
    } else if constexpr (x == 0) {
        if constexpr (z == 0) {
            // DJNZ decrements B before testing it. With B = 1, B becomes 0, the jump falls
            // through, and the instruction costs 8.
            if constexpr (y == 0) c.T -= 4;  // NOP
            else if constexpr (y == 1) { exchangeAF<P>(c); c.T -= 4; }
            else if constexpr (y == 2) { c.B = u8(c.B - 1); relativeJump<P>(c, c.B != 0, 13, 8); }
            else if constexpr (y == 3) relativeJump<P>(c, true, 12, 12);
            else relativeJump<P>(c, condition<P, y - 4>(c), 12, 7);
        } else if constexpr (z == 1) {
            // q 0 is LD rr,nn and q 1 is ADD HL,rr. Pair code 2 follows X on both sides, so DD 29
            // adds IX to itself.
            if constexpr (q == 0) { setPair<p, X>(c, fetch16(c)); c.T -= 10 + extra; }
            else { hlReg<X>(c) = add16(c, hlReg<X>(c), getPair<p, X>(c)); c.T -= 11 + extra; }
        } else if constexpr (z == 2) {
            // The BC and DE forms always use mode 0 and cost the same after a prefix. LD (nn),HL
            // stores the low byte at nn and the high byte at nn+1.
            if constexpr (p == 0 && q == 0) { write8<P>(c, getPair<0, 0>(c), c.A); c.T -= 7; }
            else if constexpr (p == 1 && q == 0) { write8<P>(c, getPair<1, 0>(c), c.A); c.T -= 7; }
            else if constexpr (p == 2 && q == 0) { write16<P>(c, fetch16(c), hlReg<X>(c)); c.T -= 16 + extra; }
            else if constexpr (p == 3 && q == 0) { write8<P>(c, fetch16(c), c.A); c.T -= 13; }
            else if constexpr (p == 0) { c.A = read8(c, getPair<0, 0>(c)); c.T -= 7; }
            else if constexpr (p == 1) { c.A = read8(c, getPair<1, 0>(c)); c.T -= 7; }
            else if constexpr (p == 2) { hlReg<X>(c) = read16(c, fetch16(c)); c.T -= 16 + extra; }
            else { c.A = read8(c, fetch16(c)); c.T -= 13; }
        } else if constexpr (z == 3) {
            // INC rr and DEC rr wrap at 16 bits (0xFFFF + 1 = 0) and leave every flag holder
            // untouched.
            setPair<p, X>(c, u16(getPair<p, X>(c) + (q ? -1 : 1)));
            c.T -= 6 + extra;
        } else if constexpr (z == 4 || z == 5) {  // INC r / DEC r
            // A read-modify-write of one byte. memAddr fetches d once, so the same address is used
            // for both the read and the write.
            if constexpr (y == 6) {
                u16 a = memAddr<X>(c);
                u8 v = read8(c, a);
                write8<P>(c, a, z == 4 ? inc8(c, v) : dec8(c, v));
                c.T -= X ? 23 : 11;
            } else {
                u8 v = getReg<y, X>(c);
                setReg<y, X>(c, z == 4 ? inc8(c, v) : dec8(c, v));
                c.T -= 4 + extra;
            }
        } else if constexpr (z == 6) {  // LD r,n
            // The order matters: d is fetched by memAddr before fetch reads n, matching the byte
            // order DD 36 d n.
            if constexpr (y == 6) {
                u16 a = memAddr<X>(c);
                write8<P>(c, a, fetch(c));
                c.T -= X ? 19 : 10;
            } else {
                setReg<y, X>(c, fetch(c));
                c.T -= 7 + extra;
            }
        } else {  // accumulator and flag group
            // Only C changes from the rotate; S, Z and P/V stay. A << 1 puts old bit 7 at holder
            // bit 8, and A << 8 puts old bit 0 there.
            if constexpr (y == 0) { c.flagC = c.A << 1; c.A = u8(c.A << 1 | c.A >> 7); }
            else if constexpr (y == 1) { c.flagC = c.A << 8; c.A = u8(c.A >> 1 | c.A << 7); }
            else if constexpr (y == 2) { int cy = carryFlag(c); c.flagC = c.A << 1; c.A = u8(c.A << 1 | cy); }
            else if constexpr (y == 3) { int cy = carryFlag(c); c.flagC = c.A << 8; c.A = u8(c.A >> 1 | cy << 7); }
            // Clears H and N while keeping the P/V mode bit. Below, CPL sets H and N, SCF sets C
            // through 0x100, and CCF moves the old carry into H and then inverts C.
            if constexpr (y <= 3) c.flagHNP &= 1;
            else if constexpr (y == 4) decimalAdjust(c);
            else if constexpr (y == 5) { c.A = u8(~c.A); c.flagHNP |= 0x12; }
            else if constexpr (y == 6) { c.flagC = 0x100; c.flagHNP &= 1; }
            else { int cy = carryFlag(c); c.flagHNP = u8((c.flagHNP & 1) | cy << 4); c.flagC = (cy ^ 1) << 8; }
            // All eight of these one-byte instructions cost 4.
            c.T -= 4;
        }
    } else {  // x == 3
        // RET cc costs 11 when taken and 5 otherwise.
        if constexpr (z == 0) {  // RET cc
            bool taken;
            // PC has already passed the one-byte opcode, so PC - 1 is the address of the RET
            // itself.
            if constexpr (P::kMain && y == 6) {
                // The dormant board's program needs RET P at 0x0DD2 to act as RET Z.
                taken = (ROMBoundary == 0x8000 && u16(c.PC - 1) == 0x0DD2) ? zeroFlag(c)
                                                                           : condition<P, 6>(c);
            } else {
                taken = condition<P, y>(c);
            }
            if (taken) { c.PC = pop(c); c.T -= 11; }
            else c.T -= 5;
        } else if constexpr (z == 1) {
            // Pair code 3 means AF here, not SP. The low byte goes through splitF into the holders
            // in overflow mode, while A takes the high byte.
            if constexpr (q == 0) {  // POP
                u16 v = pop(c);
                if constexpr (p == 3) { c.A = u8(v >> 8); splitF(c, u8(v)); }
                else setPair<p, X>(c, v);
                c.T -= 10 + extra;
            } else if constexpr (p == 0) { c.PC = pop(c); c.T -= 10; }
            else if constexpr (p == 1) { exchangeRegisters<P>(c); c.T -= 4; }
            else if constexpr (p == 2) { c.PC = hlReg<X>(c); c.T -= 4 + extra; }
            else { c.SP = hlReg<X>(c); c.T -= 6 + extra; }
        } else if constexpr (z == 2) {  // JP cc,nn
            // The operand is fetched in both cases, and the cost is 10 whether or not the jump is
            // taken.
            u16 target = fetch16(c);
            if (condition<P, y>(c)) c.PC = target;
            c.T -= 10;
        } else if constexpr (z == 3) {
            // The CB handlers charge their own T-states.
            if constexpr (y == 0) { c.PC = fetch16(c); c.T -= 10; }
            else if constexpr (y == 1) dispatchCB<P>(c, fetch(c));
            else if constexpr (y == 2) {  // OUT (n),A
                u8 port = fetch(c);
                // On the main processor tempPC records the host address of the next instruction
                // before the port write.
                if constexpr (P::kMain) tempPC = c.mem + c.PC;
                P::out(c, port, c.A);
                c.T -= 11;
            } else if constexpr (y == 3) { u8 port = fetch(c); c.A = P::in(c, port); c.T -= 11; }
            else if constexpr (y == 4) {  // EX (SP),HL
                // The stack word is read before the register is written, so the two values trade
                // places.
                u16 v = read16(c, c.SP);
                write16<P>(c, c.SP, hlReg<X>(c));
                hlReg<X>(c) = v;
                c.T -= 19 + extra;
            } else if constexpr (y == 5) {  // EX DE,HL (DD/FD: EX DE,IX / IY)
                u16 de = getPair<1, 0>(c);
                setPair<1, 0>(c, hlReg<X>(c));
                hlReg<X>(c) = de;
                c.T -= 4 + extra;
            } else if constexpr (y == 6) { P::status() &= u8(~1); c.T -= 4; }
            else { P::status() |= 3; c.T -= 4; }
        } else if constexpr (z == 4) {  // CALL cc,nn
            // When the condition fails, PC steps over the two address bytes without reading them,
            // and the cost is 10.
            if (condition<P, y>(c)) {
                u16 target = fetch16(c);
                push<P>(c, c.PC);
                c.PC = target;
                c.T -= 17;
            } else {
                c.PC = u16(c.PC + 2);
                c.T -= 10;
            }
        } else if constexpr (z == 5) {
            // q 0 is PUSH. With q 1 this column holds CALL nn, DD, ED and FD; a prefix handler
            // charges the T-states of the instruction it decodes.
            if constexpr (q == 0) {  // PUSH
                // PUSH AF composes F from the holders at the moment of the push.
                if constexpr (p == 3) push<P>(c, u16(c.A << 8 | composeF<P>(c)));
                else push<P>(c, getPair<p, X>(c));
                c.T -= 11 + extra;
            } else if constexpr (p == 0) callNn<P>(c);
            else if constexpr (p == 1) dispatchIndex<P, 1>(c);
            else if constexpr (p == 2) dispatchED<P, 0>(c, fetch(c));
            else dispatchIndex<P, 2>(c);
        } else if constexpr (z == 6) {
            alu8<y>(c, fetch(c));
            c.T -= 7;
        } else {  // RST
            // The target is y times 8; for example, 0xFF has y 7 and goes to 0x0038.
            push<P>(c, c.PC);
            c.PC = u16(y * 8);
            c.T -= 11;
        }
    }
}

// --- CB prefix ---------------------------------------------------------------

template <class P, int OP> Z80_INLINE void execCB(Cpu& c) {
    // (HL) forms: BIT only reads and costs 12, while rotates, RES and SET write back and cost 15.
    // Register forms cost 8, and BIT leaves its register unchanged.
    constexpr int x = OP >> 6, z = OP & 7;
    if constexpr (z == 6) {
        u8 v = read8(c, c.HL);
        u8 r = bitOperation<OP>(c, v);
        if constexpr (x == 1) {
            c.T -= 12;
        } else {
            write8<P>(c, c.HL, r);
            c.T -= 15;
        }
    } else {
        u8 r = bitOperation<OP>(c, getReg<z, 0>(c));
        if constexpr (x != 1) setReg<z, 0>(c, r);
        c.T -= 8;
    }
}

template <class P> Z80_INLINE void dispatchCB(Cpu& c, u8 op) {
#define Z80_CB_CALL(n) execCB<P, n>(c)
    Z80_SWITCH256(op, Z80_CB_CALL)
#undef Z80_CB_CALL
}

// DD CB d op / FD CB d op: memory operand for z = 6, the index register's
// bytes for z = 4 and 5, and the plain CB instruction on a register otherwise.
template <class P, int OP, int X> Z80_INLINE void execIndexCB(Cpu& c, u16 address) {
    // The address was computed from d before the operation byte was read, matching the order DD CB
    // d op. For operands other than z 4, 5 and 6, that address is consumed but unused.
    constexpr int x = OP >> 6, z = OP & 7;
    if constexpr (z == 6) {
        u8 r = bitOperation<OP>(c, read8(c, address));
        if constexpr (x == 1) {
            c.T -= 20;
        } else {
            write8<P>(c, address, r);
            c.T -= 23;
        }
    } else if constexpr (z == 4 || z == 5) {
        // z 4 and 5 work on the high and low bytes of IX or IY and cost 12.
        u8 r = bitOperation<OP>(c, getReg<z, X>(c));
        if constexpr (x != 1) setReg<z, X>(c, r);
        c.T -= 12;
    } else {
        // The plain register form charges 8 through execCB.
        execCB<P, OP>(c);
    }
}

template <class P, int X> Z80_INLINE void dispatchIndexCB(Cpu& c, u8 op, u16 address) {
#define Z80_INDEX_CB_CALL(n) execIndexCB<P, n, X>(c, address)
    Z80_SWITCH256(op, Z80_INDEX_CB_CALL)
#undef Z80_INDEX_CB_CALL
}

// --- ED prefix ---------------------------------------------------------------

// The block instructions: LDI CPI INI OUTI (z = 0..3), decrementing for odd y,
// repeating for y >= 6 while the budget lasts, suspending when it runs out.
template <class P, int OP> Z80_INLINE void blockInstruction(Cpu& c) {
    // Odd y steps HL (and DE) down. y 6 and 7 are the repeating forms, which loop inside this call
    // rather than going back through the dispatcher.
    constexpr int y = (OP >> 3) & 7, z = OP & 7;
    constexpr int step = (y & 1) ? -1 : 1;
    constexpr bool repeat = y >= 6;
    for (;;) {
        bool again;
        if constexpr (z == 0) {  // LDI
            u8 v = read8(c, c.HL);
            c.HL = u16(c.HL + step);
            u16 de = getPair<1, 0>(c);
            write8<P>(c, de, v);
            setPair<1, 0>(c, u16(de + step));
            u16 bc = u16(getPair<0, 0>(c) - 1);
            setPair<0, 0>(c, bc);
            if constexpr (!repeat) {
                // flagHNP 0 clears H and N and selects overflow mode. flagV 0x80 then gives P/V 4,
                // because (0x80 + 0x80) >> 6 & 4 = 4, while 0 gives P/V 0.
                c.flagHNP = 0;
                c.flagV = bc ? 0x80 : 0;
            }
            // BC reaches 0 only after a decrement, so BC = 0 at the start wraps to 0xFFFF and
            // copies 65536 bytes.
            again = bc != 0;
        } else if constexpr (z == 1) {  // CPI
            u8 v = read8(c, c.HL);
            c.HL = u16(c.HL + step);
            int r = c.A - v;
            u16 bc = u16(getPair<0, 0>(c) - 1);
            setPair<0, 0>(c, bc);
            c.flagS = u8(r);
            c.flagNZ = u8(r);
            c.flagHNP = u8(((c.A ^ v ^ r) & 0x10) | 2);
            c.flagV = bc ? 0x80 : 0;
            // The repeat stops on a match (Z) or when BC runs out; C is never changed.
            again = bc != 0 && c.flagNZ != 0;
        } else if constexpr (z == 2) {  // INI
            u8 v = P::in(c, c.C);
            write8<P>(c, c.HL, v);
            c.HL = u16(c.HL + step);
            c.B = u8(c.B - 1);
            // INI and OUTI set N and take Z from the decremented B. B = 0 at the start gives 256
            // transfers.
            c.flagHNP |= 2;
            c.flagNZ = c.B;
            again = c.B != 0;
        } else {  // OUTI
            u8 v = read8(c, c.HL);
            c.HL = u16(c.HL + step);
            P::out(c, c.C, v);
            c.B = u8(c.B - 1);
            c.flagHNP |= 2;
            c.flagNZ = c.B;
            again = c.B != 0;
        }
        // The final pass costs 16 and each repeated pass costs 21. For example, LDIR with BC = 3
        // charges 21 + 21 + 16 = 58.
        if (!(repeat && again)) {
            if constexpr (repeat && z == 0) {  // LDIR/LDDR set their flags once, at the end
                c.flagHNP = 0;
                c.flagV = 0;
            }
            c.T -= 16;
            return;
        }
        c.T -= 21;
        // The registers already hold the progress made, so stepping back over ED and the opcode
        // makes the next slice continue where this one stopped.
        if (c.T < 0) {  // suspend: resume from the ED byte in the next slice
            c.PC = u16(c.PC - 2);
            return;
        }
    }
}

template <class P, int OP, int X> Z80_INLINE void execED(Cpu& c) {
    // extra adds 4 only for the ED forms whose operand follows X: IN and OUT with codes 4 and 5,
    // ADC/SBC HL, and LD (nn) with pair 2.
    constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7, p = y >> 1, q = y & 1;
    // The forms naming HL, H or L use IX/IY after DD/FD and take 4 more T-states.
    constexpr int extra = (X && ((z <= 1 && (y == 4 || y == 5)) || z == 2 || (z == 3 && p == 2))) ? 4 : 0;
    // y 6 is left out of this test. setReg follows X, so after DD, ED 60 writes the high byte of
    // IX. C keeps its value.
    if constexpr (x == 1 && z == 0 && y != 6) {  // IN r,(C)
        u8 v = P::in(c, c.C);
        setReg<y, X>(c, v);
        setSZP(c, v, 0);
        c.T -= 12 + extra;
    } else if constexpr (x == 1 && z == 1 && y != 6) {  // OUT (C),r
        P::out(c, c.C, getReg<y, X>(c));
        c.T -= 12 + extra;
    } else if constexpr (x == 1 && z == 2) {  // SBC HL,rr / ADC HL,rr
        // q 0 is SBC (for example ED 42, SBC HL,BC), and q 1 is ADC.
        hlReg<X>(c) = adcSbc16<q == 0>(c, hlReg<X>(c), getPair<p, X>(c));
        c.T -= 15 + extra;
    } else if constexpr (x == 1 && z == 3) {
        // LD (nn),rr or LD rr,(nn), little-endian, always costing 20 plus extra.
        u16 a = fetch16(c);
        if constexpr (q == 0) write16<P>(c, a, getPair<p, X>(c));
        else setPair<p, X>(c, read16(c, a));
        c.T -= 20 + extra;
    } else if constexpr (OP == 0x44) {  // NEG
        // A is cleared and the old value subtracted, so 0x01 gives 0xFF with carry set because r
        // is -1.
        u8 a = c.A;
        c.A = 0;
        sub8<true>(c, a, 0);
        c.T -= 8;
    } else if constexpr (OP == 0x45 || OP == 0x4D) {  // RETN, RETI: the interrupt state stays
        c.PC = pop(c);
        c.T -= 11;
    } else if constexpr (OP == 0x46 || OP == 0x56 || OP == 0x5E) {  // IM: not modelled
        c.T -= 8;
    } else if constexpr (OP == 0x47) { P::state().regI = c.A; c.T -= 9; }
    else if constexpr (OP == 0x4F) { P::state().regR = c.A & 0x80; c.T -= 9; }
    else if constexpr (OP == 0x57 || OP == 0x5F) {  // LD A,I / LD A,R
        // The low 7 bits of R are taken from the T-state counter. Setting flagHNP to 0 selects
        // overflow mode, so P/V copies bit 0 of the status byte, the bit that DI clears.
        if constexpr (OP == 0x57) c.A = P::state().regI;
        else c.A = u8(P::state().regR | (c.T & 0x7F));
        c.flagS = c.A;
        c.flagNZ = c.A;
        c.flagHNP = 0;
        c.flagV = (P::status() & 1) ? 0x80 : 0;
        c.T -= 9;
    } else if constexpr (OP == 0x67 || OP == 0x6F) {  // RRD / RLD
        // Only A's low digit and the byte at (HL) change; A's high digit stays.
        u8 m = read8(c, c.HL);
        if constexpr (OP == 0x67) {
            write8<P>(c, c.HL, u8(c.A << 4 | m >> 4));
            c.A = u8((c.A & 0xF0) | (m & 0x0F));
        } else {
            write8<P>(c, c.HL, u8(m << 4 | (c.A & 0x0F)));
            c.A = u8((c.A & 0xF0) | m >> 4);
        }
        setSZP(c, c.A, 0);
        c.T -= 18;
    } else if constexpr (x == 2 && y >= 4 && z <= 3) {
        // x 2, y 4 to 7 and z 0 to 3 cover the sixteen block opcodes 0xA0 to 0xBB.
        blockInstruction<P, OP>(c);
    } else {
        // Undefined: a two-byte instruction that does nothing and costs nothing.
        noteZeroCost(c);
    }
}

// X is passed through so that the ED forms naming HL use IX or IY after DD or FD.
template <class P, int X> Z80_INLINE void dispatchED(Cpu& c, u8 op) {
#define Z80_ED_CALL(n) execED<P, n, X>(c)
    Z80_SWITCH256(op, Z80_ED_CALL)
#undef Z80_ED_CALL
}

// --- DD and FD prefixes --------------------------------------------------------

template <class P, int OP, int X> Z80_INLINE void execIndex(Cpu& c) {
    // memAddr fetches d before the operation byte, matching the layout DD CB d op.
    if constexpr (OP == 0xCB) {
        u16 address = memAddr<X>(c);
        dispatchIndexCB<P, X>(c, fetch(c), address);
    } else if constexpr (OP == 0xED) {
        dispatchED<P, X>(c, fetch(c));
    } else if constexpr (hasIndexForm(OP)) {
        execMain<P, OP, X>(c);
    } else {
        // Dropped prefix: the byte after it runs as an unprefixed instruction,
        // fetched again at no extra cost and with no slice end in between.
        c.PC = u16(c.PC - 1);
        // In Step mode this makes execute dispatch again, so a dropped prefix and the instruction
        // after it form one step. In run mode the loop simply goes on.
        c.redispatch = true;
        noteZeroCost(c);
    }
}

// Reads the byte after DD or FD. DD and FD themselves fall inside a no-form range, so DD DD drops
// the first prefix and applies the second.
template <class P, int X> Z80_INLINE void dispatchIndex(Cpu& c) {
#define Z80_INDEX_CALL(n) execIndex<P, n, X>(c)
    Z80_SWITCH256(fetch(c), Z80_INDEX_CALL)
#undef Z80_INDEX_CALL
}

template <class P> Z80_INLINE void dispatchMain(Cpu& c, u8 op) {
#define Z80_MAIN_CALL(n) execMain<P, n>(c)
    Z80_SWITCH256(op, Z80_MAIN_CALL)
#undef Z80_MAIN_CALL
}

// Runs instructions while the counter is 0 or more (Step: exactly one).
template <class P, bool Step> Z80_INLINE void execute(Cpu& c) {
    // A step always ends after a full instruction, including one that follows any dropped
    // prefixes. The run loop checks T only between instructions, so the last instruction may take
    // T below 0.
    if constexpr (Step) {
        do {
            c.redispatch = false;
            dispatchMain<P>(c, fetch(c));
        } while (c.redispatch);
    } else {
        while (c.T >= 0) dispatchMain<P>(c, fetch(c));
    }
}

}  // namespace
