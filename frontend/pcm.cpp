/*
 * Streams stereo PCM from a producer callback to the SPU2 through two rings. DirectPCM_GetPCMData
 * pulls samples into directPCM's left and right buffers, interleaves them into blocks, and stages
 * whole blocks in a main-memory ring tracked by put and count. DirectPCM_Update then sends staged
 * blocks by SIF DMA into the IOP ring, which the SPU2 reads in a looping block transfer.
 * DirectPCM_Init must allocate both rings before DirectPCM_Play, and DirectPCM_Update must run
 * regularly to keep the IOP ring ahead of the play position.
 */
#include "pcm.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host.h"
#include "kernel.h"
#include "shell.h"
#include "spu2.h"

DirectPCMState directPCM;

namespace {

// Full volume, used for both cores' master volume and for the stream's input volume.
constexpr int kVolumeFull = 0x3FFF;
constexpr int kStagingAlignment = 64;
// The SPU2 channel and core the stream plays on.
constexpr int kChannel = 0;
constexpr int kCore = 0;

DirectPCMState& pcm() { return directPCM; }

// Staging bytes asked for at DirectPCM_Init, restored by DirectPCM_Play.
int32_t stagingAllocated = 0;
// Main-memory source of the zeros copied to the IOP by DirectPCM_Init and clearIop.
uint8_t zeroBlock[kPCMZeroBytes];

// Clearing the bits below kPCMBlockBytes rounds the IOP ring down to whole blocks when the block
// size is a power of two.
int ringBytes() { return pcm().iopBuffSize & ~(kPCMBlockBytes - 1); }

[[noreturn]] void haltWith(const char* message)
{
    std::printf("%s\n", message);
    hostPowerOff(1);
}

void setInputVolume(int volume)
{
    sceSdRemote(1, kSdRemoteSetParam, kSdParamInputVolumeLeft + kCore, volume);
    sceSdRemote(1, kSdRemoteSetParam, kSdParamInputVolumeRight + kCore, volume);
}

// Two pieces of a ring: where each starts and how many bytes it holds.
template <typename Address>
struct Pieces {
    Address start[2];
    int length[2];
    int total() const { return std::max(length[0], 0) + std::max(length[1], 0); }
};

// Copies the source pieces in order, as one stream, into the destination
// pieces in order, one `copy(destination, source, bytes)` per stretch that
// lies within one piece on both sides; stops when the destination is full.
template <typename Address, typename Copy>
int copyStream(const Pieces<Address>& to, const Pieces<const uint8_t*>& from, Copy copy)
{
    // Example: destination pieces of 3 and 5 bytes and source pieces of 4 and 2 take three calls,
    // of 3, 1 and 2 bytes. The result sums what copy returns, so a stretch that copy reports as 0
    // is still skipped over.
    int toPiece = 0, toOffset = 0, copied = 0;
    for (int piece = 0; piece < 2; ++piece) {
        int offset = 0;
        while (offset < from.length[piece]) {
            while (toPiece < 2 && toOffset >= to.length[toPiece]) {
                ++toPiece;
                toOffset = 0;
            }
            if (toPiece == 2)
                return copied;
            int n = std::min(from.length[piece] - offset, to.length[toPiece] - toOffset);
            copied += copy(to.start[toPiece] + toOffset, from.start[piece] + offset, n);
            offset += n;
            toOffset += n;
        }
    }
    return copied;
}

int copyInMemory(uint8_t* destination, const uint8_t* source, int bytes)
{
    std::memcpy(destination, source, size_t(bytes));
    return bytes;
}

int sendStretch(IopAddress destination, const uint8_t* source, int bytes)
{
    return DirectPCM_SendToIOP(destination, source, bytes);
}

// Fills `bytes` of IOP memory at `address` with zeros, 2048 bytes a transfer.
void clearIop(IopAddress address, int bytes)
{
    for (int offset = 0; offset < bytes; offset += kPCMZeroBytes)
        sceSdTransToIOP(zeroBlock, address + offset, std::min(kPCMZeroBytes, bytes - offset), 0);
}

// Without a producer the buffers are filled with silence; otherwise the current game, or kMenuGame
// when no game pointer is set, is passed on.
void produce(int16_t* left, int16_t* right, int samples)
{
    DirectPCMState& s = pcm();
    if (!s.producer) {
        std::fill(left, left + samples, int16_t(0));
        std::fill(right, right + samples, int16_t(0));
        return;
    }
    s.producer(s.gpThisGame ? *s.gpThisGame : kMenuGame, left, right, samples, 1);
}

// The byte statistics pass 2^31 after about three hours of sound: they wrap
// instead of overflowing.
void addWrapping(int32_t& counter, int bytes)
{
    // Unsigned addition wraps modulo 2^32, which signed addition may not do.
    counter = int32_t(uint32_t(counter) + uint32_t(bytes));
}

// Stores the sample little-endian: low byte first.
void putSample(uint8_t* p, int16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(uint16_t(v) >> 8);
}

}  // namespace

// Failures here are only printed; initialisation carries on and always ends by allocating the
// default rings.
void SoundInit()
{
    sceSifInitRpc(0);
    if (sceSdRemoteInit() < 0)
        std::printf("Error Initialising sound\n");
    if (sceSdRemote(1, kSdRemoteInit, 0) < 0)
        std::printf("Error Initialising IOP\n");
    for (int core = 0; core < 2; ++core) {
        if (sceSdRemote(1, kSdRemoteSetParam, kSdParamMasterVolumeLeft + core, kVolumeFull) < 0)
            std::printf("Error Setting Left Vol on core %d\n", core);
        if (sceSdRemote(1, kSdRemoteSetParam, kSdParamMasterVolumeRight + core, kVolumeFull) < 0)
            std::printf("Error Setting Right Vol on core %d\n", core);
    }
    if (sceSifInitIopHeap() < 0)
        std::printf("Failed to init IOP Heap\n");
    DirectPCM_Init(kPCMIOPRingBytes, kPCMStagingBytes);
}

void DirectPCM_Init(int iopBytes, int stagingBytes)
{
    DirectPCMState& s = pcm();
    // The IOP zero block is what DirectPCM_Pause copies into the SPU2 input area.
    std::memset(zeroBlock, 0, sizeof zeroBlock);
    s.iopZero = sceSifAllocIopHeap(kPCMZeroBytes);
    if (s.iopZero == 0)
        haltWith("DIRECT_PCM::Init, Unable to allocate IOP memory for zero buffer");
    s.iopZeroSize = kPCMZeroBytes;
    sceSdTransToIOP(zeroBlock, s.iopZero, kPCMZeroBytes, 0);

    s.iopBuff = sceSifAllocIopHeap(iopBytes);
    if (s.iopBuff == 0)
        haltWith("DIRECT_PCM::Init, Unable to allocate IOP memory for cyclic buffer");
    s.iopBuffSize = iopBytes;
    clearIop(s.iopBuff, iopBytes);

    // The allocation is 64 bytes longer so the start can be rounded up: an address of 4112 becomes
    // 4160. audioBuff keeps the unrounded pointer for free.
    s.audioBuff = stagingBytes > 0
                      ? static_cast<uint8_t*>(std::calloc(size_t(stagingBytes) + kStagingAlignment, 1))
                      : nullptr;
    if (!s.audioBuff)
        haltWith("DIRECT_PCM::Init, Out of memory");
    auto address = reinterpret_cast<uintptr_t>(s.audioBuff);
    address = (address + kStagingAlignment - 1) & ~uintptr_t(kStagingAlignment - 1);
    s.data = reinterpret_cast<uint8_t*>(address);
    s.size = stagingBytes;
    stagingAllocated = stagingBytes;
    s.IsPlaying = 0;
    std::memset(s.lBuffer, 0, sizeof s.lBuffer);
    std::memset(s.rBuffer, 0, sizeof s.rBuffer);
}

void DirectPCM_Play()
{
    DirectPCMState& s = pcm();
    // Play starts at the ring's start: a transfer still running elsewhere in
    // the ring would keep playing from there, out of step with the writer.
    if (s.IsPlaying)
        DirectPCM_Stop();
    // Dropping the buffered samples and the staging ring contents makes the new stream start with
    // an empty queue, and the transfer resumes at ring offset 0.
    s.put = s.count = 0;
    s.totalBytes = s.totalBytesSent = 0;
    s.iopLastPos = s.iopPausePos = 0;
    s.BufferSize = 0;
    s.size = stagingAllocated;
    // Empty means silent: what an earlier stream left in the ring is not replayed.
    if (s.iopBuff > 0)
        clearIop(s.iopBuff, s.iopBuffSize);
    DirectPCM_Resume();
}

void DirectPCM_Pause()
{
    DirectPCMState& s = pcm();
    if (!s.IsPlaying)
        return;
    setInputVolume(0);
    // The stop reports the address the transfer reached, in its low 24 bits; turned into a ring
    // offset, it is kept for DirectPCM_Resume, or reset to 0 if it lies outside the ring.
    int reached = sceSdRemote(1, kSdRemoteBlockTrans, kChannel, kSdBlockStop);
    s.iopPausePos = (reached & 0xFFFFFF) - s.iopBuff;
    if (s.iopPausePos < 0 || s.iopPausePos >= ringBytes())
        s.iopPausePos = 0;
    // Copies the zero block over the SPU2 input area while the stream is stopped.
    sceSdRemote(1, kSdRemoteVoiceTrans, kChannel, kSdVoiceWrite, s.iopZero, kSpu2InputArea,
                kPCMZeroBytes);
    s.IsPlaying = 0;
}

void DirectPCM_Resume()
{
    DirectPCMState& s = pcm();
    if (s.IsPlaying)
        return;
    setInputVolume(kVolumeFull);
    // Loops over the whole block-rounded ring, starting at the paused offset; the IsPlaying checks
    // make repeated Pause or Resume calls do nothing.
    sceSdRemote(1, kSdRemoteBlockTrans, kChannel, kSdBlockLoopWrite, s.iopBuff, ringBytes(),
                s.iopBuff + s.iopPausePos);
    s.IsPlaying = 1;
}

void DirectPCM_Stop()
{
    setInputVolume(0);
    sceSdRemote(1, kSdRemoteBlockTrans, kChannel, kSdBlockStop);
    pcm().IsPlaying = 0;
}

int DirectPCM_Update()
{
    DirectPCMState& s = pcm();
    if (!s.IsPlaying || !s.data || s.size <= 0 || ringBytes() <= 0)
        return 0;
    // Like the stop in DirectPCM_Pause, the status gives the play address in its low 24 bits; the
    // room ahead of it decides how many bytes are requested from the producer.
    int reported = sceSdRemote(1, kSdRemoteBlockTransStatus, kChannel, 0);
    int playOffset = (reported & 0xFFFFFF) - s.iopBuff;
    Pieces<IopAddress> room{};
    int roomBytes = DirectPCM_GetIOPArea(&room.start[0], &room.length[0], &room.start[1],
                                         &room.length[1], playOffset);
    DirectPCM_GetPCMData(room.length[0] + room.length[1]);

    int ready = s.count & ~(kPCMBlockBytes - 1);
    // The oldest staged byte sits count bytes behind put. Example: size 4096, put 512, count 1536
    // gives from 3072, a first piece of 1024 bytes up to the end, and 512 more from the ring's
    // start.
    int from = (s.put - s.count + s.size) % s.size;
    int first = std::min(ready, s.size - from);
    int copied = 0;
    // Only whole blocks are sent, and only when the IOP ring has room for at least one; copied
    // moves the IOP write position iopLastPos on around the ring.
    if (roomBytes >= kPCMBlockBytes && ready >= kPCMBlockBytes)
        copied = DirectPCM_SendAreaToIOP(room.start[0], room.length[0], room.start[1],
                                         room.length[1], s.data + from, first, s.data,
                                         ready - first);
    s.count -= copied;
    addWrapping(s.totalBytesSent, copied);
    s.iopLastPos = (s.iopLastPos + copied) % ringBytes();
    return copied;
}

void YourUpdateSound(int) { DirectPCM_Update(); }

int DirectPCM_GetIOPArea(IopAddress* first, int* firstLength, IopAddress* second,
                         int* secondLength, int playOffset)
{
    DirectPCMState& s = pcm();
    int ring = ringBytes();
    // One block is always left free before the play position. Example: ring 8192, block 512, write
    // position 6144 and play position 2048 give room 3584: 2048 bytes up to the ring's end, then
    // 1536 from its start.
    int room = ring > 0 ? (playOffset + ring - s.iopLastPos - kPCMBlockBytes) % ring : -1;
    room &= ~(kPCMBlockBytes - 1);  // a negative room stays negative: none
    *first = s.iopBuff + s.iopLastPos;
    *second = s.iopBuff;
    *firstLength = *secondLength = 0;
    if (room > ring - s.iopLastPos) {
        *firstLength = ring - s.iopLastPos;
        *secondLength = room - *firstLength;
    } else if (room > 0) {
        *firstLength = room;
    }
    return room;
}

void DirectPCM_GetPCMData(int bytes)
{
    DirectPCMState& s = pcm();
    // Each stereo sample pair takes 4 bytes; buffered samples are topped up toward that count but
    // never beyond kPCMMaxBufferedSamples.
    int wanted = bytes / 4;
    if (s.BufferSize < wanted) {
        int more = std::min(wanted - s.BufferSize, kPCMMaxBufferedSamples - s.BufferSize);
        if (more > 0) {
            produce(s.lBuffer + s.BufferSize, s.rBuffer + s.BufferSize, more);
            s.BufferSize += more;
        }
    }
    int blocks = std::min(s.BufferSize / kPCMBlockSamples, kPCMMaxBlocksPerPass);
    if (blocks == 0 || !s.data || s.size <= 0)
        return;
    int queued = blocks * kPCMBlockBytes;
    if (s.size - s.count < queued)
        return;  // the staging ring cannot take them all: keep them for later

    static uint8_t interleaved[kPCMMaxBlocksPerPass * kPCMBlockBytes];
    // Within each block, the left samples fill the first half and the right samples the second
    // half.
    for (int b = 0; b < blocks; ++b) {
        uint8_t* block = interleaved + b * kPCMBlockBytes;
        for (int i = 0; i < kPCMBlockSamples; ++i) {
            putSample(block + 2 * i, s.lBuffer[b * kPCMBlockSamples + i]);
            putSample(block + kPCMBlockBytes / 2 + 2 * i, s.rBuffer[b * kPCMBlockSamples + i]);
        }
    }
    int first = std::min(queued, s.size - s.put);
    Pieces<uint8_t*> to{{s.data + s.put, s.data}, {first, queued - first}};
    Pieces<const uint8_t*> from{{interleaved, nullptr}, {queued, 0}};
    copyStream(to, from, copyInMemory);

    s.put = (s.put + queued) % s.size;
    s.count += queued;
    addWrapping(s.totalBytes, queued);
    int used = blocks * kPCMBlockSamples;
    s.BufferSize -= used;
    // Samples not yet staged move to the front so the next pass appends after them.
    std::memmove(s.lBuffer, s.lBuffer + used, size_t(s.BufferSize) * sizeof s.lBuffer[0]);
    std::memmove(s.rBuffer, s.rBuffer + used, size_t(s.BufferSize) * sizeof s.rBuffer[0]);
}

int DirectPCM_SendAreaToIOP(IopAddress iopFirst, int iopFirstLength, IopAddress iopSecond,
                            int iopSecondLength, const uint8_t* stagingFirst,
                            int stagingFirstLength, const uint8_t* stagingSecond,
                            int stagingSecondLength)
{
    Pieces<IopAddress> to{{iopFirst, iopSecond}, {iopFirstLength, iopSecondLength}};
    Pieces<const uint8_t*> from{{stagingFirst, stagingSecond},
                                {std::max(stagingFirstLength, 0), std::max(stagingSecondLength, 0)}};
    // More staged than room: shorten from the end, the second piece first.
    int excess = from.total() - to.total();
    // Example: room 1024 for staged pieces of 768 and 512 leaves 768 and 256; with room 680, the
    // second piece goes entirely and the first shrinks to 680.
    if (excess > 0) {
        int cut = std::min(excess, from.length[1]);
        from.length[1] -= cut;
        from.length[0] -= excess - cut;
    }
    return copyStream(to, from, sendStretch);
}

int DirectPCM_SendToIOP(IopAddress iopAddress, const uint8_t* address, int bytes)
{
    if (bytes < 1)
        return 0;
    // The data cache is written back so the DMA reads the bytes now in memory; the call then waits
    // until the transfer's status turns negative.
    sceSifWriteBackDCache(address, bytes);
    sceSifDmaData transfer{address, iopAddress, bytes, 0};
    unsigned int id = sceSifSetDma(&transfer, 1);
    if (id == 0) {
        std::printf("DIRECT_PCM::SendToIOP, transfer refused\n");
        return 0;
    }
    while (sceSifDmaStat(id) >= 0) {
    }
    return bytes;
}

int DirectPCM_CopyArea(uint8_t* destinationFirst, int destinationFirstLength,
                       uint8_t* destinationSecond, int destinationSecondLength,
                       const uint8_t* sourceFirst, int sourceFirstLength,
                       const uint8_t* sourceSecond, int sourceSecondLength)
{
    Pieces<uint8_t*> to{{destinationFirst, destinationSecond},
                        {destinationFirstLength, destinationSecondLength}};
    Pieces<const uint8_t*> from{{sourceFirst, sourceSecond},
                                {std::max(sourceFirstLength, 0), std::max(sourceSecondLength, 0)}};
    // All or nothing: a source longer than the destination copies no bytes and returns 0.
    if (from.total() > to.total())
        return 0;
    return copyStream(to, from, copyInMemory);
}

int DirectPCM_Release()
{
    DirectPCMState& s = pcm();
    // The SPU2 must not go on reading a ring that is handed back to the heap.
    if (s.IsPlaying)
        DirectPCM_Stop();
    std::free(s.audioBuff);
    s.audioBuff = s.data = nullptr;
    s.size = 0;
    stagingAllocated = 0;
    if (s.iopBuff > 0)
        sceSifFreeIopHeap(s.iopBuff);
    if (s.iopZero > 0)
        sceSifFreeIopHeap(s.iopZero);
    // The -1 handles fail the iopBuff > 0 and iopZero > 0 checks, so a second release frees
    // nothing, and the null data pointer makes DirectPCM_Update return 0.
    s.iopBuff = s.iopZero = -1;
    s.iopBuffSize = s.iopZeroSize = 0;
    s.IsPlaying = 0;
    return -1;
}

void DirectPCM_SetProducer(PCMProducer producer) { pcm().producer = producer; }

void DirectPCM_PowerOn()
{
    std::free(directPCM.audioBuff);
    // Zeroing the state clears IsPlaying and the producer, so a later produce call yields silence.
    std::memset(&directPCM, 0, sizeof directPCM);
    stagingAllocated = 0;
}
