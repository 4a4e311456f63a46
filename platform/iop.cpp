/*
 * Keeps one process-wide IOP state: a zeroed 2 MB array, a sorted map of allocated heap blocks,
 * and a transfer counter with one pending id. Allocation is first fit over that map. SIF DMA
 * copies at once while holding the memory mutex that hostIopLock also takes, and the returned id
 * reads as running only on its first status poll. hostIopPowerOn resets all of it.
 */
#include "iop.h"

#include <cstring>
#include <map>
#include <mutex>

#include "zeroed_memory.h"

namespace {

// The low part of IOP memory holds the IOP kernel and its modules on the
// console; the heap hands out the rest.
constexpr IopAddress kHeapStart = 0x80000;
constexpr IopAddress kHeapEnd = kIopMemoryBytes;
constexpr int kHeapAlignment = 64;

struct IopState {
    ZeroedMemory memory{kIopMemoryBytes};
    std::map<IopAddress, int> blocks;  // start -> bytes, allocated blocks
    unsigned int nextTransferId = 1;
    unsigned int pendingTransferId = 0;  // reported running on its first poll
};

IopState& iop()
{
    static IopState* state = new IopState();
    return *state;
}

std::mutex& memoryMutex()
{
    // Never destroyed: SDL's audio thread may still take it while the
    // program exits.
    static std::mutex* m = new std::mutex();
    return *m;
}

bool inside(IopAddress address, int bytes)
{
    // Compares bytes against the room left after address instead of adding them, so a large pair
    // cannot overflow int.
    return address >= 0 && bytes >= 0 && address <= kIopMemoryBytes &&
           bytes <= kIopMemoryBytes - address;
}

}  // namespace

void hostIopPowerOn()
{
    std::lock_guard<std::mutex> guard(memoryMutex());
    IopState& s = iop();
    s.memory.zero();
    s.blocks.clear();
    s.nextTransferId = 1;
    s.pendingTransferId = 0;
}

uint8_t* hostIopMemory(IopAddress address, int bytes)
{
    if (!inside(address, bytes))
        return nullptr;
    return iop().memory.data() + address;
}

void hostIopLock() { memoryMutex().lock(); }
void hostIopUnlock() { memoryMutex().unlock(); }

int sceSifInitIopHeap() { return 0; }

IopAddress sceSifAllocIopHeap(int bytes)
{
    if (bytes <= 0 || bytes > kHeapEnd - kHeapStart)
        return 0;
    // Rounds up to a multiple of 64, so 100 bytes becomes 128.
    int rounded = (bytes + kHeapAlignment - 1) & ~(kHeapAlignment - 1);
    IopState& s = iop();
    // First fit over the gaps between allocated blocks.
    IopAddress candidate = kHeapStart;
    // Blocks come in address order; with one 128-byte block at kHeapStart, a 64-byte request finds
    // no gap before it and is placed at kHeapStart + 128.
    for (const auto& [start, length] : s.blocks) {
        if (start - candidate >= rounded)
            break;
        candidate = start + length;
    }
    // No gap between blocks was large enough and the space after the last block is too small.
    if (kHeapEnd - candidate < rounded)
        return 0;
    s.blocks[candidate] = rounded;
    return candidate;
}

int sceSifFreeIopHeap(IopAddress address)
{
    return iop().blocks.erase(address) ? 0 : -1;
}

unsigned int sceSifSetDma(sceSifDmaData* transfers, int count)
{
    if (!transfers || count < 1)
        return 0;
    for (int i = 0; i < count; ++i)
        if (!inside(transfers[i].addr, transfers[i].size) ||
            (transfers[i].size > 0 && !transfers[i].data))
            return 0;
    IopState& s = iop();
    {
        std::lock_guard<std::mutex> guard(memoryMutex());
        for (int i = 0; i < count; ++i)
            if (transfers[i].size > 0)
                std::memcpy(s.memory.data() + transfers[i].addr, transfers[i].data,
                            size_t(transfers[i].size));
    }
    unsigned int id = s.nextTransferId++;
    // Skips 0 on wraparound, since 0 means a failed transfer.
    if (s.nextTransferId == 0)
        s.nextTransferId = 1;
    // Only the latest id is pending, so polling an older id reports it finished.
    s.pendingTransferId = id;
    return id;
}

int sceSifDmaStat(unsigned int id)
{
    IopState& s = iop();
    // The first poll reports running and clears the id; every later poll returns -1.
    if (id != 0 && id == s.pendingTransferId) {
        s.pendingTransferId = 0;
        return 0;
    }
    return -1;
}

void sceSifWriteBackDCache(const void*, int) {}
