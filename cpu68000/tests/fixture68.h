// Small fixture for the 68000 core tests: power-on of core and stand-in board,
// code placement, one-instruction runs with their cost, and state snapshots.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "generic68.h"
#include "testboard68.h"

namespace test68 {

using G = generic68;

constexpr uint32_t kCode = 0x2000;
constexpr uint32_t kStack = 0x8000;

inline void powerOn(Program68 p = Program68::Wuddle) {
  G::powerOn(p);
  testboard68::reset();
}

inline void pokeB(uint32_t a, uint32_t v) { G::prog_space[G::translate(a)] = uint8_t(v); }
inline void pokeW(uint32_t a, uint32_t v) {
  pokeB(a, v >> 8);
  pokeB(a + 1, v);
}
inline void pokeL(uint32_t a, uint32_t v) {
  pokeW(a, v >> 16);
  pokeW(a + 2, v);
}
inline uint32_t peekB(uint32_t a) { return G::prog_space[G::translate(a)]; }
inline uint32_t peekW(uint32_t a) { return (peekB(a) << 8) | peekB(a + 1); }
inline uint32_t peekL(uint32_t a) { return (peekW(a) << 16) | peekW(a + 2); }

// Places words at an address and points MPC at the first.
inline void code(std::initializer_list<uint16_t> words, uint32_t at = kCode) {
  uint32_t a = at;
  for (uint16_t w : words) {
    pokeW(a, w);
    a += 2;
  }
  G::MPC = at;
}

inline void flags(uint32_t x, uint32_t n, uint32_t z, uint32_t v, uint32_t c) {
  G::iiX = x;
  G::iiN = n;
  G::iiZ = z;
  G::iiV = v;
  G::iiC = c;
}

// Runs exactly one instruction through the fetch loop; returns its cycles.
inline int runOne() {
  testboard68::settings.sliceCycles = 0;
  testboard68::settings.slicesPerFrame = 1;
  G::clocks = 0;
  const int64_t before = testboard68::cyclesRun;
  G::ongo();
  return int(testboard68::cyclesRun - before);
}

// Runs one instruction by fetch and dispatch only (no clockdown); returns its cycles.
inline int step() {
  G::clocks = 100000;
  const uint32_t pc = G::translate(G::MPC);
  G::op = (uint32_t(G::prog_space[pc]) << 8) | G::prog_space[pc + 1];
  G::MPC += 2;
  G::clocks -= 4;
  G::em_optable[G::op]();
  return 100000 - G::clocks;
}

// Everything a handler can change, for before/after comparisons.
struct Snapshot {
  std::array<uint32_t, 16> reg{};
  uint32_t mpc = 0, f = 0, x = 0, n = 0, z = 0, v = 0, c = 0, usp = 0, breakpt = 0;
  int32_t clocks = 0;
  std::vector<uint8_t> memory;  // the test area
  std::vector<testboard68::Write> writes;
  std::vector<uint32_t> reports;
};

constexpr uint32_t kArea = 0x10000, kAreaSize = 0x4000;

inline Snapshot take() {
  Snapshot s;
  for (int i = 0; i < 16; ++i) s.reg[i] = G::reg68[i];
  s.mpc = G::MPC;
  s.f = G::f;
  s.x = G::iiX;
  s.n = G::iiN;
  s.z = G::iiZ;
  s.v = G::iiV;
  s.c = G::iiC;
  s.usp = G::USP;
  s.breakpt = G::breakpt;
  s.clocks = G::clocks;
  s.memory.assign(G::prog_space + kArea, G::prog_space + kArea + kAreaSize);
  s.writes = testboard68::writes;
  s.reports = testboard68::chipReports;
  return s;
}

inline void restore(const Snapshot& s) {
  for (int i = 0; i < 16; ++i) G::reg68[i] = s.reg[i];
  G::MPC = s.mpc;
  G::f = s.f;
  G::iiX = s.x;
  G::iiN = s.n;
  G::iiZ = s.z;
  G::iiV = s.v;
  G::iiC = s.c;
  G::USP = s.usp;
  G::breakpt = s.breakpt;
  G::clocks = s.clocks;
  std::copy(s.memory.begin(), s.memory.end(), G::prog_space + kArea);
  testboard68::writes = s.writes;
  testboard68::chipReports = s.reports;
}

inline void expectSame(const Snapshot& a, const Snapshot& b, bool compareClocks = true) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.reg[i], b.reg[i]) << "register " << i;
  EXPECT_EQ(a.mpc, b.mpc);
  EXPECT_EQ(a.f, b.f);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.n, b.n);
  EXPECT_EQ(a.z, b.z);
  EXPECT_EQ(a.v, b.v);
  EXPECT_EQ(a.c, b.c);
  EXPECT_EQ(a.breakpt, b.breakpt);
  if (compareClocks) {
    EXPECT_EQ(a.clocks, b.clocks);
  }
  EXPECT_TRUE(a.memory == b.memory);
  ASSERT_EQ(a.writes.size(), b.writes.size());
  for (size_t i = 0; i < a.writes.size(); ++i) {
    EXPECT_EQ(a.writes[i].size, b.writes[i].size);
    EXPECT_EQ(a.writes[i].address, b.writes[i].address);
    EXPECT_EQ(a.writes[i].value, b.writes[i].value);
  }
}

// Random registers (address registers inside the test area, even), flags and area bytes.
inline void randomState(std::mt19937& rng) {
  for (int i = 0; i < 8; ++i) G::reg68[i] = rng();
  for (int i = 8; i < 16; ++i) G::reg68[i] = kArea + 0x100 + (rng() % (kAreaSize - 0x200) & ~1u);
  flags(rng() & 1, rng() & 1, rng() & 1, rng() & 1, rng() & 1);
  G::f = 0x2000;
  for (uint32_t a = kArea; a < kArea + kAreaSize; a += 4) {
    const uint32_t r = rng();
    std::memcpy(G::prog_space + a, &r, 4);
  }
  testboard68::writes.clear();
  testboard68::chipReports.clear();
}

}  // namespace test68
