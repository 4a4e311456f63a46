#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gs.h"
#include "gs_internal.h"
#include "gs_test_support.h"
#include "host.h"
#include "png_reader.h"
#include "test_folder.h"

namespace {

// framePixel takes the frame to start at block 0 with a buffer width of 640 / 64 = 10, so pixel
// (x, y) is at byte (y x 640 + x) x 4.
constexpr uint32_t kFrameWidth = 640;

// Register writes in one GIF packet.
using Packet = GifAdPacket<512>;

// block counts 256-byte blocks and bufferWidth counts 64-pixel units. As the round-trip test
// checks, a pixel lands at block x 256 + (y x bufferWidth x 64 + x) x bytes per pixel.
void load(uint32_t block, uint32_t bufferWidth, uint32_t format, int x, int y, int w, int h, const void* data)
{
    sceGsLoadImage image;
    sceGsSetDefLoadImage(&image, int(block), int(bufferWidth), int(format), x, y, w, h);
    sceGsExecLoadImage(&image, data);
}

// Reads back the rectangle that load would write. data must hold w x h pixels of the format's
// size.
void store(uint32_t block, uint32_t bufferWidth, uint32_t format, int x, int y, int w, int h, void* data)
{
    sceGsStoreImage image;
    sceGsSetDefStoreImage(&image, int(block), int(bufferWidth), int(format), x, y, w, h);
    sceGsExecStoreImage(&image, data);
}

// A 640-wide 32-bit frame at page 0, origin (0, 0), no scissor limit.
void frameSetUp()
{
    // The buffer width of 10 makes rows 640 pixels wide, matching kFrameWidth. The scissor limits
    // drawing to rows 0 to 223, one 640 x 224 buffer.
    Packet()
        .ad(GS_FRAME_1, gsFrame(0, 10, GS_PSMCT32, 0))
        .ad(GS_XYOFFSET_1, gsXyOffset(0, 0))
        .ad(GS_SCISSOR_1, gsScissor(0, 639, 0, 223))
        .send();
}

// memcpy reads the 4 bytes without an aligned uint32_t load. x and y must lie inside the 4 MB
// memory, since nothing is checked.
uint32_t framePixel(int x, int y)
{
    uint32_t v;
    std::memcpy(&v, gsLocalMemory() + (uint32_t(y) * kFrameWidth + uint32_t(x)) * 4, 4);
    return v;
}

// Whole-pixel corners are shifted into 1/16-pixel units. rgba holds R in its low byte, so
// 0x80FF0000 is blue 0xFF with alpha 0x80, and it reads back from framePixel as the same number.
void flatSprite(int x0, int y0, int x1, int y1, uint32_t rgba)
{
    Packet()
        .ad(GS_PRIM, gsPrim(GS_PRIM_SPRITE, 0, 0, 0))
        .ad(GS_RGBAQ, gsRgbaq(rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, rgba >> 24))
        .ad(GS_XYZ2, gsXyz(uint64_t(x0) << 4, uint64_t(y0) << 4, 0))
        .ad(GS_XYZ2, gsXyz(uint64_t(x1) << 4, uint64_t(y1) << 4, 0))
        .send();
}

// The defaults draw a 64 x 64 8-bit indexed texture one texel to a pixel into the frame's top-left
// corner. Texel and pixel coordinates are whole numbers, which drawTextured shifts by 4.
struct TexturedSprite {
    uint32_t psm = GS_PSMT8;
    int log2w = 6, log2h = 6;
    bool bilinear = false;
    bool blend = false;
    uint64_t wrap = GS_WRAP_CLAMP;
    int u0 = 0, v0 = 0, u1 = 64, v1 = 64;  // texels
    int x0 = 0, y0 = 0, x1 = 64, y1 = 64;  // pixels
};

// 6752 - 6720 = 32 blocks, one 8 KB page above the palette. Both lie above two 640 x 224 buffers,
// which end at block 2 x 70 pages x 32 = 4480.
constexpr uint32_t kTextureBlock = 6752;
constexpr uint32_t kPaletteBlock = 6720;

// The texture buffer width is always 1 (64 texels), so wider textures need their own TEX0. The
// last TEX0 argument is 1, which reloads the palette at each draw, and ALPHA (0, 1, 0, 1, 0) gives
// the blend that AlphaBlendMixesByTextureAlphaOnTheGsScale works out.
void drawTextured(const TexturedSprite& s)
{
    Packet()
        .ad(GS_CLAMP_1, gsClamp(s.wrap, s.wrap))
        .ad(GS_ALPHA_1, gsAlpha(0, 1, 0, 1, 0))
        .ad(GS_TEX0_1, gsTex0(kTextureBlock, 1, s.psm, uint64_t(s.log2w), uint64_t(s.log2h), 1, GS_TFX_DECAL,
                              kPaletteBlock, GS_PSMCT32, 0, 0, 1))
        .ad(GS_TEX1_1, gsTex1(s.bilinear, s.bilinear))
        .ad(GS_PRIM, gsPrim(GS_PRIM_SPRITE, 1, s.blend, 1))
        .ad(GS_UV, gsUv(uint64_t(s.u0) << 4, uint64_t(s.v0) << 4))
        .ad(GS_XYZ2, gsXyz(uint64_t(s.x0) << 4, uint64_t(s.y0) << 4, 0))
        .ad(GS_UV, gsUv(uint64_t(s.u1) << 4, uint64_t(s.v1) << 4))
        .ad(GS_XYZ2, gsXyz(uint64_t(s.x1) << 4, uint64_t(s.y1) << 4, 0))
        .send();
}

// Palette as the GS reads it in CSM1 layout: colour i at position i with
// bits 3 and 4 exchanged, 16 x 16 entries of a buffer 64 pixels wide.
void loadPalette(const uint32_t (&byIndex)[256])
{
    // Example: colour 8 (bit 3) goes to position 16, colour 16 goes to 8, and 24 and 7 stay where
    // they are.
    uint32_t image[256];
    for (int i = 0; i < 256; ++i)
        image[(i & ~0x18) | ((i & 8) << 1) | ((i & 16) >> 1)] = byIndex[i];
    load(kPaletteBlock, 1, GS_PSMCT32, 0, 0, 16, 16, image);
}

using GsTest = GsHeadlessTest;

// Each case loads a rectangle, stores it back and compares. It then finds the last byte at its
// linear address. For "8-bit, odd offset" that is 9000 x 256 + ((2 + 9 - 1) x 64 + 17) + 24 - 1 =
// 2304680.
TEST_F(GsTest, ImageTransfersRoundTripAndUseTheLinearLayout)
{
    struct Case {
        const char* name;
        uint32_t block, bufferWidth, format, bytesPerPixel;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"parked settings block", 16127, 4, GS_PSMT8, 1, 0, 0, 256, 256},
        {"palette", 6720, 1, GS_PSMCT32, 4, 0, 0, 16, 16},
        {"16-bit, rows of partial quadwords", 7000, 2, GS_PSMCT16, 2, 3, 5, 13, 7},
        {"8-bit, odd offset", 9000, 1, GS_PSMT8, 1, 17, 2, 24, 9},
        {"1 MB: three GIF image tags", 0, 16, GS_PSMT8, 1, 0, 0, 1024, 1024},
        {"all 4 MB at once", 0, 16, GS_PSMCT32, 4, 0, 0, 1024, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t bytes = size_t(c.w) * size_t(c.h) * c.bytesPerPixel;
        // back starts as 0xEE, so a store that writes nothing cannot pass by matching zeroed
        // memory.
        std::vector<uint8_t> data(bytes), back(bytes, 0xEE);
        for (size_t i = 0; i < bytes; ++i)
            data[i] = uint8_t(i * 13 + 7);
        load(c.block, c.bufferWidth, c.format, c.x, c.y, c.w, c.h, data.data());
        store(c.block, c.bufferWidth, c.format, c.x, c.y, c.w, c.h, back.data());
        EXPECT_EQ(data, back);
        // Last pixel of the last row at its linear address.
        size_t rowBytes = size_t(c.w) * c.bytesPerPixel;
        size_t address = size_t(c.block) * 256 +
                         ((size_t(c.y + c.h - 1) * c.bufferWidth * 64) + size_t(c.x)) * c.bytesPerPixel +
                         rowBytes - 1;
        EXPECT_EQ(gsLocalMemory()[address], data[bytes - 1]);
    }
}

// One row of width 4 x 64 is 256 bytes, and block 16383 starts 256 bytes below the 4 MB top. Row 0
// fills the top block and row 1 wraps onto bytes 0 to 255, so byte 256 is left at its power-on
// zero.
TEST_F(GsTest, TransferPastTheTopOfMemoryWrapsToTheBottom)
{
    std::vector<uint8_t> data(512, 0x5A);
    // Block 16383 holds the last 256 bytes; the second row wraps to address 0.
    load(16383, 4, GS_PSMT8, 0, 0, 256, 2, data.data());
    EXPECT_EQ(gsLocalMemory()[kGsMemoryBytes - 1], 0x5A);
    EXPECT_EQ(gsLocalMemory()[0], 0x5A);
    EXPECT_EQ(gsLocalMemory()[255], 0x5A);
    EXPECT_EQ(gsLocalMemory()[256], 0);
}

// All 4 MB are filled with 0xC3 first, so every byte must have been cleared by gsPowerOn. ASSERT
// stops at the first byte that was not.
TEST_F(GsTest, PowerOnAfterUseGivesZeroedMemory)
{
    std::vector<uint8_t> data(1024 * 1024 * 4, 0xC3);
    load(0, 16, GS_PSMCT32, 0, 0, 1024, 1024, data.data());
    ASSERT_EQ(gsLocalMemory()[kGsMemoryBytes - 1], 0xC3);
    gsPowerOn();
    for (uint32_t i = 0; i < kGsMemoryBytes; ++i)
        ASSERT_EQ(gsLocalMemory()[i], 0) << i;
}

// The picture starts opaque black to its last pixel, whatever was shown.
TEST_F(GsTest, PowerOnAfterUseGivesABlackPicture)
{
    // The shown field fills every picture pixel, so the check below covers each one, down to the
    // last.
    const std::vector<uint32_t> shown(size_t(kPictureWidth) * kPictureHeight, 0x80123456u);
    gsShowMovieField(shown.data());
    ASSERT_EQ(gsPicture()[shown.size() - 1], 0x80123456u);
    gsPowerOn();
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(gsPicture()[i], 0xFF000000u) << i;
}

// The sprite covers x 10 to 19 and y 5 to 29, but the scissor cuts it at row 11. The checks probe
// each edge from both sides.
TEST_F(GsTest, FlatSpriteCoversStartInclusiveEndExclusiveWithinScissor)
{
    frameSetUp();
    Packet().ad(GS_SCISSOR_1, gsScissor(0, 639, 0, 11)).send();
    flatSprite(10, 5, 20, 30, 0x80FF0000);
    EXPECT_EQ(framePixel(10, 5), 0x80FF0000u);
    EXPECT_EQ(framePixel(19, 11), 0x80FF0000u);
    EXPECT_EQ(framePixel(20, 5), 0u);
    EXPECT_EQ(framePixel(9, 5), 0u);
    EXPECT_EQ(framePixel(10, 4), 0u);
    EXPECT_EQ(framePixel(10, 12), 0u) << "below the scissor";
}

// The offset is in 1/16 pixels, so the vertex (1731, 1938) maps to frame pixel (3, 2). These are
// the same numbers the double-buffer setup uses, 2048 - 320 and 2048 - 112.
TEST_F(GsTest, XyOffsetMovesThePrimitiveOrigin)
{
    frameSetUp();
    Packet().ad(GS_XYOFFSET_1, gsXyOffset(1728 << 4, 1936 << 4)).send();
    flatSprite(1728 + 3, 1936 + 2, 1728 + 4, 1936 + 3, 0x800000FF);
    EXPECT_EQ(framePixel(3, 2), 0x800000FFu);
    EXPECT_EQ(framePixel(0, 0), 0u);
}

// Each palette colour holds its index in green and 255 - index in red. Texels use index 8 on the
// left half and 16 + row on the right. Index 8 and index 16 are the pair that CSM1 exchanges, so a
// plain order would show the wrong colours.
TEST_F(GsTest, IndexedTextureReadsThePaletteInCsm1Order)
{
    frameSetUp();
    uint32_t palette[256] = {};
    for (int i = 0; i < 256; ++i)
        palette[i] = 0x80000000u | uint32_t(i) << 8 | uint32_t(255 - i);
    loadPalette(palette);
    std::vector<uint8_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i)
        texels[size_t(i)] = uint8_t(i % 64 < 32 ? 8 : 16 + i / 64);
    load(kTextureBlock, 1, GS_PSMT8, 0, 0, 64, 64, texels.data());
    drawTextured(TexturedSprite{});
    const int samples[][2] = {{0, 0}, {31, 63}, {32, 0}, {63, 10}, {40, 63}};
    for (const auto& s : samples) {
        SCOPED_TRACE(testing::Message() << s[0] << "," << s[1]);
        EXPECT_EQ(framePixel(s[0], s[1]), palette[texels[size_t(s[1] * 64 + s[0])]]);
    }
}

// The first TEX0 loads `first` (all blue). `second` (all green) then overwrites palette memory.
// The 8 x 8 draw with load control 0 must still show blue, and only drawTextured's reload shows
// green.
TEST_F(GsTest, PaletteIsLoadedWhenTex0IsWrittenNotWhenDrawn)
{
    frameSetUp();
    uint32_t first[256], second[256];
    for (int i = 0; i < 256; ++i)
        first[i] = 0x800000FF, second[i] = 0x8000FF00;
    loadPalette(first);
    std::vector<uint8_t> texels(64 * 64, 3);
    load(kTextureBlock, 1, GS_PSMT8, 0, 0, 64, 64, texels.data());
    TexturedSprite s;
    Packet()
        .ad(GS_TEX0_1, gsTex0(kTextureBlock, 1, GS_PSMT8, 6, 6, 1, GS_TFX_DECAL, kPaletteBlock, GS_PSMCT32, 0, 0, 1))
        .send();
    loadPalette(second);
    // Load control 0 keeps the palette loaded before.
    Packet()
        .ad(GS_CLAMP_1, gsClamp(1, 1))
        .ad(GS_TEX0_1, gsTex0(kTextureBlock, 1, GS_PSMT8, 6, 6, 1, GS_TFX_DECAL, kPaletteBlock, GS_PSMCT32, 0, 0, 0))
        .ad(GS_PRIM, gsPrim(GS_PRIM_SPRITE, 1, 0, 1))
        .ad(GS_UV, gsUv(0, 0))
        .ad(GS_XYZ2, gsXyz(0, 0, 0))
        .ad(GS_UV, gsUv(64 << 4, 64 << 4))
        .ad(GS_XYZ2, gsXyz(8 << 4, 8 << 4, 0))
        .send();
    EXPECT_EQ(framePixel(1, 1), 0x800000FFu);
    drawTextured(s);  // load control 1 takes the new palette
    EXPECT_EQ(framePixel(1, 1), 0x8000FF00u);
}

// Example: r 31, g 16, b 1 become 0xF8, 0x80 and 0x08, and bit 15 gives alpha 0x80, which makes
// 0x800880F8.
TEST_F(GsTest, SixteenAndThirtyTwoBitTexturesReachTheFrame)
{
    frameSetUp();
    std::vector<uint16_t> t16(64 * 64, uint16_t(31 | 16 << 5 | 1 << 10 | 0x8000));
    load(kTextureBlock, 1, GS_PSMCT16, 0, 0, 64, 64, t16.data());
    TexturedSprite s;
    s.psm = GS_PSMCT16;
    drawTextured(s);
    // 5-bit channels shift left by 3; bit 15 selects TEXA's second alpha (0x80).
    EXPECT_EQ(framePixel(5, 5), 0x800880F8u);

    std::vector<uint32_t> t32(64 * 64, 0x40123456);
    load(kTextureBlock, 1, GS_PSMCT32, 0, 0, 64, 64, t32.data());
    s.psm = GS_PSMCT32;
    drawTextured(s);
    EXPECT_EQ(framePixel(5, 5), 0x40123456u);
}

TEST_F(GsTest, BilinearFilterBlendsNeighbouringTexels)
{
    frameSetUp();
    std::vector<uint32_t> texels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texels[size_t(y * 64 + x)] = x < 32 ? 0x80000000u : 0x80FFFFFFu;
    load(kTextureBlock, 1, GS_PSMCT32, 0, 0, 64, 64, texels.data());
    TexturedSprite s;
    s.psm = GS_PSMCT32;
    s.bilinear = true;
    // Magnify texels 30-34 by 16: pixel 16k samples texel 30 + k - 0.5 + 1/32...
    s.u0 = 30, s.u1 = 34, s.x0 = 0, s.x1 = 64, s.y1 = 4;
    drawTextured(s);
    // Pixel 24 samples u = 30 + 24/16 = 31.5, the centre of texel 31: black.
    EXPECT_EQ(framePixel(24, 1) & 0xFFFFFF, 0u);
    // Pixel 32: u = 32.0, halfway between the centres of 31 and 32: grey.
    EXPECT_EQ(framePixel(32, 1), 0x807F7F7Fu);
    // Pixel 40: centre of texel 32: white.
    EXPECT_EQ(framePixel(40, 1), 0x80FFFFFFu);
    // Nearest sampling has no grey.
    s.bilinear = false;
    // Unfiltered, pixel 32 samples u = 32.0, which is texel 32 (white). Pixel 31 samples 31.9375,
    // which is still texel 31 (black).
    drawTextured(s);
    EXPECT_EQ(framePixel(32, 1), 0x80FFFFFFu);
    EXPECT_EQ(framePixel(31, 1), 0x80000000u);
}

// Every sprite edge here is at a fraction of a pixel or texel, so sampling that rounds differently
// or starts at the wrong pixel shows up as a wrong texel number.
TEST_F(GsTest, ScaledSpritesSampleWhereTheVerticesPutEachPixel)
{
    // Each texel holds its own column and row, so that each pixel shows
    // which texel it took.
    constexpr int kSize = 256;
    std::vector<uint32_t> texels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            texels[size_t(y * kSize + x)] = 0x80000000u | uint32_t(y) << 8 | uint32_t(x);
    load(kTextureBlock, kSize / 64, GS_PSMCT32, 0, 0, kSize, kSize, texels.data());
    frameSetUp();
    struct Case {
        const char* name;
        int x0, y0, x1, y1, u0, v0, u1, v1;  // 1/16 pixel and 1/16 texel
    };
    // Spans whose texel steps leave remainders of every size, shrinking,
    // growing and mirrored.
    const Case kCases[] = {
        {"shrunk", 20 * 16 + 3, 5 * 16 + 9, 253 * 16 + 7, 102 * 16 + 1, 0, 3 * 16 + 5, 250 * 16 + 11, 200 * 16},
        {"grown", 1 * 16 + 15, 0, 600 * 16 + 1, 220 * 16 + 13, 7 * 16 + 1, 9, 90 * 16 + 3, 70 * 16 + 15},
        {"a third, landing on texel edges", 0, 0, 300 * 16, 150 * 16, 0, 0, 100 * 16, 50 * 16},
        {"mirrored", 30 * 16 + 8, 2 * 16 + 4, 500 * 16 + 12, 190 * 16 + 4, 255 * 16, 220 * 16 + 7, 3 * 16 + 9,
         11 * 16 + 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Packet()
            .ad(GS_CLAMP_1, gsClamp(GS_WRAP_CLAMP, GS_WRAP_CLAMP))
            .ad(GS_TEX0_1, gsTex0(kTextureBlock, kSize / 64, GS_PSMCT32, 8, 8, 1, GS_TFX_DECAL, 0, 0, 0, 0, 0))
            .ad(GS_TEX1_1, gsTex1(0, 0))
            .ad(GS_PRIM, gsPrim(GS_PRIM_SPRITE, 1, 0, 1))
            .ad(GS_UV, gsUv(uint64_t(c.u0), uint64_t(c.v0)))
            .ad(GS_XYZ2, gsXyz(uint64_t(c.x0), uint64_t(c.y0), 0))
            .ad(GS_UV, gsUv(uint64_t(c.u1), uint64_t(c.v1)))
            .ad(GS_XYZ2, gsXyz(uint64_t(c.x1), uint64_t(c.y1), 0))
            .send();
        // Pixel p (whole pixels from the first the sprite covers) samples
        // t0 + (16p - p0) x (t1 - t0) / (p1 - p0), rounded towards zero.
        auto texel = [](int p, int p0, int p1, int t0, int t1) {
            // Example for "a third": p0 = 0, p1 = 4800, t0 = 0, t1 = 1600. Pixel 3 gives 48 x 1600
            // / 4800 = 16, which is texel 1, and pixel 2 gives 10, which is texel 0. The result is
            // clamped as CLAMP mode does.
            return std::clamp((t0 + (16 * p - p0) * (t1 - t0) / (p1 - p0)) >> 4, 0, kSize - 1);
        };
        int wrong = 0;
        // Adding 15 then shifting rounds up to the first whole pixel at or after the start vertex,
        // and the end is excluded. In "grown", x0 = 31 gives pixel 2.
        for (int y = (c.y0 + 15) >> 4; y < (c.y1 + 15) >> 4; ++y)
            for (int x = (c.x0 + 15) >> 4; x < (c.x1 + 15) >> 4; ++x) {
                const uint32_t expected = 0x80000000u | uint32_t(texel(y, c.y0, c.y1, c.v0, c.v1)) << 8 |
                                          uint32_t(texel(x, c.x0, c.x1, c.u0, c.u1));
                // Every wrong pixel is counted, but only the first three are reported, so one bad
                // case cannot flood the output.
                if (framePixel(x, y) != expected && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << framePixel(x, y)
                                  << " instead of " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// u runs from 0 to 128 across 128 pixels, and each texel holds its column. Pixel 100 samples
// column 100, which clamps to 63 (0x3F) or repeats to 100 - 64 = 36.
TEST_F(GsTest, WrapModesClampOrRepeat)
{
    frameSetUp();
    std::vector<uint32_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i)
        texels[size_t(i)] = 0x80000000u | uint32_t(i % 64);
    load(kTextureBlock, 1, GS_PSMCT32, 0, 0, 64, 64, texels.data());
    TexturedSprite s;
    s.psm = GS_PSMCT32;
    s.u1 = 128, s.x1 = 128, s.y1 = 2;
    s.wrap = GS_WRAP_CLAMP;
    drawTextured(s);
    EXPECT_EQ(framePixel(100, 0), 0x8000003Fu);
    s.wrap = GS_WRAP_REPEAT;
    drawTextured(s);
    EXPECT_EQ(framePixel(100, 0), 0x80000000u | 36u);
}

TEST_F(GsTest, AlphaBlendMixesByTextureAlphaOnTheGsScale)
{
    struct Case {
        uint32_t alpha;
        uint32_t expected;  // over a blue frame, red texture
    };
    // ((Cs - Cd) x As) >> 7 + Cd, with an arithmetic shift.
    const Case cases[] = {
        {0, 0x00FF0000},      // frame kept, frame alpha takes the texel's
        {64, 0x407F007F},     // red (255 x 64) >> 7 = 127; blue 255 + (-16320 >> 7) = 127
        {128, 0x800000FF},    // opaque: the texel
    };
    // Each case repaints the frame blue, so the cases do not depend on each other's results.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        frameSetUp();
        flatSprite(0, 0, 64, 64, 0x80FF0000);
        uint32_t palette[256];
        for (uint32_t& e : palette)
            e = c.alpha << 24 | 0xFF;
        loadPalette(palette);
        std::vector<uint8_t> texels(64 * 64, 1);
        load(kTextureBlock, 1, GS_PSMT8, 0, 0, 64, 64, texels.data());
        TexturedSprite s;
        s.blend = true;
        drawTextured(s);
        EXPECT_EQ(framePixel(10, 10), c.expected);
    }
}

TEST_F(GsTest, DmaChainFollowsNextAndRefeAndStopsOnBrokenTags)
{
    frameSetUp();
    // NEXT to a second piece that ends with REFE on register data held apart.
    alignas(16) Qword data[3] = {
        {gsGifTag(2, 1, 0, 0, GIF_PACKED, 1), GIF_REG_AD},
        {gsRgbaq(1, 2, 3, 4), GS_RGBAQ},
        {gsUv(5, 6), GS_UV},
    };
    // REFE takes 3 qwords from data (the GIF tag and two A+D writes) and ends the chain. NEXT with
    // a count of 0 only jumps to this tag.
    alignas(16) Qword second[1] = {{dmaTag(3, DMA_REFE), uint64_t(reinterpret_cast<uintptr_t>(data))}};
    alignas(16) Qword first[1] = {{dmaTag(0, DMA_NEXT), uint64_t(reinterpret_cast<uintptr_t>(second))}};
    sceDmaSend(sceDmaGetChan(DMA_CHANNEL_GIF), first);
    Packet probe;  // RGBAQ read back through a flat sprite
    probe.ad(GS_PRIM, gsPrim(GS_PRIM_SPRITE, 0, 0, 0))
        .ad(GS_XYZ2, gsXyz(0, 0, 0))
        .ad(GS_XYZ2, gsXyz(16, 16, 0))
        .send();
    // The probe sprite has no colour of its own, so it shows the RGBAQ that arrived through the
    // chain, with r = 1 in the low byte.
    EXPECT_EQ(framePixel(0, 0), 0x04030201u);

    alignas(16) Qword broken[1] = {{dmaTag(0, 5), 0}};  // CALL: not supported
    alignas(16) Qword nullRef[1] = {{dmaTag(4, DMA_REF), 0}};
    // Stdout is captured so the diagnostics for the broken tag and the null reference can be
    // checked. Channel numbers out of range give nullptr.
    testing::internal::CaptureStdout();
    sceDmaSend(sceDmaGetChan(DMA_CHANNEL_GIF), broken);
    sceDmaSend(sceDmaGetChan(DMA_CHANNEL_GIF), nullRef);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("GS: DMA tag id 5"), std::string::npos);
    EXPECT_NE(out.find("GS: DMA reference to address 0"), std::string::npos);
    EXPECT_EQ(sceDmaGetChan(10), nullptr);
    EXPECT_EQ(sceDmaGetChan(-1), nullptr);
}

TEST_F(GsTest, FullPacketDropsTheRestButStillEnds)
{
    alignas(16) Qword buffer[6];
    sceGifPacket p;
    // Six qwords leave room for the DMA tag, the GIF tag, three A+D writes and the end tag, so
    // seven of the ten writes cannot fit.
    sceGifPkInit(&p, buffer, 6);
    sceGifPkCnt(&p);
    sceGifPkOpenGifTag(&p, gsGifTag(0, 1, 0, 0, GIF_PACKED, 1), GIF_REG_AD);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 10; ++i)
        sceGifPkAddGsAD(&p, GS_RGBAQ, uint64_t(i));
    sceGifPkEnd(&p);
    // The overflow messages are captured only to keep them out of the test output.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(p.overflow);
    ASSERT_LE(p.size, 6u);
    EXPECT_EQ((buffer[p.size - 1].lo >> 28) & 7, uint64_t(DMA_END));
    // The GIF tag counts only the writes that fit: 3 of them.
    EXPECT_EQ(buffer[1].lo & 0x7FFF, 3u);
    sceDmaSend(sceDmaGetChan(DMA_CHANNEL_GIF), buffer);
    // Sending the cut packet must still run to its end tag, and it only sets RGBAQ, so memory
    // stays zero.
    EXPECT_EQ(gsLocalMemory()[0], 0);
}

TEST_F(GsTest, FieldsAlternateAndFillEverySecondPictureLine)
{
    sceGsDBuff db;
    sceGsSetDefDBuff(&db, GS_PSMCT32, 640, 224, 0, GS_PSMZ24, 1);
    EXPECT_EQ(db.disp[1].fbp, 70u) << "640 x 224 x 4 bytes = 70 pages";
    sceGsSwapDBuff(&db, 1);  // draw into buffer 1
    // The double-buffer setup puts (2048 - 320, 2048 - 112) at the frame's top-left corner, so
    // this sprite covers the whole 640 x 224 buffer.
    flatSprite(2048 - 320, 2048 - 112, 2048 + 320, 2048 + 112, 0x800000FF);
    long fields = hostFieldsElapsed();
    EXPECT_EQ(sceGsSyncV(0), 0);
    sceGsSwapDBuff(&db, 0);  // show buffer 1
    EXPECT_EQ(sceGsSyncV(0), 1);
    EXPECT_EQ(hostFieldsElapsed(), fields + 2);
    const uint32_t* picture = gsPicture();
    EXPECT_EQ(picture[0], 0xFF0000FFu) << "even line from buffer 1";
    EXPECT_EQ(picture[kPictureWidth * 446 + 639], 0xFF0000FFu);
    EXPECT_EQ(picture[kPictureWidth * 1], 0xFF000000u) << "odd line: buffer 0, cleared";
    // Buffer 0 was cleared at the swap; draw into it and show it on the odd field.
    flatSprite(2048 - 320, 2048 - 112, 2048 - 310, 2048 - 111, 0x8000FF00);
    sceGsSwapDBuff(&db, 1);
    sceGsSyncV(0);
    EXPECT_EQ(picture[kPictureWidth * 1 + 5], 0xFF00FF00u);
    EXPECT_EQ(picture[kPictureWidth * 3 + 5], 0xFF000000u);
    EXPECT_EQ(picture[0], 0xFF0000FFu) << "even lines keep the last even field";
}

TEST_F(GsTest, HeadlessWithoutCaptureOrNearEndDrawsNothingButStillTransfers)
{
    // Drawing is switched off and no capture is asked for, so sprites must leave the frame alone.
    // The image load below must still reach memory at 9000 x 256.
    gsDrawAlways(false);
    EXPECT_FALSE(gsPictureWanted());
    frameSetUp();
    flatSprite(0, 0, 8, 8, 0x80FFFFFF);
    EXPECT_EQ(framePixel(1, 1), 0u);
    uint8_t data[64];
    for (int i = 0; i < 64; ++i)
        data[i] = uint8_t(i + 1);
    load(9000, 1, GS_PSMT8, 0, 0, 64, 1, data);
    EXPECT_EQ(gsLocalMemory()[9000 * 256 + 63], 64);
    // A capture without a pass limit draws nothing either until a stop is
    // asked for (the last fields of a pass limit: the test below).
    const testsupport::TestFolder capture;
    // The environment is changed and read again through hostReloadSettings, and both are undone at
    // the end so later tests see no capture.
    setenv("TAK_CAPTURE", capture.path().c_str(), 1);
    hostReloadSettings();
    EXPECT_FALSE(gsPictureWanted());
    flatSprite(0, 0, 8, 8, 0x80FFFFFF);
    EXPECT_EQ(framePixel(1, 1), 0u);
    unsetenv("TAK_CAPTURE");
    hostReloadSettings();
}

// A capture of a run that a pass limit ends draws its last fields only.
TEST_F(GsTest, CaptureWithAPassLimitDrawsTheLastFieldsOnly)
{
    gsDrawAlways(false);
    const testsupport::TestFolder capture;
    setenv("TAK_CAPTURE", capture.path().c_str(), 1);
    // Ten fields before the pass limit is too early to draw. Moving the limit to within
    // kHostLastPictureFields fields makes the picture wanted.
    setenv("TAK_PASSES", std::to_string(hostFieldsElapsed() + 10).c_str(), 1);
    hostReloadSettings();
    EXPECT_FALSE(gsPictureWanted());
    frameSetUp();
    flatSprite(0, 0, 8, 8, 0x80FFFFFF);
    EXPECT_EQ(framePixel(1, 1), 0u) << "not drawn ten fields before the end";
    setenv("TAK_PASSES", std::to_string(hostFieldsElapsed() + kHostLastPictureFields).c_str(), 1);
    hostReloadSettings();
    EXPECT_TRUE(gsPictureWanted());
    flatSprite(0, 0, 8, 8, 0x80FFFFFF);
    EXPECT_EQ(framePixel(1, 1), 0x80FFFFFFu) << "drawn in the last fields";
    unsetenv("TAK_CAPTURE");
    unsetenv("TAK_PASSES");
    hostReloadSettings();
}

// With half offset on, the y offset gains 8 (half a pixel in 1/16 units). 1728 and 1936 are 2048 -
// 320 and 2048 - 112.
TEST_F(GsTest, HalfOffsetAddsHalfALine)
{
    sceGsDBuff db;
    sceGsSetDefDBuff(&db, GS_PSMCT32, 640, 224, 0, GS_PSMZ24, 0);
    sceGsSetHalfOffset(&db.draw0, 2048, 2048, 1);
    EXPECT_EQ(db.draw0.xyoffset1, gsXyOffset(1728 << 4, (1936 << 4) + 8));
    sceGsSetHalfOffset(&db.draw0, 2048, 2048, 0);
    EXPECT_EQ(db.draw0.xyoffset1, gsXyOffset(1728 << 4, 1936 << 4));
}

// The child gets only the given environment and the offset as its one argument. _exit(3) marks a
// failed exec. The result is the exit status, or -1 if the child did not exit normally.
int runProbe(const std::vector<std::string>& environment, unsigned long offset)
{
    std::string probe = std::string(TAK_BIN_DIR) + "/gs_memory_probe";
    std::string argument = std::to_string(offset);
    std::vector<char*> env;
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        char* argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(argument.c_str()), nullptr};
        execve(probe.c_str(), argv, env.data());
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(GsTest, MemorySurvivesExecOnlyThroughTheNamedMemoryFile)
{
    // Block 16127 is the last block of the case "parked settings block" in the transfer test.
    unsigned long offset = 16127ul * 256;
    for (unsigned i = 0; i < 256; ++i)
        gsLocalMemory()[offset + i] = uint8_t(i * 7 + 3);
    const char* named = std::getenv(kGsMemoryVariable);
    ASSERT_NE(named, nullptr);
    std::string variable = std::string(kGsMemoryVariable) + "=" + named;
    // The probe exits 0 when it finds the pattern and 1 when it sees memory as at power-on. A
    // missing, unreadable or non-memory-file value all give 1.
    EXPECT_EQ(runProbe({variable}, offset), 0) << "inherited memory holds the pattern";
    EXPECT_EQ(runProbe({}, offset), 1) << "no variable: power-on memory";
    EXPECT_EQ(runProbe({std::string(kGsMemoryVariable) + "=nonsense"}, offset), 1);
    EXPECT_EQ(runProbe({std::string(kGsMemoryVariable) + "=0"}, offset), 1) << "not a memory file";
}

TEST_F(GsTest, CaptureWritesThePictureAsPng)
{
    sceGsDBuff db;
    sceGsSetDefDBuff(&db, GS_PSMCT32, 640, 224, 0, GS_PSMZ24, 1);
    sceGsSwapDBuff(&db, 1);
    // Only the buffer's top-left quarter is drawn, so pixel 0 of the even line holds the colour.
    flatSprite(2048 - 320, 2048 - 112, 2048, 2048, 0x80203040);
    sceGsSyncV(0);
    sceGsSwapDBuff(&db, 0);
    sceGsSyncV(0);
    const testsupport::TestFolder dir;
    gsWriteCapture(dir.path().c_str());
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rgb = readPngRgb((dir / "frame.png").string(), w, h);
    ASSERT_EQ(w, 640u);
    ASSERT_EQ(h, 448u);
    ASSERT_EQ(rgb.size(), size_t(640 * 448 * 3));
    const uint32_t* picture = gsPicture();
    // Each PNG pixel must equal the picture pixel's low three bytes in R, G, B order. For
    // 0x80203040 that gives rgb[0] = 0x40 and rgb[2] = 0x20.
    for (size_t i = 0; i < size_t(640 * 448); ++i) {
        uint32_t p = picture[i];
        ASSERT_EQ(rgb[i * 3], p & 0xFF) << i;
        ASSERT_EQ(rgb[i * 3 + 1], (p >> 8) & 0xFF) << i;
        ASSERT_EQ(rgb[i * 3 + 2], (p >> 16) & 0xFF) << i;
    }
    EXPECT_EQ(rgb[0], 0x40);
    EXPECT_EQ(rgb[2], 0x20);
}

}  // namespace
