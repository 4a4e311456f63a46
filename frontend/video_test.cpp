// GS video output through the real path: surfaces and palettes -> GIF packets
// -> the GS stand-in -> the picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend_power.h"
#include "game_table.h"
#include "gs.h"
#include "picture_viewer.h"
#include "png_file.h"
#include "shell.h"
#include "test_folder.h"
#include "video.h"

namespace {

// Opaque colour in the picture's layout: red in the low byte, alpha 0xFF.
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | b << 16 | g << 8 | r; }

// Picture pixel at frame pixel (x, fieldLine) of the even field.
uint32_t evenPixel(int x, int fieldLine) { return gsPicture()[fieldLine * 2 * kPictureWidth + x]; }
// The picture interleaves the fields: even field line n is picture row 2n, odd field line n is row
// 2n + 1.
uint32_t oddPixel(int x, int fieldLine) { return gsPicture()[(fieldLine * 2 + 1) * kPictureWidth + x]; }

// 32-bit FNV-1a over the bytes of count pixels, from the usual offset basis and prime; a change in
// any byte changes the hash in nearly every case.
uint32_t fnv1a(const uint32_t* pixels, size_t count)
{
    uint32_t h = 2166136261u;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(pixels);
    for (size_t i = 0; i < count * 4; ++i)
        h = (h ^ b[i]) * 16777619u;
    return h;
}

// Writes one entry of the shared colour arrays; the default 255 becomes GS alpha 128, opaque, when
// palette alpha is used.
void setColour(int index, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    EmulatorRed[index] = r, EmulatorGreen[index] = g, EmulatorBlue[index] = b, EmulatorAlpha[index] = a;
}

// Three passes: the first frame drawn is shown on the even field of the
// second pass and (drawn again) the odd field of the third.
void presentThreeTimes()
{
    for (int i = 0; i < 3; ++i)
        YourBlitFrame();
}

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        powerOnFrontEnd();
        gsDrawAlways(true);
    }
};

TEST(VideoPalette, PositionsExchangeBitsThreeAndFour)
{
    // Pairs of index and expected position: 8 and 16 trade places, 24 and 255 have both bits and
    // stay, 232 has only bit 3 and gains bit 4 to become 240.
    const int cases[][2] = {{5, 5}, {8, 16}, {16, 8}, {24, 24}, {255, 255}, {0, 0}, {9, 17}, {232, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(PalettePosition(c[0]), c[1]);
    }
}

TEST(VideoPalette, OpacityBecomesGsAlpha)
{
    // 254 x 128 = 32512, and 32512 / 255 = 127.5, cut to 127; 128 gives 64.25, cut to 64; 1 gives
    // 0, so the faintest opacity vanishes.
    const uint32_t cases[][2] = {{255, 128}, {254, 127}, {128, 64}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(GsAlpha(c[0]), c[1]);
    }
}

TEST_F(VideoTest, PaletteConversionsPlaceAndScaleEveryEntry)
{
    // Green i ^ 0x55 and blue 255 - i make every channel differ from red, so an entry at the wrong
    // position shows.
    for (int i = 0; i < 256; ++i)
        setColour(i, uint8_t(i), uint8_t(i ^ 0x55), uint8_t(255 - i), uint8_t(i));
    YourUpdatePalette(EmulatorRed, EmulatorGreen, EmulatorBlue);
    // Colour 8 at position 16: red 8, blue 247, alpha 128 from YourUpdatePalette's fixed opacity.
    EXPECT_EQ(palettes[0][16], 128u << 24 | uint32_t(255 - 8) << 16 | uint32_t(8 ^ 0x55) << 8 | 8u);
    EXPECT_EQ(palettes[0][8] & 0xFF, 16u);

    // Palette alpha on: surface alpha 0 is ignored and colour i gets the GS form of opacity i.
    YourUpdateAlphaPalette(1, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 1, 0);
    EXPECT_EQ(palettes[1][PalettePosition(255)] >> 24, 128u);
    EXPECT_EQ(palettes[1][PalettePosition(254)] >> 24, 127u);
    EXPECT_EQ(palettes[1][PalettePosition(1)] >> 24, 0u);
    EXPECT_EQ(palettes[1][PalettePosition(128)] >> 24, 64u);

    // Palette alpha off: surface alpha 254 becomes 127 for all 256 entries.
    YourUpdateAlphaPalette(2, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 254);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(palettes[2][i] >> 24, 127u) << i;

    uint32_t before = palettes[0][3];
    // Surfaces 3 and -1 are rejected; palette 0 is checked to stay as it was.
    YourUpdateAlphaPalette(3, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 0);
    YourUpdateAlphaPalette(-1, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 0);
    EXPECT_EQ(palettes[0][3], before) << "no surface 3 or -1";

    UpdatePausePalette(EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha);
    // Colour 200 has blue 255 - 200 = 55.
    EXPECT_EQ(pausePalette[PalettePosition(200)], uint32_t(GsAlpha(200)) << 24 | 55u << 16 | uint32_t(200 ^ 0x55) << 8 | 200u);
}

TEST_F(VideoTest, VideoModesSetFormatAndResetSurfaceAlpha)
{
    struct Case {
        int bits, result, format, bytes;
    };
    // Cases run in order, so 12 and 32, being rejected after the 8-bit case, leave 8-bit's format
    // 19 and one byte.
    const Case cases[] = {{16, 1, 2, 2}, {8, 1, 19, 1}, {12, 0, 19, 1}, {32, 0, 19, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // Alphas are moved off 128 before each call to show that every call, even a rejected one,
        // resets them.
        SurfaceAlpha[0] = 255, SurfaceAlpha[2] = 7;
        EXPECT_EQ(NewVideoMode(c.bits), c.result);
        EXPECT_EQ(currentVideoFormat, c.format);
        EXPECT_EQ(currentBytesPerPixel, c.bytes);
        EXPECT_EQ(SurfaceAlpha[0], 128);
        EXPECT_EQ(SurfaceAlpha[2], 128);
    }
}

TEST_F(VideoTest, SurfacesAndOverlaysAreSetUp)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(YourRenderPointer(i), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(surfaces[i]) % 128, 0u);
        EXPECT_EQ(SurfaceAlpha[i], 128);
    }
    EXPECT_EQ(YourRenderPointer(3), nullptr);
    // Values traced in InitVideo from the art box (160, 100)-(480, 340).
    EXPECT_EQ(previewDestRect.x0, 168);
    EXPECT_EQ(previewDestRect.y0, 50);
    EXPECT_EQ(previewDestRect.x1, 468);
    EXPECT_EQ(previewDestRect.y1, 157);
    EXPECT_EQ(pauseTexture.log2Width, 8);
    EXPECT_EQ(previewTexture.format, 0);
    EXPECT_EQ(previewTexture.bytesPerPixel, 4);
    surfaces[1][100] = 9;
    palettes[2][7] = 1;
    ClearSurfaces();
    EXPECT_EQ(surfaces[1][100], 0);
    EXPECT_EQ(palettes[2][7], 0u);
}

TEST_F(VideoTest, UploadsGoInChunksOfQuarterMegabyteFromBlock6752)
{
    struct Case {
        const char* name;
        int width, height, log2w, log2h, format, bytesPerPixel;
    };
    const Case cases[] = {
        {"16-bit surface: four chunks of 128 rows", 1024, 512, 10, 9, kFormat16, 2},
        {"8-bit surface: two chunks of 256 rows", 1024, 512, 10, 9, kFormat8, 1},
        {"pause overlay: one chunk", 256, 256, 8, 8, kFormat8, 1},
        {"preview: two chunks of 32-bit", 512, 256, 9, 8, kFormat32, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t bytes = size_t(c.width) * size_t(c.height) * size_t(c.bytesPerPixel);
        std::vector<uint8_t> pixels(bytes);
        for (size_t i = 0; i < bytes; ++i)
            pixels[i] = uint8_t((i * 2654435761u) >> 13);
        uint32_t palette[256];
        for (int i = 0; i < 256; ++i)
            palette[i] = 0x80000000u | uint32_t(i * 0x010203);
        TextureDesc t{c.width, c.height, c.log2w, c.log2h, c.format, c.bytesPerPixel, 0, pixels.data(), palette};
        DrawTexturedQuad(t, VideoRect{0, 0, 16, 16}, VideoRect{0, 0, 16, 16});
        const uint8_t* gs = gsLocalMemory();
        // The chunks lie end to end, so the whole upload compares as one run of memory from
        // kTextureBlock.
        ASSERT_EQ(std::memcmp(gs + size_t(kTextureBlock) * 256, pixels.data(), bytes), 0);
        for (size_t chunk = 0; chunk * kUploadChunkBytes < bytes; ++chunk)
            EXPECT_EQ(gs[size_t(kTextureBlock + 1024 * chunk) * 256], pixels[chunk * kUploadChunkBytes]);
        // The palette as a 16 x 16 image of a buffer 64 pixels wide.
        uint32_t entry;
        // Texel (2, 1) of the 16 x 16 palette image sits at byte (1 x 64 + 2) x 4 of a 64-wide
        // buffer, entry 1 x 16 + 2 = 18; the upload keeps the palette's order.
        std::memcpy(&entry, gs + size_t(kPaletteBlock) * 256 + (1 * 64 + 2) * 4, 4);
        EXPECT_EQ(entry, palette[18]);
    }
}

// A one-surface 8-bit game: left half colour 8, right half colour 16.
TEST_F(VideoTest, EightBitSurfaceReachesThePictureInTheGameWindow)
{
    thisGame = 10;  // Brimmo: 8-bit, one surface, source (0, 0)-(512, 480)
    NewVideoMode(8);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x)
            surfaces[0][y * 1024 + x] = x < 256 ? 8 : 16;
    setColour(8, 255, 0, 0);
    setColour(16, 0, 0, 255);
    // Colour 8 and 16 swap places in the palette; drawing must undo that.
    YourUpdateAlphaPalette(0, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 255);
    presentThreeTimes();
    // Frame x 100 is in the left half and 500 in the right.
    EXPECT_EQ(evenPixel(100, 100), rgb(255, 0, 0));
    EXPECT_EQ(oddPixel(100, 100), rgb(255, 0, 0));
    EXPECT_EQ(evenPixel(500, 100), rgb(0, 0, 255));
    EXPECT_EQ(evenPixel(19, 100), rgb(0, 0, 0)) << "left of the game window";
    EXPECT_EQ(evenPixel(620, 100), rgb(0, 0, 0)) << "right of the game window";
    EXPECT_EQ(evenPixel(300, 4), rgb(0, 0, 0)) << "above the game window";
    EXPECT_EQ(evenPixel(300, 5), rgb(255, 0, 0));
    EXPECT_EQ(evenPixel(300, 218), rgb(255, 0, 0));
    EXPECT_EQ(evenPixel(300, 219), rgb(0, 0, 0)) << "below the game window";
    // Source column 256 lands at frame x 20 + 256 x 600 / 512 = 320; the
    // bilinear filter mixes the two colours there.
    uint32_t edge = evenPixel(320, 100);
    EXPECT_GT(edge & 0xFF, 0u);
    EXPECT_GT((edge >> 16) & 0xFF, 0u);
}

TEST_F(VideoTest, SixteenBitSurfaceIsDrawnOpaqueWhateverItsAlpha)
{
    thisGame = 16;  // Holmgard: 16-bit, one surface, source (0, 0)-(336, 240)
    NewVideoMode(16);
    // Alpha 0 and palette alpha are set to show that 16-bit drawing ignores both.
    SurfaceAlpha[0] = 0;
    UsesPaletteAlpha[0] = 1;
    uint16_t* pixels = reinterpret_cast<uint16_t*>(surfaces[0]);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x)
            pixels[y * 1024 + x] = y < 120 ? uint16_t(31 << 5) : uint16_t(31 << 10);
    presentThreeTimes();
    // Five bits a channel: 31 shows as 248.
    EXPECT_EQ(evenPixel(300, 30), rgb(0, 248, 0));
    EXPECT_EQ(oddPixel(300, 30), rgb(0, 248, 0));
    EXPECT_EQ(evenPixel(300, 200), rgb(0, 0, 248));
}

TEST_F(VideoTest, MenuSurfacesBlendBySurfaceOrPaletteAlpha)
{
    thisGame = kMenuGame;  // three 8-bit surfaces
    NewVideoMode(8);
    std::memset(surfaces[0], 1, size_t(1024) * 512);
    std::memset(surfaces[1], 2, size_t(1024) * 512);
    std::memset(surfaces[2], 0, size_t(1024) * 512);
    for (int y = 0; y < 480; ++y)
        std::memset(surfaces[2] + y * 1024 + 320, 3, 320);  // right half of the menu: colour 3
    // Each palette update copies the shared arrays as they are then: colour 2 is set after surface
    // 0's palette is taken, and colour 0's alpha 0 reaches only surface 2.
    setColour(1, 255, 0, 0);
    YourUpdateAlphaPalette(0, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 255);
    setColour(2, 0, 0, 255);
    // Surface alpha 128 becomes GS alpha 64, an even mix.
    YourUpdateAlphaPalette(1, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 128);
    setColour(0, 255, 255, 255, 0);
    setColour(3, 0, 255, 0, 255);
    YourUpdateAlphaPalette(2, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 1, 255);
    presentThreeTimes();
    // Surface 1 at GS alpha 64 over red: (255 x 64) >> 7 = 127 of each.
    EXPECT_EQ(evenPixel(100, 100), rgb(127, 0, 127));
    // Surface 2's colour 3 is opaque, its colour 0 transparent.
    EXPECT_EQ(evenPixel(500, 100), rgb(0, 255, 0));
}

TEST_F(VideoTest, OverlaysFollowPauseStateAndMenu)
{
    thisGame = kMenuGame;
    // Surfaces are all colour 0 = black, opaque.
    YourUpdateAlphaPalette(0, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 255);
    for (int i = 0; i < 512 * 256; ++i)
        previewSurface[i] = 0x0000FFFF;  // yellow, as 32-bit texels
    std::memset(pauseSurface, 4, 256 * 256);
    setColour(4, 0, 0, 255, 255);
    UpdatePausePalette(EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha);

    struct Case {
        const char* name;
        int32_t paused, preview;
        uint32_t atPreview, outsidePreview;
    };
    const Case cases[] = {
        {"menu with preview", 0, 1, rgb(255, 255, 0), rgb(0, 0, 0)},
        {"menu without preview", 0, 0, rgb(0, 0, 0), rgb(0, 0, 0)},
        {"paused: pause overlay, no preview", 1, 1, rgb(0, 0, 255), rgb(0, 0, 255)},
    };
    // State carries from case to case; each case's three passes redraw every layer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulationPaused = c.paused;
        drawPreview = c.preview;
        presentThreeTimes();
        // (300, 100) is inside the preview (168, 50)-(468, 157); (100, 100) is outside it but
        // inside the game window, so the pause overlay covers both.
        EXPECT_EQ(evenPixel(300, 100), c.atPreview);
        EXPECT_EQ(evenPixel(100, 100), c.outsidePreview);
    }
}

// The gallery picture reaches past the game window's corner and under the
// preview: the preview is drawn over it, and while paused neither is drawn
// (the pause overlay covers only the game window, so the corner shows it).
TEST_F(VideoTest, PreviewGoesOverTheGalleryAndPauseHidesBoth)
{
    thisGame = kMenuGame;
    YourUpdateAlphaPalette(0, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 255);
    for (int i = 0; i < 512 * 256; ++i)
        previewSurface[i] = 0x0000FFFF;  // yellow
    std::vector<uint32_t> picture(64 * 64, 0x00FF00FF);  // magenta
    galleryTexture = TextureDesc{64, 64, 6, 6, kFormat32, 4, 0, picture.data(), nullptr};
    gallerySourceRect = {0, 0, 64, 64};
    galleryDestRect = {0, 0, 200, 80};
    std::memset(pauseSurface, 4, 256 * 256);
    setColour(4, 0, 0, 255, 255);
    UpdatePausePalette(EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha);

    const uint32_t black = rgb(0, 0, 0), yellow = rgb(255, 255, 0), magenta = rgb(255, 0, 255),
                   blue = rgb(0, 0, 255);
    struct Case {
        const char* name;
        int32_t paused, showType, preview;
        uint32_t corner, overlap, previewOnly;  // (10, 2), (180, 60), (300, 100)
    };
    const Case cases[] = {
        {"gallery and preview", 0, 2, 1, magenta, yellow, yellow},
        {"gallery alone", 0, 2, 0, magenta, magenta, black},
        {"preview alone", 0, 0, 1, black, yellow, yellow},
        {"paused with both asked for", 1, 2, 1, black, blue, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulationPaused = c.paused;
        show_type = c.showType;
        drawPreview = c.preview;
        presentThreeTimes();
        EXPECT_EQ(evenPixel(10, 2), c.corner);
        EXPECT_EQ(evenPixel(180, 60), c.overlap);
        EXPECT_EQ(evenPixel(300, 100), c.previewOnly);
    }
}

TEST_F(VideoTest, BlitSimple8DrawsSurfaceZeroWithoutBlending)
{
    thisGame = 3;  // its own source rectangle (0, 6)-(304, 242) must play no part
    // Quarters of the menu's source rectangle (0, 0)-(640, 480): colours 6 to 9.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x)
            surfaces[0][y * 1024 + x] = uint8_t(6 + (x >= 320 ? 1 : 0) + (y >= 240 ? 2 : 0));
    setColour(6, 10, 200, 30, 0);
    setColour(7, 200, 10, 30, 0);
    setColour(8, 30, 10, 200, 0);
    setColour(9, 200, 200, 10, 0);
    // Alpha 0 in the palette would hide the surface if it were blended.
    YourUpdateAlphaPalette(0, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 1, 0);
    uint32_t frames = VideoFrameCounter();
    // Each BlitSimple8 presents once, so the counter rises by exactly three.
    for (int i = 0; i < 3; ++i)
        BlitSimple8();
    EXPECT_EQ(VideoFrameCounter(), frames + 3);
    // Source column 320 lands on frame x 320, source row 240 on field line 112.
    struct Case {
        int x, line;
        uint32_t colour;
    };
    const Case cases[] = {{100, 50, rgb(10, 200, 30)},  {500, 50, rgb(200, 10, 30)},
                          {100, 180, rgb(30, 10, 200)}, {500, 180, rgb(200, 200, 10)},
                          {19, 50, rgb(0, 0, 0)},       {620, 180, rgb(0, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.line);
        EXPECT_EQ(evenPixel(c.x, c.line), c.colour);
        EXPECT_EQ(oddPixel(c.x, c.line), c.colour);
    }
}

TEST_F(VideoTest, GalleryPictureIsDrawnWhileShown)
{
    thisGame = kMenuGame;
    YourUpdateAlphaPalette(0, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 255);
    std::vector<uint32_t> picture(64 * 64, 0x00FF00FF);  // magenta, 32-bit
    galleryTexture = TextureDesc{64, 64, 6, 6, kFormat32, 4, 0, picture.data(), nullptr};
    gallerySourceRect = {0, 0, 64, 64};
    galleryDestRect = {400, 150, 500, 200};
    show_type = 2;
    presentThreeTimes();
    EXPECT_EQ(evenPixel(450, 175), rgb(255, 0, 255));
    // Buffers are cleared at each swap, so three passes without the gallery leave no trace of it.
    show_type = 0;
    presentThreeTimes();
    EXPECT_EQ(evenPixel(450, 175), rgb(0, 0, 0));
    show_type = 2;
    // DrawTexturedQuad's null check returns before any upload.
    galleryTexture.pixels = nullptr;  // failed load: nothing drawn, nothing read
    presentThreeTimes();
    EXPECT_EQ(evenPixel(450, 175), rgb(0, 0, 0));
}

// Pictures narrower than the GS's 64-pixel buffer unit still reach the
// screen, in every pixel size, scaled over their whole destination.
TEST_F(VideoTest, PicturesNarrowerThanSixtyFourPixelsAreDrawn)
{
    struct Case {
        const char* name;
        int width, height, log2w, log2h, format, bytesPerPixel;
    };
    // 2 x 2 is padded to 64 wide with column 1 repeated; 16 x 1024 at 32-bit pads to 256-byte
    // rows, exactly one 262144-byte chunk; 64 wide needs no padding.
    const Case cases[] = {
        {"2 x 2, 8-bit", 2, 2, 1, 1, kFormat8, 1},
        {"32 x 16, 16-bit", 32, 16, 5, 4, kFormat16, 2},
        {"16 x 1024, 32-bit", 16, 1024, 4, 10, kFormat32, 4},
        {"64 x 8, 32-bit (one whole unit)", 64, 8, 6, 3, kFormat32, 4},
    };
    thisGame = kMenuGame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left half green, right half blue, in the texture's own format.
        std::vector<uint8_t> pixels(size_t(c.width) * size_t(c.height) * size_t(c.bytesPerPixel));
        uint32_t palette[256] = {};
        // Entries at swapped positions, as drawing expects: green and blue, each at alpha 128.
        palette[PalettePosition(1)] = 0x8000FF00;
        palette[PalettePosition(2)] = 0x80FF0000;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // For a 2-wide picture column 0 is green and column 1 blue.
                const bool left = x < c.width / 2;
                uint8_t* p = pixels.data() + (size_t(y) * size_t(c.width) + size_t(x)) * size_t(c.bytesPerPixel);
                if (c.bytesPerPixel == 1)
                    *p = left ? 1 : 2;
                else if (c.bytesPerPixel == 2) {
                    const uint16_t v = left ? uint16_t(31 << 5) : uint16_t(31 << 10);
                    std::memcpy(p, &v, 2);
                } else {
                    const uint32_t v = left ? 0x8000FF00u : 0x80FF0000u;
                    std::memcpy(p, &v, 4);
                }
            }
        galleryTexture = TextureDesc{c.width, c.height, c.log2w, c.log2h, c.format, c.bytesPerPixel, 0,
                                     pixels.data(), c.bytesPerPixel == 1 ? palette : nullptr};
        gallerySourceRect = {0, 0, c.width, c.height};
        // Frame x 110 and 290 sit near the left and right ends of the destination, x 310 past its
        // end.
        galleryDestRect = {100, 40, 300, 140};
        show_type = 2;
        presentThreeTimes();
        // 16-bit colours keep five bits a channel: 31 shows as 248.
        const uint32_t full = c.bytesPerPixel == 2 ? 248 : 255;
        EXPECT_EQ(evenPixel(110, 50), rgb(0, full, 0));
        EXPECT_EQ(evenPixel(290, 130), rgb(0, 0, full));
        EXPECT_EQ(evenPixel(310, 90), rgb(0, 0, 0)) << "nothing right of the destination";
    }
}

TEST_F(VideoTest, FixedUploadAndDisplayPairAndBlackFrame)
{
    std::vector<uint8_t> pixels(size_t(1024) * 512, 2);
    // 256 rows of 1024 bytes make one chunk, so colour 3 begins exactly where the second chunk
    // does.
    for (int y = 256; y < 512; ++y)
        std::memset(pixels.data() + size_t(y) * 1024, 3, 1024);
    uint32_t palette[256] = {};
    // Red in the low byte, alpha 128.
    palette[PalettePosition(2)] = 0x800000FF;  // red
    palette[PalettePosition(3)] = 0x80FF0000;  // blue
    UploadGraphics(pixels.data(), palette);
    const uint8_t* gs = gsLocalMemory();
    EXPECT_EQ(gs[size_t(6752) * 256], 2);
    EXPECT_EQ(gs[size_t(7776) * 256], 3) << "second half at block 7776";
    // DisplayGraphics neither uploads nor presents, so each pass calls Present; the upload above
    // is drawn three times.
    for (int i = 0; i < 3; ++i) {
        DisplayGraphics();
        Present();
    }
    // Texture rows 0-511 span frame lines -16 to 240: row 256 lands on line 112.
    EXPECT_EQ(evenPixel(5, 0), rgb(255, 0, 0));
    EXPECT_EQ(evenPixel(635, 100), rgb(255, 0, 0));
    EXPECT_EQ(evenPixel(5, 130), rgb(0, 0, 255));
    EXPECT_EQ(evenPixel(5, 223), rgb(0, 0, 255));

    // BlackFrameBuffer presents by itself; three passes blacken both fields.
    for (int i = 0; i < 3; ++i)
        BlackFrameBuffer();
    for (int line : {0, 100, 223})
        for (int x : {0, 320, 639}) {
            EXPECT_EQ(evenPixel(x, line), rgb(0, 0, 0));
            EXPECT_EQ(oddPixel(x, line), rgb(0, 0, 0));
        }
}

// A fixed scene of the menu's three layers, hashed; the picture was looked at
// when the hash was recorded. A mismatch writes the picture for inspection.
TEST_F(VideoTest, FixedMenuSceneMatchesItsRecordedPicture)
{
    thisGame = kMenuGame;
    NewVideoMode(8);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) {
            // Diagonal bands of 40 x 30 cells in colours 0 to 15.
            surfaces[0][y * 1024 + x] = uint8_t((x / 40 + y / 30) & 15);
            // A disc of radius 120 around (320, 240) in colour 20, else colour 0.
            surfaces[1][y * 1024 + x] = uint8_t((x - 320) * (x - 320) + (y - 240) * (y - 240) < 120 * 120 ? 20 : 0);
            // A bar over rows 400 to 439 and columns 40 to 599 in colour 30.
            surfaces[2][y * 1024 + x] = uint8_t(y >= 400 && y < 440 && x >= 40 && x < 600 ? 30 : 0);
        }
    for (int i = 0; i < 16; ++i)
        setColour(i, uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 8), 255);
    YourUpdateAlphaPalette(0, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 255);
    setColour(20, 255, 255, 255, 255);
    setColour(0, 0, 0, 0, 0);
    // Fixed alpha 160 gives 80 for every entry, so surface 1's colour 0, black, also darkens
    // surface 0 outside the disc; colour 0's alpha 0 counts only for surface 2.
    YourUpdateAlphaPalette(1, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 0, 160);
    // Opacity 200 becomes GS alpha 100, so the bar is mixed with the layers beneath.
    setColour(30, 255, 200, 0, 200);
    YourUpdateAlphaPalette(2, EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha, 1, 255);
    presentThreeTimes();
    // The hash covers the whole picture, both fields.
    uint32_t hash = fnv1a(gsPicture(), size_t(kPictureWidth) * kPictureHeight);
    constexpr uint32_t kRecorded = 0x4c31332c;
    // On a mismatch the picture is written as PNG and the failure names the hash and the path.
    if (hash != kRecorded) {
        const std::string path = testsupport::keptFile("video_menu_scene.png").string();
        pngWrite(path.c_str(), gsPicture(), kPictureWidth, kPictureHeight);
        ADD_FAILURE() << "picture hash " << std::hex << hash << " differs; picture written to " << path;
    }
}

}  // namespace
