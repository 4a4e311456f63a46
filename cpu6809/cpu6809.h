// 6809 main-processor interpreter of the 6809 boards.
//
// Run6809() executes the program in slices of 256 cycles. After each slice
// it advances the board's video counter (*ScanLine += ScanStep), raises the
// interrupt that the board's PIA control registers enable, and returns when
// the counter reaches a line marked in FrameExit.
//
// The interpreter knows no board. A board binds itself by filling bus6809:
//   blockBase     host base of each 2 KB block for reads and fetches
//                 (byte a is read at blockBase[a >> 11] + a); every entry
//                 must lie within RAM .. RAM + RAMSize, so that an entry
//                 plus any 16-bit address stays inside the storage (see
//                 machine_memory.h); a bank that would map past the image
//                 is the board's to clamp
//   DeviceHandler one write handler per address 0xC000..0xFFFF, plus entry
//                 0x4000 for the second byte of a 16-bit write at 0xFFFF
//   VideoBase     writes below 0xC000 store at VideoBase + a
//   ScanLine, ScanStep, InterruptPIA(2), FrameExit, RestartOrder
// and prepares cpu6809: CC, traps and the program counter, as regPC =
// asmBasePC + pc (a reset that must start on RAM whatever blockBase holds
// sets asmBasePC = RAM itself; Rebase6809 goes through blockBase).
// A handler may lower cpu6809.COUNT to charge cycles and may change
// blockBase and VideoBase; the next fetch follows the new mapping.
//
// Between calls every register is current in cpu6809; regFI holds CC whole.
//
// The register file and the binding are grouped in two global structs
// (cpu6809, bus6809) under their documented field names: as loose globals,
// names such as regPC and regSP would clash with the Z80 interpreter's.
#pragma once

#include <cstdint>

#include "machine_memory.h"

using DeviceWriteHandler = void (*)(uint16_t address, uint8_t value);

// One restart-list entry: the trap (an offset into RAM of the program byte
// replaced by opcode 0x01) and the 6809 address where execution resumes.
// A trap of 0 ends a list.
struct RestartPair {
    uint64_t trap;
    uint64_t resume;
};

struct CPU6809State {
    uint8_t* regPC;      // host address of the next instruction byte
    uint8_t* asmBasePC;  // block base the program counter was last re-based on
    uint16_t regX, regY, regU, regSP;
    uint8_t regDP;
    uint16_t regD;       // A high byte, B low byte
    uint8_t regFI;       // CC: E 0x80 F 0x40 H 0x20 I 0x10 N 8 Z 4 V 2 C 1
    int32_t COUNT;       // cycles left in the slice; 32 bits so a large blit cannot wrap it
    uint8_t MISSED_INTERRUPT;  // 255 while an interrupt waits for I to clear
    uint8_t repeatFC;    // toggled at each wrap of the video counter
    uint8_t breakByte;   // program byte under the armed restart trap
    int gameID;          // set by the board's reset; read by its handlers
    unsigned PostByteTicks;  // extra cycles of the last indexed post byte
};

struct Board6809Bus {
    uint8_t* blockBase[32];
    DeviceWriteHandler DeviceHandler[0x4001];
    uint8_t* VideoBase;
    uint8_t* ScanLine;
    uint8_t ScanStep;
    uint8_t* InterruptPIA;   // data port; the byte after it is the control register
    uint8_t* InterruptPIA2;
    uint8_t FrameExit[256];
    const RestartPair* RestartOrder;
    int32_t RestartBase;     // 64-bit entry index of the armed pair (0, 2, ...); -1 none
};

extern CPU6809State cpu6809;
extern Board6809Bus bus6809;

// Runs until a slice boundary lands on an exit line. A call that reaches no
// exit line within Run6809SliceLimit slices prints one line and returns.
void Run6809();
constexpr int Run6809SliceLimit = 4096;

// Decodes the indexed post byte at regPC from the registers in cpu6809,
// writes back regPC and the changed index register, sets PostByteTicks and
// returns the effective address.
uint16_t PostByte();

// Points the program counter at 6809 address pc through blockBase.
void Rebase6809(uint16_t pc);
// The 6809 value of the program counter.
uint16_t Current6809PC();

// Power-on state of the interpreter and of the binding: registers zero,
// CC 0x50, COUNT and repeatFC 0, every block base RAM, every handler a
// no-operation, VideoBase RAM, ScanStep 4, no exit lines, no restart list.
void PowerOn6809();
