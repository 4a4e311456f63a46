// Double buffer, vertical sync and the picture: the libgraph-like calls, the
// image transfers between host and GS memory, and the scan-out of each field
// into the 640 x 448 picture that the window shows and frame.png captures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>

#include "gs_internal.h"
#include "host.h"
#include "png_file.h"
#include "window.h"

namespace {

constexpr int kFieldWidth = kPictureWidth;
constexpr int kFieldHeight = kPictureHeight / 2;
// 59.94 fields a second.
constexpr std::chrono::nanoseconds kFieldPeriod{16683333};

uint32_t picture[kPictureWidth * kPictureHeight];
sceGsDispEnv shown{};     // display buffer of the field being scanned out
int fieldParity = 1;      // field being shown; the first vertical blank reports 0
bool started = false;
bool drawAlways = false;
std::chrono::steady_clock::time_point nextField{};

void captureWriter(const std::string& folder) { gsWriteCapture(folder.c_str()); }

void start()
{
    if (started)
        return;
    started = true;
    gsMemory();
    gsResetRegisters();
    hostAddCaptureWriter(captureWriter);
    // The next program finds GS memory as drawn.
    hostAddHandOverListener(gsDrawPutOff);
}

// The field that just ended: the display buffer's lines fill every second
// picture line of its parity.
void scanOutField()
{
    uint32_t* out = picture + fieldParity * kPictureWidth;
    if (shown.fbw == 0 || (shown.psm != GS_PSMCT32 && shown.psm != GS_PSMCT24)) {
        for (int y = 0; y < kFieldHeight; ++y, out += 2 * kPictureWidth)
            std::fill(out, out + kPictureWidth, 0xFF000000u);
        return;
    }
    const uint8_t* m = gsMemory();
    uint32_t stride = shown.fbw * 64 * 4;
    uint32_t address = shown.fbp * 8192u;
    for (int y = 0; y < kFieldHeight; ++y, out += 2 * kPictureWidth, address += stride) {
        if (address + kFieldWidth * 4 > kGsMemoryBytes) {
            std::fill(out, out + kPictureWidth, 0xFF000000u);
            continue;
        }
        // One pass: each pixel read from the frame, opaque, into the picture.
        const uint8_t* in = m + address;
        for (int x = 0; x < kFieldWidth; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, in + 4 * x, 4);
            out[x] = pixel | 0xFF000000u;
        }
    }
}

void paceField()
{
    auto now = std::chrono::steady_clock::now();
    // Far behind (a slow pass, a debugger stop): start counting afresh.
    if (nextField.time_since_epoch().count() == 0 || now > nextField + 4 * kFieldPeriod)
        nextField = now;
    else
        std::this_thread::sleep_until(nextField);
    nextField += kFieldPeriod;
}

// Shows the picture in a window (at the field pace) and ends the field;
// returns the parity of the field now shown.
int endField()
{
    if (hostVideo() == HostVideo::Window && windowOpen()) {
        paceField();
        windowShowField(picture, kPictureWidth, kPictureHeight);
    }
    hostFieldEnded();
    fieldParity ^= 1;
    return fieldParity;
}

void sendPacket(sceGifPacket& packet)
{
    sceGifPkEnd(&packet);
    sceDmaSend(sceDmaGetChan(DMA_CHANNEL_GIF), packet.buffer);
}

// Register part of an image transfer.
void transferRegisters(sceGifPacket& packet, uint64_t bitbltbuf, uint64_t trxpos, uint64_t trxreg,
                       uint64_t direction)
{
    sceGifPkCnt(&packet);
    sceGifPkOpenGifTag(&packet, gsGifTag(0, 0, 0, 0, GIF_PACKED, 1), GIF_REG_AD);
    sceGifPkAddGsAD(&packet, GS_BITBLTBUF, bitbltbuf);
    sceGifPkAddGsAD(&packet, GS_TRXPOS, trxpos);
    sceGifPkAddGsAD(&packet, GS_TRXREG, trxreg);
    sceGifPkAddGsAD(&packet, GS_TRXDIR, direction);
    sceGifPkCloseGifTag(&packet);
}

size_t imageBytes(const sceGsLoadImage* image)
{
    if (image->w <= 0 || image->h <= 0)
        return 0;
    return size_t(image->w) * size_t(image->h) * gsBytesPerPixel(image->format);
}

}  // namespace

void gsDrawAlways(bool on) { drawAlways = on; }

bool gsPictureWanted()
{
    return drawAlways || hostVideo() == HostVideo::Window || (!hostCaptureDir().empty() && hostRunEndsSoon());
}

void gsPowerOn()
{
    start();
    drawAlways = false;
    gsDrawGeneralPathOnly(false);
    gsZeroMemory();
    gsResetRegisters();
    // Opaque black: one row filled, then copied over the rest in doubling
    // blocks (a start comes often, the picture is large).
    std::fill(picture, picture + kPictureWidth, 0xFF000000u);
    for (size_t done = kPictureWidth, all = std::size(picture); done < all; done *= 2)
        std::memcpy(picture + done, picture, std::min(done, all - done) * sizeof picture[0]);
    shown = sceGsDispEnv{};
    fieldParity = 1;
    nextField = {};
}

const uint32_t* gsPicture() { return picture; }

void gsWriteCapture(const char* folder)
{
    std::string path = std::string(folder) + "/frame.png";
    if (!pngWrite(path.c_str(), picture, kPictureWidth, kPictureHeight))
        std::printf("GS: could not write %s\n", path.c_str());
}

void sceGsResetPath()
{
    start();
    gsResetGifPath();
}

int sceGsSyncPath(int, int) { return 0; }

int sceGsSyncV(int)
{
    start();
    // The field ends: what it put off is drawn.
    gsDrawPutOff();
    if (gsPictureWanted())
        scanOutField();
    gsKeptSpansFieldEnded();
    return endField();
}

void gsShowMovieField(const uint32_t* shownPicture)
{
    start();
    if (shownPicture && gsPictureWanted())
        std::memcpy(picture, shownPicture, sizeof picture);
    endField();
}

bool gsFieldDue()
{
    if (hostVideo() != HostVideo::Window || !windowOpen())
        return false;
    return std::chrono::steady_clock::now() >= nextField;
}

void sceGsSetDefDBuff(sceGsDBuff* db, int psm, int w, int h, int ztest, int zpsm, int clear)
{
    start();
    uint32_t bytesPerPixel = psm == GS_PSMCT16 ? 2 : 4;
    uint32_t pages = (uint32_t(w) * uint32_t(h) * bytesPerPixel + 8191) / 8192;
    uint32_t fbw = (uint32_t(w) + 63) / 64;
    sceGsDrawEnv1* draws[2] = {&db->draw0, &db->draw1};
    for (uint32_t i = 0; i < 2; ++i) {
        db->disp[i] = sceGsDispEnv{i * pages, fbw, uint32_t(psm)};
        sceGsDrawEnv1& d = *draws[i];
        d.width = w;
        d.height = h;
        d.frame1 = gsFrame(i * pages, fbw, uint32_t(psm), 0);
        // Depth writes are masked when depth testing is off.
        d.zbuf1 = uint64_t(2 * pages) | uint64_t(zpsm & 0xF) << 24 | uint64_t(ztest ? 0 : 1) << 32;
        d.test1 = ztest ? (uint64_t(1) << 16 | uint64_t(ztest & 3) << 17) : 0;
        d.scissor1 = gsScissor(0, uint64_t(w - 1), 0, uint64_t(h - 1));
        sceGsSetHalfOffset(&d, 2048, 2048, 0);
    }
    db->clear = clear;
}

void sceGsSetHalfOffset(sceGsDrawEnv1* draw, int cx, int cy, int halfLine)
{
    uint64_t ofx = uint64_t((cx - draw->width / 2) << 4);
    uint64_t ofy = uint64_t(((cy - draw->height / 2) << 4) + (halfLine ? 8 : 0));
    draw->xyoffset1 = gsXyOffset(ofx & 0xFFFF, ofy & 0xFFFF);
}

int sceGsSwapDBuff(sceGsDBuff* db, int id)
{
    start();
    int next = id & 1;
    shown = db->disp[next ^ 1];
    const sceGsDrawEnv1& d = next ? db->draw1 : db->draw0;
    Qword buffer[16];
    sceGifPacket packet;
    sceGifPkInit(&packet, buffer, 16);
    sceGifPkCnt(&packet);
    sceGifPkOpenGifTag(&packet, gsGifTag(0, 1, 0, 0, GIF_PACKED, 1), GIF_REG_AD);
    sceGifPkAddGsAD(&packet, GS_FRAME_1, d.frame1);
    sceGifPkAddGsAD(&packet, GS_ZBUF_1, d.zbuf1);
    sceGifPkAddGsAD(&packet, GS_XYOFFSET_1, d.xyoffset1);
    sceGifPkAddGsAD(&packet, GS_SCISSOR_1, d.scissor1);
    sceGifPkAddGsAD(&packet, GS_TEST_1, d.test1);
    if (db->clear) {
        // A black sprite over the whole buffer.
        uint64_t ofx = d.xyoffset1 & 0xFFFF, ofy = (d.xyoffset1 >> 32) & 0xFFFF;
        sceGifPkAddGsAD(&packet, GS_PRIM, gsPrim(GS_PRIM_SPRITE, 0, 0, 0));
        sceGifPkAddGsAD(&packet, GS_RGBAQ, gsRgbaq(0, 0, 0, 0x80));
        sceGifPkAddGsAD(&packet, GS_XYZ2, gsXyz(ofx, ofy, 0));
        sceGifPkAddGsAD(&packet, GS_XYZ2, gsXyz(ofx + (uint64_t(d.width) << 4), ofy + (uint64_t(d.height) << 4), 0));
    }
    sendPacket(packet);
    return 0;
}

void sceGsSetDefLoadImage(sceGsLoadImage* image, int block, int bufferWidth, int format, int x, int y, int w,
                          int h)
{
    *image = sceGsLoadImage{uint32_t(block), uint32_t(bufferWidth), uint32_t(format), x, y, w, h};
}

void sceGsSetDefStoreImage(sceGsStoreImage* image, int block, int bufferWidth, int format, int x, int y,
                           int w, int h)
{
    sceGsSetDefLoadImage(image, block, bufferWidth, format, x, y, w, h);
}

int sceGsExecLoadImage(sceGsLoadImage* image, const void* data)
{
    start();
    size_t bytes = imageBytes(image);
    if (!bytes || !data)
        return 0;
    // Room for the registers and the image pieces of all of GS memory.
    Qword buffer[64];
    Qword tail{0, 0};
    sceGifPacket packet;
    sceGifPkInit(&packet, buffer, 64);
    transferRegisters(packet, gsBitBltBuf(0, 0, 0, image->block, image->bufferWidth, image->format), gsTrxPos(0, 0, uint64_t(image->x), uint64_t(image->y)),
                      gsTrxReg(uint64_t(image->w), uint64_t(image->h)), GS_TRX_HOST_TO_LOCAL);
    // Whole quadwords by reference; a last partial quadword travels in the chain.
    const uint8_t* p = static_cast<const uint8_t*>(data);
    sceGifPkImageRef(&packet, p, uint32_t(bytes / 16));
    p += bytes / 16 * 16;
    if (bytes % 16) {
        std::memcpy(&tail, p, bytes % 16);
        sceGifPkCnt(&packet);
        sceGifPkAddQword(&packet, gsGifTag(1, 0, 0, 0, GIF_IMAGE, 0), 0);
        sceGifPkAddQword(&packet, tail.lo, tail.hi);
    }
    sendPacket(packet);
    return 0;
}

int sceGsExecStoreImage(sceGsStoreImage* image, void* data)
{
    start();
    size_t bytes = imageBytes(image);
    if (!bytes || !data)
        return 0;
    Qword buffer[16];
    sceGifPacket packet;
    sceGifPkInit(&packet, buffer, 16);
    transferRegisters(packet, gsBitBltBuf(image->block, image->bufferWidth, image->format, 0, 0, 0), gsTrxPos(uint64_t(image->x), uint64_t(image->y), 0, 0),
                      gsTrxReg(uint64_t(image->w), uint64_t(image->h)), GS_TRX_LOCAL_TO_HOST);
    sendPacket(packet);
    if (gsReadTransfer(data, bytes) != bytes)
        std::printf("GS: image read was short\n");
    return 0;
}
