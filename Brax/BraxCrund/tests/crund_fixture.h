// Fixture of the CRUNDEL board: power-on of core and board, a ROM loader over
// images in memory, and a sound-command log.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CrundBoard.h"
#include "tms34010.h"

namespace crundtest {

using M = machine;

inline std::map<std::string, std::vector<uint8_t>> files;
inline std::vector<int> sounds;

// fload over `files`: 1 when the member holds all `size` bytes (a short one
// delivers what it has).
inline int loadFromFiles(const char* name, void* buffer, int size, int) {
  auto it = files.find(name);
  if (it == files.end()) return 0;
  const size_t n = std::min(it->second.size(), size_t(size));
  std::memcpy(buffer, it->second.data(), n);
  return n == size_t(size);
}

class Board : public ::testing::Test {
protected:
  void SetUp() override {
    files.clear();
    sounds.clear();
    crund::powerOn();
    crund::links = crund::Links{};
    crund::links.load = loadFromFiles;
    crund::links.soundCommand = [](int id) { sounds.push_back(id); };
    M::clocks = 1000;
  }
  static void write16(uint32_t bitaddr, uint32_t value) { M::ram_write_w(bitaddr, value, 0xFFFF); }
  static void io(int n, uint32_t v) { write16(M::kIoBase + 16u * n, v); }
};

}  // namespace crundtest
