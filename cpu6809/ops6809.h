// Dispatch tables of the 6809 interpreter: page 0 and the pages behind the
// 0x10 and 0x11 prefixes. Internal to this folder.
#pragma once

#include <cstdint>

#include "core6809.h"

namespace core6809 {

using Handler = void (*)(Core&);

// Zero-cost opcodes (undefined codes and pairs, the restart trap) charge
// nothing until this many ran since the last slice boundary; each further
// one costs a cycle, so a program of them cannot hang the host.
constexpr int32_t FreeStepLimit = 4096;

// Executes instructions while the budget is not negative.
void ExecuteSlice(Core& c);

// True when the opcode has an instruction (page 0, 0x10 or 0x11); false for
// the codes executed as zero-cost no-operations.
bool OpcodeDefined(int page, uint8_t opcode);

}  // namespace core6809
