// Where the 68000 core deliberately differs from the chip, the per-instruction
// cases are masked or skipped. One row per documented difference.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace m68kcases {

struct CpuState {
  uint32_t d[8] = {}, a[7] = {};
  uint32_t usp = 0, ssp = 0, sr = 0, pc = 0;
  uint16_t prefetch[2] = {};
  std::vector<std::pair<uint32_t, uint8_t>> ram;
};

struct Case {
  std::string family;  // file name without ".json", e.g. "ADDX.b"
  std::string name;
  CpuState initial, final;
  bool addressError = false;
  uint16_t opcode = 0;
};

// Register bits of Deviation::ignoreRegisters.
enum : uint32_t { kRegD0 = 1u << 0, kRegA0 = 1u << 8, kRegA7 = 1u << 15, kRegUsp = 1u << 16, kRegPc = 1u << 17 };

struct Deviation {
  const char* skip = nullptr;    // the row that makes the case not comparable
  uint32_t ignoreSr = 0;         // SR bits not compared
  uint32_t ignoreRegisters = 0;  // registers not compared
  bool ignoreMemory = false;
  std::vector<const char*> rows;  // rows that masked something
};

struct ExclusionRow {
  const char* family;  // what it covers
  const char* reason;  // the documented difference
  // Adds its mask (or skip) to the deviation when the case is affected.
  bool (*apply)(const Case&, bool registered, Deviation&);
};

const std::vector<ExclusionRow>& exclusionTable();

// All rows applied in order; a skip stops at the first skipping row.
Deviation deviationFor(const Case& c, bool registered);

}  // namespace m68kcases
