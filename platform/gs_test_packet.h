// GS tests: register writes in one GIF packet, sent over the GIF channel.
#pragma once

#include <cstdint>

#include "gs.h"

template <int Qwords>
struct GifAdPacket {
    alignas(16) Qword buffer[Qwords];
    sceGifPacket p;
    GifAdPacket()
    {
        sceGifPkInit(&p, buffer, Qwords);
        sceGifPkCnt(&p);
        sceGifPkOpenGifTag(&p, gsGifTag(0, 1, 0, 0, GIF_PACKED, 1), GIF_REG_AD);
    }
    GifAdPacket& ad(uint32_t reg, uint64_t value)
    {
        sceGifPkAddGsAD(&p, reg, value);
        return *this;
    }
    void send()
    {
        sceGifPkEnd(&p);
        sceDmaSend(sceDmaGetChan(DMA_CHANNEL_GIF), p.buffer);
    }
};
