// Test fixture of the TMS34010 core: power-on, programs encoded with asm34010
// and run instruction by instruction, flag packing.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "asm34010.h"
#include "testboard34010.h"
#include "tms34010.h"

namespace test34010 {

using namespace asm34010;
using M = machine;

constexpr uint32_t kCode = 0xFFE00000;  // programs run from the program ROM
constexpr uint32_t kData = 0x1000000;   // work RAM

// Flags packed as N C Z V (8 4 2 1).
enum : int { FN = 8, FC = 4, FZ = 2, FV = 1 };
inline int flags() { return (M::iiN & 1) << 3 | (M::iiC & 1) << 2 | (M::iiZ & 1) << 1 | (M::iiV & 1); }
inline void setFlags(int f) {
  M::iiN = (f >> 3) & 1;
  M::iiC = (f >> 2) & 1;
  M::iiZ = (f >> 1) & 1;
  M::iiV = f & 1;
}
inline uint32_t& reg(Reg r) { return M::regTMS[r]; }

// Writes words into memory directly (no decoding).
inline void pokeWords(uint32_t bitaddr, const std::vector<uint16_t>& words) {
  for (size_t i = 0; i < words.size(); ++i) M::poke16(bitaddr + uint32_t(i) * 16, words[i]);
}

// Places a program at `at` and points the program counter at it.
inline void load(const std::function<void(Assembler&)>& body, uint32_t at = kCode) {
  Assembler a(at);
  body(a);
  pokeWords(at, a.finish());
  M::SetPC(at);
}

// Runs n instructions one by one; returns the extra cycles the handlers charged.
inline int step(int n = 1) {
  int extra = 0;
  for (int i = 0; i < n; ++i) {
    const int32_t before = M::clocks;
    const uint32_t op = M::fetchWord();
    M::em_optable[op](op);
    extra += before - M::clocks;
  }
  return extra;
}

// Encodes one instruction at kCode, runs it, returns its extra cycles.
inline int run1(const std::function<void(Assembler&)>& body) {
  load(body);
  return step(1);
}

// Sets up field sizes the way a program does (SETF) without running code.
inline void setField(int field, unsigned size, bool extend) {
  M::fields[field].Set(size & 31, extend);
}

class Cpu : public ::testing::Test {
protected:
  void SetUp() override {
    M::powerOn();
    testboard34010::reset();
    M::clocks = 1000;
    setField(0, 16, false);
    setField(1, 32, false);
  }
};

}  // namespace test34010
