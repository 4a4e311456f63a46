// Memory images shared by the interpreters of this folder and the boards
// that fill them.
//
// RAM  the fixed memory image of the 6809 and Z80 boards: the main
//      processor's 64 KB address space, then the board's banked ROM,
//      graphics and derived images (RAMSize bytes).
// SRAM the 6800/6803 sound processor's whole 64 KB address space.
//
// RAM is followed by a 64 KB guard of zeros that no one writes: the 6809
// fetches instructions linearly from a block base, so a base anywhere inside
// the image plus any 16-bit program counter stays inside the storage.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t RAMSize = 327680;
constexpr std::size_t RAMGuardSize = 0x10000;
constexpr std::size_t SRAMSize = 65536;

extern uint8_t* const RAM;
extern uint8_t SRAM[SRAMSize];

// Clears RAM (and its guard) and SRAM, as at program start.
void ClearMachineMemory();
