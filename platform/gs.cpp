// The GS packet interpreter: GIF tags (packed, register list and image
// forms), register writes, image transfers between host and GS memory, the
// palette load, and sprites drawn into the frame buffer with the texture,
// filter, wrap and blend settings of the registers.
//
// Only what the front end draws is rasterized: sprites, flat or textured from
// 8-bit indexed (32- or 16-bit palette, CSM1 layout), 16-bit or 32-bit
// textures, into a 32-bit frame. Other primitives are dropped with one
// diagnostic line. The depth buffer is neither tested nor written: the front
// end draws everything at depth 1 with the test "greater or equal" over a
// buffer cleared to 0, which always passes. The sprites drawn every field
// (fills, filtered pictures, copies) take fast paths that give the general
// path's pixels.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "gs_internal.h"

namespace {

constexpr uint32_t kAddressMask = uint32_t(kGsMemoryBytes - 1);
constexpr int kMaxSpan = 2048;  // widest span the registers can describe

struct Vertex {
    int32_t x, y;     // 12.4 primitive coordinates
    int32_t u, v;     // 10.4 texel coordinates
    uint32_t colour;  // RGBA of RGBAQ
};

struct GifTagState {
    bool active = false;
    uint32_t form = 0;
    uint32_t loopsLeft = 0;
    uint32_t registerCount = 0;
    uint32_t registerIndex = 0;
    uint64_t descriptors = 0;
};

struct Transfer {
    bool active = false;
    uint32_t block = 0;
    uint32_t bufferPixels = 0;  // buffer width in pixels
    uint32_t bytesPerPixel = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t row = 0;       // current row of the rectangle
    uint32_t rowByte = 0;  // bytes of the current row done
    bool reported = false;
};

struct GsState {
    uint64_t registers[0x80];
    GifTagState gif;
    Transfer transfer;
    Vertex queue[2];
    int queued = 0;
    uint32_t clut[256];  // palette by colour index, loaded by TEX0 writes
    uint32_t clutBlock = ~0u;
    uint32_t reportedPrimitives = 0;  // one line per kind of unsupported input
};

GsState gs;

void reportOnce(uint32_t bit, const char* text, unsigned value)
{
    if (gs.reportedPrimitives & bit)
        return;
    gs.reportedPrimitives |= bit;
    std::printf("GS: %s %u\n", text, value);
}

uint32_t field(uint64_t value, int shift, int bits)
{
    return uint32_t((value >> shift) & ((uint64_t(1) << bits) - 1));
}

uint8_t* memory() { return gsMemory(); }

// Byte address of pixel (x, y) of a linear buffer.
uint32_t pixelAddress(uint32_t block, uint32_t bufferPixels, uint32_t bytesPerPixel, int64_t x, int64_t y)
{
    int64_t a = int64_t(block) * kGsBlockBytes + (y * bufferPixels + x) * bytesPerPixel;
    return uint32_t(a) & kAddressMask;
}

// Copies `n` bytes between host and GS memory at `address`, wrapping at the
// top of GS memory as the GS address counter does.
void copyToGs(uint32_t address, const uint8_t* data, size_t n)
{
    uint8_t* m = memory();
    while (n) {
        size_t run = std::min<size_t>(n, kGsMemoryBytes - address);
        gsDrawPutOffOver(address, address + run);
        std::memcpy(m + address, data, run);
        data += run;
        n -= run;
        address = 0;
    }
}

void copyFromGs(uint32_t address, uint8_t* data, size_t n)
{
    const uint8_t* m = memory();
    while (n) {
        size_t run = std::min<size_t>(n, kGsMemoryBytes - address);
        std::memcpy(data, m + address, run);
        data += run;
        n -= run;
        address = 0;
    }
}

uint32_t colour16To32(uint32_t c, uint32_t alpha0, uint32_t alpha1)
{
    uint32_t r = (c & 31) << 3, g = ((c >> 5) & 31) << 3, b = ((c >> 10) & 31) << 3;
    uint32_t a = (c & 0x8000) ? alpha1 : alpha0;
    return r | g << 8 | b << 16 | a << 24;
}

uint32_t texaAlpha0() { return field(gs.registers[GS_TEXA], 0, 8); }
uint32_t texaAlpha1() { return field(gs.registers[GS_TEXA], 32, 8); }

// ---- Palette -------------------------------------------------------------------

void loadClut(uint64_t tex0)
{
    uint32_t psm = field(tex0, 20, 6);
    uint32_t cbp = field(tex0, 37, 14);
    uint32_t cpsm = field(tex0, 51, 4);
    uint32_t csm = field(tex0, 55, 1);
    uint32_t cld = field(tex0, 61, 3);
    bool load = cld == 1 || cld == 2 || cld == 3 || ((cld == 4 || cld == 5) && cbp != gs.clutBlock);
    if (!load || psm != GS_PSMT8)
        return;
    if (csm != 0) {
        reportOnce(1u << 0, "palette layout not drawn: CSM", csm + 1);
        return;
    }
    gs.clutBlock = cbp;
    // The palette image: 16 rows of a 64-pixel-wide buffer.
    const uint64_t clutStart = uint64_t(cbp) * kGsBlockBytes, clutEnd = clutStart + 16 * 64 * 4;
    gsDrawPutOffOver(clutStart, clutEnd);
    if (clutEnd > kGsMemoryBytes)  // past the top: from the bottom on
        gsDrawPutOffOver(0, clutEnd - kGsMemoryBytes);
    const uint8_t* m = memory();
    for (uint32_t i = 0; i < 256; ++i) {
        // CSM1: a 256-colour palette is a 16 x 16 image whose position p holds
        // colour index p with bits 3 and 4 exchanged.
        uint32_t p = (i & ~0x18u) | ((i & 0x08u) << 1) | ((i & 0x10u) >> 1);
        uint32_t x = p & 15, y = p >> 4;
        if (cpsm == GS_PSMCT32 || cpsm == GS_PSMCT24) {
            uint32_t c;
            std::memcpy(&c, m + pixelAddress(cbp, 64, 4, x, y), 4);
            gs.clut[i] = cpsm == GS_PSMCT24 ? (c & 0xFFFFFF) | texaAlpha0() << 24 : c;
        } else {
            uint16_t c;
            std::memcpy(&c, m + pixelAddress(cbp, 64, 2, x, y), 2);
            gs.clut[i] = colour16To32(c, texaAlpha0(), texaAlpha1());
        }
    }
}

// ---- Image transfers ------------------------------------------------------------

void startTransfer(uint32_t direction)
{
    Transfer& t = gs.transfer;
    t = Transfer{};
    if (direction != GS_TRX_HOST_TO_LOCAL)
        return;  // local-to-host reads go through gsReadTransfer
    uint64_t blt = gs.registers[GS_BITBLTBUF];
    uint64_t pos = gs.registers[GS_TRXPOS];
    uint64_t reg = gs.registers[GS_TRXREG];
    uint32_t psm = field(blt, 56, 6);
    t.bytesPerPixel = gsBytesPerPixel(psm);
    if (!t.bytesPerPixel) {
        reportOnce(1u << 1, "image transfer format not supported:", psm);
        return;
    }
    t.block = field(blt, 32, 14);
    t.bufferPixels = field(blt, 48, 6) * 64;
    t.x = int32_t(field(pos, 32, 11));
    t.y = int32_t(field(pos, 48, 11));
    t.width = int32_t(field(reg, 0, 12));
    t.height = int32_t(field(reg, 32, 12));
    t.active = t.width > 0 && t.height > 0;
}

void transferData(const uint8_t* data, size_t n)
{
    Transfer& t = gs.transfer;
    const uint32_t rowBytes = uint32_t(t.width) * t.bytesPerPixel;
    // Rows as wide as the buffer lie end to end in GS memory: they go in one
    // copy.
    const bool endToEnd = uint32_t(t.width) == t.bufferPixels;
    while (n && t.active) {
        const size_t rowsLeft = endToEnd ? size_t(t.height - t.row) : 1;
        size_t run = std::min<size_t>(n, rowsLeft * rowBytes - t.rowByte);
        uint32_t a = pixelAddress(t.block, t.bufferPixels, t.bytesPerPixel, t.x, t.y + t.row) + t.rowByte;
        copyToGs(a & kAddressMask, data, run);
        data += run;
        n -= run;
        const size_t done = t.rowByte + run;
        t.row += int32_t(done / rowBytes);
        t.rowByte = uint32_t(done % rowBytes);
        if (t.row == t.height)
            t.active = false;
    }
}

// ---- Sprites ------------------------------------------------------------------------

enum class Texel { Flat, Indexed8, Colour16, Colour32 };
enum class Blend { Off, SourceOverFrame, General };

struct SpriteSetup {
    int32_t x0, x1, y0, y1;  // pixels to draw, x1 and y1 exclusive
    uint32_t frameBase;      // byte address of frame pixel (0, 0)
    uint32_t framePixels;    // frame buffer width in pixels
    uint32_t frameMask;      // FBMSK: bits kept from the frame
    uint32_t flatColour;
    bool textureAlpha;       // TCC: alpha from the texture, else from RGBAQ
    bool modulate;           // TFX modulate instead of decal
    uint32_t blendA, blendB, blendC, blendD, blendFix;
    bool clampColour;
    GsSpriteKey key;  // what decides the pixels, taps and colours
    // Per column and row of the span: texel x (or row offset) of the two
    // filter taps and the 1/16 fraction between them.
    uint32_t colFirst[kMaxSpan], colSecond[kMaxSpan], colFraction[kMaxSpan];
    uint32_t rowFirst[kMaxSpan], rowSecond[kMaxSpan], rowFraction[kMaxSpan];
    // Bytes of texels the taps read: the lowest and highest row address, and
    // the columns [columnStart, columnEnd) read in each row.
    uint32_t rowLowest, rowHighest, columnStart, columnEnd;
};

SpriteSetup sprite;

uint32_t wrap(int32_t t, uint32_t size, uint32_t mode, uint32_t minimum, uint32_t maximum)
{
    switch (mode) {
    case GS_WRAP_REPEAT: return uint32_t(t) & (size - 1);
    case GS_WRAP_CLAMP: return uint32_t(std::clamp<int32_t>(t, 0, int32_t(size) - 1));
    case 2: return uint32_t(std::clamp<int32_t>(t, int32_t(minimum), int32_t(maximum)));
    default: return (uint32_t(t) & minimum) | maximum;
    }
}

// Texel coordinates (1/16) along a span of pixels, as filter taps.
void spanTaps(int32_t first, int32_t last, int32_t p0, int32_t p1, int32_t t0, int32_t t1, bool bilinear,
              uint32_t size, uint32_t mode, uint32_t minimum, uint32_t maximum, uint32_t* tapA,
              uint32_t* tapB, uint32_t* fraction)
{
    // t0 + (16p - p0) x (t1 - t0) / span, the quotient rounded towards
    // zero, stepped along p: the quotient of |(16p - p0) x (t1 - t0)| and its
    // remainder grow by those of 16 x |t1 - t0| at each pixel. The first
    // pixel lies at or right of p0, so that the product never changes sign.
    const int64_t span = p1 - p0;
    const int64_t sign = t1 < t0 ? -1 : 1, step = 16 * sign * (int64_t(t1) - t0);
    const int64_t product = (int64_t(first) * 16 - p0) * sign * (int64_t(t1) - t0);
    int64_t quotient = product / span, remainder = product % span;
    const int64_t stepQuotient = step / span, stepRemainder = step % span;
    for (int32_t p = first; p < last; ++p) {
        const int64_t t = t0 + sign * quotient;
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= span)
            ++quotient, remainder -= span;
        int i = p - first;
        if (bilinear) {
            int64_t s = t - 8;  // texel centres lie half a texel in
            int32_t whole = int32_t(s >> 4);
            tapA[i] = wrap(whole, size, mode, minimum, maximum);
            tapB[i] = wrap(whole + 1, size, mode, minimum, maximum);
            fraction[i] = uint32_t(s & 15);
        } else {
            tapA[i] = tapB[i] = wrap(int32_t(t >> 4), size, mode, minimum, maximum);
            fraction[i] = 0;
        }
    }
}

inline uint32_t bilinearMix(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, uint32_t fu, uint32_t fv)
{
    uint32_t w00 = (16 - fu) * (16 - fv), w01 = fu * (16 - fv), w10 = (16 - fu) * fv, w11 = fu * fv;
    constexpr uint32_t m = 0x00FF00FF;
    uint32_t rb = ((c00 & m) * w00 + (c01 & m) * w01 + (c10 & m) * w10 + (c11 & m) * w11) >> 8;
    uint32_t ag = (((c00 >> 8) & m) * w00 + ((c01 >> 8) & m) * w01 + ((c10 >> 8) & m) * w10 +
                   ((c11 >> 8) & m) * w11) >> 8;
    return (rb & m) | (ag & m) << 8;
}

inline int32_t blendChannel(int32_t a, int32_t b, int32_t c, int32_t d, bool clampColour)
{
    int32_t v = (((a - b) * c) >> 7) + d;
    return clampColour ? std::clamp(v, 0, 255) : (v & 0xFF);
}

inline uint32_t channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

uint32_t blendGeneral(uint32_t source, uint32_t frame)
{
    const SpriteSetup& s = sprite;
    uint32_t as = source >> 24;
    uint32_t out = as << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        int32_t cs = int32_t(channel(source, shift)), cd = int32_t(channel(frame, shift));
        int32_t pick[3] = {cs, cd, 0};
        int32_t coefficient[3] = {int32_t(as), int32_t(frame >> 24), int32_t(s.blendFix)};
        int32_t a = pick[std::min(s.blendA, 2u)], b = pick[std::min(s.blendB, 2u)];
        int32_t c = coefficient[std::min(s.blendC, 2u)], d = pick[std::min(s.blendD, 2u)];
        out |= uint32_t(blendChannel(a, b, c, d, s.clampColour)) << shift;
    }
    return out;
}

// Source over frame by the source alpha, the blend the front end uses.
inline uint32_t blendSourceOver(uint32_t source, uint32_t frame, bool clampColour)
{
    uint32_t as = source >> 24;
    if (as <= 128) {
        // d + ((s - d) x a >> 7) equals (d x (128 - a) + s x a) >> 7 (d x 128
        // is a whole multiple of 128), which two channels at a time can do:
        // the frame's colour at a = 0, the source at a = 128.
        constexpr uint32_t m = 0x00FF00FF;
        uint32_t keep = 128 - as;
        uint32_t rb = (((frame & m) * keep + (source & m) * as) >> 7) & m;
        uint32_t g = ((((frame >> 8) & 0xFF) * keep + ((source >> 8) & 0xFF) * as) >> 7) & 0xFF;
        return rb | g << 8 | as << 24;
    }
    uint32_t out = as << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(blendChannel(int32_t(channel(source, shift)), int32_t(channel(frame, shift)),
                                     int32_t(as), int32_t(channel(frame, shift)), clampColour))
               << shift;
    return out;
}

template <Texel kind>
inline uint32_t fetch(const uint8_t* m, uint32_t address)
{
    if constexpr (kind == Texel::Indexed8) {
        return m[address & kAddressMask];
    } else if constexpr (kind == Texel::Colour16) {
        uint16_t c;
        std::memcpy(&c, m + (address & kAddressMask), 2);
        return c;
    } else {
        uint32_t c;
        std::memcpy(&c, m + (address & kAddressMask), 4);
        return c;
    }
}

template <Texel kind>
inline uint32_t toColour(uint32_t raw, uint32_t alpha0, uint32_t alpha1)
{
    if constexpr (kind == Texel::Indexed8)
        return gs.clut[raw];
    else if constexpr (kind == Texel::Colour16)
        return colour16To32(raw, alpha0, alpha1);
    else
        return raw;
}

// The texture function and the alpha source, taken from the sprite once per
// sprite: the drawing loops keep them in locals.
struct Shading {
    bool modulate;
    bool textureAlpha;
    uint32_t flatColour;
};

Shading shadingOf(const SpriteSetup& s) { return {s.modulate, s.textureAlpha, s.flatColour}; }

// A texel's colour after the texture function and the alpha source.
inline uint32_t shade(uint32_t source, const Shading& shading)
{
    if (shading.modulate) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= std::min<uint32_t>(255, (channel(source, shift) * channel(shading.flatColour, shift)) >> 7)
                   << shift;
        source = out;
    }
    if (!shading.textureAlpha)
        source = (source & 0x00FFFFFF) | (shading.flatColour & 0xFF000000);
    return source;
}

template <Blend blend>
inline uint32_t blendOver(uint32_t source, uint32_t frame, bool clampColour)
{
    if constexpr (blend == Blend::SourceOverFrame)
        return blendSourceOver(source, frame, clampColour);
    else if constexpr (blend == Blend::General)
        return blendGeneral(source, frame);
    else
        return source;
}

// The bilinear filter over the four taps at (colA or colB, rowA or rowB).
template <Texel kind>
inline uint32_t filtered(const uint8_t* m, uint32_t rowA, uint32_t rowB, uint32_t colA, uint32_t colB,
                         uint32_t fu, uint32_t fv, uint32_t alpha0, uint32_t alpha1)
{
    uint32_t t00 = fetch<kind>(m, rowA + colA), t01 = fetch<kind>(m, rowA + colB);
    uint32_t t10 = fetch<kind>(m, rowB + colA), t11 = fetch<kind>(m, rowB + colB);
    if (t00 == t01 && t00 == t10 && t00 == t11)
        return toColour<kind>(t00, alpha0, alpha1);
    return bilinearMix(toColour<kind>(t00, alpha0, alpha1), toColour<kind>(t01, alpha0, alpha1),
                       toColour<kind>(t10, alpha0, alpha1), toColour<kind>(t11, alpha0, alpha1), fu, fv);
}

// Every pixel on its own, every address wrapped at the top of GS memory, the
// frame mask applied: any sprite the registers can describe.
template <Texel kind, Blend blend>
void drawSpansGeneral()
{
    gsDrawPutOff();
    const SpriteSetup& s = sprite;
    uint8_t* m = memory();
    const uint32_t alpha0 = texaAlpha0(), alpha1 = texaAlpha1();
    const Shading shading = shadingOf(s);
    const int32_t width = s.x1 - s.x0;
    for (int32_t y = s.y0; y < s.y1; ++y) {
        const int r = y - s.y0;
        const uint32_t rowAddress = s.frameBase + uint32_t(y) * s.framePixels * 4;
        for (int i = 0; i < width; ++i) {
            uint32_t source = s.flatColour;
            if constexpr (kind != Texel::Flat)
                source = shade(filtered<kind>(m, s.rowFirst[r], s.rowSecond[r], s.colFirst[i], s.colSecond[i],
                                              s.colFraction[i], s.rowFraction[r], alpha0, alpha1),
                               shading);
            const uint32_t address = (rowAddress + uint32_t(s.x0 + i) * 4) & kAddressMask;
            uint32_t frame;
            std::memcpy(&frame, m + address, 4);
            uint32_t out = blendOver<blend>(source, frame, s.clampColour);
            out = (out & ~s.frameMask) | (frame & s.frameMask);
            std::memcpy(m + address, &out, 4);
        }
    }
}

// ---- Fast paths: sprites whose frame rows and texel rows all lie inside GS
// memory (nothing wraps) and that keep no frame bits. They give the general
// path's pixels; those that read texels ahead of the pixels they write only
// where the frame and the texels do not overlap.

bool generalPathOnly = false;

// Byte address just past the last frame pixel the sprite writes.
uint64_t frameEnd(const SpriteSetup& s)
{
    return uint64_t(s.frameBase) + (uint64_t(s.y1) - 1) * s.framePixels * 4 + uint64_t(s.x1) * 4;
}

uint64_t frameStart(const SpriteSetup& s)
{
    return uint64_t(s.frameBase) + uint64_t(s.y0) * s.framePixels * 4 + uint64_t(s.x0) * 4;
}

// Byte addresses from the first texel any tap reads to just past the last.
uint64_t texelStart(const SpriteSetup& s) { return uint64_t(s.rowLowest) + s.columnStart; }
uint64_t texelEnd(const SpriteSetup& s) { return uint64_t(s.rowHighest) + s.columnEnd; }

// Texels at a host pointer: no wrap to mask.
template <Texel kind>
inline uint32_t texelAt(const uint8_t* p)
{
    return fetch<kind>(p, 0);
}

template <Texel kind, Blend blend, bool bilinear>
void drawTextured()
{
    gsDrawPutOff();
    const SpriteSetup& s = sprite;
    uint8_t* m = memory();
    const uint32_t alpha0 = texaAlpha0(), alpha1 = texaAlpha1();
    const Shading shading = shadingOf(s);
    const bool clampColour = s.clampColour;
    const int32_t width = s.x1 - s.x0;
    const uint32_t* colA = s.colFirst;
    const uint32_t* colB = s.colSecond;
    const uint32_t* fu = s.colFraction;
    for (int32_t y = s.y0; y < s.y1; ++y) {
        const int r = y - s.y0;
        const uint8_t* rowA = m + s.rowFirst[r];
        const uint8_t* rowB = m + s.rowSecond[r];
        const uint32_t fv = s.rowFraction[r];
        uint8_t* out = m + s.frameBase + size_t(y) * s.framePixels * 4 + size_t(s.x0) * 4;
        for (int i = 0; i < width; ++i, out += 4) {
            uint32_t source;
            if constexpr (bilinear) {
                const uint32_t t00 = texelAt<kind>(rowA + colA[i]), t01 = texelAt<kind>(rowA + colB[i]);
                const uint32_t t10 = texelAt<kind>(rowB + colA[i]), t11 = texelAt<kind>(rowB + colB[i]);
                if (t00 == t01 && t00 == t10 && t00 == t11)
                    source = toColour<kind>(t00, alpha0, alpha1);
                else
                    source = bilinearMix(toColour<kind>(t00, alpha0, alpha1), toColour<kind>(t01, alpha0, alpha1),
                                         toColour<kind>(t10, alpha0, alpha1), toColour<kind>(t11, alpha0, alpha1),
                                         fu[i], fv);
            } else {
                source = toColour<kind>(texelAt<kind>(rowA + colA[i]), alpha0, alpha1);
            }
            source = shade(source, shading);
            if constexpr (blend != Blend::Off) {
                uint32_t frame;
                std::memcpy(&frame, out, 4);
                source = blendOver<blend>(source, frame, clampColour);
            }
            std::memcpy(out, &source, 4);
        }
    }
}

// A colour with each 8-bit channel in a 16-bit lane of its own, so that sums
// of weighted channels (at most 255 x 256) never reach the next lane.
inline uint64_t widen(uint32_t c)
{
    uint64_t e = c;
    e = (e | e << 16) & 0x0000FFFF0000FFFFull;
    return (e | e << 8) & 0x00FF00FF00FF00FFull;
}

// The low 8 bits of each lane, packed back into a colour.
inline uint32_t narrow(uint64_t e)
{
    e &= 0x00FF00FF00FF00FFull;
    e = (e | e >> 8) & 0x0000FFFF0000FFFFull;
    return uint32_t(e | e >> 16);
}

// bilinearMix of widened colours: the same sum of products, taken along the
// rows first (no rounding in between, so the result is the same).
inline uint32_t bilinearMixWide(uint64_t c00, uint64_t c01, uint64_t c10, uint64_t c11, uint32_t fu, uint32_t fv)
{
    const uint64_t top = c00 * (16 - fu) + c01 * fu;
    const uint64_t bottom = c10 * (16 - fu) + c11 * fu;
    return narrow((top * (16 - fv) + bottom * fv) >> 8);
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Lanes8 = uint16_t __attribute__((vector_size(16)));

// Four pixels' bytes in 16-bit lanes (little-endian: the byte, then zero),
// and back to bytes (each lane holds at most 255).
inline Lanes8 lowLanes(Bytes16 v)
{
    return Lanes8(__builtin_shufflevector(v, Bytes16{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}
inline Lanes8 highLanes(Bytes16 v)
{
    return Lanes8(__builtin_shufflevector(v, Bytes16{}, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
}
inline Bytes16 packLanes(Lanes8 low, Lanes8 high)
{
    return __builtin_shufflevector(Bytes16(low), Bytes16(high), 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26,
                                   28, 30);
}

// `n` pixels of one colour, four at a time.
inline void fillPixels(uint32_t* pixels, int n, uint32_t colour)
{
    const uint32_t four[4] = {colour, colour, colour, colour};
    int k = 0;
    for (; k + 4 <= n; k += 4)
        std::memcpy(pixels + k, four, 16);
    for (; k < n; ++k)
        pixels[k] = colour;
}

// Pixels under a source of alpha 0: their colour, alpha 0.
inline void clearAlphas(uint32_t* pixels, int n)
{
    for (int k = 0; k < n; ++k)
        pixels[k] &= 0x00FFFFFF;
}

// `n` frame pixels at `out` after the one colour `source` is drawn over each.
template <Blend blend>
void blendSpan(uint8_t* out, int n, uint32_t source, bool clampColour)
{
    uint32_t* pixels = reinterpret_cast<uint32_t*>(out);
    const uint32_t as = source >> 24;
    int k = 0;
    if (blend == Blend::Off || as == 128) {
        fillPixels(pixels, n, source);
        return;
    }
    if (as == 0) {
        clearAlphas(pixels, n);
        return;
    }
    if (as < 128) {
        // blendSourceOver's (d x (128 - a) + s x a) >> 7 on four pixels at a
        // time; the alpha lane keeps nothing of the frame and becomes a.
        const uint16_t keep = uint16_t(128 - as);
        const Lanes8 frameWeight = {keep, keep, keep, 0, keep, keep, keep, 0};
        const uint16_t r = uint16_t((source & 0xFF) * as), g = uint16_t(((source >> 8) & 0xFF) * as),
                       b = uint16_t(((source >> 16) & 0xFF) * as), a = uint16_t(as << 7);
        const Lanes8 sourcePart = {r, g, b, a, r, g, b, a};
        for (; k + 4 <= n; k += 4) {
            Bytes16 frame;
            std::memcpy(&frame, pixels + k, 16);
            const Bytes16 result = packLanes((lowLanes(frame) * frameWeight + sourcePart) >> 7,
                                             (highLanes(frame) * frameWeight + sourcePart) >> 7);
            std::memcpy(pixels + k, &result, 16);
        }
    }
    for (; k < n; ++k)
        pixels[k] = blendSourceOver(source, pixels[k], clampColour);
}

// A span's pixels in the row at `row` after `colour` is drawn over each.
template <Blend blend>
inline void drawSpan(uint8_t* row, const GsSpan& g, uint32_t colour, bool clampColour)
{
    uint8_t* pixel = row + size_t(g.start) * 4;
    if (g.stop - g.start > 1) {
        blendSpan<blend>(pixel, g.stop - g.start, colour, clampColour);
        return;
    }
    if constexpr (blend != Blend::Off) {
        uint32_t frame;
        std::memcpy(&frame, pixel, 4);
        colour = blendOver<blend>(colour, frame, clampColour);
    }
    std::memcpy(pixel, &colour, 4);
}

template <Texel kind>
constexpr uint32_t kTexelBytes = kind == Texel::Indexed8 ? 1 : kind == Texel::Colour16 ? 2 : 4;

// The column (in bytes) just past the run of texel `top` in the first row and
// `bottom` in the second that goes on at `column`, looking no further than
// `lastColumn`: a word of texels at a time, then texel by texel.
template <Texel kind>
uint32_t runEnd(const uint8_t* rowA, const uint8_t* rowB, uint32_t column, uint32_t lastColumn, uint32_t top,
                uint32_t bottom)
{
    constexpr uint32_t kBytes = kTexelBytes<kind>;
    constexpr uint64_t kRepeat = ~uint64_t(0) / ((uint64_t(1) << (8 * kBytes)) - 1);
    const uint64_t topWord = top * kRepeat, bottomWord = bottom * kRepeat;
    for (uint64_t a, b; column + 8 <= lastColumn + kBytes; column += 8) {
        std::memcpy(&a, rowA + column, 8);
        std::memcpy(&b, rowB + column, 8);
        // The first texel that differs: the lowest bytes come first.
        if (const uint64_t differs = (a ^ topWord) | (b ^ bottomWord))
            return column + uint32_t(__builtin_ctzll(differs) / (8 * kBytes)) * kBytes;
    }
    while (column <= lastColumn && texelAt<kind>(rowA + column) == top && texelAt<kind>(rowB + column) == bottom)
        column += kBytes;
    return column;
}

// The alpha bytes of four pixels.
constexpr uint64_t kAlphaBytes = 0xFF000000FF000000ull;

// Whether either of two pixels has an alpha above 128.
inline bool alphaOver128(uint64_t twoPixels)
{
    return (((twoPixels >> 24) & 0x000000FF000000FFull) + 0x0000007F0000007Full) & 0x0000010000000100ull;
}

// Each pixel's alpha in the four 16-bit lanes of its pixel.
inline Lanes8 alphaLanes(Lanes8 v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7); }

// The `n` colours at `source` drawn over the frame pixels at `out`, each by
// its own alpha: four pixels at a time, those of alpha 0 keeping the frame's
// colour, those of 128 the source's, and where no alpha exceeds 128
// blendSourceOver's (d x (128 - a) + s x a) >> 7, the alpha the source's.
void blendColours(uint8_t* out, const uint32_t* source, int n, bool clampColour)
{
    uint32_t* pixels = reinterpret_cast<uint32_t*>(out);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        uint64_t two[2];
        std::memcpy(two, source + k, 16);
        const uint64_t alphas = (two[0] | two[1]) & kAlphaBytes;
        if (alphas == 0) {
            clearAlphas(pixels + k, 4);
        } else if ((two[0] & two[1] & kAlphaBytes) == 0x8000000080000000ull && alphas == 0x8000000080000000ull) {
            std::memcpy(pixels + k, source + k, 16);
        } else if (alphaOver128(two[0]) || alphaOver128(two[1])) {
            for (int j = k; j < k + 4; ++j)
                pixels[j] = blendSourceOver(source[j], pixels[j], clampColour);
        } else {
            Bytes16 s, d;
            std::memcpy(&s, source + k, 16);
            std::memcpy(&d, pixels + k, 16);
            const Lanes8 sLow = lowLanes(s), sHigh = highLanes(s);
            const Lanes8 aLow = alphaLanes(sLow), aHigh = alphaLanes(sHigh);
            const Bytes16 mixed = packLanes((lowLanes(d) * (128 - aLow) + sLow * aLow) >> 7,
                                            (highLanes(d) * (128 - aHigh) + sHigh * aHigh) >> 7);
            constexpr Bytes16 kAlpha = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
            const Bytes16 result = (mixed & ~kAlpha) | (s & kAlpha);
            std::memcpy(pixels + k, &result, 16);
        }
    }
    for (; k < n; ++k)
        pixels[k] = blendSourceOver(source[k], pixels[k], clampColour);
}

// The `n` colours at `source` with alpha `as` in place of their own drawn
// over the frame pixels at `out` (blendSourceOver, four at a time up to 128).
template <Blend blend>
void drawColoursOneAlpha(uint8_t* out, const uint32_t* source, int n, uint32_t as, bool clampColour)
{
    uint32_t* pixels = reinterpret_cast<uint32_t*>(out);
    const uint32_t alpha = as << 24;
    int k = 0;
    if (blend == Blend::Off || as == 128) {
        for (; k < n; ++k)
            pixels[k] = (source[k] & 0x00FFFFFF) | alpha;
        return;
    }
    if (as == 0) {
        clearAlphas(pixels, n);
        return;
    }
    if (as < 128) {
        const uint16_t keep = uint16_t(128 - as), a = uint16_t(as);
        const Lanes8 frameWeight = {keep, keep, keep, 0, keep, keep, keep, 0};
        const Lanes8 sourceWeight = {a, a, a, 0, a, a, a, 0};
        const Lanes8 alphaPart = {0, 0, 0, uint16_t(as << 7), 0, 0, 0, uint16_t(as << 7)};
        for (; k + 4 <= n; k += 4) {
            Bytes16 s, d;
            std::memcpy(&s, source + k, 16);
            std::memcpy(&d, pixels + k, 16);
            const Bytes16 result =
                packLanes((lowLanes(d) * frameWeight + lowLanes(s) * sourceWeight + alphaPart) >> 7,
                          (highLanes(d) * frameWeight + highLanes(s) * sourceWeight + alphaPart) >> 7);
            std::memcpy(pixels + k, &result, 16);
        }
    }
    for (; k < n; ++k)
        pixels[k] = blendSourceOver((source[k] & 0x00FFFFFF) | alpha, pixels[k], clampColour);
}

// `n` listed colours drawn over the frame pixels at `out`, with alpha
// `alpha` in place of their own unless it is -1.
template <Blend blend>
void drawListed(uint8_t* out, const uint32_t* colours, int n, int32_t alpha, bool clampColour)
{
    if (alpha >= 0)
        drawColoursOneAlpha<blend>(out, colours, n, uint32_t(alpha), clampColour);
    else if constexpr (blend == Blend::Off)
        std::memcpy(out, colours, size_t(n) * 4);
    else
        blendColours(out, colours, n, clampColour);
}

// Spans shorter than this are kept as listed colours, drawn four at a time.
constexpr int32_t kShortestKeptSpan = 8;

// A row's spans drawn over the frame pixels at `out`, with alpha `alpha` in
// place of their colours' own unless it is -1.
template <Blend blend>
void drawKeptRow(uint8_t* out, const GsKeptRows& kept, GsRowSpans row, int32_t alpha, bool clampColour)
{
    for (int32_t k = row.first; k < row.end; ++k) {
        const GsSpan& g = kept.spans[size_t(k)];
        if (g.listed)
            drawListed<blend>(out + size_t(g.start) * 4, kept.colours.data() + g.colour, g.stop - g.start, alpha,
                              clampColour);
        else
            drawSpan<blend>(out, g, alpha < 0 ? g.colour : (g.colour & 0x00FFFFFF) | uint32_t(alpha) << 24,
                            clampColour);
    }
}

// Where the walk of a filtered sprite's rows puts the colours it finds: the
// spans of one colour (single pixels included) of each row, or that a row has
// the colours of the row before.
//
// Drawn over the frame where they are found; a row with the colours of the
// row before draws that row's spans again.
template <Blend blend>
struct DrawnSpans {
    bool clampColour = false;
    std::vector<GsSpan> segments;  // the last row found
    uint8_t* row = nullptr;

    bool keptRow(int32_t, uint8_t*) { return false; }
    void startRow(uint8_t* pixels, bool fresh)
    {
        row = pixels;
        if (fresh)
            segments.clear();
        else
            for (const GsSpan& g : segments)
                put(g);
    }
    void span(int32_t start, int32_t stop, uint32_t colour)
    {
        segments.push_back({start, stop, colour, false});
        put(segments.back());
    }
    void endRow() {}
    void put(const GsSpan& g) { drawSpan<blend>(row, g, g.colour, clampColour); }
};

// Kept for the sprite, nothing drawn: rows whose kept spans are their own
// keep those, the others the spans found, each stretch of short spans as one
// listed span.
struct KeptSpans {
    const GsKeptSpans* kept = nullptr;
    GsKeptRows next;               // the sprite's spans from now on
    std::vector<GsSpan> segments;  // the last row found
    bool repeat = false;

    void begin(const GsKeptSpans& keptSpans)
    {
        kept = &keptSpans;
        next.spans.clear();
        next.rows.clear();
        next.colours.clear();
    }
    bool keptRow(int32_t r, uint8_t*)
    {
        if (kept->changed[r])
            return false;
        const GsKeptRows& old = *kept->rows;
        const GsRowSpans range = old.rows[size_t(r)];
        const int32_t first = int32_t(next.spans.size());
        for (int32_t k = range.first; k < range.end; ++k) {
            GsSpan g = old.spans[size_t(k)];
            if (g.listed) {
                const uint32_t* colours = old.colours.data() + g.colour;
                g.colour = uint32_t(next.colours.size());
                next.colours.insert(next.colours.end(), colours, colours + (g.stop - g.start));
            }
            next.spans.push_back(g);
        }
        next.rows.push_back({first, int32_t(next.spans.size())});
        return true;
    }
    void startRow(uint8_t*, bool fresh)
    {
        repeat = !fresh;
        if (fresh)
            segments.clear();
    }
    void span(int32_t start, int32_t stop, uint32_t colour) { segments.push_back({start, stop, colour, false}); }
    void endRow()
    {
        if (repeat) {
            next.rows.push_back(next.rows.back());
            return;
        }
        const int32_t first = int32_t(next.spans.size());
        for (const GsSpan& g : segments) {
            if (g.stop - g.start >= kShortestKeptSpan) {
                next.spans.push_back(g);
                continue;
            }
            GsSpan* last = next.spans.size() > size_t(first) ? &next.spans.back() : nullptr;
            if (!last || !last->listed || last->stop != g.start) {
                next.spans.push_back({g.start, g.start, uint32_t(next.colours.size()), true});
                last = &next.spans.back();
            }
            next.colours.insert(next.colours.end(), size_t(g.stop - g.start), g.colour);
            last->stop = g.stop;
        }
        next.rows.push_back({first, int32_t(next.spans.size())});
    }
    // The spans found become the sprite's.
    void keep(GsKeptRows& rows)
    {
        rows.spans.swap(next.spans);
        rows.rows.swap(next.rows);
        rows.colours.swap(next.colours);
    }
};

// Filtered sprites whose taps move left to right, each pixel's two columns
// side by side or one. Where a pixel's two taps in each row hold one texel,
// the run of pixels whose taps all lie in runs of those two texels has one
// colour and is a span of its own. A row whose taps read the same texels
// with the same weights as the row before has the same colours.
template <Texel kind, typename Spans>
void walkFilteredRuns(Spans& drawn)
{
    constexpr uint32_t kBytes = kTexelBytes<kind>;
    const SpriteSetup& s = sprite;
    uint8_t* m = memory();
    const uint32_t alpha0 = texaAlpha0(), alpha1 = texaAlpha1();
    const Shading shading = shadingOf(s);
    const int32_t width = s.x1 - s.x0;
    const uint32_t* colA = s.colFirst;
    const uint32_t* colB = s.colSecond;
    const uint32_t* fu = s.colFraction;
    // Texel columns (in bytes) the taps reach, and for each the first pixel
    // whose second tap reaches it. Taps reach at most 1024 texels of 4 bytes.
    const uint32_t lastColumn = colB[width - 1];
    static int32_t firstPixelAt[1024 * 4 + 8];
    for (uint32_t column = 0, i = 0; column <= lastColumn + kBytes; ++column) {
        while (int32_t(i) < width && colB[i] < column)
            ++i;
        firstPixelAt[column] = int32_t(i);
    }
    static uint64_t wideClut[256];
    if constexpr (kind == Texel::Indexed8)
        for (int k = 0; k < 256; ++k)
            wideClut[k] = widen(gs.clut[k]);
    auto wide = [&](uint32_t texel) {
        if constexpr (kind == Texel::Indexed8)
            return wideClut[texel];
        else
            return widen(toColour<kind>(texel, alpha0, alpha1));
    };
    const uint8_t* lastA = nullptr;
    const uint8_t* lastB = nullptr;
    uint32_t lastFv = 0;
    const uint32_t firstColumn = colA[0];
    const size_t rowBytes = lastColumn + kBytes - firstColumn;
    auto sameTexels = [&](const uint8_t* p, const uint8_t* q) {
        return p == q || std::memcmp(p + firstColumn, q + firstColumn, rowBytes) == 0;
    };
    for (int32_t y = s.y0; y < s.y1; ++y) {
        const int r = y - s.y0;
        const uint8_t* rowA = m + s.rowFirst[r];
        const uint8_t* rowB = m + s.rowSecond[r];
        const uint32_t fv = s.rowFraction[r];
        uint8_t* out = m + s.frameBase + size_t(y) * s.framePixels * 4 + size_t(s.x0) * 4;
        if (drawn.keptRow(r, out)) {
            lastA = nullptr;
            continue;
        }
        if (lastA && sameTexels(rowA, lastA) && sameTexels(rowB, lastB) &&
            (fv == lastFv || sameTexels(rowA, rowB))) {
            drawn.startRow(out, false);
            drawn.endRow();
            continue;
        }
        lastA = rowA, lastB = rowB, lastFv = fv;
        drawn.startRow(out, true);
        for (int i = 0; i < width;) {
            const uint32_t a = colA[i], b = colB[i];
            const uint32_t t00 = texelAt<kind>(rowA + a), t01 = texelAt<kind>(rowA + b);
            const uint32_t t10 = texelAt<kind>(rowB + a), t11 = texelAt<kind>(rowB + b);
            if (t00 == t01 && t10 == t11) {
                // One texel across in each row: the colour does not depend on
                // the column fraction.
                const int32_t stop = firstPixelAt[runEnd<kind>(rowA, rowB, b + kBytes, lastColumn, t00, t10)];
                drawn.span(i, stop,
                             shade(t00 == t10 ? toColour<kind>(t00, alpha0, alpha1)
                                              : bilinearMixWide(wide(t00), wide(t00), wide(t10), wide(t10), 0, fv),
                                   shading));
                i = stop;
            } else {
                // With the same two texels in both rows the row fraction drops out.
                drawn.span(i, i + 1,
                             shade(t00 == t10 && t01 == t11
                                       ? narrow((wide(t00) * (16 - fu[i]) + wide(t01) * fu[i]) >> 4)
                                       : bilinearMixWide(wide(t00), wide(t01), wide(t10), wide(t11), fu[i], fv),
                                   shading));
                ++i;
            }
        }
        drawn.endRow();
    }
}

// ---- Draws put off: fills, and sprites drawn from kept spans, wait in their
// order until something else reads or writes GS memory where they draw;
// then each frame row goes through all of them at once, while it is in the
// cache, and is written once.

struct PutOffDraw {
    int32_t x0, x1, y0, y1;
    uint32_t colour;     // a fill's colour
    GsKeptRows* spans;   // the sprite's kept spans; null: a fill
    int32_t alpha;       // in place of the kept colours' own, unless -1
    Blend blend;
    bool clampColour;

    // Whether what it draws keeps nothing of the frame.
    bool opaque() const { return !spans || blend == Blend::Off || alpha == 128; }
};

constexpr int kMostPutOff = 8;

struct PutOff {
    uint32_t frameBase = 0, framePixels = 0;  // the one frame they draw into
    PutOffDraw draws[kMostPutOff];
    int count = 0;
    int32_t y0 = 0, y1 = 0;       // the rows they draw
    uint64_t start = 0, end = 0;  // and the bytes
};

PutOff putOff;

// Puts off the sprite set up in `sprite`, drawn as `colour` or from `spans`.
void putOffDraw(uint32_t colour, GsKeptRows* spans, int32_t alpha, Blend blend)
{
    const SpriteSetup& s = sprite;
    PutOff& p = putOff;
    if (p.count == kMostPutOff || (p.count > 0 && (s.frameBase != p.frameBase || s.framePixels != p.framePixels)))
        gsDrawPutOff();
    if (p.count == 0) {
        p.frameBase = s.frameBase, p.framePixels = s.framePixels;
        p.y0 = s.y0, p.y1 = s.y1;
        p.start = frameStart(s), p.end = frameEnd(s);
    } else {
        p.y0 = std::min(p.y0, s.y0), p.y1 = std::max(p.y1, s.y1);
        p.start = std::min(p.start, frameStart(s)), p.end = std::max(p.end, frameEnd(s));
    }
    p.draws[p.count++] = {s.x0, s.x1, s.y0, s.y1, colour, spans, alpha, blend, s.clampColour};
    if (spans)
        ++spans->putOffDraws;
}

// Filtered sprites drawn from runs of texels (walkFilteredRuns). Pixels are
// written after the taps of later ones are read, so only where the frame
// and the texels do not overlap. A large sprite's spans are kept for the
// next time it is drawn from the same texels (gs_kept_spans.cpp), and it is
// drawn from them later.
template <Texel kind, Blend blend>
void drawFilteredRuns()
{
    const SpriteSetup& s = sprite;
    gsDrawPutOffOver(texelStart(s), texelEnd(s));
    const int32_t width = s.x1 - s.x0, height = s.y1 - s.y0;
    const GsTexelsRead read{height,        s.rowFirst, s.rowSecond, s.columnStart,
                            s.columnEnd, kind == Texel::Indexed8 ? gs.clut : nullptr};
    GsKeptSpans kept{};
    if (gsKeptSpans(s.key, read, size_t(width) * size_t(height), kept)) {
        if (kept.changedRows > 0) {
            static KeptSpans found;
            found.begin(kept);
            walkFilteredRuns<kind>(found);
            found.keep(*kept.rows);
        }
        // The palette's one alpha, shaded, in place of the kept one.
        const int32_t alpha =
            kept.paletteAlpha < 0 ? -1 : int32_t(shade(uint32_t(kept.paletteAlpha) << 24, shadingOf(s)) >> 24);
        putOffDraw(0, kept.rows, alpha, blend);
        return;
    }
    gsDrawPutOff();
    static DrawnSpans<blend> drawn;
    drawn.clampColour = s.clampColour;
    walkFilteredRuns<kind>(drawn);
}

// Taps that drawFilteredRuns can follow: never moving left, and each pixel's
// second column the first's neighbour or the first itself.
bool tapsMoveRight(const SpriteSetup& s, uint32_t bytesPerPixel)
{
    for (int32_t i = 0; i < s.x1 - s.x0; ++i) {
        if (s.colSecond[i] != s.colFirst[i] && s.colSecond[i] != s.colFirst[i] + bytesPerPixel)
            return false;
        if (i > 0 && (s.colFirst[i] < s.colFirst[i - 1] || s.colSecond[i] < s.colSecond[i - 1]))
            return false;
    }
    return true;
}

// 32-bit texels one to a pixel, unfiltered, unblended and unchanged: a copy,
// row by row. Not where a row's texels and its pixels overlap (there the
// pixel by pixel order shows); false then.
bool copyRows()
{
    gsDrawPutOff();
    const SpriteSetup& s = sprite;
    uint8_t* m = memory();
    const uint64_t rowBytes = uint64_t(s.x1 - s.x0) * 4;
    auto pixels = [&](int32_t y) {
        return uint64_t(s.frameBase) + uint64_t(y) * s.framePixels * 4 + uint64_t(s.x0) * 4;
    };
    auto texels = [&](int32_t y) { return uint64_t(s.rowFirst[y - s.y0]) + s.colFirst[0]; };
    for (int32_t y = s.y0; y < s.y1; ++y)
        if (pixels(y) != texels(y) && pixels(y) < texels(y) + rowBytes && texels(y) < pixels(y) + rowBytes)
            return false;
    for (int32_t y = s.y0; y < s.y1; ++y)
        std::memmove(m + pixels(y), m + texels(y), rowBytes);
    return true;
}

template <Texel kind, Blend blend>
void drawTexturedFor(bool bilinear, bool runs)
{
    if (!bilinear)
        drawTextured<kind, blend, false>();
    else if (runs)
        drawFilteredRuns<kind, blend>();
    else
        drawTextured<kind, blend, true>();
}

template <Texel kind>
bool drawTexturedFast(Blend blend, bool bilinear, bool runs)
{
    if (blend == Blend::General)
        return false;
    if (blend == Blend::Off)
        drawTexturedFor<kind, Blend::Off>(bilinear, runs);
    else
        drawTexturedFor<kind, Blend::SourceOverFrame>(bilinear, runs);
    return true;
}

bool consecutiveColumns(const SpriteSetup& s, uint32_t bytesPerPixel)
{
    for (int32_t i = 1; i < s.x1 - s.x0; ++i)
        if (s.colFirst[i] != s.colFirst[0] + uint32_t(i) * bytesPerPixel)
            return false;
    return true;
}

bool drawFastPath(Texel kind, Blend blend, bool bilinear, uint32_t bytesPerPixel)
{
    const SpriteSetup& s = sprite;
    if (generalPathOnly || s.frameMask != 0 || frameEnd(s) > kGsMemoryBytes)
        return false;
    if (kind == Texel::Flat) {
        if (blend != Blend::Off)
            return false;
        putOffDraw(s.flatColour, nullptr, -1, Blend::Off);
        return true;
    }
    const uint64_t texelsEnd = texelEnd(s);
    if (texelsEnd > kGsMemoryBytes)
        return false;
    const bool overlaps = texelStart(s) < frameEnd(s) && frameStart(s) < texelsEnd;
    const bool runs = !overlaps && tapsMoveRight(s, bytesPerPixel);
    if (kind == Texel::Colour32 && !bilinear && blend == Blend::Off && s.textureAlpha && !s.modulate &&
        consecutiveColumns(s, bytesPerPixel) && copyRows())
        return true;
    switch (kind) {
    case Texel::Indexed8: return drawTexturedFast<Texel::Indexed8>(blend, bilinear, runs);
    case Texel::Colour16: return drawTexturedFast<Texel::Colour16>(blend, bilinear, runs);
    default: return drawTexturedFast<Texel::Colour32>(blend, bilinear, runs);
    }
}

long fastPathSprites = 0;

// Draws the sprite on a fast path when one fits it; false when none does.
bool drawFast(Texel kind, Blend blend, bool bilinear, uint32_t bytesPerPixel)
{
    const bool drawn = drawFastPath(kind, blend, bilinear, bytesPerPixel);
    fastPathSprites += drawn;
    return drawn;
}

template <Texel kind>
void drawSpansFor(Blend blend)
{
    switch (blend) {
    case Blend::Off: drawSpansGeneral<kind, Blend::Off>(); break;
    case Blend::SourceOverFrame: drawSpansGeneral<kind, Blend::SourceOverFrame>(); break;
    case Blend::General: drawSpansGeneral<kind, Blend::General>(); break;
    }
}

GsSpriteKey spriteKey(const Vertex& a, const Vertex& b)
{
    GsSpriteKey key{};
    static constexpr uint32_t kRead[] = {GS_PRIM,   GS_FRAME_1, GS_XYOFFSET_1, GS_SCISSOR_1,
                                         GS_TEX0_1, GS_TEX1_1,  GS_CLAMP_1,    GS_TEXA};
    static_assert(std::size(kRead) == std::size(key.registers));
    for (size_t i = 0; i < std::size(kRead); ++i)
        key.registers[i] = gs.registers[kRead[i]];
    int32_t* v = key.vertices;
    for (const Vertex* p : {&a, &b})
        *v++ = p->x, *v++ = p->y, *v++ = p->u, *v++ = p->v, *v++ = int32_t(p->colour);
    return key;
}

void drawSprite(Vertex a, Vertex b)
{
    if (!gsPictureWanted())
        return;
    SpriteSetup& s = sprite;
    uint64_t prim = gs.registers[GS_PRIM];
    bool textured = field(prim, 4, 1);
    bool blended = field(prim, 6, 1);
    uint64_t frame = gs.registers[GS_FRAME_1];
    uint32_t fbw = field(frame, 16, 6);
    uint32_t fpsm = field(frame, 24, 6);
    if (fbw == 0)
        return;
    if (fpsm != GS_PSMCT32 && fpsm != GS_PSMCT24) {
        reportOnce(1u << 2, "frame format not drawn:", fpsm);
        return;
    }
    if (textured && !field(prim, 8, 1)) {
        reportOnce(1u << 3, "sprites with STQ texture coordinates not drawn, PRIM", unsigned(prim));
        return;
    }
    s.key = spriteKey(a, b);
    uint64_t offset = gs.registers[GS_XYOFFSET_1];
    int32_t ofx = int32_t(field(offset, 0, 16)), ofy = int32_t(field(offset, 32, 16));
    a.x -= ofx, b.x -= ofx, a.y -= ofy, b.y -= ofy;
    if (b.x < a.x)
        std::swap(a.x, b.x), std::swap(a.u, b.u);
    if (b.y < a.y)
        std::swap(a.y, b.y), std::swap(a.v, b.v);

    // A pixel is covered when its position (whole pixels) lies in [start, end).
    uint64_t scissor = gs.registers[GS_SCISSOR_1];
    s.x0 = std::max<int32_t>((a.x + 15) >> 4, int32_t(field(scissor, 0, 11)));
    s.x1 = std::min<int32_t>((b.x + 15) >> 4, int32_t(field(scissor, 16, 11)) + 1);
    s.y0 = std::max<int32_t>((a.y + 15) >> 4, int32_t(field(scissor, 32, 11)));
    s.y1 = std::min<int32_t>((b.y + 15) >> 4, int32_t(field(scissor, 48, 11)) + 1);
    s.x1 = std::min<int32_t>(s.x1, int32_t(fbw * 64));
    if (s.x0 >= s.x1 || s.y0 >= s.y1)
        return;

    s.frameBase = field(frame, 0, 9) * 8192u;
    s.framePixels = fbw * 64;
    s.frameMask = field(frame, 32, 32);
    s.flatColour = b.colour;
    s.clampColour = field(gs.registers[GS_COLCLAMP], 0, 1);
    uint64_t alpha = gs.registers[GS_ALPHA_1];
    s.blendA = field(alpha, 0, 2), s.blendB = field(alpha, 2, 2);
    s.blendC = field(alpha, 4, 2), s.blendD = field(alpha, 6, 2);
    s.blendFix = field(alpha, 32, 8);
    Blend blend = !blended ? Blend::Off
                  : (s.blendA == 0 && s.blendB == 1 && s.blendC == 0 && s.blendD == 1) ? Blend::SourceOverFrame
                                                                                        : Blend::General;
    if (!textured) {
        if (!drawFast(Texel::Flat, blend, false, 4))
            drawSpansFor<Texel::Flat>(blend);
        return;
    }

    uint64_t tex0 = gs.registers[GS_TEX0_1];
    uint32_t tbp = field(tex0, 0, 14), tbw = field(tex0, 14, 6) * 64, psm = field(tex0, 20, 6);
    uint32_t tw = 1u << std::min<uint32_t>(field(tex0, 26, 4), 10);
    uint32_t th = 1u << std::min<uint32_t>(field(tex0, 30, 4), 10);
    s.textureAlpha = field(tex0, 34, 1);
    uint32_t tfx = field(tex0, 35, 2);
    s.modulate = tfx == 0;
    if (tfx > 1)
        reportOnce(1u << 4, "texture function drawn as decal:", tfx);
    Texel kind = psm == GS_PSMT8                             ? Texel::Indexed8
                 : (psm == GS_PSMCT16 || psm == 0x0A)        ? Texel::Colour16
                 : (psm == GS_PSMCT32 || psm == GS_PSMCT24) ? Texel::Colour32
                                                             : Texel::Flat;
    if (kind == Texel::Flat || tbw == 0) {
        reportOnce(1u << 5, "texture format not drawn:", psm);
        return;
    }
    uint32_t bytesPerPixel = gsBytesPerPixel(psm);

    uint64_t tex1 = gs.registers[GS_TEX1_1];
    // Sprites have no perspective: the level of detail is K, so a texture is
    // magnified unless K is positive.
    int32_t lod = int32_t(int64_t(tex1 << 20) >> 52);
    uint32_t filter = lod > 0 ? field(tex1, 6, 3) : field(tex1, 5, 1);
    bool bilinear = filter == 1 || filter == 3 || filter == 5;

    uint64_t clamp = gs.registers[GS_CLAMP_1];
    spanTaps(s.x0, s.x1, a.x, b.x, a.u, b.u, bilinear, tw, field(clamp, 0, 2), field(clamp, 4, 10),
             field(clamp, 14, 10), s.colFirst, s.colSecond, s.colFraction);
    spanTaps(s.y0, s.y1, a.y, b.y, a.v, b.v, bilinear, th, field(clamp, 2, 2), field(clamp, 24, 10),
             field(clamp, 34, 10), s.rowFirst, s.rowSecond, s.rowFraction);
    s.rowLowest = s.columnStart = ~0u;
    s.rowHighest = s.columnEnd = 0;
    for (int32_t r = 0; r < s.y1 - s.y0; ++r) {
        s.rowFirst[r] = pixelAddress(tbp, tbw, bytesPerPixel, 0, s.rowFirst[r]);
        s.rowSecond[r] = pixelAddress(tbp, tbw, bytesPerPixel, 0, s.rowSecond[r]);
        s.rowLowest = std::min({s.rowLowest, s.rowFirst[r], s.rowSecond[r]});
        s.rowHighest = std::max({s.rowHighest, s.rowFirst[r], s.rowSecond[r]});
    }
    for (int32_t i = 0; i < s.x1 - s.x0; ++i) {
        s.colFirst[i] *= bytesPerPixel;
        s.colSecond[i] *= bytesPerPixel;
        s.columnStart = std::min({s.columnStart, s.colFirst[i], s.colSecond[i]});
        s.columnEnd = std::max({s.columnEnd, s.colFirst[i], s.colSecond[i]});
    }
    s.columnEnd += bytesPerPixel;
    if (drawFast(kind, blend, bilinear, bytesPerPixel))
        return;
    switch (kind) {
    case Texel::Indexed8: drawSpansFor<Texel::Indexed8>(blend); break;
    case Texel::Colour16: drawSpansFor<Texel::Colour16>(blend); break;
    default: drawSpansFor<Texel::Colour32>(blend); break;
    }
}

void vertexKick(uint64_t xyz, bool drawing)
{
    uint64_t uv = gs.registers[GS_UV];
    Vertex v{int32_t(field(xyz, 0, 16)), int32_t(field(xyz, 16, 16)), int32_t(field(uv, 0, 14)),
             int32_t(field(uv, 16, 14)), uint32_t(gs.registers[GS_RGBAQ])};
    uint32_t type = field(gs.registers[GS_PRIM], 0, 3);
    if (type != GS_PRIM_SPRITE) {
        reportOnce(1u << 6, "primitive type not drawn:", type);
        return;
    }
    gs.queue[gs.queued++] = v;
    if (gs.queued == 2) {
        gs.queued = 0;
        if (drawing)
            drawSprite(gs.queue[0], gs.queue[1]);
    }
}

// ---- GIF tags ----------------------------------------------------------------------

void packedWrite(uint32_t descriptor, const Qword& q)
{
    switch (descriptor) {
    case 0x0: gsWriteRegister(GS_PRIM, q.lo & 0x7FF); break;
    case 0x1:
        gs.registers[GS_RGBAQ] = gsRgbaq(q.lo & 0xFF, (q.lo >> 32) & 0xFF, q.hi & 0xFF, (q.hi >> 32) & 0xFF);
        break;
    case 0x3: gs.registers[GS_UV] = gsUv(q.lo & 0x3FFF, (q.lo >> 32) & 0x3FFF); break;
    case 0x4:  // XYZF2: 24-bit depth and fog in the upper half
    case 0x5: {
        uint64_t z = descriptor == 0x4 ? (q.hi >> 4) & 0xFFFFFF : q.hi & 0xFFFFFFFF;
        bool kick = !((q.hi >> 47) & 1);
        uint64_t xyz = gsXyz(q.lo & 0xFFFF, (q.lo >> 32) & 0xFFFF, z);
        gsWriteRegister(kick ? uint32_t(GS_XYZ2) : 0x0Du, xyz);
        break;
    }
    case 0xE: gsWriteRegister(uint32_t(q.hi & 0x7F), q.lo); break;
    case 0xF: break;
    default: gsWriteRegister(descriptor, q.lo); break;
    }
}

void nextRegister()
{
    GifTagState& g = gs.gif;
    if (++g.registerIndex == g.registerCount) {
        g.registerIndex = 0;
        if (--g.loopsLeft == 0)
            g.active = false;
    }
}

void startGifTag(const Qword& q)
{
    GifTagState& g = gs.gif;
    g = GifTagState{};
    g.loopsLeft = field(q.lo, 0, 15);
    g.form = field(q.lo, 58, 2);
    g.registerCount = field(q.lo, 60, 4);
    if (g.registerCount == 0)
        g.registerCount = 16;
    g.descriptors = q.hi;
    if (field(q.lo, 46, 1) && g.form == GIF_PACKED)
        gsWriteRegister(GS_PRIM, field(q.lo, 47, 11));
    g.active = g.loopsLeft > 0;
}

}  // namespace

void gsDrawPutOff()
{
    PutOff& p = putOff;
    if (p.count == 0)
        return;
    uint8_t* m = memory();
    for (int32_t y = p.y0; y < p.y1; ++y) {
        uint8_t* row = m + p.frameBase + size_t(y) * p.framePixels * 4;
        for (int k = 0; k < p.count; ++k) {
            const PutOffDraw& d = p.draws[k];
            if (y < d.y0 || y >= d.y1)
                continue;
            // Pixels that a later draw covers without keeping anything of
            // them are not drawn: a fill leaves them out, another draw is
            // left out when they are all of its pixels.
            const PutOffDraw* cover = std::find_if(p.draws + k + 1, p.draws + p.count, [&](const PutOffDraw& later) {
                return later.opaque() && y >= later.y0 && y < later.y1;
            });
            int32_t coverX0 = d.x1, coverX1 = d.x1;
            if (cover != p.draws + p.count)
                coverX0 = std::clamp(cover->x0, d.x0, d.x1), coverX1 = std::clamp(cover->x1, coverX0, d.x1);
            if (!d.spans) {
                fillPixels(reinterpret_cast<uint32_t*>(row) + d.x0, coverX0 - d.x0, d.colour);
                fillPixels(reinterpret_cast<uint32_t*>(row) + coverX1, d.x1 - coverX1, d.colour);
                continue;
            }
            if (coverX0 == d.x0 && coverX1 == d.x1)
                continue;
            uint8_t* out = row + size_t(d.x0) * 4;
            const GsRowSpans spans = d.spans->rows[size_t(y - d.y0)];
            if (d.blend == Blend::Off)
                drawKeptRow<Blend::Off>(out, *d.spans, spans, d.alpha, d.clampColour);
            else
                drawKeptRow<Blend::SourceOverFrame>(out, *d.spans, spans, d.alpha, d.clampColour);
        }
    }
    gsForgetPutOff();
}

void gsDrawPutOffOver(uint64_t start, uint64_t end)
{
    if (putOff.count > 0 && start < putOff.end && putOff.start < end)
        gsDrawPutOff();
}

void gsForgetPutOff()
{
    for (int k = 0; k < putOff.count; ++k)
        if (putOff.draws[k].spans)
            --putOff.draws[k].spans->putOffDraws;
    putOff.count = 0;
}

void gsDrawGeneralPathOnly(bool on)
{
    gsDrawPutOff();
    generalPathOnly = on;
}
long gsFastPathSprites() { return fastPathSprites; }

uint32_t gsBytesPerPixel(uint32_t format)
{
    switch (format) {
    case GS_PSMT8: return 1;
    case GS_PSMCT16:
    case 0x0A: return 2;
    case GS_PSMCT32:
    case GS_PSMZ32: return 4;
    default: return 0;
    }
}

void gsWriteRegister(uint32_t address, uint64_t value)
{
    if (address >= 0x80)
        return;
    gs.registers[address] = value;
    switch (address) {
    case GS_PRIM: gs.queued = 0; break;
    case GS_XYZ2: vertexKick(value, true); break;
    case 0x0D: vertexKick(value, false); break;  // XYZ3: vertex without drawing
    case 0x04: vertexKick(gsXyz(value & 0xFFFF, (value >> 16) & 0xFFFF, (value >> 32) & 0xFFFFFF), true); break;
    case 0x0C: vertexKick(gsXyz(value & 0xFFFF, (value >> 16) & 0xFFFF, (value >> 32) & 0xFFFFFF), false); break;
    case GS_TEX0_1: loadClut(value); break;
    case GS_TRXDIR: startTransfer(uint32_t(value & 3)); break;
    default: break;
    }
}

uint64_t gsRegisterValue(uint32_t address) { return address < 0x80 ? gs.registers[address] : 0; }

void gsGifInput(const Qword* data, size_t quadwords)
{
    for (size_t i = 0; i < quadwords; ++i) {
        const Qword& q = data[i];
        GifTagState& g = gs.gif;
        if (!g.active) {
            startGifTag(q);
            continue;
        }
        switch (g.form) {
        case GIF_PACKED:
            packedWrite(uint32_t((g.descriptors >> (4 * g.registerIndex)) & 0xF), q);
            nextRegister();
            break;
        case GIF_REGLIST:
            // Two 64-bit register values a quadword; a last odd half is padding.
            for (uint64_t half : {q.lo, q.hi}) {
                if (!g.active)
                    break;
                uint32_t descriptor = uint32_t((g.descriptors >> (4 * g.registerIndex)) & 0xF);
                if (descriptor != 0xE && descriptor != 0xF)
                    gsWriteRegister(descriptor == 0x5 ? GS_XYZ2 : descriptor, half);
                nextRegister();
            }
            break;
        default: {
            // Image data: take the tag's whole run of quadwords at once.
            size_t run = std::min<size_t>(g.loopsLeft, quadwords - i);
            if (gs.transfer.active)
                transferData(reinterpret_cast<const uint8_t*>(&q), run * sizeof q);
            g.loopsLeft -= uint32_t(run);
            if (g.loopsLeft == 0)
                g.active = false;
            i += run - 1;
            break;
        }
        }
    }
}

void gsResetGifPath()
{
    gs.gif = GifTagState{};
    gs.transfer = Transfer{};
    gs.queued = 0;
}

void gsResetRegisters()
{
    std::memset(gs.registers, 0, sizeof gs.registers);
    gs.registers[GS_COLCLAMP] = 1;
    gs.registers[GS_PRMODECONT] = 1;
    gs.registers[GS_TEXA] = 0x80 | uint64_t(0x80) << 32;
    std::memset(gs.clut, 0, sizeof gs.clut);
    gs.clutBlock = ~0u;
    gsForgetPutOff();
    gsForgetKeptSpans();
    gs.reportedPrimitives = 0;
    gsResetGifPath();
}

size_t gsReadTransfer(void* data, size_t bytes)
{
    gsDrawPutOff();
    uint64_t blt = gs.registers[GS_BITBLTBUF];
    uint64_t pos = gs.registers[GS_TRXPOS];
    uint64_t reg = gs.registers[GS_TRXREG];
    uint32_t bpp = gsBytesPerPixel(field(blt, 24, 6));
    if (!bpp) {
        reportOnce(1u << 1, "image transfer format not supported:", field(blt, 24, 6));
        return 0;
    }
    uint32_t block = field(blt, 0, 14), bufferPixels = field(blt, 16, 6) * 64;
    int32_t x = int32_t(field(pos, 0, 11)), y = int32_t(field(pos, 16, 11));
    uint32_t width = field(reg, 0, 12), height = field(reg, 32, 12);
    uint8_t* out = static_cast<uint8_t*>(data);
    size_t done = 0;
    for (uint32_t row = 0; row < height && done < bytes; ++row) {
        size_t run = std::min<size_t>(size_t(width) * bpp, bytes - done);
        copyFromGs(pixelAddress(block, bufferPixels, bpp, x, y + int32_t(row)), out + done, run);
        done += run;
    }
    return done;
}
