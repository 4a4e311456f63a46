// Fixture of the CRUNDEL board: power-on of core and board, the ROM loader
// over images in memory (memoryMembers), and a sound-command log.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "CrundBoard.h"
#include "memory_members.h"
#include "tms34010.h"

namespace crundtest {

using M = machine;

inline std::vector<int> sounds;
using testsupport::memoryMembers;

class Board : public ::testing::Test {
protected:
  void SetUp() override {
    memoryMembers.clear();
    sounds.clear();
    crund::powerOn();
    crund::links = crund::Links{};
    crund::links.load = testsupport::loadMemoryMember;
    crund::links.soundCommand = [](int id) { sounds.push_back(id); };
    M::clocks = 1000;
  }
  static void write16(uint32_t bitaddr, uint32_t value) { M::ram_write_w(bitaddr, value, 0xFFFF); }
  static void io(int n, uint32_t v) { write16(M::kIoBase + 16u * n, v); }
};

}  // namespace crundtest
