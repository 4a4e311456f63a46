#include "DecodedGraphics.h"

#include <cstring>

bool DecodedGraphics::CopyKept(const uint8_t* in, size_t inBytes, uint8_t* out, size_t outBytes) {
  for (int k = 0; k < 2; ++k) {
    const Kept& entry = kept[k];
    if (!entry.used || entry.source.size() != inBytes || entry.tiles.size() != outBytes ||
        std::memcmp(entry.source.data(), in, inBytes) != 0)
      continue;
    std::memcpy(out, entry.tiles.data(), outBytes);
    latest = k;
    return true;
  }
  return false;
}

void DecodedGraphics::Keep(const uint8_t* in, size_t inBytes, const uint8_t* out, size_t outBytes) {
  latest = 1 - latest;  // over the entry used less recently
  Kept& entry = kept[latest];
  entry.source.assign(in, in + inBytes);
  entry.tiles.assign(out, out + outBytes);
  entry.used = true;
}
