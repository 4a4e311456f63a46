#include "zeroed_memory.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void ZeroedMemory::zero()
{
    // Dropped pages of a private anonymous mapping read as zero again.
    if (bytes && (!kMapped || madvise(bytes, length, MADV_DONTNEED) != 0))
        std::memset(bytes, 0, length);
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
