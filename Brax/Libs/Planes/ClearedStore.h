// The large stores of the planes (pixel buffers, masks, priority maps), all
// zero when made. The planes are made anew at every start of a game: a store
// a plane gives back is kept, and the next plane that asks for one of the
// same size takes it and clears it instead of new memory, whose pages the
// host would hand out and zero one by one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct ClearedStoreReturn {
  size_t bytes = 0;
  void operator()(uint8_t* store) const;
};
using ClearedStore = std::unique_ptr<uint8_t[], ClearedStoreReturn>;

// `bytes` bytes, every one zero.
ClearedStore MakeClearedStore(size_t bytes);
