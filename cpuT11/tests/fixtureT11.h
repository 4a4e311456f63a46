// Test fixture of the T-11 core: power-on, programs assembled with asmT11 and
// placed in the stand-in board's flat memory, single steps, flag packing and a
// table runner for one-program cases.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "asmT11.h"
#include "t11.h"
#include "testboardT11.h"

namespace testT11 {

using M = machine;

constexpr uint16_t kCode = 0x8000;  // programs start where Reset points PC
constexpr uint16_t kData = 0x1000;  // RAM

// Flags packed as the PSW holds them: N Z V C (8 4 2 1).
enum : int { FN = 8, FZ = 4, FV = 2, FC = 1 };
inline int flags() { return int(M::iiN << 3 | M::iiZ << 2 | M::iiV << 1 | M::iiC); }
inline void setFlags(int f) {
  M::iiN = (f >> 3) & 1;
  M::iiZ = (f >> 2) & 1;
  M::iiV = (f >> 1) & 1;
  M::iiC = f & 1;
}

inline uint16_t peekWord(uint16_t a) { return uint16_t(testboardT11::memory[a] | testboardT11::memory[a + 1] << 8); }
inline void pokeWord(uint16_t a, uint16_t v) {
  testboardT11::memory[a] = uint8_t(v);
  testboardT11::memory[a + 1] = uint8_t(v >> 8);
}

// Assembles `source` at `at`, copies it into memory and points PC at it.
inline asmT11::Program load(const std::string& source, uint16_t at = kCode) {
  asmT11::Program p = asmT11::assemble(source, at);
  for (size_t i = 0; i < p.bytes.size(); ++i) testboardT11::memory[uint16_t(at + i)] = p.bytes[i];
  M::r[7] = at;
  return p;
}

// Executes n instructions the way the run loop does (without the slice count).
inline void step(int n = 1) {
  for (int i = 0; i < n; ++i) {
    M::op = M::fetch();
    M::em_optable[M::op](M::op);
  }
}

// Steps until PC leaves [start, end) or `limit` instructions ran.
inline int runUntilOutside(uint16_t start, uint16_t end, int limit = 10000) {
  int n = 0;
  while (M::r[7] >= start && M::r[7] < end && n < limit) {
    step();
    ++n;
  }
  return n;
}

class T11Test : public ::testing::Test {
protected:
  void SetUp() override {
    M::powerOn();
    testboardT11::reset();
    M::Reset();
    testboardT11::stores.clear();
  }
};

// One program run to its end from Reset state, with registers and memory
// words given before and checked after.
using RegisterValues = std::vector<std::pair<int, uint16_t>>;
using WordValues = std::vector<std::pair<uint16_t, uint16_t>>;
struct ProgramCase {
  const char* program;
  RegisterValues registersIn;
  WordValues memoryIn;
  int flagsIn;
  RegisterValues registersOut;
  WordValues memoryOut;
  int flagsOut;  // -1: not checked
};

// Names a case by its program, on one line.
inline void PrintTo(const ProgramCase& c, std::ostream* os) {
  for (const char* p = c.program; *p; ++p) *os << (*p == '\n' ? '|' : *p);
}

inline void runCase(const ProgramCase& c) {
  SCOPED_TRACE(c.program);
  for (auto [reg, v] : c.registersIn) {
    M::r[reg] = v;
  }
  for (auto [a, v] : c.memoryIn) {
    pokeWord(a, v);
  }
  setFlags(c.flagsIn);
  const asmT11::Program p = load(c.program);
  runUntilOutside(p.origin, p.end());
  for (auto [reg, v] : c.registersOut) {
    EXPECT_EQ(M::r[reg], v) << "R" << reg;
  }
  for (auto [a, v] : c.memoryOut) {
    EXPECT_EQ(peekWord(a), v) << "word at 0x" << std::hex << a;
  }
  if (c.flagsOut >= 0) {
    EXPECT_EQ(flags(), c.flagsOut);
  }
}

}  // namespace testT11
