// The GS stand-in's fast paths for common sprites against its general path:
// each sprite is drawn both ways from the same GS memory, and every byte of
// GS memory must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "gs.h"
#include "gs_test_support.h"
#include "gs_internal.h"
#include "host.h"

// Named: the test programs build as one unit with the other GS tests.
namespace sprite_paths {

constexpr uint32_t kFlat = 0xFF;  // psm of a sprite without texture
constexpr uint32_t kTextureBlock = 6752;
constexpr uint32_t kPaletteBlock = 6720;
constexpr int kFrameWidth = 640;

struct SpriteCase {
    const char* name;
    uint32_t psm;
    int bufferWidth, log2w, log2h;  // texture buffer width (/64) and size
    bool bilinear, blend, modulate, textureAlpha;
    uint64_t wrap;
    int u0, v0, u1, v1;  // 1/16 texel
    int x0, y0, x1, y1;  // 1/16 pixel
    uint32_t frameBlock;  // frame base, in 8 KB pages
    uint32_t frameMask;
    bool fastPath;  // expected to take a fast path
};

// Texels with runs of one value, runs of a value per row, and noise, so that
// the filtered runs, the pixels between them and the clamped edges all occur;
// in every third band of 8 rows the rows are alike, so that rows repeat.
uint32_t texel(int x, int y, uint32_t seed)
{
    if ((y / 8) % 3 == 0)
        y = y / 8 * 8;
    uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ seed;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    if ((x / 24 + y / 16) % 3 == 0)
        return uint32_t((x / 24) * 37 + (y / 16) * 11) * 0x01010101u + seed;  // blocks of one value
    if ((x / 40) % 4 == 1)
        return uint32_t(y / 2) * 0x00030507u + seed;  // one value across a row
    return h;
}

void load(uint32_t block, uint32_t bufferWidth, uint32_t format, int w, int h, const void* data)
{
    sceGsLoadImage image;
    sceGsSetDefLoadImage(&image, int(block), int(bufferWidth), int(format), 0, 0, w, h);
    sceGsExecLoadImage(&image, data);
}

template <typename T>
void loadTexture(uint32_t psm, int bufferWidth, uint32_t seed)
{
    const int w = bufferWidth * 64, h = 512;
    std::vector<T> pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * w + size_t(x)] = T(texel(x, y, seed));
    load(kTextureBlock, uint32_t(bufferWidth), psm, w, h, pixels.data());
}

// A palette whose alphas are 0, 128, below 128 and above it (the clamped
// blend), in CSM1 order.
void loadPalette()
{
    uint32_t image[256];
    for (uint32_t i = 0; i < 256; ++i) {
        static constexpr uint32_t kAlpha[] = {0, 128, 64, 200, 1, 127, 255, 96};
        const uint32_t colour = (i * 0x9E3779B9u) & 0x00FFFFFF;
        image[(i & ~0x18u) | ((i & 8) << 1) | ((i & 16) >> 1)] = colour | kAlpha[i % 8] << 24;
    }
    load(kPaletteBlock, 1, GS_PSMCT32, 16, 16, image);
}

// Every frame page the cases draw into holds noise (alpha included).
void loadFrames()
{
    std::vector<uint32_t> noise(size_t(kFrameWidth) * 448);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint32_t(i * 2654435761u) ^ uint32_t(i >> 3);
    load(0, kFrameWidth / 64, GS_PSMCT32, kFrameWidth, 448, noise.data());
}

// Register writes in one GIF packet.
using Packet = GifAdPacket<64>;

void draw(const SpriteCase& c)
{
    const bool textured = c.psm != kFlat;
    Packet packet;
    packet.ad(GS_FRAME_1, gsFrame(c.frameBlock, kFrameWidth / 64, GS_PSMCT32, c.frameMask))
        .ad(GS_XYOFFSET_1, gsXyOffset(0, 0))
        .ad(GS_SCISSOR_1, gsScissor(0, kFrameWidth - 1, 0, 447))
        .ad(GS_CLAMP_1, gsClamp(c.wrap, c.wrap))
        .ad(GS_ALPHA_1, gsAlpha(0, 1, 0, 1, 0))
        .ad(GS_RGBAQ, gsRgbaq(0xC0, 0x60, 0x30, 0x50));
    if (textured)
        packet.ad(GS_TEX0_1, gsTex0(kTextureBlock, uint64_t(c.bufferWidth), c.psm, uint64_t(c.log2w),
                                    uint64_t(c.log2h), c.textureAlpha, c.modulate ? 0 : GS_TFX_DECAL,
                                    kPaletteBlock, GS_PSMCT32, 0, 0, 1))
            .ad(GS_TEX1_1, gsTex1(c.bilinear, c.bilinear));
    packet.ad(GS_PRIM, gsPrim(GS_PRIM_SPRITE, textured, c.blend, 1))
        .ad(GS_UV, gsUv(uint64_t(c.u0), uint64_t(c.v0)))
        .ad(GS_XYZ2, gsXyz(uint64_t(c.x0), uint64_t(c.y0), 0))
        .ad(GS_UV, gsUv(uint64_t(c.u1), uint64_t(c.v1)))
        .ad(GS_XYZ2, gsXyz(uint64_t(c.x1), uint64_t(c.y1), 0))
        .send();
}

// The menu's picture: 640 x 480 texels into 600 x 214 pixels, from the first
// or the second field's line.
constexpr int kMenuX0 = 20 * 16, kMenuX1 = 620 * 16, kMenuY0 = 72, kMenuY1 = 3496;

const SpriteCase kCases[] = {
    {"fill", kFlat, 0, 0, 0, false, false, false, true, GS_WRAP_CLAMP, 0, 0, 0, 0, 3 * 16, 5 * 16, 600 * 16,
     200 * 16, 0, 0, true},
    {"32-bit copy, one texel a pixel", GS_PSMCT32, 10, 10, 9, false, false, false, true, GS_WRAP_CLAMP, 0, 0,
     512 * 16, 200 * 16, 64 * 16, 8 * 16, 576 * 16, 208 * 16, 0, 0, true},
    {"32-bit copy onto its own texels, shifted", GS_PSMCT32, 10, 10, 9, false, false, false, true, GS_WRAP_CLAMP, 0,
     0, 500 * 16, 100 * 16, 3 * 16, 0, 503 * 16, 100 * 16, kTextureBlock / 32, 0, true},
    {"8-bit unfiltered, doubled, blended", GS_PSMT8, 10, 10, 9, false, true, false, true, GS_WRAP_CLAMP, 0, 0,
     300 * 16, 100 * 16, 0, 0, 600 * 16, 200 * 16, 0, 0, true},
    {"16-bit unfiltered, modulated, vertex alpha", GS_PSMCT16, 6, 9, 8, false, true, true, false, GS_WRAP_CLAMP, 0,
     0, 336 * 16, 240 * 16, kMenuX0, kMenuY0, kMenuX1, kMenuY1, 0, 0, true},
    {"8-bit filtered, the menu's first field", GS_PSMT8, 10, 10, 9, true, true, false, true, GS_WRAP_CLAMP, 0, 0,
     640 * 16, 480 * 16, kMenuX0, kMenuY0, kMenuX1, kMenuY1, 0, 0, true},
    {"8-bit filtered, the menu's second field", GS_PSMT8, 10, 10, 9, true, true, false, true, GS_WRAP_CLAMP, 0, 0,
     640 * 16, 480 * 16, kMenuX0, kMenuY0 + 8, kMenuX1, kMenuY1 + 8, 0, 0, true},
    {"8-bit filtered, halved", GS_PSMT8, 10, 10, 9, true, true, false, true, GS_WRAP_CLAMP, 0, 0, 640 * 16,
     448 * 16, 0, 0, 320 * 16, 224 * 16, 0, 0, true},
    {"16-bit filtered, a game's picture, unblended", GS_PSMCT16, 6, 9, 8, true, false, false, true, GS_WRAP_CLAMP,
     0, 0, 336 * 16, 240 * 16, kMenuX0, kMenuY0, kMenuX1, kMenuY1, 0, 0, true},
    {"32-bit filtered, enlarged past the texture's edges", GS_PSMCT32, 1, 6, 6, true, true, false, true,
     GS_WRAP_CLAMP, 0, 0, 90 * 16, 70 * 16, 5 * 16 + 3, 7 * 16 + 11, 400 * 16 + 5, 220 * 16 + 9, 0, 0, true},
    {"8-bit filtered, repeating", GS_PSMT8, 2, 7, 7, true, true, false, true, GS_WRAP_REPEAT, 40 * 16, 30 * 16,
     400 * 16, 300 * 16, 0, 0, 640 * 16, 224 * 16, 0, 0, true},
    {"8-bit filtered, mirrored", GS_PSMT8, 10, 10, 9, true, true, false, true, GS_WRAP_CLAMP, 0, 0, 640 * 16,
     480 * 16, kMenuX1, kMenuY0, kMenuX0, kMenuY1, 0, 0, true},
    {"16-bit filtered onto its own texels", GS_PSMCT16, 10, 10, 9, true, true, false, true, GS_WRAP_CLAMP, 0, 0,
     600 * 16, 300 * 16, 0, 0, 620 * 16, 180 * 16, kTextureBlock / 32, 0, true},
    {"frame mask: the general path", GS_PSMT8, 10, 10, 9, true, true, false, true, GS_WRAP_CLAMP, 0, 0, 640 * 16,
     480 * 16, kMenuX0, kMenuY0, kMenuX1, kMenuY1, 0, 0x00FF00F0, false},
};

// Draws again from GS memory as it was `before` on the general path only, and
// expects GS memory as the fast paths left it (`fast`).
template <typename Draw>
void expectGeneralPathDraws(const std::vector<uint8_t>& before, const std::vector<uint8_t>& fast, Draw draw)
{
    std::memcpy(gsLocalMemory(), before.data(), kGsMemoryBytes);
    gsDrawGeneralPathOnly(true);
    draw();
    gsDrawGeneralPathOnly(false);
    const uint8_t* general = gsLocalMemory();
    size_t differences = 0, first = 0;
    for (size_t i = 0; i < kGsMemoryBytes; ++i)
        if (fast[i] != general[i] && differences++ == 0)
            first = i;
    EXPECT_EQ(differences, 0u) << "first at byte " << first << " (frame pixel " << first / 4 % kFrameWidth << ", "
                               << first / 4 / kFrameWidth << ")";
}

class GsSpritePathsTest : public GsHeadlessTest {
protected:
    void TearDown() override { gsPowerOn(); }
};

TEST_F(GsSpritePathsTest, FastPathsDrawWhatTheGeneralPathDraws)
{
    for (const SpriteCase& c : kCases) {
        SCOPED_TRACE(c.name);
        loadFrames();
        loadPalette();
        if (c.psm == GS_PSMCT32)
            loadTexture<uint32_t>(c.psm, c.bufferWidth, 0x5A1E0000u);
        else if (c.psm == GS_PSMCT16)
            loadTexture<uint16_t>(c.psm, c.bufferWidth, 0x1357u);
        else if (c.psm == GS_PSMT8)
            loadTexture<uint8_t>(c.psm, c.bufferWidth, 3);
        const std::vector<uint8_t> before(gsLocalMemory(), gsLocalMemory() + kGsMemoryBytes);

        const long fastBefore = gsFastPathSprites();
        draw(c);
        EXPECT_EQ(gsFastPathSprites() - fastBefore, c.fastPath ? 1 : 0);
        const std::vector<uint8_t> fast(gsLocalMemory(), gsLocalMemory() + kGsMemoryBytes);
        EXPECT_NE(fast, before) << "the sprite drew nothing";

        expectGeneralPathDraws(before, fast, [&] { draw(c); });
    }
}

// A field of the menu: a fill, then layers drawn with the same registers,
// each from its own texture and palette put in the same place first. The
// second field of a frame draws into the second buffer, half a line lower.
struct Layer {
    uint32_t texels;   // seed of the texture
    uint32_t colours;  // seed of the palette
    int alpha;         // every palette colour's alpha; below 0: each its own, from -alpha
    int changedRow;    // a texture row that differs from the seed's (-1: none)
};
struct Field {
    const char* name;
    int second;  // 1: the frame's second field
    uint32_t fill;
    Layer layers[3];
};

void loadLayer(const Layer& layer)
{
    std::vector<uint8_t> texels(size_t(1024) * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x)
            texels[size_t(y) * 1024 + size_t(x)] =
                uint8_t(texel(x, y, layer.texels) ^ (y == layer.changedRow && x % 7 == 0 ? 0x55 : 0));
    load(kTextureBlock, 16, GS_PSMT8, 1024, 512, texels.data());
    uint32_t image[256];
    for (uint32_t i = 0; i < 256; ++i) {
        // Alphas of their own: 0, 128, either side of each, and others.
        static constexpr uint32_t kAlpha[] = {0, 128, 64, 129, 1, 127, 255, 96};
        const uint32_t alpha = layer.alpha >= 0 ? uint32_t(layer.alpha) : kAlpha[(i + uint32_t(-layer.alpha)) % 8];
        image[(i & ~0x18u) | ((i & 8) << 1) | ((i & 16) >> 1)] =
            ((i + layer.colours) * 0x9E3779B9u & 0x00FFFFFF) | alpha << 24;
    }
    load(kPaletteBlock, 1, GS_PSMCT32, 16, 16, image);
}

constexpr uint32_t kSecondBuffer = 70;  // pages of one 640 x 224 buffer

void drawField(const Field& f)
{
    const uint32_t frame = f.second ? kSecondBuffer : 0;
    Packet()
        .ad(GS_FRAME_1, gsFrame(frame, kFrameWidth / 64, GS_PSMCT32, 0))
        .ad(GS_XYOFFSET_1, gsXyOffset(0, 0))
        .ad(GS_SCISSOR_1, gsScissor(0, kFrameWidth - 1, 0, 223))
        .ad(GS_PRIM, gsPrim(GS_PRIM_SPRITE, 0, 0, 0))
        .ad(GS_RGBAQ, gsRgbaq(f.fill & 0xFF, (f.fill >> 8) & 0xFF, (f.fill >> 16) & 0xFF, f.fill >> 24))
        .ad(GS_XYZ2, gsXyz(0, 0, 0))
        .ad(GS_XYZ2, gsXyz(kFrameWidth * 16, 224 * 16, 0))
        .send();
    SpriteCase layer = {"layer", GS_PSMT8, 16, 10, 9, true, true, false, true, GS_WRAP_CLAMP, 0, 0, 640 * 16,
                        480 * 16, kMenuX0, kMenuY0 + 8 * f.second, kMenuX1, kMenuY1 + 8 * f.second, frame, 0, true};
    for (const Layer& l : f.layers) {
        loadLayer(l);
        draw(layer);
    }
}

TEST_F(GsSpritePathsTest, LayersDrawnAgainDrawWhatTheGeneralPathDraws)
{
    const Layer art{3, 1, 128, -1}, icons{5, 2, 100, -1}, text{7, 3, -1, -1};
    const Field kFields[] = {
        {"first field", 0, 0xFF000000, {art, icons, text}},
        {"second field", 1, 0xFF000000, {art, icons, text}},
        {"first field again", 0, 0xFF000000, {art, icons, text}},
        {"second field again", 1, 0xFF000000, {art, icons, text}},
        {"icons fading", 0, 0xFF000000, {art, {5, 2, 90, -1}, text}},
        {"icons gone", 0, 0xFF000000, {art, {5, 2, 0, -1}, text}},
        {"icons past opaque", 0, 0xFF000000, {art, {5, 2, 200, -1}, text}},
        {"icons opaque", 0, 0xFF000000, {art, {5, 2, 128, -1}, text}},
        {"a row of text changed", 0, 0xFF000000, {art, icons, {7, 3, -1, 100}}},
        {"another row of text changed", 0, 0xFF000000, {art, icons, {7, 3, -1, 301}}},
        {"the text's own alphas changed", 0, 0xFF000000, {art, icons, {7, 3, -2, 301}}},
        {"other art colours", 0, 0xFF000000, {{3, 9, 128, -1}, icons, text}},
        {"another fill", 0, 0x80402010, {art, icons, text}},
        {"all text changing", 0, 0xFF000000, {art, icons, {11, 3, -1, -1}}},
        {"all text changing again", 0, 0xFF000000, {art, icons, {13, 3, -1, -1}}},
        {"all text changing a third time", 0, 0xFF000000, {art, icons, {17, 3, -1, -1}}},
        {"all text changing a fourth time", 0, 0xFF000000, {art, icons, {19, 3, -1, -1}}},
        {"the text at rest", 0, 0xFF000000, {art, icons, {19, 3, -1, -1}}},
        {"the text still at rest", 0, 0xFF000000, {art, icons, {19, 3, -1, -1}}},
        {"the text at rest a while", 0, 0xFF000000, {art, icons, {19, 3, -1, -1}}},
        {"the text at rest longer", 0, 0xFF000000, {art, icons, {19, 3, -1, -1}}},
        {"the text at rest long", 0, 0xFF000000, {art, icons, {19, 3, -1, -1}}},
    };
    loadFrames();
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        const std::vector<uint8_t> before(gsLocalMemory(), gsLocalMemory() + kGsMemoryBytes);
        drawField(f);
        const std::vector<uint8_t> fast(gsLocalMemory(), gsLocalMemory() + kGsMemoryBytes);
        expectGeneralPathDraws(before, fast, [&] { drawField(f); });
        sceGsSyncV(0);
    }
}

// Fills and sprites drawn from kept spans are drawn later, when something
// else reads or writes GS memory where they draw: each of those must find
// them drawn, and what comes after them must come after them.
void fill(uint32_t frameBlock, int x0, int y0, int x1, int y1, uint32_t rgba)
{
    Packet()
        .ad(GS_FRAME_1, gsFrame(frameBlock, kFrameWidth / 64, GS_PSMCT32, 0))
        .ad(GS_XYOFFSET_1, gsXyOffset(0, 0))
        .ad(GS_SCISSOR_1, gsScissor(0, kFrameWidth - 1, 0, 447))
        .ad(GS_PRIM, gsPrim(GS_PRIM_SPRITE, 0, 0, 0))
        .ad(GS_RGBAQ, gsRgbaq(rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, rgba >> 24))
        .ad(GS_XYZ2, gsXyz(uint64_t(x0) * 16, uint64_t(y0) * 16, 0))
        .ad(GS_XYZ2, gsXyz(uint64_t(x1) * 16, uint64_t(y1) * 16, 0))
        .send();
}

// A filtered 8-bit sprite large enough to be kept, from the texture at
// `textureBlock` (640 texels to a row) into frame rows 0 to 213, its left
// edge at `x`, taking texels from column x on (so that sprites at other
// places are other sprites with other spans).
void keptSprite(uint32_t textureBlock, int x)
{
    Packet()
        .ad(GS_FRAME_1, gsFrame(0, kFrameWidth / 64, GS_PSMCT32, 0))
        .ad(GS_XYOFFSET_1, gsXyOffset(0, 0))
        .ad(GS_SCISSOR_1, gsScissor(0, kFrameWidth - 1, 0, 447))
        .ad(GS_CLAMP_1, gsClamp(GS_WRAP_CLAMP, GS_WRAP_CLAMP))
        .ad(GS_ALPHA_1, gsAlpha(0, 1, 0, 1, 0))
        .ad(GS_TEX0_1, gsTex0(textureBlock, kFrameWidth / 64, GS_PSMT8, 10, 9, 1, GS_TFX_DECAL, kPaletteBlock,
                              GS_PSMCT32, 0, 0, 1))
        .ad(GS_TEX1_1, gsTex1(1, 1))
        .ad(GS_PRIM, gsPrim(GS_PRIM_SPRITE, 1, 1, 1))
        .ad(GS_UV, gsUv(uint64_t(x) * 16, 0))
        .ad(GS_XYZ2, gsXyz(uint64_t(x) * 16, 0, 0))
        .ad(GS_UV, gsUv(uint64_t(x + 600) * 16, 200 * 16))
        .ad(GS_XYZ2, gsXyz(uint64_t(x + 600) * 16, 214 * 16, 0))
        .send();
}

// An unfiltered, blended 8-bit sprite of texels (0, 0) to (300, 100) into
// pixels (0, 0) to (x1, y1).
void unfilteredSprite(int x1, int y1)
{
    draw({"unfiltered", GS_PSMT8, 10, 10, 9, false, true, false, true, GS_WRAP_CLAMP, 0, 0, 300 * 16, 100 * 16, 0,
          0, x1 * 16, y1 * 16, 0, 0, true});
}

// What the scenario shows besides GS memory (a read-back, the picture).
using Seen = std::vector<uint8_t>;

struct PutOffCase {
    const char* name;
    std::function<Seen()> run;
};

const PutOffCase kPutOffCases[] = {
    {"an image sent over a fill",
     [] {
         fill(0, 0, 0, 640, 224, 0x80102030);
         std::vector<uint32_t> image(64 * 32, 0x80C0FFEE);
         load(0, kFrameWidth / 64, GS_PSMCT32, 64, 32, image.data());
         return Seen{};
     }},
    {"a fill read back",
     [] {
         fill(0, 0, 0, 640, 224, 0x80102030);
         Seen back(64 * 4 * 8);
         sceGsStoreImage image;
         sceGsSetDefStoreImage(&image, 0, kFrameWidth / 64, GS_PSMCT32, 100, 50, 64, 8);
         sceGsExecStoreImage(&image, back.data());
         return back;
     }},
    {"a palette loaded from a fill",
     [] {
         // The palette's block is the first of frame page 210.
         fill(kPaletteBlock / 32, 0, 0, 640, 8, 0x80405060);
         unfilteredSprite(600, 200);
         return Seen{};
     }},
    {"a kept sprite's texels from a fill",
     [] {
         // Texture rows from frame row 300 on, texels the fill's bytes.
         fill(0, 0, 280, 640, 448, 0x80A0B0C0);
         keptSprite(300 * kFrameWidth * 4 / 256, 20);
         return Seen{};
     }},
    {"an unfiltered sprite over a fill",
     [] {
         fill(0, 0, 0, 640, 224, 0x80102030);
         unfilteredSprite(300, 100);
         return Seen{};
     }},
    {"fills of two frames",
     [] {
         fill(0, 0, 0, 640, 224, 0x80102030);
         fill(70, 0, 0, 640, 224, 0x80302010);
         fill(0, 10, 10, 100, 100, 0x80FFFFFF);
         return Seen{};
     }},
    {"more fills than wait at once",
     [] {
         for (uint32_t k = 0; k < 12; ++k)
             fill(0, int(k * 10), int(k * 5), int(k * 10 + 300), int(k * 5 + 100), 0x80000000 | k * 0x00151515);
         return Seen{};
     }},
    {"more kept sprites than are kept",
     [] {
         for (int x = 0; x < 12; ++x)
             keptSprite(kTextureBlock, 3 * x);
         return Seen{};
     }},
    {"a fill shown at the vertical blank",
     [] {
         sceGsDBuff db;
         sceGsSetDefDBuff(&db, GS_PSMCT32, 640, 224, 0, GS_PSMZ24, 0);
         sceGsSwapDBuff(&db, 1);  // shows buffer 0
         fill(0, 0, 0, 640, 224, 0x80123456);
         keptSprite(kTextureBlock, 20);
         // The lines of the field that ended: those of the other parity
         // than the field now shown.
         const int scanned = sceGsSyncV(0) ^ 1;
         Seen lines;
         for (int y = scanned; y < kPictureHeight; y += 2) {
             const uint8_t* line = reinterpret_cast<const uint8_t*>(gsPicture() + size_t(y) * kPictureWidth);
             lines.insert(lines.end(), line, line + kPictureWidth * 4);
         }
         return lines;
     }},
    {"a fill handed over to the next program",
     [] {
         fill(0, 0, 0, 640, 224, 0x80123456);
         keptSprite(kTextureBlock, 20);
         hostHandOverRun();
         unsetenv("TAK_FIELDS_RUN");
         // GS memory as the next program finds it, before anything here
         // could draw what waits.
         return Seen(gsMemory(), gsMemory() + kGsMemoryBytes);
     }},
};

TEST_F(GsSpritePathsTest, DrawsPutOffAreInPlaceWhenAnythingElseTouchesGsMemory)
{
    for (const PutOffCase& c : kPutOffCases) {
        SCOPED_TRACE(c.name);
        loadFrames();
        loadPalette();
        loadTexture<uint8_t>(GS_PSMT8, 10, 3);
        const std::vector<uint8_t> before(gsLocalMemory(), gsLocalMemory() + kGsMemoryBytes);
        const Seen seen = c.run();
        const std::vector<uint8_t> fast(gsLocalMemory(), gsLocalMemory() + kGsMemoryBytes);
        Seen seenOnGeneralPath;
        expectGeneralPathDraws(before, fast, [&] { seenOnGeneralPath = c.run(); });
        EXPECT_TRUE(seen == seenOnGeneralPath) << "what the scenario shows differs";
    }
}

TEST_F(GsSpritePathsTest, PowerOnDropsWhatWaits)
{
    fill(0, 0, 0, 640, 224, 0x80123456);
    gsPowerOn();
    const uint8_t* m = gsLocalMemory();
    EXPECT_EQ(std::count(m, m + kGsMemoryBytes, 0), std::ptrdiff_t(kGsMemoryBytes));
}

}  // namespace sprite_paths
