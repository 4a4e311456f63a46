// Z80 interpreter: one instruction set built twice, once over the main
// processor's state and once over the sound processor's.
//
// How a board uses it:
//   1. Point `z80MainMemory` at its 64 KB main address space (and
//      `z80SoundMemory` at the sound processor's), set `ROMBoundary`, the
//      palette window (`ColourBase`, `ColourSize`, `z80PaletteWrite`), the
//      port handlers, `IRQsequence` and the two CALL breakpoints.
//   2. `PowerUpZ80()` (`PowerUpSoundZ80()`), then one `RunZ80()` per pass over
//      the slice list (`RunSoundZ80()` per 2593-T-state slice).
//
// Time is counted in T-states, down from the slice length plus the overshoot
// carried from the previous slice; an instruction starts while the count is 0
// or more and always completes. Interrupts come only at slice ends.
//
// Deliberate differences from the chip: F bits 5 and 3 always read 0, there is
// no MEMPTR, R is not counted by fetches, BIT leaves S and P/V alone, the
// block I/O instructions set only N and Z, undefined ED codes and dropped
// DD/FD prefixes do nothing at no cost, DD/FD EB exchange DE with the index
// register, DD/FD CB with a register target work on that register only, HALT
// calls 0x0066, RETN/RETI leave the interrupt state alone, the interrupt mode
// is ignored and ports are 8 bits wide.
#pragma once

#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;

// Register file of one processor. F exists as a byte only between calls; the
// alternate flags live only in their holder form (flag*p).
struct Z80State {
    u8 regA;
    u8 regF;
    u8 regB, regC, regD, regE;
    u8 regAp;
    u8 regBp, regCp, regDp, regEp;
    u16 regHL, regHLp;
    u16 regIX, regIY, regSP, regPC;
    u8 regI;
    u8 regR;  // bit 7 only
    u8 flagSp, flagPp, flagHNPp;
    u16 flagNZp;
    i32 flagCp, flagVp;
    i32 savedTstates;  // overshoot carried into the next call: 0 or negative
};

// One slice of a slice list: its T-states, then the Z80 address of the word
// holding the interrupt target (0: no interrupt). A slice of 0 T-states ends
// the list.
struct IRQslice {
    u16 tstates;
    u16 vector;
};

extern Z80State mainZ80;   // the main processor
extern Z80State soundZ80;  // the sound processor (the s-prefixed registers)
extern u8& regE;           // main processor's E, read by board output handlers

// Status bytes: bit 0 interrupts enabled, bit 1 EI executed since power-up.
extern u8 EmulatorZ80SysStat;
extern u8 sSYSSTAT;

// Host address, in the main memory image, of the instruction after the last
// OUT (n),A; set just before its port handler runs.
extern const u8* tempPC;

// --- Supplied by the board -------------------------------------------------
extern u8* z80MainMemory;   // main processor's 64 KB space (read directly)
extern u8* z80SoundMemory;  // sound processor's 64 KB space (sRAM)
extern u16 ROMBoundary;     // main writes below this address are dropped
extern u16 ColourBase;      // palette window: (a - ColourBase) & ColourSize == 0
extern u16 ColourSize;
extern const IRQslice* IRQsequence;  // the main processor's slice list
extern const u8* Breakpoint1;  // operand position of a CALL skipped with F = 0x44
extern const u8* Breakpoint2;  // operand position of a CALL skipped, flags kept
extern u8 (*z80PortIn)(u8 port);               // PORTIN; null reads 0xFF
extern void (*z80PortOut)(u8 port, u8 value);  // PORTOUT; null ignores
extern void (*z80PaletteWrite)(u16 address, u8 value);  // Overwrite; may be null

// The main processor's write rule: drops writes below ROMBoundary, stores the
// byte, then passes writes inside the palette window to z80PaletteWrite.
void putbyte_func(u16 address, u8 value);

void PowerUpZ80();
void RunZ80();
void PowerUpSoundZ80();
void RunSoundZ80();

// Every interpreter state and board hook back to program start: registers
// and status bytes 0, hooks and properties cleared, parity tables built.
void ResetZ80Interpreter();

// Runs exactly one instruction of the main processor with the T-state counter
// at 0 (a repeating block instruction does one step and suspends) and returns
// the T-states it charged. For suite runners and tests; no interrupt.
i32 StepZ80();

// The alternate flags as a byte, and back (F bits 5 and 3 are dropped).
u8 ComposeAlternateF(const Z80State& state);
void SplitAlternateF(Z80State& state, u8 f);
