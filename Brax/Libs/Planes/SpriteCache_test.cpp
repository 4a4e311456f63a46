// The sprite cache: conversion once per code and size, single tiles from the
// store, clearing when the pool is full, both tile orders, and fetches that
// do not fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SpriteCache.h"

namespace {

constexpr int kT = 64;

// Tile t: every pixel of row r is (t * 8 + r) & 0xFF, so the tile and row of
// any image byte can be read back.
std::vector<uint8_t> makeTiles(int count, int side = 8) {
  std::vector<uint8_t> tiles(size_t(count) * side * side);
  for (int t = 0; t < count; ++t)
    for (int r = 0; r < side; ++r)
      for (int i = 0; i < side; ++i) tiles[(size_t(t) * side + r) * side + i] = uint8_t(t * side + r);
  return tiles;
}

class CountingCache : public SpriteCache {
public:
  using SpriteCache::SpriteCache;
  void Copy(_CSize size, uint8_t* destination, const uint8_t* source) override {
    ++copies;
    SpriteCache::Copy(size, destination, source);
  }
  int copies = 0;
};

TEST(SpriteCacheTest, ConvertsOncePerCodeAndSize) {
  auto tiles = makeTiles(256);
  CountingCache cache(256, 16 * kT, kT);
  cache.AssignTiles(tiles.data(), 256);
  const uint8_t* a = cache.Fetch(10, {2, 2});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, cache.Pool());
  EXPECT_EQ(cache.Fetch(10, {2, 2}), a);
  EXPECT_EQ(cache.copies, 1);
  const uint8_t* b = cache.Fetch(10, {2, 1});  // another size: converted again
  EXPECT_EQ(cache.copies, 2);
  EXPECT_EQ(b, a + 4 * kT);
  EXPECT_EQ(cache.Fetch(10, {2, 1}), b);
  EXPECT_EQ(cache.UsedBytes(), 6 * kT);
  // A single tile comes straight from the store.
  EXPECT_EQ(cache.Fetch(77, {1, 1}), tiles.data() + 77 * kT);
  EXPECT_EQ(cache.copies, 2);
}

TEST(SpriteCacheTest, ImagesAreAssembledRowByRowOrColumnByColumn) {
  auto tiles = makeTiles(64);
  struct Case {
    const char* what;
    bool columns;
    int tileAt[2][3];  // tile shown at (tile row, tile column) of a 3 x 2 object from tile 4
  };
  const Case cases[] = {
      {"row by row", false, {{4, 5, 6}, {7, 8, 9}}},
      {"column by column", true, {{4, 6, 8}, {5, 7, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteCache rows(64, 64 * kT, kT);
    SpriteCacheV columns(64, 64 * kT, kT);
    SpriteCache& cache = c.columns ? static_cast<SpriteCache&>(columns) : rows;
    cache.AssignTiles(tiles.data(), 64);
    const uint8_t* image = cache.Fetch(4, {3, 2});
    ASSERT_NE(image, nullptr);
    for (int ty = 0; ty < 2; ++ty)
      for (int r = 0; r < 8; ++r)
        for (int tx = 0; tx < 3; ++tx)
          for (int i = 0; i < 8; ++i)
            ASSERT_EQ(image[(ty * 8 + r) * 24 + tx * 8 + i], c.tileAt[ty][tx] * 8 + r)
                << ty << "," << r << "," << tx << "," << i;
  }
}

TEST(SpriteCacheTest, SixteenPixelTiles) {
  auto tiles = makeTiles(16, 16);
  SpriteCacheV cache(16, 8 * 256, 256);
  cache.AssignTiles(tiles.data(), 16);
  const uint8_t* image = cache.Fetch(2, {2, 2});  // tiles 2, 3 down the first column
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image[0], 2 * 16);
  EXPECT_EQ(image[16], 4 * 16);            // second column starts with tile 4
  EXPECT_EQ(image[16 * 32], 3 * 16);       // second tile row of the first column
  EXPECT_EQ(image[31 * 32 + 31], 5 * 16 + 15);
}

TEST(SpriteCacheTest, FullPoolClearsAndStartsAgain) {
  auto tiles = makeTiles(256);
  CountingCache cache(256, 10 * kT, kT);
  cache.AssignTiles(tiles.data(), 256);
  const uint8_t* first = cache.Fetch(1, {2, 2});
  cache.Fetch(20, {2, 2});
  EXPECT_EQ(cache.UsedBytes(), 8 * kT);
  const uint8_t* third = cache.Fetch(40, {3, 1});  // 11 tiles do not fit in 10
  EXPECT_EQ(third, cache.Pool());
  EXPECT_EQ(cache.UsedBytes(), 3 * kT);
  EXPECT_EQ(third[0], uint8_t(40 * 8));
  EXPECT_EQ(cache.Fetch(1, {2, 2}), cache.Pool() + 3 * kT);  // forgotten: converted again
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(cache.copies, 4);
}

TEST(SpriteCacheTest, FetchesThatDoNotFitReturnNothing) {
  auto tiles = makeTiles(100);
  struct Case {
    const char* what;
    int tileCount;
    uint16_t code;
    _CSize size;
  };
  const Case cases[] = {
      {"runs to the last index entry", -1, 250, {3, 2}},
      {"past the last index entry", -1, 255, {1, 1}},
      {"code far beyond the index", -1, 40000, {1, 1}},
      {"past the tile store", 100, 98, {2, 2}},
      {"larger than the pool", -1, 0, {8, 8}},
      {"empty size", -1, 3, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> store(256 * kT);
    CountingCache cache(256, 32 * kT, kT);
    cache.AssignTiles(c.tileCount < 0 ? store.data() : tiles.data(), c.tileCount);
    EXPECT_EQ(cache.Fetch(c.code, c.size), nullptr);
    EXPECT_EQ(cache.copies, 0);
    EXPECT_EQ(cache.UsedBytes(), 0);
  }
  SpriteCache none(256, 32 * kT, kT);
  EXPECT_EQ(none.Fetch(0, {1, 1}), nullptr);  // no tile store
}

}  // namespace
