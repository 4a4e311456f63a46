/*
 * Builds linear images of multi-tile objects in a fixed pool and indexes them by first tile code,
 * one image per code. Fetch checks that the object fits and returns the cached image when the
 * code's size matches. It hands out single tiles straight from the store. Otherwise it appends a
 * new image, clearing the whole pool when that would overflow. Copy lays out tiles stored row by
 * row; SpriteCacheV lays out tiles stored column by column.
 */
#include "SpriteCache.h"

#include <cstring>

namespace {
// The largest side whose square fits in a tile: 64 bytes give 8, and 256 give 16.
int sideOf(int tileBytes) {
  int side = 1;
  while ((side + 1) * (side + 1) <= tileBytes) ++side;
  return side;
}
}  // namespace

SpriteCache::SpriteCache(int e, int p, int t)
    : entries(e), poolBytes(p), tileBytes(t), tileSide(sideOf(t)),
      // Sizes and pool bytes are read only behind an image that Fetch made:
      // they need no clearing. Clear empties the index.
      sizes(MakeStore<_CSize>(size_t(e))),
      images(MakeStore<uint8_t*>(size_t(e))),
      pool(MakeStore<uint8_t>(size_t(p))) {
  Clear();
}

void SpriteCache::Clear() {
  // An index no Fetch filled since it was emptied is empty still.
  if (!indexEmpty) std::fill_n(images.get(), entries, nullptr);
  indexEmpty = true;
  freePointer = pool.get();
  used = 0;
}

void SpriteCache::AssignTiles(const uint8_t* store, int count) {
  tiles = store;
  // Images built from the old store no longer match it, so the cache is cleared.
  tileCount = store ? (count < 0 ? entries : count) : 0;
  Clear();
}

const uint8_t* SpriteCache::Fetch(uint16_t code, _CSize size) {
  if (!tiles || size.cx < 1 || size.cy < 1) return nullptr;
  const int n = size.cx * size.cy;
  const int bytes = n * tileBytes;
  // The last index entry is never used: code 250 at 3 x 2 tiles gives 256, which is over 255, so
  // it is refused.
  if (code + n > entries - 1 || code + n > tileCount || bytes > poolBytes) return nullptr;
  // Only one image per code is kept, so a fetch at another size replaces the code's index entry.
  if (images[code] && sizes[code] == size) return images[code];
  const uint8_t* first = tiles + size_t(code) * tileBytes;
  if (n == 1) return first;
  // Clearing forgets every image, so a pointer returned earlier may be overwritten by the images
  // that follow; bytes never exceed poolBytes, so the new image fits afterwards.
  if (used + bytes > poolBytes) Clear();
  uint8_t* image = freePointer;
  images[code] = image;
  indexEmpty = false;
  sizes[code] = size;
  used += bytes;
  freePointer += bytes;
  Copy(size, image, first);
  return image;
}

void SpriteCache::Copy(_CSize size, uint8_t* destination, const uint8_t* source) {
  for (int ty = 0; ty < size.cy; ++ty)
    for (int r = 0; r < tileSide; ++r)
      for (int tx = 0; tx < size.cx; ++tx, destination += tileSide)
        std::memcpy(destination, source + (ty * size.cx + tx) * tileBytes + r * tileSide, size_t(tileSide));
}

void SpriteCacheV::Copy(_CSize size, uint8_t* destination, const uint8_t* source) {
  // Source tiles run down each column: a 3 x 2 object from tile 4 puts tiles 4 and 5 in column 0,
  // and tiles 6 and 7 in column 1.
  const int rowBytes = size.cx * tileSide;
  for (int tx = 0; tx < size.cx; ++tx)
    for (int ty = 0; ty < size.cy; ++ty, source += tileBytes)
      for (int r = 0; r < tileSide; ++r)
        std::memcpy(destination + (ty * tileSide + r) * rowBytes + tx * tileSide, source + r * tileSide, size_t(tileSide));
}
