// Archive members kept in memory, for tests and benches that run a board
// without a disc: loadMemoryMember has the boards' loader signature and
// copies a kept member by name, 1 when all `size` bytes were there (a short
// member delivers what it has).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

inline std::map<std::string, std::vector<uint8_t>> memoryMembers;

// Keeps every member of `members` (each with `name` and `bytes`).
template <class Members>
void keepMemoryMembers(const Members& members) {
  for (const auto& m : members) memoryMembers[m.name] = m.bytes;
}

inline int loadMemoryMember(const char* name, void* buffer, int size, int) {
  auto it = memoryMembers.find(name);
  if (it == memoryMembers.end()) return 0;
  const size_t n = std::min(it->second.size(), size_t(size));
  std::memcpy(buffer, it->second.data(), n);
  return n == size_t(size);
}

}  // namespace testsupport
