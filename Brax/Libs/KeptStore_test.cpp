// The planes' stores: zero when made, whether new or given back by a plane
// before; a store given back is taken again by the next of its size.
#include "KeptStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr size_t kBytes = 3 * 4096 + 5;

bool allZero(const ClearedStore& store, size_t bytes) {
  return std::all_of(store.get(), store.get() + bytes, [](uint8_t b) { return b == 0; });
}

TEST(KeptStore, AStoreGivenBackIsTakenAgainClearedByTheNextOfItsSize) {
  ClearedStore first = MakeClearedStore(kBytes);
  ASSERT_TRUE(allZero(first, kBytes));
  std::fill_n(first.get(), kBytes, uint8_t(0xA5));
  const uint8_t* where = first.get();
  first.reset();
  ClearedStore other = MakeClearedStore(kBytes + 1);  // another size: another store
  EXPECT_NE(other.get(), where);
  EXPECT_TRUE(allZero(other, kBytes + 1));
  ClearedStore again = MakeClearedStore(kBytes);
  EXPECT_EQ(again.get(), where);
  EXPECT_TRUE(allZero(again, kBytes));
}

TEST(KeptStore, StoresInUseAreNeverHandedOutTwice) {
  ClearedStore a = MakeClearedStore(kBytes), b = MakeClearedStore(kBytes);
  EXPECT_NE(a.get(), b.get());
  a.reset();
  ClearedStore c = MakeClearedStore(kBytes), d = MakeClearedStore(kBytes);
  EXPECT_NE(c.get(), b.get());
  EXPECT_NE(d.get(), b.get());
  EXPECT_NE(c.get(), d.get());
}

TEST(KeptStore, AStoreOfObjectsIsTakenAgainByTheNextOfItsSizeInBytes) {
  KeptStore<uint32_t> words = MakeStore<uint32_t>(1000);
  words[999] = 0x12345678;
  const void* where = words.get();
  words.reset();
  ClearedStore bytes = MakeClearedStore(4000);
  EXPECT_EQ(static_cast<const void*>(bytes.get()), where);
  EXPECT_EQ(bytes[3996] | bytes[3997] | bytes[3998] | bytes[3999], 0);
}

}  // namespace
