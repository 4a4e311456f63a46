#include "zeroed_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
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

// Pages of memory the process holds (the kernel's shared zero page not counted).
long rssPages()
{
    long size = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    EXPECT_NE(statm, nullptr);
    if (statm) {
        EXPECT_EQ(std::fscanf(statm, "%ld %ld", &size, &resident), 2);
        std::fclose(statm);
    }
    return resident;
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

TEST(ZeroedMemory, ZeroGivesEveryByteZeroAndTakesNoNewPages)
{
    ZeroedMemory m(kBytes);
    // Runs of written pages between untouched ones, the last page included.
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    for (size_t i = 0; i < kBytes; i += page)
        if ((i / page) % 5 < 2 || i + page >= kBytes)
            m.data()[i + 7] = 0xA5;
    const size_t written = residentPages(m);
    m.zero();
    EXPECT_EQ(residentPages(m), written);
    EXPECT_TRUE(allZero(m));
    // Pages only read hold no bytes of their own: zeroing takes none for them.
    const long before = rssPages();
    m.zero();
    if (ZeroedMemory::pagesOnDemand()) {
        EXPECT_LT(rssPages() - before, 64);
    }
    EXPECT_TRUE(allZero(m));
}

TEST(ZeroedMemory, ZeroExceptKeepsExactlyTheBytesOfItsRange)
{
    struct Case {
        size_t from, bytes;
    };
    // Bounds inside pages and on them, at the block's ends, past its end.
    const Case cases[] = {{5000, 10000}, {4096, 8192}, {0, 3}, {kBytes - 9, 100}, {kBytes + 1, 5}};
    ZeroedMemory m(kBytes);
    for (const Case& c : cases) {
        for (size_t i = 0; i < kBytes; i += 997)
            m.data()[i] = 0x5A;
        m.zeroExcept(c.from, c.bytes);
        for (size_t i = 0; i < kBytes; ++i) {
            const bool kept = i >= c.from && i - c.from < c.bytes;
            ASSERT_EQ(m.data()[i], kept && i % 997 == 0 ? 0x5A : 0) << c.from << " " << i;
        }
    }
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
