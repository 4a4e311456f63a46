#include "zeroed_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr size_t kBytes = 4 * 1024 * 1024;

// Pages of the block the process holds in memory.
size_t residentPages(const ZeroedMemory& m)
{
    if (!ZeroedMemory::pagesOnDemand())
        return 0;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((m.size() + page - 1) / page);
    EXPECT_EQ(mincore(m.data(), m.size(), resident.data()), 0);
    size_t n = 0;
    for (unsigned char r : resident)
        n += r & 1;
    return n;
}

bool allZero(const ZeroedMemory& m)
{
    for (size_t i = 0; i < m.size(); ++i)
        if (m.data()[i] != 0)
            return false;
    return true;
}

TEST(ZeroedMemory, StartsZeroedAndTakesNoPagesUntilWritten)
{
    ZeroedMemory m(kBytes);
    ASSERT_NE(m.data(), nullptr);
    EXPECT_EQ(m.size(), kBytes);
    EXPECT_EQ(residentPages(m), 0u);
    m.data()[0] = 1;
    m.data()[kBytes - 1] = 2;
    if (ZeroedMemory::pagesOnDemand()) {
        EXPECT_EQ(residentPages(m), 2u);
    }
}

TEST(ZeroedMemory, ZeroGivesEveryByteZeroAndThePagesBack)
{
    ZeroedMemory m(kBytes);
    for (size_t i = 0; i < kBytes; i += 4096)
        m.data()[i + 7] = 0xA5;
    m.zero();
    EXPECT_EQ(residentPages(m), 0u);
    EXPECT_TRUE(allZero(m));
}

TEST(ZeroedMemory, AllocatingAgainReplacesTheBlockWithZeroedBytes)
{
    ZeroedMemory m(kBytes);
    m.data()[100] = 9;
    m.allocate(kBytes / 2);
    EXPECT_EQ(m.size(), kBytes / 2);
    EXPECT_TRUE(allZero(m));
    m.release();
    EXPECT_EQ(m.data(), nullptr);
    EXPECT_EQ(m.size(), 0u);
    m.zero();  // nothing held: nothing to do
}

}  // namespace
