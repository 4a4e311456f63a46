#include "zeroed_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#ifdef __SANITIZE_ADDRESS__
// The sanitizer checks the bounds of heap blocks only: there the memory is one.
constexpr bool kMapped = false;
#else
constexpr bool kMapped = true;
#endif

void outOfMemory(size_t size)
{
    std::printf("Host: no memory for %zu bytes (%s)\n", size, std::strerror(errno));
    std::exit(1);
}

}  // namespace

bool ZeroedMemory::pagesOnDemand() { return kMapped; }

void ZeroedMemory::allocate(size_t size)
{
    release();
    if (size == 0)
        return;
    if (!kMapped) {
        bytes = static_cast<uint8_t*>(std::calloc(1, size));
        if (!bytes)
            outOfMemory(size);
        length = size;
        return;
    }
    // A private anonymous mapping: its pages are the kernel's shared zero page
    // until written.
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        outOfMemory(size);
    // Small pages: these memories are used sparsely, and a huge page would
    // make the first write anywhere in it cost 2 MB.
    madvise(p, size, MADV_NOHUGEPAGE);
    bytes = static_cast<uint8_t*>(p);
    length = size;
}

void ZeroedMemory::zero() { zeroExcept(0, 0); }

void ZeroedMemory::zeroExcept(size_t keptFrom, size_t keptBytes)
{
    if (!bytes)
        return;
    keptFrom = std::min(keptFrom, length);
    keptBytes = std::min(keptBytes, length - keptFrom);
    zeroRange(0, keptFrom);
    zeroRange(keptFrom + keptBytes, length);
}

void ZeroedMemory::zeroRange(size_t from, size_t to)
{
    if (from >= to)
        return;
    if (!kMapped) {
        std::memset(bytes + from, 0, to - from);
        return;
    }
    // Bytes of pages cut by the range's ends are written.
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t firstWhole = std::min((from + page - 1) / page * page, to);
    std::memset(bytes + from, 0, firstWhole - from);
    from = firstWhole;
    const size_t endWhole = to == length ? to : std::max(from, to / page * page);
    std::memset(bytes + endWhole, 0, to - endWhole);
    to = endWhole;
    if (from >= to)
        return;
    // Pages in memory are written with zeros where they are not zero
    // already (a page only read is the kernel's shared zero page, and
    // writing it would take a page): a power-on mostly touches the same
    // pages again, and a page dropped would come back through a fault and
    // the kernel's clearing. The others are dropped (a page swapped out is
    // not in memory but still holds its bytes); dropped pages of a private
    // anonymous mapping read as zero again.
    const size_t pages = (to - from + page - 1) / page;
    std::vector<unsigned char> resident(pages);
    if (mincore(bytes + from, to - from, resident.data()) != 0) {
        if (madvise(bytes + from, to - from, MADV_DONTNEED) != 0)
            std::memset(bytes + from, 0, to - from);
        return;
    }
    for (size_t first = 0; first < pages;) {
        const bool inMemory = resident[first] & 1;
        size_t end = first + 1;
        while (end < pages && (resident[end] & 1) == inMemory)
            ++end;
        uint8_t* at = bytes + from + first * page;
        const size_t runBytes = std::min(from + end * page, to) - (from + first * page);
        if (!inMemory) {
            if (madvise(at, runBytes, MADV_DONTNEED) != 0)
                std::memset(at, 0, runBytes);
        } else {
            for (size_t offset = 0; offset < runBytes; offset += page) {
                uint8_t* const p = at + offset;
                const size_t n = std::min(page, runBytes - offset);
                if (p[0] != 0 || std::memcmp(p, p + 1, n - 1) != 0)
                    std::memset(p, 0, n);
            }
        }
        first = end;
    }
}

void ZeroedMemory::release()
{
    if (bytes && kMapped)
        munmap(bytes, length);
    else
        std::free(bytes);
    bytes = nullptr;
    length = 0;
}
