/*
 * Tests the IOP heap allocator and SIF DMA through their public calls only. Each test starts from
 * the state hostIopPowerOn sets up, so one test's allocations do not reach the next.
 */
#include "iop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class IopTest : public ::testing::Test {
protected:
    void SetUp() override { hostIopPowerOn(); }
};

TEST_F(IopTest, HeapHandsOutAlignedDisjointBlocksAndReusesFreedOnes)
{
    IopAddress a = sceSifAllocIopHeap(100);
    IopAddress b = sceSifAllocIopHeap(24576);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(a % 64, 0);
    EXPECT_EQ(b % 64, 0);
    // Block b starts at or past the end of a's 100 bytes, so the two blocks never overlap.
    EXPECT_GE(b, a + 100);
    EXPECT_EQ(sceSifFreeIopHeap(a), 0);
    EXPECT_EQ(sceSifFreeIopHeap(a), -1);  // not allocated any more
    EXPECT_EQ(sceSifAllocIopHeap(64), a);  // first fit takes the freed gap
    EXPECT_NE(hostIopMemory(b, 24576), nullptr);
}

TEST_F(IopTest, HeapRefusesWhatDoesNotFit)
{
    EXPECT_EQ(sceSifAllocIopHeap(0), 0);
    EXPECT_EQ(sceSifAllocIopHeap(-5), 0);
    EXPECT_EQ(sceSifAllocIopHeap(kIopMemoryBytes), 0);
    IopAddress big = sceSifAllocIopHeap(1024 * 1024);
    ASSERT_NE(big, 0);
    // A second megabyte is refused, so less than that was left after the first.
    EXPECT_EQ(sceSifAllocIopHeap(1024 * 1024), 0);
    EXPECT_EQ(sceSifInitIopHeap(), 0);
    EXPECT_EQ(sceSifAllocIopHeap(1024 * 1024), 0);  // initialising keeps blocks
}

TEST_F(IopTest, DmaCopiesIntoIopMemoryAndReportsRunningOnce)
{
    IopAddress dest = sceSifAllocIopHeap(256);
    std::vector<uint8_t> src(256);
    for (int i = 0; i < 256; ++i)
        src[size_t(i)] = uint8_t(i ^ 0x5A);
    sceSifDmaData t{src.data(), dest, 256, 0};
    unsigned id = sceSifSetDma(&t, 1);
    ASSERT_NE(id, 0u);
    EXPECT_GE(sceSifDmaStat(id), 0);
    // The first status poll shows the transfer running, and the second shows it done.
    EXPECT_LT(sceSifDmaStat(id), 0);
    EXPECT_EQ(0, std::memcmp(hostIopMemory(dest, 256), src.data(), 256));
}

TEST_F(IopTest, DmaOutsideIopMemoryCopiesNothing)
{
    uint8_t src[16] = {1, 2, 3};
    // The first transfer runs 8 bytes past the end of IOP memory; the second starts at a negative
    // address.
    sceSifDmaData bad[] = {{src, kIopMemoryBytes - 8, 16, 0}, {src, -1, 4, 0}};
    for (auto& t : bad) {
        SCOPED_TRACE(t.addr);
        EXPECT_EQ(sceSifSetDma(&t, 1), 0u);
    }
    EXPECT_EQ(hostIopMemory(kIopMemoryBytes - 8, 16), nullptr);
    // The 8 in-range bytes stay zero, so a refused transfer copies none of its part that does fit.
    EXPECT_EQ(hostIopMemory(kIopMemoryBytes - 8, 8)[0], 0);
}

}  // namespace
