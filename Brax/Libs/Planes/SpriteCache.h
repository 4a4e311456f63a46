// SpriteCache: linear images of multi-tile objects, assembled once.
//
// A motion object names its first tile (the code) and a size in tiles; its
// tiles follow one another in the tile store. The first Fetch of a code at a
// size copies those tiles into one image, cx tiles wide, in the cache's pool
// and keeps it; later fetches of the same code and size return it. A single
// tile is returned straight from the store. When the pool is full the whole
// cache is cleared and filling starts again at its start.
//
// Fetch returns null for an object that does not fit (its tiles would run past
// the index or the tile store, or its image past the pool); the planes skip it.
#pragma once

#include <cstdint>
#include <memory>

#include "KeptStore.h"

struct _CSize {
  int32_t cx, cy;  // width and height in tiles
  bool operator==(const _CSize&) const = default;
};

class SpriteCache {
public:
  // entries: index size E; poolBytes: P; tileBytes: T (64 for 8 x 8 tiles,
  // 256 for 16 x 16). The first board's cache is the default.
  explicit SpriteCache(int entries = 32768, int poolBytes = 0x200000, int tileBytes = 64);
  virtual ~SpriteCache() = default;
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Forgets every image; the pool is free again.
  void Clear();
  // The tile store: `count` tiles of T bytes (negative: one per index entry).
  void AssignTiles(const uint8_t* tiles, int count = -1);
  const uint8_t* Fetch(uint16_t code, _CSize size);
  // Assembles cx x cy consecutive tiles, ordered row by row, into an image cx
  // tiles wide.
  virtual void Copy(_CSize size, uint8_t* destination, const uint8_t* source);

  int Entries() const { return entries; }
  int UsedBytes() const { return used; }
  const uint8_t* Pool() const { return pool.get(); }

protected:
  int entries, poolBytes, tileBytes, tileSide;
  KeptStore<_CSize> sizes;
  KeptStore<uint8_t*> images;
  KeptStore<uint8_t> pool;
  uint8_t* freePointer = nullptr;
  int used = 0;
  bool indexEmpty = false;  // the index's store comes as it was left
  const uint8_t* tiles = nullptr;
  int tileCount = 0;
};

// The same images from tiles ordered column by column.
class SpriteCacheV : public SpriteCache {
public:
  using SpriteCache::SpriteCache;
  void Copy(_CSize size, uint8_t* destination, const uint8_t* source) override;
};
