// 6809 instruction handlers and their dispatch tables.
//
// Each handler first charges its cycle cost, then fetches its operands,
// operates and leaves the flags as working values (core6809.h). Handlers are
// generic templates per instruction family; the tables are built at compile
// time from one registration per opcode form, and binding a slot twice stops
// the build.
#include "ops6809.h"

#include <array>

#include "opcode_table.h"

namespace core6809 {
namespace {

enum class Mode { Imm, Dir, Idx, Ext };

template <Mode M>
uint16_t address(Core& c)
{
    if constexpr (M == Mode::Dir) {
        return uint16_t(c.dp << 8 | c.fetch8());
    } else if constexpr (M == Mode::Ext) {
        return c.fetch16();
    } else {
        unsigned ticks;
        uint16_t ea = c.indexed(ticks);
        cpu6809.PostByteTicks = ticks;
        c.count -= int32_t(ticks);
        return ea;
    }
}

template <Mode M>
uint8_t operand8(Core& c)
{
    if constexpr (M == Mode::Imm)
        return c.fetch8();
    else
        return Core::read8(address<M>(c));
}

template <Mode M>
uint16_t operand16(Core& c)
{
    if constexpr (M == Mode::Imm)
        return c.fetch16();
    else
        return Core::read16(address<M>(c));
}

void freeStep(Core& c)
{
    if (++c.freeSteps > FreeStepLimit)
        c.count -= 1;
}

// The 6809 also sets H on subtraction: the borrow out of the low nibble.
uint8_t sub8(Core& c, uint8_t a, uint8_t b, int carry)
{
    c.fh = (a & 15) - (b & 15) - carry;
    return c.sub8(a, b, carry);
}

// ---- 8-bit register operations ------------------------------------------

using lazyflags::Alu8;

template <int R>
uint8_t get8(const Core& c) { return R == 0 ? c.a() : c.b(); }
template <int R>
void set8(Core& c, uint8_t v) { if (R == 0) c.setA(v); else c.setB(v); }

template <Alu8 OP, int R, Mode M, int CYCLES>
void opAlu8(Core& c)
{
    c.count -= CYCLES;
    if constexpr (OP == Alu8::St) {
        uint16_t ea = address<M>(c);
        c.write8(ea, c.logic8(get8<R>(c)));
        return;
    } else {
        uint8_t m = operand8<M>(c);
        uint8_t a = get8<R>(c);
        switch (OP) {
        case Alu8::Sub: set8<R>(c, sub8(c, a, m, 0)); break;
        case Alu8::Cmp: sub8(c, a, m, 0); break;
        case Alu8::Sbc: set8<R>(c, sub8(c, a, m, c.carryIn())); break;
        case Alu8::And: set8<R>(c, c.logic8(a & m)); break;
        case Alu8::Bit: c.logic8(a & m); break;
        case Alu8::Ld: set8<R>(c, c.logic8(m)); break;
        case Alu8::Eor: set8<R>(c, c.logic8(a ^ m)); break;
        case Alu8::Adc: set8<R>(c, c.add8(a, m, c.carryIn())); break;
        case Alu8::Or: set8<R>(c, c.logic8(a | m)); break;
        case Alu8::Add: set8<R>(c, c.add8(a, m, 0)); break;
        case Alu8::St: break;
        }
    }
}

// ---- 16-bit register operations -----------------------------------------

enum class Alu16 { Sub, Add, Cmp, Ld, St };
constexpr int RegD = 4;  // 0..3 are X, Y, U, S

template <int R>
uint16_t get16(Core& c) { return R == RegD ? c.d : c.index<R & 3>(); }
template <int R>
void set16(Core& c, uint16_t v) { if (R == RegD) c.d = v; else c.index<R & 3>() = v; }

template <Alu16 OP, int R, Mode M, int CYCLES>
void opAlu16(Core& c)
{
    c.count -= CYCLES;
    if constexpr (OP == Alu16::St) {
        uint16_t ea = address<M>(c);
        c.write16(ea, c.load16(get16<R>(c)));
    } else {
        uint16_t m = operand16<M>(c);
        switch (OP) {
        case Alu16::Sub: set16<R>(c, c.sub16(get16<R>(c), m)); break;
        case Alu16::Add: set16<R>(c, c.add16(get16<R>(c), m)); break;
        case Alu16::Cmp: c.sub16(get16<R>(c), m); break;
        case Alu16::Ld: set16<R>(c, c.load16(m)); break;
        case Alu16::St: break;
        }
    }
}

// ---- read-modify-write ----------------------------------------------------

using lazyflags::Rmw;

// The shared rules plus the 6809's H: NEG the borrow out of the low nibble,
// ASR bit 4 of the result, ASL and ROL bit 3 of the operand; ASL and ROL
// set V when the sign changes.
template <Rmw OP>
uint8_t modify(Core& c, uint8_t v)
{
    int carry = c.carryIn();
    uint8_t res = c.modify<OP>(v);
    if (OP == Rmw::Neg)
        c.fh = -int32_t(v & 15);
    if (OP == Rmw::Asr)
        c.fh = res;
    if (OP == Rmw::Asl || OP == Rmw::Rol) {
        int in = OP == Rmw::Rol ? carry : 0;
        c.fh = v * 2 + in;
        c.fv = 256 * (2 * int8_t(v) + in);
    }
    return res;
}

template <Rmw OP, int R>
void opRmwRegister(Core& c)
{
    c.count -= 2;
    uint8_t v = modify<OP>(c, get8<R>(c));
    if (OP != Rmw::Tst)
        set8<R>(c, v);
}

template <Rmw OP, Mode M, int CYCLES>
void opRmwMemory(Core& c)
{
    c.count -= CYCLES;
    uint16_t ea = address<M>(c);
    uint8_t v = modify<OP>(c, Core::read8(ea));
    if (OP != Rmw::Tst)
        c.write8(ea, v);
}

// ---- branches, jumps and subroutines --------------------------------------

// Short branches move the program counter without re-basing it.
template <int COND>
void opBranch(Core& c)
{
    c.count -= 3;
    int8_t offset = int8_t(c.fetch8());
    if (c.condition(COND))
        c.pc = uint16_t(c.pc + offset);
}

// Long branches cost 5 cycles, taken or not, and re-base when taken.
template <int COND>
void opLongBranch(Core& c)
{
    c.count -= 5;
    uint16_t offset = c.fetch16();
    if (c.condition(COND))
        c.rebase(uint16_t(c.pc + offset));
}

void opBsr(Core& c)
{
    c.count -= 7;
    int8_t offset = int8_t(c.fetch8());
    c.push16(c.s(), c.pc);
    c.pc = uint16_t(c.pc + offset);
}

void opLbsr(Core& c)
{
    c.count -= 9;
    uint16_t offset = c.fetch16();
    c.push16(c.s(), c.pc);
    c.rebase(uint16_t(c.pc + offset));
}

template <Mode M, int CYCLES>
void opJsr(Core& c)
{
    c.count -= CYCLES;
    uint16_t target = address<M>(c);
    c.push16(c.s(), c.pc);
    c.rebase(target);
}

template <Mode M, int CYCLES>
void opJmp(Core& c)
{
    c.count -= CYCLES;
    c.rebase(address<M>(c));
}

void opRts(Core& c)
{
    c.count -= 5;
    c.rebase(c.pull16(c.s()));
}

// After the pull, a return onto SYNC or CWAI resumes behind it.
void opRti(Core& c)
{
    c.setCC(c.pull8(c.s()));
    if (c.fi & 0x80) {
        c.count -= 15;
        c.setA(c.pull8(c.s()));
        c.setB(c.pull8(c.s()));
        c.dp = c.pull8(c.s());
        c.x() = c.pull16(c.s());
        c.y() = c.pull16(c.s());
        c.u() = c.pull16(c.s());
    } else {
        c.count -= 6;
    }
    c.rebase(c.pull16(c.s()));
    uint8_t next = c.base[c.pc];
    if (next == 0x13)
        c.pc = uint16_t(c.pc + 1);
    else if (next == 0x3C)
        c.pc = uint16_t(c.pc + 2);
    c.deliverPending();
}

template <uint16_t VECTOR, int CYCLES, uint8_t MASK>
void opSoftwareInterrupt(Core& c)
{
    c.count -= CYCLES;
    c.pushEntireState();
    c.fi |= MASK;
    c.rebase(Core::read16(VECTOR));
}

// SYNC and CWAI stay on their own opcode and repeat, costing cycles each
// pass, until an interrupt is accepted at a slice boundary.
void opSync(Core& c)
{
    c.count -= 13;
    c.pc = uint16_t(c.pc - 1);
}

void opCwai(Core& c)
{
    c.count -= 20;
    uint8_t mask = c.fetch8();
    c.setCC(uint8_t((c.cc() & mask) | 0x80));
    c.pc = uint16_t(c.pc - 2);
}

// ---- condition codes and miscellaneous ------------------------------------

void opAndcc(Core& c)
{
    c.count -= 3;
    c.setCC(c.cc() & c.fetch8());
    c.deliverPending();
}

void opOrcc(Core& c)
{
    c.count -= 3;
    c.setCC(c.cc() | c.fetch8());
}

void opNop(Core& c) { c.count -= 2; }

void opDaa(Core& c)
{
    c.count -= 2;
    uint8_t a0 = c.a();
    int lo = a0 & 15;
    int a = a0;
    if (lo >= 10 || c.flagH())
        a += 6;
    if (c.flagC() || a0 >= 0xA0 || (a0 >= 0x90 && lo >= 10))
        a += 0x60;
    a &= 0xFF;
    if (a < a0)
        c.fc = 0x100;
    c.fn = c.fz = a;
    c.setA(uint8_t(a));
}

void opMul(Core& c)
{
    c.count -= 11;
    c.d = uint16_t(c.a() * c.b());
    c.fz = c.a() | c.b();
    c.fc = c.b() * 2;
}

void opSex(Core& c)
{
    c.count -= 2;
    c.d = uint16_t(int16_t(int8_t(c.b())));
    c.fn = c.fz = c.d;
}

void opAbx(Core& c)
{
    c.count -= 3;
    c.x() = uint16_t(c.x() + c.b());
}

// LEAX and LEAY set Z; LEAS and LEAU set no flags. The address is taken
// after any auto-increment, so LEAX ,X+ leaves X unchanged.
template <int R, bool SETS_Z>
void opLea(Core& c)
{
    c.count -= 4;
    uint16_t ea = address<Mode::Idx>(c);
    c.index<R>() = ea;
    if (SETS_Z)
        c.fz = ea | (ea >> 8);
}

// ---- register transfers ---------------------------------------------------

// Register codes: 0 D, 1 X, 2 Y, 3 U, 4 S, 5 PC (16 bits); 8 A, 9 B, A CC,
// B DP (8 bits); the others name no register.
int registerWidth(int code)
{
    if (code <= 5)
        return 16;
    if (code >= 8 && code <= 0xB)
        return 8;
    return 0;
}

uint16_t readRegister(const Core& c, int code)
{
    switch (code) {
    case 0: return c.d;
    case 1: case 2: case 3: case 4: return c.index(code - 1);
    case 5: return c.pc;
    case 8: return c.a();
    case 9: return c.b();
    case 0xA: return c.cc();
    default: return c.dp;
    }
}

void writeRegister(Core& c, int code, uint16_t v)
{
    switch (code) {
    case 0: c.d = v; break;
    case 1: case 2: case 3: case 4: c.setIndex(code - 1, v); break;
    case 5: c.rebase(v); break;
    case 8: c.setA(uint8_t(v)); break;
    case 9: c.setB(uint8_t(v)); break;
    case 0xA: c.setCC(uint8_t(v)); break;
    default: c.dp = uint8_t(v); break;
    }
}

// Registers of different widths, a register with itself and unnamed codes
// do nothing; the cycles are charged all the same.
bool transferable(int source, int target)
{
    int width = registerWidth(source);
    return width != 0 && width == registerWidth(target) && source != target;
}

void opTfr(Core& c)
{
    c.count -= 7;
    uint8_t post = c.fetch8();
    int source = post >> 4, target = post & 15;
    if (transferable(source, target))
        writeRegister(c, target, readRegister(c, source));
}

void opExg(Core& c)
{
    c.count -= 8;
    uint8_t post = c.fetch8();
    int first = post >> 4, second = post & 15;
    if (!transferable(first, second))
        return;
    uint16_t v1 = readRegister(c, first), v2 = readRegister(c, second);
    writeRegister(c, first, v2);
    writeRegister(c, second, v1);
}

// ---- stack instructions ---------------------------------------------------

// Whole cost of PSHS, PULS, PSHU and PULU: 5 plus one per register named.
constexpr std::array<int8_t, 256> StackTable = [] {
    std::array<int8_t, 256> t{};
    for (int n = 0; n < 256; ++n)
        t[n] = int8_t(5 + __builtin_popcount(unsigned(n)));
    return t;
}();

// SP is the stack used (3 S, 2 U); OTHER the other one, pushed at bit 6.
template <int SP, int OTHER>
void opPush(Core& c)
{
    uint8_t post = c.fetch8();
    c.count -= StackTable[post];
    uint16_t& sp = c.index<SP>();
    if (post & 0x80) c.push16(sp, c.pc);
    if (post & 0x40) c.push16(sp, c.index<OTHER>());
    if (post & 0x20) c.push16(sp, c.y());
    if (post & 0x10) c.push16(sp, c.x());
    if (post & 0x08) c.push8(sp, c.dp);
    if (post & 0x04) c.push8(sp, c.b());
    if (post & 0x02) c.push8(sp, c.a());
    if (post & 0x01) c.push8(sp, c.cc());
}

template <int SP, int OTHER>
void opPull(Core& c)
{
    uint8_t post = c.fetch8();
    c.count -= StackTable[post];
    uint16_t& sp = c.index<SP>();
    if (post & 0x01) c.setCC(c.pull8(sp));
    if (post & 0x02) c.setA(c.pull8(sp));
    if (post & 0x04) c.setB(c.pull8(sp));
    if (post & 0x08) c.dp = c.pull8(sp);
    if (post & 0x10) c.x() = c.pull16(sp);
    if (post & 0x20) c.y() = c.pull16(sp);
    if (post & 0x40) c.index<OTHER>() = c.pull16(sp);
    if (post & 0x80) c.rebase(c.pull16(sp));
    c.deliverPending();
}

// ---- undefined codes, restart trap and prefixes ---------------------------

// Undefined codes (and undefined prefixed pairs) consume their bytes and do
// nothing at no cost.
void opUndefined(Core& c) { freeStep(c); }

// Fires the armed restart pair wherever the 0x01 is: resume there, restore
// the trapped byte and arm the next trap of the list.
void opRestartTrap(Core& c)
{
    freeStep(c);
    const RestartPair* list = bus6809.RestartOrder;
    int32_t index = bus6809.RestartBase;
    if (!list || index < 0)
        return;
    const RestartPair& armed = list[index / 2];
    if (armed.trap == 0)
        return;
    c.rebase(uint16_t(armed.resume));
    if (armed.trap < RAMSize)
        RAM[armed.trap] = cpu6809.breakByte;
    bus6809.RestartBase = index + 2;
    const RestartPair& next = list[index / 2 + 1];
    if (next.trap != 0 && next.trap < RAMSize) {
        cpu6809.breakByte = RAM[next.trap];
        RAM[next.trap] = 0x01;
    }
}

// ---- tables ---------------------------------------------------------------

using Page = OpcodeTable<Handler>;

struct Tables {
    Page page[3];  // page 0, page 0x10, page 0x11
};

constexpr void bind(Page& table, int opcode, Handler h) { table.bind(opcode, h); }

// 8-bit ALU family: A at 0x80 + nibble, B at 0xC0 + nibble, in the modes
// immediate, direct, indexed, extended (2, 4, 4+, 5 cycles).
template <Alu8 OP>
constexpr void bindAlu8(Tables& t, int nibble)
{
    auto& p = t.page[0];
    if (OP != Alu8::St) {
        bind(p, 0x80 | nibble, &opAlu8<OP, 0, Mode::Imm, 2>);
        bind(p, 0xC0 | nibble, &opAlu8<OP, 1, Mode::Imm, 2>);
    }
    bind(p, 0x90 | nibble, &opAlu8<OP, 0, Mode::Dir, 4>);
    bind(p, 0xA0 | nibble, &opAlu8<OP, 0, Mode::Idx, 4>);
    bind(p, 0xB0 | nibble, &opAlu8<OP, 0, Mode::Ext, 5>);
    bind(p, 0xD0 | nibble, &opAlu8<OP, 1, Mode::Dir, 4>);
    bind(p, 0xE0 | nibble, &opAlu8<OP, 1, Mode::Idx, 4>);
    bind(p, 0xF0 | nibble, &opAlu8<OP, 1, Mode::Ext, 5>);
}

// 16-bit family at row opcode (the immediate form; +0x10 direct, +0x20
// indexed, +0x30 extended). IMM 0 means the family has no immediate form.
template <Alu16 OP, int R, int IMM, int DIR, int IDX, int EXT>
constexpr void bindAlu16(Page& p, int row)
{
    if (IMM)
        bind(p, row, &opAlu16<OP, R, Mode::Imm, IMM>);
    bind(p, row + 0x10, &opAlu16<OP, R, Mode::Dir, DIR>);
    bind(p, row + 0x20, &opAlu16<OP, R, Mode::Idx, IDX>);
    bind(p, row + 0x30, &opAlu16<OP, R, Mode::Ext, EXT>);
}

// Read-modify-write family: direct 0x00, A 0x40, B 0x50, indexed 0x60,
// extended 0x70 (6, 2, 2, 6+, 7 cycles).
template <Rmw OP>
constexpr void bindRmw(Tables& t, int nibble)
{
    auto& p = t.page[0];
    bind(p, 0x00 | nibble, &opRmwMemory<OP, Mode::Dir, 6>);
    bind(p, 0x40 | nibble, &opRmwRegister<OP, 0>);
    bind(p, 0x50 | nibble, &opRmwRegister<OP, 1>);
    bind(p, 0x60 | nibble, &opRmwMemory<OP, Mode::Idx, 6>);
    bind(p, 0x70 | nibble, &opRmwMemory<OP, Mode::Ext, 7>);
}

template <int... C>
constexpr void bindBranches(Tables& t, std::integer_sequence<int, C...>)
{
    (bind(t.page[0], 0x20 + C, &opBranch<C>), ...);
    // 0x10 0x20 (a long BRA behind the prefix) is not an instruction.
    ((C != 0 ? bind(t.page[1], 0x20 + C, &opLongBranch<C>) : void()), ...);
}

void prefix10(Core& c);
void prefix11(Core& c);

constexpr Tables buildTables()
{
    Tables t{};
    auto& p0 = t.page[0];
    auto& p10 = t.page[1];
    auto& p11 = t.page[2];

    lazyflags::forEachSlot<lazyflags::Alu8Group>([&t](auto i) {
        constexpr auto slot = lazyflags::Alu8Group[i];
        bindAlu8<slot.op>(t, slot.nibble);
    });

    bindAlu16<Alu16::Sub, RegD, 4, 6, 6, 7>(p0, 0x83);
    bindAlu16<Alu16::Cmp, 0, 4, 6, 6, 7>(p0, 0x8C);
    bindAlu16<Alu16::Ld, 0, 3, 5, 5, 6>(p0, 0x8E);
    bindAlu16<Alu16::St, 0, 0, 5, 5, 6>(p0, 0x8F);
    bindAlu16<Alu16::Add, RegD, 4, 6, 6, 7>(p0, 0xC3);
    bindAlu16<Alu16::Ld, RegD, 3, 5, 5, 6>(p0, 0xCC);
    bindAlu16<Alu16::St, RegD, 0, 5, 5, 6>(p0, 0xCD);
    bindAlu16<Alu16::Ld, 2, 3, 5, 5, 6>(p0, 0xCE);
    bindAlu16<Alu16::St, 2, 0, 5, 5, 6>(p0, 0xCF);
    bindAlu16<Alu16::Cmp, RegD, 5, 7, 7, 8>(p10, 0x83);
    bindAlu16<Alu16::Cmp, 1, 5, 7, 7, 8>(p10, 0x8C);
    bindAlu16<Alu16::Ld, 1, 4, 6, 6, 7>(p10, 0x8E);
    bindAlu16<Alu16::St, 1, 0, 6, 6, 7>(p10, 0x8F);
    bindAlu16<Alu16::Ld, 3, 4, 6, 6, 7>(p10, 0xCE);
    bindAlu16<Alu16::St, 3, 0, 6, 6, 7>(p10, 0xCF);
    bindAlu16<Alu16::Cmp, 2, 5, 7, 7, 8>(p11, 0x83);
    bindAlu16<Alu16::Cmp, 3, 5, 7, 7, 8>(p11, 0x8C);

    lazyflags::forEachSlot<lazyflags::RmwGroup>([&t](auto i) {
        constexpr auto slot = lazyflags::RmwGroup[i];
        bindRmw<slot.op>(t, slot.nibble);
    });
    bind(p0, 0x0E, &opJmp<Mode::Dir, 3>);
    bind(p0, 0x6E, &opJmp<Mode::Idx, 3>);
    bind(p0, 0x7E, &opJmp<Mode::Ext, 4>);

    bindBranches(t, std::make_integer_sequence<int, 16>{});
    bind(p0, 0x16, &opLongBranch<0>);
    bind(p0, 0x17, &opLbsr);
    bind(p0, 0x8D, &opBsr);
    bind(p0, 0x9D, &opJsr<Mode::Dir, 7>);
    bind(p0, 0xAD, &opJsr<Mode::Idx, 7>);
    bind(p0, 0xBD, &opJsr<Mode::Ext, 8>);
    bind(p0, 0x39, &opRts);
    bind(p0, 0x3B, &opRti);
    bind(p0, 0x3F, &opSoftwareInterrupt<0xFFFA, 19, 0x50>);
    bind(p10, 0x3F, &opSoftwareInterrupt<0xFFF4, 20, 0>);
    bind(p11, 0x3F, &opSoftwareInterrupt<0xFFF2, 20, 0>);
    bind(p0, 0x13, &opSync);
    bind(p0, 0x3C, &opCwai);

    bind(p0, 0x12, &opNop);
    bind(p0, 0x19, &opDaa);
    bind(p0, 0x1A, &opOrcc);
    bind(p0, 0x1C, &opAndcc);
    bind(p0, 0x1D, &opSex);
    bind(p0, 0x1E, &opExg);
    bind(p0, 0x1F, &opTfr);
    bind(p0, 0x3A, &opAbx);
    bind(p0, 0x3D, &opMul);
    bind(p0, 0x30, &opLea<0, true>);
    bind(p0, 0x31, &opLea<1, true>);
    bind(p0, 0x32, &opLea<3, false>);
    bind(p0, 0x33, &opLea<2, false>);
    bind(p0, 0x34, &opPush<3, 2>);
    bind(p0, 0x35, &opPull<3, 2>);
    bind(p0, 0x36, &opPush<2, 3>);
    bind(p0, 0x37, &opPull<2, 3>);

    bind(p0, 0x01, &opRestartTrap);
    bind(p0, 0x10, &prefix10);
    bind(p0, 0x11, &prefix11);
    return t;
}

constexpr Tables BoundTables = buildTables();

// Every slot left unbound is an undefined code.
constexpr Tables completeTables()
{
    Tables t;
    for (int p = 0; p < 3; ++p)
        t.page[p] = BoundTables.page[p].completed(&opUndefined);
    return t;
}

constexpr Tables DispatchTables = completeTables();

// The prefixes cost nothing; the second byte selects the handler of the
// prefixed page, which charges the whole instruction.
void prefix10(Core& c) { DispatchTables.page[1].handler[c.fetch8()](c); }
void prefix11(Core& c) { DispatchTables.page[2].handler[c.fetch8()](c); }

}  // namespace

// The page-0 dispatch as a switch generated from the table: each case calls
// the table's handler for its opcode, a constant the compiler inlines. The
// state is copied into a local that nothing else can see, so its registers
// stay in host registers across the slice.
[[gnu::flatten]] void ExecuteSlice(Core& shared)
{
    Core c = shared;
    while (c.count >= 0) {
        switch (c.fetch8()) {
#define TAK_CASE(n) \
    case (n): DispatchTables.page[0].handler[(n)](c); break;
#define TAK_CASE4(n) TAK_CASE(n) TAK_CASE(n + 1) TAK_CASE(n + 2) TAK_CASE(n + 3)
#define TAK_CASE16(n) TAK_CASE4(n) TAK_CASE4(n + 4) TAK_CASE4(n + 8) TAK_CASE4(n + 12)
#define TAK_CASE64(n) TAK_CASE16(n) TAK_CASE16(n + 16) TAK_CASE16(n + 32) TAK_CASE16(n + 48)
            TAK_CASE64(0) TAK_CASE64(64) TAK_CASE64(128) TAK_CASE64(192)
#undef TAK_CASE64
#undef TAK_CASE16
#undef TAK_CASE4
#undef TAK_CASE
        }
    }
    shared = c;
}

bool OpcodeDefined(int page, uint8_t opcode)
{
    int index = page == 0x10 ? 1 : page == 0x11 ? 2 : 0;
    return BoundTables.page[index].bound[opcode] && !(index == 0 && opcode == 0x01);
}

}  // namespace core6809
