// IOP memory, IOP heap and SIF DMA stand-ins.
//
// The console's input/output processor has 2 MB of its own memory that the
// main processor cannot address directly: it allocates blocks there through
// the IOP heap service and moves data into them by SIF DMA. Here the IOP
// memory is one host array and an IOP address is an offset into it (never a
// host pointer, so it fits the 32-bit fields the front end keeps).
//
//   IopAddress buffer = sceSifAllocIopHeap(4096);      // 0 when the heap is full
//   sceSifDmaData transfer{source, buffer, 4096, 0};
//   unsigned id = sceSifSetDma(&transfer, 1);
//   while (sceSifDmaStat(id) >= 0) {}                  // negative: finished
//
// The SPU2 stand-in (spu2.h) plays from IOP memory.
#pragma once
#include <cstdint>

using IopAddress = int32_t;

constexpr int kIopMemoryBytes = 2 * 1024 * 1024;

// IOP heap. Initialising keeps existing blocks (the service only connects to
// the IOP); returns 0. Allocation returns 0 when no block of `bytes` is free
// (or `bytes` is not positive); blocks are 64-byte aligned.
int sceSifInitIopHeap();
IopAddress sceSifAllocIopHeap(int bytes);
// Returns 0, or -1 when `address` is not the start of an allocated block.
int sceSifFreeIopHeap(IopAddress address);

// One SIF DMA transfer from main memory to IOP memory.
struct sceSifDmaData {
    const void* data;  // main-memory source
    IopAddress addr;   // IOP destination
    int size;          // bytes
    int mode;          // transfer attributes; not used by the stand-in
};

// Starts `count` transfers; returns a transfer id, or 0 when a transfer lies
// outside IOP memory (nothing is copied then). The data is copied at once; the
// first status poll of an id still reports it running, as the real DMA does
// while it works in the background.
unsigned int sceSifSetDma(sceSifDmaData* transfers, int count);
// Non-negative while the transfer runs, negative once it has finished.
int sceSifDmaStat(unsigned int id);
// Writes main-memory data back from the data cache before a DMA (no cache here).
void sceSifWriteBackDCache(const void* address, int bytes);

// Host side: the IOP at power-on (zeroed memory, empty heap, no transfers).
void hostIopPowerOn();
// Bytes of IOP memory at `address`, or nullptr when [address, address + bytes)
// is not inside it. Used by the SPU2 stand-in and by tests.
uint8_t* hostIopMemory(IopAddress address, int bytes);
// Guards IOP memory between the main thread's DMA and the audio thread that
// plays the SPU2 ring in a window.
void hostIopLock();
void hostIopUnlock();
