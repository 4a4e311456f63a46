// GIF packets in DMA source chains, and the DMA controller that carries them
// to the GS packet interpreter.
#include <cstdio>
#include <cstring>

#include "gs_internal.h"

namespace {

sceDmaChan channels[10];
bool reportedChannel = false;

// One slot always stays free for the END tag, so a full packet still ends.
bool reserve(sceGifPacket* p, uint32_t quadwords)
{
    // Any request after the first overflow fails too, so the rest of the packet is dropped while
    // the message prints once; the +1 keeps the END slot, e.g. capacity 16 and size 15 gives 15 +
    // 1 + 1 > 16, so slot 15 is left for END.
    if (p->overflow || p->size + quadwords + 1 > p->capacity) {
        if (!p->overflow)
            std::printf("GS: packet of %u quadwords is full; the rest is dropped\n", p->capacity);
        p->overflow = true;
        return false;
    }
    return true;
}

void closeCnt(sceGifPacket* p) { p->openDmaTag = -1; }

void addData(sceGifPacket* p, uint64_t lo, uint64_t hi)
{
    // A CNT tag's quadword count is its low 16 bits; once it reads 0xFFFF no more can be counted,
    // so a fresh CNT tag is started.
    if (p->openDmaTag >= 0 && (p->buffer[p->openDmaTag].lo & 0xFFFF) == 0xFFFF)
        closeCnt(p);
    // Loose data always sits behind an open CNT tag, e.g. after sceGifPkRef closed the last one.
    if (p->openDmaTag < 0)
        sceGifPkCnt(p);
    if (p->openDmaTag < 0 || !reserve(p, 1))
        return;
    p->buffer[p->size++] = Qword{lo, hi};
    p->buffer[p->openDmaTag].lo += 1;
    // Counted so sceGifPkCloseGifTag can derive the tag's loop count.
    if (p->openGifTag >= 0)
        ++p->gifTagQwords;
}

// Runs a source chain into the GIF; stops at END, REFE, an unknown tag or a
// null reference. The tag count is bounded so a broken chain cannot hang.
void runChain(const Qword* tag)
{
    // A chain looping back on itself ends after 2^20 tags.
    for (int tags = 0; tag && tags < 1 << 20; ++tags) {
        uint32_t qwc = uint32_t(tag->lo & 0xFFFF);
        uint32_t id = uint32_t((tag->lo >> 28) & 7);
        const Qword* target = reinterpret_cast<const Qword*>(tag->hi);
        switch (id) {
        case DMA_CNT:
            gsGifInput(tag + 1, qwc);
            // CNT data follows the tag inline, and the next tag follows the data.
            tag += 1 + qwc;
            break;
        case DMA_NEXT:
            gsGifInput(tag + 1, qwc);
            tag = target;
            break;
        case DMA_REF:
        case DMA_REFE:
            if (!target) {
                std::printf("GS: DMA reference to address 0, chain stopped\n");
                return;
            }
            gsGifInput(target, qwc);
            if (id == DMA_REFE)
                return;
            // REF data lies elsewhere, so the next tag is the one right after this tag.
            ++tag;
            break;
        case DMA_END:
            gsGifInput(tag + 1, qwc);
            return;
        default:
            std::printf("GS: DMA tag id %u not supported, chain stopped\n", id);
            return;
        }
    }
}

}  // namespace

void sceGifPkInit(sceGifPacket* packet, Qword* buffer, uint32_t capacity)
{
    packet->buffer = buffer;
    packet->capacity = capacity;
    sceGifPkReset(packet);
}

void sceGifPkReset(sceGifPacket* packet)
{
    packet->size = 0;
    packet->openDmaTag = -1;
    packet->openGifTag = -1;
    packet->gifTagQwords = 0;
    packet->overflow = false;
}

void sceGifPkCnt(sceGifPacket* p)
{
    if (!reserve(p, 1))
        return;
    // The tag's index is kept so addData can raise its count in place.
    p->openDmaTag = int32_t(p->size);
    p->buffer[p->size++] = Qword{dmaTag(0, DMA_CNT), 0};
}

void sceGifPkRef(sceGifPacket* p, const void* data, uint32_t qwc)
{
    // Data added after the REF tags must open a new CNT tag rather than grow one that precedes
    // them.
    closeCnt(p);
    const Qword* q = static_cast<const Qword*>(data);
    while (qwc) {
        uint32_t run = qwc < 0xFFFF ? qwc : 0xFFFF;
        if (!reserve(p, 1))
            return;
        p->buffer[p->size++] = Qword{dmaTag(run, DMA_REF), uint64_t(reinterpret_cast<uintptr_t>(q))};
        q += run;
        qwc -= run;
    }
}

void sceGifPkEnd(sceGifPacket* p)
{
    sceGifPkCloseGifTag(p);
    closeCnt(p);
    // The slot kept free by reserve() guarantees room for the END tag.
    if (p->size < p->capacity)
        p->buffer[p->size++] = Qword{dmaTag(0, DMA_END), 0};
}

void sceGifPkOpenGifTag(sceGifPacket* p, uint64_t tag, uint64_t registers)
{
    sceGifPkCloseGifTag(p);
    // The loop count in the low 15 bits is cleared here and filled in when the tag closes.
    addData(p, tag & ~uint64_t(0x7FFF), registers);
    if (p->overflow)
        return;
    p->openGifTag = int32_t(p->size - 1);
    p->gifTagQwords = 0;
}

void sceGifPkCloseGifTag(sceGifPacket* p)
{
    if (p->openGifTag < 0)
        return;
    Qword& tag = p->buffer[p->openGifTag];
    // The form sits in bits 58-59 and the register count in bits 60-63, where 0 means 16.
    uint32_t form = uint32_t((tag.lo >> 58) & 3);
    uint32_t registers = uint32_t((tag.lo >> 60) & 0xF);
    if (registers == 0)
        registers = 16;
    // PACKED uses one quadword per register, REGLIST two registers per quadword, IMAGE one
    // quadword per loop; e.g. REGLIST with 3 registers and 3 quadwords gives 6 / 3 = 2 loops.
    uint32_t loops = form == GIF_PACKED ? p->gifTagQwords / registers
                     : form == GIF_REGLIST ? (p->gifTagQwords * 2) / registers
                                           : p->gifTagQwords;
    tag.lo = (tag.lo & ~uint64_t(0x7FFF)) | (loops & 0x7FFF);
    p->openGifTag = -1;
    p->gifTagQwords = 0;
}

// A+D form: the value in the low half, the register address in the high half.
void sceGifPkAddGsAD(sceGifPacket* p, uint32_t address, uint64_t value) { addData(p, value, address); }

void sceGifPkAddQword(sceGifPacket* p, uint64_t lo, uint64_t hi) { addData(p, lo, hi); }

void sceGifPkImageRef(sceGifPacket* p, const void* data, uint32_t qwc)
{
    const Qword* q = static_cast<const Qword*>(data);
    while (qwc) {
        // Each run fits the 15-bit loop count and gets its own CNT tag carrying an IMAGE GIF tag,
        // then REF tags to the caller's data.
        uint32_t run = qwc < 32767 ? qwc : 32767;
        sceGifPkCnt(p);
        sceGifPkAddQword(p, gsGifTag(run, 0, 0, 0, GIF_IMAGE, 0), 0);
        sceGifPkRef(p, q, run);
        q += run;
        qwc -= run;
    }
}

int sceDmaReset(int)
{
    for (int i = 0; i < 10; ++i)
        channels[i] = sceDmaChan{0, i};
    // Also drops an unfinished GIF tag or image transfer.
    gsResetGifPath();
    return 0;
}

sceDmaChan* sceDmaGetChan(int id)
{
    if (id < 0 || id >= 10)
        return nullptr;
    // The id is set here too, so a channel works even if sceDmaReset was never called.
    channels[id].id = id;
    return &channels[id];
}

void sceDmaSend(sceDmaChan* channel, const void* chain)
{
    if (!channel || !chain)
        return;
    // Only the GIF channel feeds the packet interpreter; sends on the others do nothing.
    if (channel->id != DMA_CHANNEL_GIF) {
        if (!reportedChannel)
            std::printf("GS: DMA channel %d carries nothing to the GS here\n", channel->id);
        reportedChannel = true;
        return;
    }
    runChain(static_cast<const Qword*>(chain));
}

// Always 0: sceDmaSend has already run the whole chain before it returns.
int sceDmaSync(sceDmaChan*, int, int) { return 0; }
