// Z80 interpreter state, power-up, run loops and the main processor's write
// rule. The instruction handlers are in z80_ops.h.
#include "z80.h"

#include <cstring>

// --- state -------------------------------------------------------------------

Z80State mainZ80;
Z80State soundZ80;
// Aliases the main processor's E register, so board code reading regE sees the value that
// MainProcessor::in and out copy there before each port handler call.
u8& regE = mainZ80.regE;
u8 EmulatorZ80SysStat;
u8 sSYSSTAT;
const u8* tempPC;

u8* z80MainMemory;
u8* z80SoundMemory;
u16 ROMBoundary;
u16 ColourBase;
u16 ColourSize;
const IRQslice* IRQsequence;
const u8* Breakpoint1;
const u8* Breakpoint2;
u8 (*z80PortIn)(u8 port);
void (*z80PortOut)(u8 port, u8 value);
void (*z80PaletteWrite)(u16 address, u8 value);

namespace {

u8 mainParityTable[256];
u8 soundParityTable[256];

// Folds the byte so that bit 2 ends up as the XOR of all eight bits, then inverts it: the entry is
// 4 (the P/V bit) for even parity and 0 for odd. Example: 0x03 gives x = 0x03, then 0x0F, then
// 0x08, and bit 2 is clear, so the entry is 4.
void buildParityTable(u8* table) {
    for (int v = 0; v < 256; ++v) {
        int x = v ^ (v >> 4);
        x = (x ^ (x << 2)) & 0xFF;
        x ^= x >> 1;
        table[v] = u8((x & 4) ^ 4);
    }
}

}  // namespace

#include "z80_ops.h"

namespace {

// The main write rule: below ROMBoundary dropped; stored; the palette window
// passed on after the store.
Z80_INLINE void writeMain(u8* memory, u16 address, u8 value) {
    // Writes below ROMBoundary are dropped before the store, so the palette hook never sees them;
    // a ROMBoundary of 0 drops nothing.
    if (address < ROMBoundary) return;
    memory[address] = value;
    // The store comes first, so the hook sees the new byte in memory. Example: with ColourBase
    // 0x1000 and ColourSize 0xF000, addresses 0x1000 to 0x1FFF give differences of 0x000 to 0xFFF,
    // which mask to 0 and are passed on. Address 0x0800 wraps through u32 to 0xFFFFF800, which
    // masks to 0xF000 and is not passed on. A ColourSize of 0 passes every stored write.
    if (((u32(address) - u32(ColourBase)) & u32(ColourSize)) == 0 && z80PaletteWrite)
        z80PaletteWrite(address, value);
}

// The main processor: writes through putbyte_func, ports through the board.
struct MainProcessor {
    static constexpr bool kMain = true;
    static Z80State& state() { return mainZ80; }
    static u8& status() { return EmulatorZ80SysStat; }
    static const u8* parity() { return mainParityTable; }
    static void write(Cpu& c, u16 a, u8 v) { writeMain(c.mem, a, v); }
    // E is published while a port handler runs (the dormant board reads it).
    static u8 in(Cpu& c, u8 port) {
        mainZ80.regE = c.E;
        return z80PortIn ? z80PortIn(port) : 0xFF;
    }
    static void out(Cpu& c, u8 port, u8 v) {
        mainZ80.regE = c.E;
        if (z80PortOut) z80PortOut(port, v);
    }
};

// The sound processor: stores only from 0x8000 up, inputs read 0xFF and
// outputs go nowhere.
struct SoundProcessor {
    static constexpr bool kMain = false;
    static Z80State& state() { return soundZ80; }
    static u8& status() { return sSYSSTAT; }
    static const u8* parity() { return soundParityTable; }
    static void write(Cpu& c, u16 a, u8 v) {
        // Sound writes below 0x8000 are discarded.
        if (a >= 0x8000) c.mem[a] = v;
    }
    static u8 in(Cpu&, u8) { return 0xFF; }
    static void out(Cpu&, u8, u8) {}
};

// Copies one register file into the working Cpu, with F split into its flag holders. Execution
// changes only the copy, so every run must end with storeCpu<P>.
template <class P> Z80_INLINE void loadCpu(Cpu& c, u8* memory) {
    const Z80State& s = P::state();
    c.A = s.regA;
    c.B = s.regB;
    c.C = s.regC;
    c.D = s.regD;
    c.E = s.regE;
    c.HL = s.regHL;
    c.SP = s.regSP;
    c.PC = s.regPC;
    c.IX = s.regIX;
    c.IY = s.regIY;
    c.flagP = 0;
    splitF(c, s.regF);
    c.T = s.savedTstates;
    c.mem = memory;
    c.zeroCostT = INT_MIN;
    c.zeroCostRun = 0;
    c.redispatch = false;
}

template <class P> Z80_INLINE void storeCpu(const Cpu& c) {
    Z80State& s = P::state();
    s.regA = c.A;
    // F is rebuilt from the holders using this processor's parity table.
    s.regF = composeF<P>(c);
    s.regB = c.B;
    s.regC = c.C;
    s.regD = c.D;
    s.regE = c.E;
    s.regHL = c.HL;
    s.regSP = c.SP;
    s.regPC = c.PC;
    s.regIX = c.IX;
    s.regIY = c.IY;
    s.savedTstates = c.T;
}

// One slice: the budget is added to the carried count, instructions run while
// it lasts, then the interrupt at its end (if any) is taken when enabled.
template <class P> Z80_INLINE void runSlice(Cpu& c, i32 tstates, u16 vector) {
    // The slice budget is added to the carried overshoot: a savedTstates of -3 with a 100-T-state
    // slice leaves 97 to spend.
    c.T += tstates;
    c.zeroCostT = INT_MIN;
    execute<P, false>(c);
    if (vector) {
        // The target word is read even when interrupts are disabled. PC is pushed and replaced
        // only when status bit 0 is set.
        u16 target = read16(c, vector);
        if (P::status() & 1) {
            push<P>(c, c.PC);
            c.PC = target;
        }
    }
}

constexpr i32 kSoundSliceTstates = 2593;
// runSlice reads the target word stored at this address; it is not the jump destination itself.
constexpr u16 kSoundInterruptTarget = 0xF010;

}  // namespace

void putbyte_func(u16 address, u8 value) {
    if (z80MainMemory) writeMain(z80MainMemory, address, value);
}

// Only PC, the carried count, IX and the status byte are reset; all other registers keep their
// values.
void PowerUpZ80() {
    mainZ80.regPC = 0;
    mainZ80.savedTstates = 0;
    mainZ80.regIX = 0xFFFF;
    EmulatorZ80SysStat = 0;
    buildParityTable(mainParityTable);
}

void PowerUpSoundZ80() {
    soundZ80.regPC = 0;
    soundZ80.savedTstates = 0;
    soundZ80.regIX = 0xFFFF;
    buildParityTable(soundParityTable);
}

void RunZ80() {
    if (!z80MainMemory || !IRQsequence) return;
    Cpu c;
    loadCpu<MainProcessor>(c, z80MainMemory);
    // One Cpu runs across every slice, so each slice inherits the previous slice's overshoot. The
    // terminating 0-T-state slice is never run.
    for (const IRQslice* slice = IRQsequence; slice->tstates != 0; ++slice)
        runSlice<MainProcessor>(c, slice->tstates, slice->vector);
    storeCpu<MainProcessor>(c);
}

void RunSoundZ80() {
    if (!z80SoundMemory) return;
    Cpu c;
    loadCpu<SoundProcessor>(c, z80SoundMemory);
    runSlice<SoundProcessor>(c, kSoundSliceTstates, kSoundInterruptTarget);
    storeCpu<SoundProcessor>(c);
}

i32 StepZ80() {
    if (!z80MainMemory) return 0;
    Cpu c;
    loadCpu<MainProcessor>(c, z80MainMemory);
    // The carried count is set aside and the counter starts at 0, so execute runs exactly one
    // instruction. Because the count goes down, a 4-T-state NOP leaves -4 and returns 4. Restoring
    // savedTstates afterwards means stepping leaves the overshoot unchanged.
    i32 carried = c.T;
    c.T = 0;
    execute<MainProcessor, true>(c);
    i32 charged = -c.T;
    storeCpu<MainProcessor>(c);
    mainZ80.savedTstates = carried;
    return charged;
}

void ResetZ80Interpreter() {
    mainZ80 = Z80State{};
    soundZ80 = Z80State{};
    EmulatorZ80SysStat = 0;
    sSYSSTAT = 0;
    tempPC = nullptr;
    z80MainMemory = nullptr;
    z80SoundMemory = nullptr;
    ROMBoundary = 0;
    ColourBase = 0;
    ColourSize = 0;
    IRQsequence = nullptr;
    Breakpoint1 = nullptr;
    Breakpoint2 = nullptr;
    z80PortIn = nullptr;
    z80PortOut = nullptr;
    z80PaletteWrite = nullptr;
    buildParityTable(mainParityTable);
    buildParityTable(soundParityTable);
}

u8 ComposeAlternateF(const Z80State& s) {
    u8 parity[256];
    // A local parity table is built, so this works even before any power-up call.
    buildParityTable(parity);
    return composeFlags(s.flagSp, s.flagNZp, s.flagCp, s.flagHNPp, s.flagPp, s.flagVp, parity);
}

void SplitAlternateF(Z80State& s, u8 f) {
    splitFlags(f, s.flagSp, s.flagNZp, s.flagCp, s.flagHNPp, s.flagVp);
}
