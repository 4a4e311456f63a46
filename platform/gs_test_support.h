// What the GS tests share: register writes in one GIF packet, and a fixture
// that starts each test from a powered-on GS drawing headless.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "gs.h"
#include "host.h"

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

class GsHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("TAK_CAPTURE");
        unsetenv("TAK_PASSES");
        setenv("TAK_VIDEO", "headless", 1);
        hostReloadSettings();
        gsPowerOn();
        gsDrawAlways(true);
        sceDmaReset(1);
    }
};
