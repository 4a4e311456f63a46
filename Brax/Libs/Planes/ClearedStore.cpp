#include "ClearedStore.h"

#include <sanitizer/asan_interface.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

// A few stores of each size wait for the next start, out of bounds to the
// address sanitizer meanwhile (a plane gone is still caught using its store).
// Never destroyed: a static game object's planes give theirs back at the
// program's end.
constexpr size_t kKeptPerSize = 4;
std::map<size_t, std::vector<uint8_t*>>& kept() {
  static auto* stores = new std::map<size_t, std::vector<uint8_t*>>;
  return *stores;
}

}  // namespace

void ClearedStoreReturn::operator()(uint8_t* store) const {
  if (!store) return;
  std::vector<uint8_t*>& waiting = kept()[bytes];
  if (waiting.size() < kKeptPerSize) {
    ASAN_POISON_MEMORY_REGION(store, bytes);
    waiting.push_back(store);
  } else {
    delete[] store;
  }
}

ClearedStore MakeClearedStore(size_t bytes) {
  std::vector<uint8_t*>& waiting = kept()[bytes];
  if (waiting.empty()) return ClearedStore(new uint8_t[bytes](), ClearedStoreReturn{bytes});
  uint8_t* store = waiting.back();
  waiting.pop_back();
  ASAN_UNPOISON_MEMORY_REGION(store, bytes);
  std::memset(store, 0, bytes);
  return ClearedStore(store, ClearedStoreReturn{bytes});
}
