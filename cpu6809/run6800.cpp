// 6800/6803 sound-processor interpreter: power-on, command delivery, one
// call per output sample with a budget in eighths of a cycle, the store
// limit, the port trap and the output with the speech integrator.
#include <algorithm>
#include <array>
#include <cstring>

#include "cpu6800.h"
#include "lazy_flags.h"
#include "opcode_table.h"

namespace {
uint8_t idleCommandRegister;  // takes delivered commands until a board binds its port
}

// Power-on values from program start: 6809-board mode, empty mailbox.
CPU6800State cpu6800 = {0, 0, 0, 0, 0, 0xFF, -1, -16384, 63, 63};
Sound6803State sound6803 = {0, 0, 0, 0, 0, nullptr, &idleCommandRegister};

namespace {

using lazyflags::Rmw;

constexpr uint16_t StoreLimit = 0xB000;  // the program image starts here
constexpr int32_t SliceEighths = 149;    // 18.625 cycles per output sample

uint16_t readWord(uint16_t a) { return uint16_t(SRAM[a] << 8 | SRAM[uint16_t(a + 1)]); }

struct Core6800 : lazyflags::LazyFlags {
    uint16_t pc, x, sp;
    uint8_t a, b;
    int32_t count;
    int32_t freeSteps;
    int32_t trap;

    uint8_t fetch8() { return SRAM[pc++]; }
    uint16_t fetch16()
    {
        uint16_t v = readWord(pc);
        pc = uint16_t(pc + 2);
        return v;
    }
    uint16_t d() const { return uint16_t(a << 8 | b); }
    void setD(uint16_t v)
    {
        a = uint8_t(v >> 8);
        b = uint8_t(v);
    }

    // 8-bit program stores: dropped on the program image; a landed store at
    // the trap address calls the board's port trap.
    void store8(uint16_t address, uint8_t v)
    {
        if (address >= StoreLimit)
            return;
        SRAM[address] = v;
        if (address == trap && sound6803.PortTrap)
            sound6803.PortTrap();
    }
    // 16-bit program stores (STS, STX indexed and extended, PSHX): each byte
    // obeys the limit on its own address, so the image never changes and a
    // store at 0xFFFF writes only its low byte, at 0x0000. Never trapped.
    static void store16(uint16_t address, uint16_t v)
    {
        if (address < StoreLimit)
            SRAM[address] = uint8_t(v >> 8);
        uint16_t next = uint16_t(address + 1);
        if (next < StoreLimit)
            SRAM[next] = uint8_t(v);
    }
    // Return addresses, STD/STS/STX direct: written straight.
    static void write16(uint16_t address, uint16_t v)
    {
        SRAM[address] = uint8_t(v >> 8);
        SRAM[uint16_t(address + 1)] = uint8_t(v);
    }
    void pushReturn()
    {
        sp = uint16_t(sp - 1);
        write16(sp, pc);
        sp = uint16_t(sp - 1);
    }
    void charge(int cycles) { count -= 8 * cycles; }
    void freeStep()
    {
        if (++freeSteps > Run6800FreeStepLimit)
            charge(1);
    }
    // Shifts and rotates set V to N xor C.
    void shiftOverflow() { fv = flagN() != flagC() ? 0x10000 : 0; }
};

using Handler = void (*)(Core6800&);
enum class Mode { Imm, Dir, Idx, Ext };

template <Mode M>
uint16_t address(Core6800& c)
{
    if constexpr (M == Mode::Dir)
        return c.fetch8();
    else if constexpr (M == Mode::Idx)
        return uint16_t(c.x + c.fetch8());
    else
        return c.fetch16();
}

template <Mode M>
uint8_t operand8(Core6800& c)
{
    if constexpr (M == Mode::Imm)
        return c.fetch8();
    else
        return SRAM[address<M>(c)];
}

template <Mode M>
uint16_t operand16(Core6800& c)
{
    if constexpr (M == Mode::Imm)
        return c.fetch16();
    else
        return readWord(address<M>(c));
}

// ---- accumulator and memory operations --------------------------------------

using lazyflags::Alu8;

template <int R>
uint8_t& accumulator(Core6800& c) { return R == 0 ? c.a : c.b; }

uint8_t alu8(Core6800& c, Alu8 op, uint8_t a, uint8_t m)
{
    switch (op) {
    case Alu8::Sub: case Alu8::Cmp: return c.sub8(a, m, 0);
    case Alu8::Sbc: return c.sub8(a, m, c.carryIn());
    case Alu8::And: case Alu8::Bit: return c.logic8(a & m);
    case Alu8::Ld: return c.logic8(m);
    case Alu8::Eor: return c.logic8(a ^ m);
    case Alu8::Adc: return c.add8(a, m, c.carryIn());
    case Alu8::Or: return c.logic8(a | m);
    case Alu8::Add: return c.add8(a, m, 0);
    case Alu8::St: break;
    }
    return a;
}

template <Alu8 OP, int R, Mode M, int CYCLES>
void opAlu8(Core6800& c)
{
    c.charge(CYCLES);
    uint8_t& acc = accumulator<R>(c);
    if constexpr (OP == Alu8::St) {
        uint16_t ea = address<M>(c);
        c.store8(ea, c.logic8(acc));
    } else {
        uint8_t result = alu8(c, OP, acc, operand8<M>(c));
        if (OP != Alu8::Cmp && OP != Alu8::Bit)
            acc = result;
    }
}

// SBA, CBA, ABA: A with B.
template <Alu8 OP>
void opAccumulators(Core6800& c)
{
    c.charge(2);
    uint8_t result = alu8(c, OP, c.a, c.b);
    if (OP != Alu8::Cmp)
        c.a = result;
}

// The shared rules plus the 6800's: shifts set V to N xor C, TST clears C.
template <Rmw OP>
uint8_t modify(Core6800& c, uint8_t v)
{
    uint8_t res = c.modify<OP>(v);
    if (OP == Rmw::Lsr || OP == Rmw::Ror || OP == Rmw::Asr || OP == Rmw::Asl || OP == Rmw::Rol)
        c.shiftOverflow();
    if (OP == Rmw::Tst)
        c.fc = 0;
    return res;
}

template <Rmw OP, int R>
void opRmwAccumulator(Core6800& c)
{
    c.charge(2);
    uint8_t& acc = accumulator<R>(c);
    uint8_t res = modify<OP>(c, acc);
    if (OP != Rmw::Tst)
        acc = res;
}

template <Rmw OP, Mode M, int CYCLES>
void opRmwMemory(Core6800& c)
{
    c.charge(CYCLES);
    uint16_t ea = address<M>(c);
    uint8_t res = modify<OP>(c, SRAM[ea]);
    if (OP != Rmw::Tst)
        c.store8(ea, res);
}

// ---- 16-bit registers ---------------------------------------------------------

enum class Reg16 { X, SP, D };
enum class Op16 { Ld, St, StDirect, Cmp };

template <Reg16 R>
uint16_t& reg16(Core6800& c, uint16_t& scratch)
{
    if constexpr (R == Reg16::X)
        return c.x;
    else if constexpr (R == Reg16::SP)
        return c.sp;
    else
        return scratch = c.d();
}

// CPX compares all 16 bits and leaves C alone; loads and stores set N and Z
// from the value and clear V, also when a store is dropped.
template <Op16 OP, Reg16 R, Mode M, int CYCLES>
void opWord(Core6800& c)
{
    if (CYCLES == 0)
        c.freeStep();
    c.charge(CYCLES);
    uint16_t scratch;
    uint16_t& reg = reg16<R>(c, scratch);
    switch (OP) {
    case Op16::Ld:
        reg = c.load16(operand16<M>(c));
        if (R == Reg16::D)
            c.setD(reg);
        break;
    case Op16::St: Core6800::store16(address<M>(c), c.load16(reg)); break;
    case Op16::StDirect: Core6800::write16(address<M>(c), c.load16(reg)); break;
    case Op16::Cmp: c.compare16(reg, operand16<M>(c)); break;
    }
}

// ---- branches and subroutines ---------------------------------------------------

template <int COND>
void opBranch(Core6800& c)
{
    c.charge(4);
    int8_t offset = int8_t(c.fetch8());
    if (c.condition(COND))
        c.pc = uint16_t(c.pc + offset);
}

void opBsr(Core6800& c)
{
    c.charge(8);
    int8_t offset = int8_t(c.fetch8());
    c.pushReturn();
    c.pc = uint16_t(c.pc + offset);
}

template <Mode M, int CYCLES>
void opJsr(Core6800& c)
{
    c.charge(CYCLES);
    uint16_t target = address<M>(c);
    c.pushReturn();
    c.pc = target;
}

template <Mode M, int CYCLES>
void opJmp(Core6800& c)
{
    c.charge(CYCLES);
    c.pc = address<M>(c);
}

void opRts(Core6800& c)
{
    c.charge(5);
    c.pc = readWord(uint16_t(c.sp + 1));
    c.sp = uint16_t(c.sp + 2);
}

void opRti(Core6800& c)
{
    c.charge(10);
    uint16_t s = c.sp;
    c.setCC(SRAM[uint16_t(s + 1)]);
    c.b = SRAM[uint16_t(s + 2)];
    c.a = SRAM[uint16_t(s + 3)];
    c.x = readWord(uint16_t(s + 4));
    c.pc = readWord(uint16_t(s + 6));
    c.sp = uint16_t(s + 7);
}

// ---- stack and index register ---------------------------------------------------

template <int R>
void opPush(Core6800& c)
{
    c.charge(4);
    c.store8(c.sp, accumulator<R>(c));
    c.sp = uint16_t(c.sp - 1);
}

template <int R>
void opPull(Core6800& c)
{
    c.charge(4);
    c.sp = uint16_t(c.sp + 1);
    accumulator<R>(c) = SRAM[c.sp];
}

void opTsx(Core6800& c) { c.charge(4); c.x = uint16_t(c.sp + 1); }
void opTxs(Core6800& c) { c.charge(4); c.sp = uint16_t(c.x - 1); }
void opIns(Core6800& c) { c.charge(4); c.sp = uint16_t(c.sp + 1); }
void opDes(Core6800& c) { c.charge(4); c.sp = uint16_t(c.sp - 1); }

// INX and DEX set only Z.
template <int STEP>
void opStepX(Core6800& c)
{
    c.charge(4);
    c.x = uint16_t(c.x + STEP);
    c.fz = (c.x | c.x >> 8) & 0xFF;
}

// ---- condition codes and transfers ----------------------------------------------

void opNop(Core6800& c) { c.charge(2); }
void opTap(Core6800& c) { c.charge(2); c.setCC(c.a); }
void opTpa(Core6800& c) { c.charge(2); c.a = c.cc(); }
void opClv(Core6800& c) { c.charge(2); c.fv = 0; }
void opSev(Core6800& c) { c.charge(2); c.fv = 0x10000; }
void opClc(Core6800& c) { c.charge(2); c.fc = 0; }
void opSec(Core6800& c) { c.charge(2); c.fc = 0x100; }
void opCli(Core6800& c) { c.charge(2); c.fi &= uint8_t(~0x10); }
void opSei(Core6800& c) { c.charge(2); c.fi |= 0x10; }
void opTab(Core6800& c) { c.charge(2); c.b = c.logic8(c.a); }
void opTba(Core6800& c) { c.charge(2); c.a = c.logic8(c.b); }

void opDaa(Core6800& c)
{
    c.charge(2);
    int lo = c.a & 15, hi = c.a >> 4;
    int correction = 0;
    if (c.flagH() || lo > 9)
        correction |= 0x06;
    if (c.flagC() || hi > 9 || (hi > 8 && lo > 9)) {
        correction |= 0x60;
        c.fc = 0x100;
    }
    c.a = uint8_t(c.a + correction);
    c.fn = c.fz = c.a;
}

// ---- 6801/6803 additions, charged no cycles ---------------------------------------

void opLsrd(Core6800& c)
{
    c.freeStep();
    uint16_t d = c.d();
    c.fc = (d & 1) << 8;
    c.setD(uint16_t(d >> 1));
    c.nz16(d >> 1);
    c.shiftOverflow();
}

void opAbx(Core6800& c)
{
    c.freeStep();
    c.x = uint16_t(c.x + c.b);
}

void opPshx(Core6800& c)
{
    c.freeStep();
    c.sp = uint16_t(c.sp - 1);
    Core6800::store16(c.sp, c.x);
    c.sp = uint16_t(c.sp - 1);
}

void opPulx(Core6800& c)
{
    c.freeStep();
    c.x = readWord(uint16_t(c.sp + 1));
    c.sp = uint16_t(c.sp + 2);
}

bool skipped(uint8_t opcode);

// Whether the 64 bytes at p are all clear.
bool clear64(const uint8_t* p)
{
    uint64_t any = 0;
    for (int i = 0; i < 8; ++i) {
        uint64_t word;
        std::memcpy(&word, p + 8 * i, sizeof word);
        any |= word;
    }
    return any == 0;
}

// Cleared memory (0x00 is skipped) at SRAM[at] on, at most `limit` bytes and
// not past the top of memory. A program gone astray crosses a few thousand
// cleared bytes every call: a stretch longer than 64 bytes is compared 1 KB
// at a time, then 64 bytes, then one.
int32_t clearedRun(uint16_t at, int32_t limit)
{
    constexpr size_t Block = 1024;
    static const uint8_t Zeros[Block] = {};
    const uint8_t* p = &SRAM[at];
    const size_t end = std::min<size_t>(size_t(limit), SRAMSize - at);
    size_t n = 0;
    if (end >= 64 && clear64(p)) {
        n = 64;
        while (end - n >= Block && std::memcmp(p + n, Zeros, Block) == 0)
            n += Block;
    }
    while (end - n >= 64 && clear64(p + n))
        n += 64;
    while (n < end && p[n] == 0)
        ++n;
    return int32_t(n);
}

// Skipped opcodes from `pc` on (wrapping at the top of memory), at most `limit`.
int32_t skippedRun(uint16_t pc, int32_t limit)
{
    int32_t n = 0;
    while (n < limit) {
        const uint16_t at = uint16_t(pc + n);
        if (SRAM[at] == 0) {
            n += clearedRun(at, limit - n);
            continue;
        }
        if (!skipped(SRAM[at]))
            break;
        ++n;
    }
    return n;
}

// A program gone into cleared memory runs thousands of skipped opcodes a
// call. The run is taken here in one go, with what the dispatch loop would
// do one opcode at a time: the first of the call's free steps left cost
// nothing, each further one a cycle, and the run ends where the budget does
// (the loop runs while the count is not negative) or at an instruction.
void opSkipped(Core6800& c)
{
    c.freeStep();
    if (c.count < 0)
        return;
    const int32_t freeLeft = std::max(0, Run6800FreeStepLimit - c.freeSteps);
    const int32_t n = skippedRun(c.pc, freeLeft + c.count / 8 + 1);
    c.pc = uint16_t(c.pc + n);
    c.freeSteps += n;
    c.charge(std::max(0, n - freeLeft));
}

// ---- table ------------------------------------------------------------------------

using Table = OpcodeTable<Handler>;

constexpr void bind(Table& t, int opcode, Handler h) { t.bind(opcode, h); }

// Accumulator family: A at 0x80 + nibble, B at 0xC0 + nibble; immediate,
// direct, indexed, extended cost 2, 3, 5, 4 (stores 4, 6, 5).
template <Alu8 OP>
constexpr void bindAlu8(Table& t, int nibble)
{
    constexpr bool store = OP == Alu8::St;
    if (!store) {
        bind(t, 0x80 | nibble, &opAlu8<OP, 0, Mode::Imm, 2>);
        bind(t, 0xC0 | nibble, &opAlu8<OP, 1, Mode::Imm, 2>);
    }
    bind(t, 0x90 | nibble, &opAlu8<OP, 0, Mode::Dir, store ? 4 : 3>);
    bind(t, 0xA0 | nibble, &opAlu8<OP, 0, Mode::Idx, store ? 6 : 5>);
    bind(t, 0xB0 | nibble, &opAlu8<OP, 0, Mode::Ext, store ? 5 : 4>);
    bind(t, 0xD0 | nibble, &opAlu8<OP, 1, Mode::Dir, store ? 4 : 3>);
    bind(t, 0xE0 | nibble, &opAlu8<OP, 1, Mode::Idx, store ? 6 : 5>);
    bind(t, 0xF0 | nibble, &opAlu8<OP, 1, Mode::Ext, store ? 5 : 4>);
}

// Read-modify-write family: A 0x40, B 0x50 (2 cycles), indexed 0x60 (7),
// extended 0x70 (6).
template <Rmw OP>
constexpr void bindRmw(Table& t, int nibble)
{
    bind(t, 0x40 | nibble, &opRmwAccumulator<OP, 0>);
    bind(t, 0x50 | nibble, &opRmwAccumulator<OP, 1>);
    bind(t, 0x60 | nibble, &opRmwMemory<OP, Mode::Idx, 7>);
    bind(t, 0x70 | nibble, &opRmwMemory<OP, Mode::Ext, 6>);
}

// Loads: immediate, direct, indexed, extended cost 3, 4, 6, 5.
template <Reg16 R>
constexpr void bindLoad16(Table& t, int row)
{
    bind(t, row, &opWord<Op16::Ld, R, Mode::Imm, 3>);
    bind(t, row + 0x10, &opWord<Op16::Ld, R, Mode::Dir, 4>);
    bind(t, row + 0x20, &opWord<Op16::Ld, R, Mode::Idx, 6>);
    bind(t, row + 0x30, &opWord<Op16::Ld, R, Mode::Ext, 5>);
}

// Stores: direct, indexed, extended cost 5, 7, 6.
template <Reg16 R>
constexpr void bindStore16(Table& t, int row)
{
    bind(t, row, &opWord<Op16::StDirect, R, Mode::Dir, 5>);
    bind(t, row + 0x10, &opWord<Op16::St, R, Mode::Idx, 7>);
    bind(t, row + 0x20, &opWord<Op16::St, R, Mode::Ext, 6>);
}

template <int... C>
constexpr void bindBranches(Table& t, std::integer_sequence<int, C...>)
{
    // 0x21 (BRN) belongs to the 6801 additions the sound program never uses.
    ((C != 1 ? bind(t, 0x20 + C, &opBranch<C>) : void()), ...);
}

constexpr Table buildTable()
{
    Table t{};
    lazyflags::forEachSlot<lazyflags::Alu8Group>([&t](auto i) {
        constexpr auto slot = lazyflags::Alu8Group[i];
        bindAlu8<slot.op>(t, slot.nibble);
    });
    bind(t, 0x10, &opAccumulators<Alu8::Sub>);
    bind(t, 0x11, &opAccumulators<Alu8::Cmp>);
    bind(t, 0x1B, &opAccumulators<Alu8::Add>);

    lazyflags::forEachSlot<lazyflags::RmwGroup>([&t](auto i) {
        constexpr auto slot = lazyflags::RmwGroup[i];
        bindRmw<slot.op>(t, slot.nibble);
    });
    bind(t, 0x6E, &opJmp<Mode::Idx, 4>);
    bind(t, 0x7E, &opJmp<Mode::Ext, 3>);

    bind(t, 0x8C, &opWord<Op16::Cmp, Reg16::X, Mode::Imm, 3>);
    bind(t, 0x9C, &opWord<Op16::Cmp, Reg16::X, Mode::Dir, 4>);
    bind(t, 0xAC, &opWord<Op16::Cmp, Reg16::X, Mode::Idx, 6>);
    bind(t, 0xBC, &opWord<Op16::Cmp, Reg16::X, Mode::Ext, 5>);
    bindLoad16<Reg16::SP>(t, 0x8E);
    bindLoad16<Reg16::X>(t, 0xCE);
    bindStore16<Reg16::SP>(t, 0x9F);
    bindStore16<Reg16::X>(t, 0xDF);

    bindBranches(t, std::make_integer_sequence<int, 16>{});
    bind(t, 0x8D, &opBsr);
    bind(t, 0xAD, &opJsr<Mode::Idx, 8>);
    bind(t, 0xBD, &opJsr<Mode::Ext, 9>);
    bind(t, 0x39, &opRts);
    bind(t, 0x3B, &opRti);

    bind(t, 0x30, &opTsx);
    bind(t, 0x31, &opIns);
    bind(t, 0x32, &opPull<0>);
    bind(t, 0x33, &opPull<1>);
    bind(t, 0x34, &opDes);
    bind(t, 0x35, &opTxs);
    bind(t, 0x36, &opPush<0>);
    bind(t, 0x37, &opPush<1>);
    bind(t, 0x08, &opStepX<1>);
    bind(t, 0x09, &opStepX<-1>);

    bind(t, 0x01, &opNop);
    bind(t, 0x06, &opTap);
    bind(t, 0x07, &opTpa);
    bind(t, 0x0A, &opClv);
    bind(t, 0x0B, &opSev);
    bind(t, 0x0C, &opClc);
    bind(t, 0x0D, &opSec);
    bind(t, 0x0E, &opCli);
    bind(t, 0x0F, &opSei);
    bind(t, 0x16, &opTab);
    bind(t, 0x17, &opTba);
    bind(t, 0x19, &opDaa);

    // 6803 additions, free of charge.
    bind(t, 0x04, &opLsrd);
    bind(t, 0x38, &opPulx);
    bind(t, 0x3A, &opAbx);
    bind(t, 0x3C, &opPshx);
    bind(t, 0xDC, &opWord<Op16::Ld, Reg16::D, Mode::Dir, 0>);
    bind(t, 0xDD, &opWord<Op16::StDirect, Reg16::D, Mode::Dir, 0>);
    return t;
}

constexpr Table BoundTable = buildTable();

// Every other code, WAI and SWI included, is skipped.
constexpr std::array<Handler, 256> DispatchTable = BoundTable.completed(&opSkipped).handler;

bool skipped(uint8_t opcode) { return !BoundTable.bound[opcode]; }

// Stacks CC, B, A, X and PC below SP in the stored state and enters the
// vector; written straight, without the store limit or the trap.
void interruptEntry(uint16_t vector)
{
    CPU6800State& s = cpu6800;
    uint16_t sp = uint16_t(s.sregSP - 7);
    uint16_t pc = uint16_t(s.sregPC);
    const uint8_t bytes[7] = {s.sregFI, uint8_t(s.sregD), uint8_t(s.sregD >> 8), uint8_t(s.sregX >> 8),
                              uint8_t(s.sregX), uint8_t(pc >> 8), uint8_t(pc)};
    for (int i = 0; i < 7; ++i)
        SRAM[uint16_t(sp + 1 + i)] = bytes[i];
    s.sregSP = sp;
    s.sregFI |= 0x10;
    s.sregPC = readWord(vector);
}

void powerOn()
{
    CPU6800State& s = cpu6800;
    s.sregPC = readWord(0xFFFE);
    s.sregFI = 0xFF;
    s.sCOUNT = 0;
    s.sregD = s.sregX = s.sregSP = 0;
    s.cvsd = -16384;
    sound6803.prev3 = 0;
    sound6803.NMIdivider = 0;
    uint32_t base = uint32_t(SRAM[ExplosionBaseCell]) | uint32_t(SRAM[ExplosionBaseCell + 1]) << 8 |
                    uint32_t(SRAM[ExplosionBaseCell + 2]) << 16 | uint32_t(SRAM[ExplosionBaseCell + 3]) << 24;
    sound6803.ExplosionTable = int32_t(base - 32768);
    sound6803.ecount = 0;
    std::memset(SRAM, 0, StoreLimit);
}

// One command per call: the 6809 boards' mailbox enters the handler at once;
// the 6803 board's queue waits while I is set.
void deliverCommand()
{
    CPU6800State& s = cpu6800;
    if (s.SoundIndex >= 63)
        return;
    if (s.trap == -1) {
        SRAM[0x0402] = s.SoundIndex;
        s.SoundIndex = s.AltSoundIndex;
        s.AltSoundIndex = 63;
        s.sregPC = readWord(0xFFF8);
        return;
    }
    if (s.sregFI & 0x10)
        return;
    interruptEntry(0xFFF8);
    uint8_t head = RAM[0xD27E] & 127;
    uint8_t command = RAM[0xD280 + head] & 31;
    if (sound6803.CommandRegister)
        *sound6803.CommandRegister = command;
    if (command >= 1 && command <= 3) {
        sound6803.ecount = 32768;
        sound6803.explosion = sound6803.ExplosionTable + command * 32768;
    }
    head = (head + 1) & 127;
    RAM[0xD27E] = head;
    if (head == (RAM[0xD27F] & 127))
        s.SoundIndex = 63;
}

}  // namespace

void SetExplosionBaseCell(uint32_t offset)
{
    for (int i = 0; i < 4; ++i)
        SRAM[ExplosionBaseCell + i] = uint8_t(offset >> (8 * i));
}

void Interrupt6800(uint16_t vector) { interruptEntry(vector); }

int Run6800()
{
    CPU6800State& s = cpu6800;
    if (s.sregPC == 0)
        powerOn();
    deliverCommand();

    Core6800 c;
    c.pc = uint16_t(s.sregPC);
    c.count = s.sCOUNT;
    c.setD(s.sregD);
    c.x = s.sregX;
    c.sp = s.sregSP;
    c.setCC(s.sregFI);
    c.freeSteps = 0;
    c.trap = s.trap;
    // A budget of 0 still runs one instruction.
    while (c.count >= 0)
        DispatchTable[c.fetch8()](c);
    s.sCOUNT = c.count + SliceEighths;
    s.sregFI = c.cc();
    s.sregD = c.d();
    s.sregX = c.x;
    s.sregSP = c.sp;
    s.sregPC = c.pc;

    if (SRAM[0x0401] & 8) {
        if (s.cvsd < 16384)
            s.cvsd = int16_t(s.cvsd + 64);
    } else if (s.cvsd > -16384) {
        s.cvsd = int16_t(s.cvsd - 64);
    }
    return int16_t((SRAM[0x0400] - 128) * 16 + s.cvsd);
}

void PowerOn6800()
{
    std::memset(&cpu6800, 0, sizeof cpu6800);
    cpu6800.sregFI = 0xFF;
    cpu6800.trap = -1;
    cpu6800.cvsd = -16384;
    cpu6800.SoundIndex = 63;
    cpu6800.AltSoundIndex = 63;
    sound6803 = Sound6803State{};
    idleCommandRegister = 0;
    sound6803.CommandRegister = &idleCommandRegister;
}

bool Opcode6800Defined(uint8_t opcode) { return BoundTable.bound[opcode]; }
