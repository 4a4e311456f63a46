/*
 * Defines the RAM image with its trailing zero guard and SRAM; clearing zeroes both.
 */
#include "machine_memory.h"

#include <cstring>

namespace {
alignas(64) uint8_t ramStorage[RAMSize + RAMGuardSize];
}

uint8_t* const RAM = ramStorage;
uint8_t SRAM[SRAMSize];

void ClearMachineMemory()
{
    std::memset(ramStorage, 0, sizeof ramStorage);
    std::memset(SRAM, 0, sizeof SRAM);
}
