// The mask-and-exclusion table of the 68000 case runner.
#include "m68k_exclusions.h"

namespace m68kcases {
namespace {

// Bits 0-4 of SR (C, V, Z, N, X) and the supervisor bit, bit 13.
constexpr uint32_t kC = 1, kV = 2, kZ = 4, kN = 8, kX = 16;
constexpr uint32_t kS = 0x2000;

// Plain prefix test, so "ADDX" also matches "ADDX.b" and "ADDX.l".
bool is(const Case& c, const char* prefix) { return c.family.rfind(prefix, 0) == 0; }
// Matches only the exact name or the name followed by '.', so "ROXL" matches "ROXL.w" but no
// longer family that merely begins with those letters.
bool isAny(const Case& c, std::initializer_list<const char*> prefixes) {
  for (const char* p : prefixes)
    if (c.family == p || is(c, (std::string(p) + ".").c_str())) return true;
  return false;
}
// The suffix gives the width: "ROXL.w" gives 16. A family with no two-character suffix counts as
// 32.
int sizeBits(const Case& c) {
  const std::string& f = c.family;
  if (f.size() > 2 && f[f.size() - 2] == '.') return f.back() == 'b' ? 8 : f.back() == 'w' ? 16 : 32;
  return 32;
}
// Register-count shift or rotate (count in Dx, bit 5 set, size field not 3).
bool registerCountShift(const Case& c) {
  return (c.opcode & 0xF000) == 0xE000 && (c.opcode & 0xC0) != 0xC0 && (c.opcode & 0x20);
}
// Bits 9-11 select the count register, taken modulo 64. For 0xE3A8 (LSL.L D1,D0) it is D1 & 63.
uint32_t shiftCount(const Case& c) { return c.initial.d[(c.opcode >> 9) & 7] & 63; }
// Both nibbles must be 0-9: 0x99 passes, 0x9A fails.
bool validBcd(uint32_t v) { return (v & 0x0F) <= 9 && (v & 0xF0) <= 0x90; }

// Order matters: deviationFor visits rows top to bottom and stops at the first row that sets skip,
// so skipping rows placed first hide the masks below them.
const std::vector<ExclusionRow> kRows = {
    {"address errors", "no exceptions: the core has no address-error processing",
     [](const Case& c, bool, Deviation& d) {
       if (!c.addressError) return false;
       d.skip = "address errors";
       return true;
     }},
    {"unregistered opcodes",
     "words without a handler (TRAP, CHK, NBCD, NEGX, SBCD, SUBX, TAS, ILLEGAL, line A/F, ABCD/ADDX -(An), Scc "
     "on memory) pause the game and reset the 68000",
     [](const Case&, bool registered, Deviation& d) {
       if (registered) return false;
       d.skip = "unregistered opcodes";
       return true;
     }},
    {"trap, divide-by-zero and privilege exceptions",
     "no exceptions: TRAPV with V set, DIVU/DIVS by zero and privileged instructions in user mode take no trap",
     [](const Case& c, bool, Deviation& d) {
       const bool user = !(c.initial.sr & kS);
       const bool privileged = isAny(c, {"MOVEtoSR", "ANDItoSR", "ORItoSR", "EORItoSR", "MOVEtoUSP", "MOVEfromUSP",
                                         "RTE", "STOP", "RESET"});
       // Privileged instructions trap only from user mode. TRAPV traps only when V was already
       // set.
       bool trap = (user && privileged) || (is(c, "TRAPV") && (c.initial.sr & kV));
       // A divide by zero enters supervisor mode and stacks PC and SR (6 bytes).
       if (isAny(c, {"DIVU", "DIVS"}))
         trap = trap || (user && (c.final.sr & kS)) || (!user && c.final.ssp == c.initial.ssp - 6);
       if (!trap) return false;
       d.skip = "trap, divide-by-zero and privilege exceptions";
       return true;
     }},
    {"one stack pointer", "A7 is the only stack pointer: it does not switch when an instruction changes the S bit",
     [](const Case& c, bool, Deviation& d) {
       // Any change of the S bit between the initial and final SR skips the case.
       if (((c.initial.sr ^ c.final.sr) & kS) == 0) return false;
       d.skip = "one stack pointer";
       return true;
     }},
    {"RTR", "RTR reports a fault and pops nothing",
     [](const Case& c, bool, Deviation& d) {
       if (!is(c, "RTR")) return false;
       d.skip = "RTR";
       return true;
     }},
    {"STOP", "the chip halts before prefetching the next instruction; the core reports a fault and goes on",
     [](const Case& c, bool, Deviation& d) {
       if (!is(c, "STOP")) return false;
       // STOP is still run and compared; only PC is masked.
       d.ignoreRegisters |= kRegPc;
       return true;
     }},
    {"SR loads", "bits 5-7, 11, 12 and 14 of a loaded SR stay in f as they come; the chip reads them as 0",
     [](const Case& c, bool, Deviation& d) {
       if (!isAny(c, {"MOVEtoSR", "MOVEtoCCR", "ORItoSR", "ORItoCCR", "EORItoSR", "EORItoCCR", "ANDItoSR",
                      "ANDItoCCR", "RTE", "STOP"}))
         return false;
       // 0x58E0 covers bits 5, 6, 7, 11, 12 and 14.
       d.ignoreSr |= 0x58E0;
       return true;
     }},
    {"ADDX Z", "ADDX sets Z from its own result (the chip only ever clears it)",
     [](const Case& c, bool, Deviation& d) {
       if (!is(c, "ADDX")) return false;
       d.ignoreSr |= kZ;
       return true;
     }},
    {"ABCD", "ABCD keeps C, N and V, only sets Z, and corrects the sum with the 0xA0 rule (non-decimal digits differ)",
     [](const Case& c, bool, Deviation& d) {
       if (!is(c, "ABCD")) return false;
       d.ignoreSr |= kC | kN | kV | kZ;
       // Source is the register in bits 0-2, destination in bits 9-11. If either low byte is not
       // decimal (for example 0x1A), X and the destination register are masked as well.
       const uint32_t s = c.initial.d[c.opcode & 7] & 0xFF, t = c.initial.d[(c.opcode >> 9) & 7] & 0xFF;
       if (!validBcd(s) || !validBcd(t)) {
         d.ignoreSr |= kX;
         d.ignoreRegisters |= kRegD0 << ((c.opcode >> 9) & 7);
       }
       return true;
     }},
    {"CMPM.b A7", "CMPM.B steps A7 by 1 like the other address registers",
     [](const Case& c, bool, Deviation& d) {
       // Families named CMP.b may also hold CMPM.B encodings, which are recognised by the 0xB108
       // pattern. A case is skipped if either register field is 7.
       if (!is(c, "CMPM.b") && !(is(c, "CMP.b") && (c.opcode & 0xF138) == 0xB108)) return false;
       if ((c.opcode & 7) != 7 && ((c.opcode >> 9) & 7) != 7) return false;
       d.skip = "CMPM.b A7";
       return true;
     }},
    {"LINK A7", "LINK A7 stores A7 as it was before the push",
     [](const Case& c, bool, Deviation& d) {
       // With register field 7, the whole memory check for the case is disabled.
       if (!is(c, "LINK") || (c.opcode & 7) != 7) return false;
       d.ignoreMemory = true;
       return true;
     }},
    {"DIV overflow", "a quotient overflow sets V and keeps N, Z and C",
     [](const Case& c, bool, Deviation& d) {
       // Applies only when the expected final SR has V set.
       if (!isAny(c, {"DIVU", "DIVS"}) || !(c.final.sr & kV)) return false;
       d.ignoreSr |= kN | kZ | kC;
       return true;
     }},
    {"ASL V", "ASL never sets V",
     [](const Case& c, bool, Deviation& d) {
       if (!is(c, "ASL")) return false;
       d.ignoreSr |= kV;
       return true;
     }},
    {"shift count 0", "a shift by 0 clears X; ROL by 0 sets C from bit 0; ROXR/ROXL.B/.W by 0 clear C and X",
     [](const Case& c, bool, Deviation& d) {
       // Shifts by a constant are excluded by registerCountShift. Families not listed (for example
       // ROR) return false, so no mask applies to them.
       if (!registerCountShift(c) || shiftCount(c) != 0) return false;
       if (isAny(c, {"ASL", "ASR", "LSL", "LSR"})) d.ignoreSr |= kX;
       else if (is(c, "ROL")) d.ignoreSr |= kC;
       else if (isAny(c, {"ROXR", "ROXL"}) && sizeBits(c) < 32) d.ignoreSr |= kC | kX;
       else return false;
       return true;
     }},
    {"shift count 32-63", "ASL, ASR, LSL and LSR take a register count of 32 to 63 modulo 32",
     [](const Case& c, bool, Deviation& d) {
       // For .L shifts this skip also stops the walk before the ASR row can mask anything.
       if (!registerCountShift(c) || !isAny(c, {"ASL", "ASR", "LSL", "LSR"}) || shiftCount(c) < 32) return false;
       d.skip = "shift count 32-63";
       return true;
     }},
    {"ASR beyond the width", "ASR by more than the width gives C = X = 0 (the chip gives the sign bit)",
     [](const Case& c, bool, Deviation& d) {
       if (!registerCountShift(c) || !is(c, "ASR")) return false;
       const uint32_t n = shiftCount(c);
       // Only counts above the width and below 32 are masked, such as ASR.B by 9 or ASR.W by 17.
       // Counts of 32 and above were already skipped.
       if (n < 32 && n > uint32_t(sizeBits(c))) {
         d.ignoreSr |= kC | kX;
         return true;
       }
       return false;
     }},
};

}  // namespace

// Returns the same rows deviationFor walks; main uses it to print each row's reason.
const std::vector<ExclusionRow>& exclusionTable() { return kRows; }

// Masks accumulate across every row that applies, and each such row's family is recorded. The
// first skip ends the walk, so later rows neither add masks nor appear in rows.
Deviation deviationFor(const Case& c, bool registered) {
  Deviation d;
  for (const ExclusionRow& row : kRows) {
    if (row.apply(c, registered, d)) {
      d.rows.push_back(row.family);
      if (d.skip) break;
    }
  }
  return d;
}

}  // namespace m68kcases
