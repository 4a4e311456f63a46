// Large stores that the framework's objects make anew at every start of a
// game (the planes' pixel buffers, masks and priority maps, the sprite
// caches' pools, the samples' memory, HEXW's and VORQS's tile stores). A
// store given back is kept, and the next one asked for of the same size is
// that store instead of new memory, whose pages the host would hand out one
// by one (and the address sanitizer would mark twice).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

struct StoreReturn {
  size_t bytes = 0;
  void operator()(void* store) const;
};
template <class T>
using KeptStore = std::unique_ptr<T[], StoreReturn>;
using ClearedStore = KeptStore<uint8_t>;

// `bytes` bytes, every one zero.
ClearedStore MakeClearedStore(size_t bytes);

// Room for `count` objects of a plain type T, holding whatever they held.
void* TakeStore(size_t bytes);
// The same, or null when the host has no memory for it; give it back with
// StoreReturn{bytes}.
void* TakeStore(size_t bytes, const std::nothrow_t&);
template <class T>
KeptStore<T> MakeStore(size_t count) {
  return KeptStore<T>(static_cast<T*>(TakeStore(count * sizeof(T))), StoreReturn{count * sizeof(T)});
}
