#include "KeptStore.h"

#include <sanitizer/asan_interface.h>

#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace {

// The stores given back wait for the next start, out of bounds to the
// address sanitizer meanwhile (an object gone is still caught using its
// store). Never destroyed: a static game object's planes give theirs back at
// the program's end. Sizes come from members too (a sample's): when the
// stores waiting would hold more than kKeptBytes, they are all freed, and the
// next start keeps anew.
constexpr size_t kKeptBytes = 128u << 20;

struct Waiting {
  std::map<size_t, std::vector<uint8_t*>> bySize;
  size_t bytes = 0;

  void freeAll() {
    for (auto& [size, stores] : bySize)
      for (uint8_t* store : stores) {
        ASAN_UNPOISON_MEMORY_REGION(store, size);
        delete[] store;
      }
    bySize.clear();
    bytes = 0;
  }
};

Waiting& waiting() {
  static auto* stores = new Waiting;
  return *stores;
}

}  // namespace

void StoreReturn::operator()(void* store) const {
  if (!store) return;
  auto* bytesAt = static_cast<uint8_t*>(store);
  Waiting& w = waiting();
  if (w.bytes + bytes > kKeptBytes) w.freeAll();
  if (bytes > kKeptBytes) {
    delete[] bytesAt;
    return;
  }
  ASAN_POISON_MEMORY_REGION(bytesAt, bytes);
  w.bySize[bytes].push_back(bytesAt);
  w.bytes += bytes;
}

void* TakeStore(size_t bytes, const std::nothrow_t&) {
  Waiting& w = waiting();
  auto same = w.bySize.find(bytes);
  if (same == w.bySize.end() || same->second.empty()) return new (std::nothrow) uint8_t[bytes];
  uint8_t* store = same->second.back();
  same->second.pop_back();
  if (same->second.empty()) w.bySize.erase(same);
  w.bytes -= bytes;
  ASAN_UNPOISON_MEMORY_REGION(store, bytes);
  return store;
}

void* TakeStore(size_t bytes) {
  void* store = TakeStore(bytes, std::nothrow);
  if (!store) throw std::bad_alloc();
  return store;
}

ClearedStore MakeClearedStore(size_t bytes) {
  ClearedStore store = MakeStore<uint8_t>(bytes);
  std::memset(store.get(), 0, bytes);
  return store;
}
