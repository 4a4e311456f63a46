/*
 * Decode calls these two in turn. CopyKept copies the tiles of an entry whose source bytes and
 * tile size both match exactly. When none matches, Keep stores the freshly decoded tiles in one of
 * the two entries.
 */
#include "DecodedGraphics.h"

#include <cstring>

bool DecodedGraphics::CopyKept(const uint8_t* in, size_t inBytes, uint8_t* out, size_t outBytes) {
  for (Kept& entry : kept) {
    if (!entry.used || entry.source.size() != inBytes || entry.tiles.size() != outBytes ||
        std::memcmp(entry.source.data(), in, inBytes) != 0)
      continue;
    std::memcpy(out, entry.tiles.data(), outBytes);
    // This count lets Keep spare the entry reused most often.
    ++entry.copies;
    return true;
  }
  return false;
}

void DecodedGraphics::Keep(const uint8_t* in, size_t inBytes, const uint8_t* out, size_t outBytes) {
  // An unused entry, else the one copied fewer times, else the one kept later.
  const auto replaces = [](const Kept& a, const Kept& b) {
    if (a.used != b.used) return !a.used;
    return a.copies != b.copies ? a.copies < b.copies : a.order > b.order;
  };
  // With neither entry used, both tie on copies and order, so kept[0] is filled first; on any full
  // tie the later-kept entry is overwritten.
  Kept& entry = replaces(kept[1], kept[0]) ? kept[1] : kept[0];
  entry.source.assign(in, in + inBytes);
  entry.tiles.assign(out, out + outBytes);
  entry.used = true;
  entry.copies = 0;
  entry.order = ++keeps;
}
