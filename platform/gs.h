// Graphics Synthesizer stand-in: GS local memory, the GIF DMA path with its
// packet interpreter, the double-buffered television frame and the picture a
// person (window) or a capture (frame.png) sees.
//
// How the front end uses it:
//   sceGsResetPath(); sceDmaReset(1);                 // start-up
//   sceGsSetDefDBuff(&db, GS_PSMCT32, 640, 224, ...); // two 640 x 224 buffers
//   build a packet with sceGifPk* (register writes, image transfers, sprites)
//   sceDmaSend(sceDmaGetChan(2), packet.buffer); sceGsSyncPath(0, 0);
//   field = sceGsSyncV(0); sceGsSetHalfOffset(...); sceGsSwapDBuff(&db, frame);
//
// GS local memory (4 MB) survives an execv: it lives in a memory file whose
// descriptor number is named in the environment variable TAK_GS_MEMORY. A
// program started without that variable gets fresh, zeroed memory (power-on).
//
// Memory layout of images: the stand-in keeps pixels linear within a buffer
// (byte address = block x 256 + (y x bufferWidth x 64 + x) x bytesPerPixel),
// which is its own choice; every transfer and every texture read uses the same
// rule, so what is stored is read back the same way.
//
// Everything runs synchronously: a DMA send has been fully interpreted when it
// returns, so the path is always idle.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- Memory -----------------------------------------------------------------

constexpr size_t kGsMemoryBytes = 4u * 1024u * 1024u;
constexpr uint32_t kGsBlockBytes = 256;
constexpr const char* kGsMemoryVariable = "TAK_GS_MEMORY";

// The 4 MB of GS local memory (mapped on first use), with every sprite sent
// so far drawn.
uint8_t* gsLocalMemory();
// Power-on: fresh zeroed memory, registers, double buffer, picture and field
// counter reset. Tests call it in SetUp.
void gsPowerOn();
// True when GS memory is the memory file that the program which executed this
// one left: only then does it hold what that program parked there. False when
// it started fresh (power-on, or the memory file did not come over: none could
// be made, as under a small file-size limit, or TAK_GS_MEMORY named none).
bool gsMemoryCameOver();

// ---- The picture --------------------------------------------------------------

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 448;
// Each field of the television frame (640 x 224) fills every second line of
// the picture: even fields lines 0, 2, 4 ..., odd fields lines 1, 3, 5 ...
// Pixels are 32-bit with bytes red, green, blue, 255 in memory order.
const uint32_t* gsPicture();
// Writes frame.png of the last picture into `folder` (the capture writer).
void gsWriteCapture(const char* folder);

// The picture is drawn only where someone can see it: in a window, and in a
// captured run (TAK_CAPTURE) for its last fields, those that frame.png keeps
// (host.h: hostRunEndsSoon; the front end draws every frame afresh into a
// buffer that its swap clears). Otherwise a headless run skips rasterizing
// sprites and scanning out fields; register writes, palette loads and image
// transfers still happen, so GS memory outside the frame buffers is the same
// either way. Tests and benches that look at the picture or the frame buffers
// switch drawing on; power-on switches it off again.
void gsDrawAlways(bool on);
bool gsPictureWanted();
// Tests: every sprite drawn pixel by pixel on the general path, as the fast
// paths for common sprites (fills, copies, unfiltered and filtered textures)
// must draw it too (power-on switches it off again); and the count of sprites
// drawn on a fast path so far.
void gsDrawGeneralPathOnly(bool on);
long gsFastPathSprites();

// ---- Pixel formats and registers -------------------------------------------------

enum GsPixelFormat : uint32_t {
    GS_PSMCT32 = 0x00,
    GS_PSMCT24 = 0x01,
    GS_PSMCT16 = 0x02,
    GS_PSMT8 = 0x13,
    GS_PSMZ32 = 0x30,
    GS_PSMZ24 = 0x31,
};

// GS register addresses (the A+D form of a GIF packet writes them).
enum GsRegister : uint32_t {
    GS_PRIM = 0x00,
    GS_RGBAQ = 0x01,
    GS_UV = 0x03,
    GS_XYZ2 = 0x05,
    GS_TEX0_1 = 0x06,
    GS_CLAMP_1 = 0x08,
    GS_TEX1_1 = 0x14,
    GS_XYOFFSET_1 = 0x18,
    GS_PRMODECONT = 0x1A,
    GS_TEXA = 0x3B,
    GS_TEXFLUSH = 0x3F,
    GS_SCISSOR_1 = 0x40,
    GS_ALPHA_1 = 0x42,
    GS_DTHE = 0x45,
    GS_COLCLAMP = 0x46,
    GS_TEST_1 = 0x47,
    GS_FRAME_1 = 0x4C,
    GS_ZBUF_1 = 0x4E,
    GS_BITBLTBUF = 0x50,
    GS_TRXPOS = 0x51,
    GS_TRXREG = 0x52,
    GS_TRXDIR = 0x53,
    GS_FINISH = 0x61,
};

// Register values, packed as the GS reads them.
constexpr uint64_t gsPrim(uint64_t type, uint64_t textured, uint64_t blend, uint64_t uvCoordinates)
{
    return type | textured << 4 | blend << 6 | uvCoordinates << 8;
}
constexpr uint64_t GS_PRIM_SPRITE = 6;
constexpr uint64_t gsUv(uint64_t u, uint64_t v) { return (u & 0x3FFF) | (v & 0x3FFF) << 16; }
constexpr uint64_t gsXyz(uint64_t x, uint64_t y, uint64_t z)
{
    return (x & 0xFFFF) | (y & 0xFFFF) << 16 | (z & 0xFFFFFFFF) << 32;
}
constexpr uint64_t gsRgbaq(uint64_t r, uint64_t g, uint64_t b, uint64_t a)
{
    return r | g << 8 | b << 16 | a << 24 | uint64_t(0x3F800000) << 32;
}
// TEX0: base block, buffer width (/64), format, log2 size, colour-component
// (1 = RGBA), function (1 = decal), palette block, palette format, palette
// layout (csm 0 = CSM1), palette offset, palette load control.
constexpr uint64_t gsTex0(uint64_t tbp, uint64_t tbw, uint64_t psm, uint64_t tw, uint64_t th,
                          uint64_t tcc, uint64_t tfx, uint64_t cbp, uint64_t cpsm, uint64_t csm,
                          uint64_t csa, uint64_t cld)
{
    return tbp | tbw << 14 | psm << 20 | tw << 26 | th << 30 | tcc << 34 | tfx << 35 | cbp << 37 |
           cpsm << 51 | csm << 55 | csa << 56 | cld << 61;
}
constexpr uint64_t GS_TFX_DECAL = 1;
// TEX1: magnification and minification filters (1 = bilinear).
constexpr uint64_t gsTex1(uint64_t mmag, uint64_t mmin) { return mmag << 5 | mmin << 6; }
// CLAMP: wrap modes (1 = clamp) in u and v.
constexpr uint64_t gsClamp(uint64_t wms, uint64_t wmt) { return wms | wmt << 2; }
constexpr uint64_t GS_WRAP_REPEAT = 0, GS_WRAP_CLAMP = 1;
// ALPHA: ((A - B) x C) >> 7 + D; A, B, D: 0 source, 1 frame, 2 zero;
// C: 0 source alpha, 1 frame alpha, 2 fixed.
constexpr uint64_t gsAlpha(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint64_t fix)
{
    return a | b << 2 | c << 4 | d << 6 | fix << 32;
}
constexpr uint64_t gsBitBltBuf(uint64_t sbp, uint64_t sbw, uint64_t spsm, uint64_t dbp, uint64_t dbw,
                               uint64_t dpsm)
{
    return sbp | sbw << 16 | spsm << 24 | dbp << 32 | dbw << 48 | dpsm << 56;
}
constexpr uint64_t gsTrxPos(uint64_t ssax, uint64_t ssay, uint64_t dsax, uint64_t dsay)
{
    return ssax | ssay << 16 | dsax << 32 | dsay << 48;
}
constexpr uint64_t gsTrxReg(uint64_t w, uint64_t h) { return w | h << 32; }
// TRXDIR: 0 host to local memory, 1 local memory to host.
constexpr uint64_t GS_TRX_HOST_TO_LOCAL = 0, GS_TRX_LOCAL_TO_HOST = 1;
constexpr uint64_t gsFrame(uint64_t fbp, uint64_t fbw, uint64_t psm, uint64_t mask)
{
    return fbp | fbw << 16 | psm << 24 | mask << 32;
}
constexpr uint64_t gsXyOffset(uint64_t ofx, uint64_t ofy) { return ofx | ofy << 32; }
constexpr uint64_t gsScissor(uint64_t x0, uint64_t x1, uint64_t y0, uint64_t y1)
{
    return x0 | x1 << 16 | y0 << 32 | y1 << 48;
}

// ---- 128-bit transfer units, GIF tags -----------------------------------------------

struct alignas(16) Qword {
    uint64_t lo;
    uint64_t hi;
};

// GIF tag: nloop, end of packet, PRIM preset, data form, register count.
enum GifForm : uint64_t { GIF_PACKED = 0, GIF_REGLIST = 1, GIF_IMAGE = 2 };
constexpr uint64_t gsGifTag(uint64_t nloop, uint64_t eop, uint64_t pre, uint64_t prim, uint64_t form,
                            uint64_t nreg)
{
    return (nloop & 0x7FFF) | eop << 15 | pre << 46 | (prim & 0x7FF) << 47 | form << 58 |
           (nreg & 0xF) << 60;
}
// The register descriptor of the address-plus-data form.
constexpr uint64_t GIF_REG_AD = 0xE;

// ---- DMA tags (source chain) ------------------------------------------------------------
// Lower 64 bits: quadword count (bits 0-15), id (bits 28-30). The host keeps
// the full 64-bit address of REF, REFE and NEXT in the upper 64 bits of the
// tag, which the GIF channel does not transfer.
enum DmaTagId : uint64_t {
    DMA_REFE = 0,
    DMA_CNT = 1,
    DMA_NEXT = 2,
    DMA_REF = 3,
    DMA_END = 7,
};
constexpr uint64_t dmaTag(uint64_t qwc, uint64_t id) { return (qwc & 0xFFFF) | id << 28; }

// ---- Packets (GIF packets in a DMA chain) --------------------------------------------------

struct sceGifPacket {
    Qword* buffer = nullptr;  // start of the chain (what sceDmaSend receives)
    uint32_t capacity = 0;    // quadwords
    uint32_t size = 0;        // quadwords written
    int32_t openDmaTag = -1;  // open CNT tag whose count grows with the data
    int32_t openGifTag = -1;  // open GIF tag whose loop count grows with the data
    uint32_t gifTagQwords = 0;  // data quadwords added under the open GIF tag
    bool overflow = false;    // a write did not fit; the packet is ended early
};

// Starts a packet in `buffer` (quadwords, 16-byte aligned).
void sceGifPkInit(sceGifPacket* packet, Qword* buffer, uint32_t capacity);
void sceGifPkReset(sceGifPacket* packet);
// Opens a CNT DMA tag: the data added next travels inside the chain.
void sceGifPkCnt(sceGifPacket* packet);
// Appends `qwc` quadwords at `data` by reference (read in place when sent).
void sceGifPkRef(sceGifPacket* packet, const void* data, uint32_t qwc);
// Ends the chain (END tag).
void sceGifPkEnd(sceGifPacket* packet);
// GIF tags in the open CNT: the loop count is filled in when closed.
void sceGifPkOpenGifTag(sceGifPacket* packet, uint64_t tag, uint64_t registers);
void sceGifPkCloseGifTag(sceGifPacket* packet);
// One address-plus-data register write in the open A+D GIF tag.
void sceGifPkAddGsAD(sceGifPacket* packet, uint32_t address, uint64_t value);
// One raw quadword in the open CNT.
void sceGifPkAddQword(sceGifPacket* packet, uint64_t lo, uint64_t hi);
// Image data for a started transfer, sent by reference: GIF image tags of at
// most 32767 quadwords (the loop count of one tag), each followed by a REF.
void sceGifPkImageRef(sceGifPacket* packet, const void* data, uint32_t qwc);

// ---- DMA controller --------------------------------------------------------------------------

struct sceDmaChan {
    uint32_t chcr = 0;  // channel control; bit 6 = tag transfer enable
    int32_t id = 0;
};
constexpr uint32_t DMA_CHCR_TTE = 1u << 6;
constexpr int DMA_CHANNEL_VIF1 = 1;
constexpr int DMA_CHANNEL_GIF = 2;

int sceDmaReset(int mode);
// Channels 0 to 9; null for any other id.
sceDmaChan* sceDmaGetChan(int id);
// Runs a source chain starting at `chain`. On the GIF channel the data goes to
// the GS packet interpreter; other channels carry nothing to the GS here.
void sceDmaSend(sceDmaChan* channel, const void* chain);
// Waits until the channel is idle; returns 0.
int sceDmaSync(sceDmaChan* channel, int mode, int timeout);

// ---- libgraph-like calls ------------------------------------------------------------------------

// Resets the GIF path (drops any unfinished packet or transfer).
void sceGsResetPath();
// Waits until the GS path is idle; returns 0.
int sceGsSyncPath(int mode, int timeout);
// Waits for the next vertical blank and returns the field now shown: 0 even,
// 1 odd. In a window it keeps the 59.94 Hz pace and shows the picture;
// headless it does not wait. Either way it ends the field (hostFieldEnded).
int sceGsSyncV(int mode);

struct sceGsDrawEnv1 {
    uint64_t frame1;
    uint64_t zbuf1;
    uint64_t xyoffset1;
    uint64_t scissor1;
    uint64_t test1;
    int32_t width;   // buffer size, for the half offset
    int32_t height;
};
struct sceGsDispEnv {
    uint32_t fbp;  // display buffer, in 2048-word pages
    uint32_t fbw;
    uint32_t psm;
};
struct sceGsDBuff {
    sceGsDispEnv disp[2];
    sceGsDrawEnv1 draw0;
    sceGsDrawEnv1 draw1;
    int32_t clear;  // clear the next drawing buffer to black at every swap
};

// Two buffers of w x h at the bottom of GS memory, followed by the depth buffer.
void sceGsSetDefDBuff(sceGsDBuff* db, int psm, int w, int h, int ztest, int zpsm, int clear);
// Puts the drawing origin at the centre (cx, cy) minus half the buffer; adds
// half a line when `halfLine` is nonzero (interlace).
void sceGsSetHalfOffset(sceGsDrawEnv1* draw, int cx, int cy, int halfLine);
// Frame `id`: shows the buffer drawn last and draws into buffer id & 1 with
// environment draw0 (even id) or draw1 (odd id), cleared when asked. Returns 0.
int sceGsSwapDBuff(sceGsDBuff* db, int id);

struct sceGsLoadImage {
    uint32_t block;
    uint32_t bufferWidth;  // in 64-pixel units
    uint32_t format;
    int32_t x, y, w, h;
};
using sceGsStoreImage = sceGsLoadImage;
void sceGsSetDefLoadImage(sceGsLoadImage* image, int block, int bufferWidth, int format, int x, int y,
                          int w, int h);
// Sends w x h pixels from `data` to GS memory; returns 0.
int sceGsExecLoadImage(sceGsLoadImage* image, const void* data);
void sceGsSetDefStoreImage(sceGsStoreImage* image, int block, int bufferWidth, int format, int x,
                           int y, int w, int h);
// Reads w x h pixels from GS memory into `data`; returns 0.
int sceGsExecStoreImage(sceGsStoreImage* image, void* data);
