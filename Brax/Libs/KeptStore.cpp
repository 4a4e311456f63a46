#include "KeptStore.h"

#include <sanitizer/asan_interface.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

// A few stores of each size wait for the next start, out of bounds to the
// address sanitizer meanwhile (an object gone is still caught using its
// store). Never destroyed: a static game object's planes give theirs back at
// the program's end.
constexpr size_t kKeptPerSize = 4;
std::map<size_t, std::vector<uint8_t*>>& kept() {
  static auto* stores = new std::map<size_t, std::vector<uint8_t*>>;
  return *stores;
}

}  // namespace

void StoreReturn::operator()(void* store) const {
  if (!store) return;
  auto* bytesAt = static_cast<uint8_t*>(store);
  std::vector<uint8_t*>& waiting = kept()[bytes];
  if (waiting.size() < kKeptPerSize) {
    ASAN_POISON_MEMORY_REGION(bytesAt, bytes);
    waiting.push_back(bytesAt);
  } else {
    delete[] bytesAt;
  }
}

void* TakeStore(size_t bytes) {
  std::vector<uint8_t*>& waiting = kept()[bytes];
  if (waiting.empty()) return new uint8_t[bytes];
  uint8_t* store = waiting.back();
  waiting.pop_back();
  ASAN_UNPOISON_MEMORY_REGION(store, bytes);
  return store;
}

ClearedStore MakeClearedStore(size_t bytes) {
  ClearedStore store = MakeStore<uint8_t>(bytes);
  std::memset(store.get(), 0, bytes);
  return store;
}
