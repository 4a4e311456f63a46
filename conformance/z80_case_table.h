// Mask and exclusion table of the per-instruction case runner: which parts of
// a case are not compared where the interpreter deliberately differs from the
// chip. Each row names the case files it covers and the difference it stands
// for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Parts of a case's final state.
enum CaseField : std::uint32_t {
    kFieldA = 1u << 0, kFieldF = 1u << 1, kFieldB = 1u << 2, kFieldC = 1u << 3,
    kFieldD = 1u << 4, kFieldE = 1u << 5, kFieldH = 1u << 6, kFieldL = 1u << 7,
    kFieldI = 1u << 8, kFieldIX = 1u << 9, kFieldIY = 1u << 10, kFieldSP = 1u << 11,
    kFieldPC = 1u << 12, kFieldAFp = 1u << 13, kFieldBCp = 1u << 14, kFieldDEp = 1u << 15,
    kFieldHLp = 1u << 16, kFieldIFF1 = 1u << 17, kFieldIFF2 = 1u << 18, kFieldIM = 1u << 19,
    kFieldEI = 1u << 20, kFieldWZ = 1u << 21, kFieldP = 1u << 22, kFieldQ = 1u << 23,
    kFieldRAM = 1u << 24,        // memory contents and the set of written addresses
    kFieldPorts = 1u << 25,      // port writes
    kFieldPortHigh = 1u << 26,   // the high byte of a port address
    kFieldPushedF = 1u << 27,    // flag: the byte at the final SP is a pushed F, compared under flagMask
    kFieldSkip = 1u << 31,       // the whole case is skipped
};

enum class CaseCondition {
    Always,
    InterruptFlagsDiffer,  // the case starts with iff1 != iff2
    CountNotZero,          // the case ends with BC != 0 (a repeat still running)
};

struct CaseExclusion {
    const char* prefixes;   // '|'-separated file prefixes: "" unprefixed, "cb", "dd cb __", "*" every file
    const char* lastBytes;  // last opcode byte: hex "4c", range "40-7f", bit pattern "01---110", "*" any
    std::uint32_t fields;   // fields not compared
    std::uint8_t flagMask;  // bits of F (and F') compared
    std::uint8_t rMask;     // bits of R compared
    CaseCondition when;
    const char* reason;
};

extern const CaseExclusion kCaseExclusions[];
extern const std::size_t kCaseExclusionCount;

// True when the row covers the case file named `stem` (file name without
// ".json"). A row that cannot be read sets `error`.
bool exclusionCovers(const CaseExclusion& row, std::string_view stem, std::string& error);
