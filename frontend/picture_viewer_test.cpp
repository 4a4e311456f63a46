// The picture loader through a fixture disc: texture layout, palette order,
// channel order, the pictures it refuses, damaged files, and the placement
// of the picture in a box or full-screen.
#include "picture_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cd.h"
#include "disc.h"
#include "disc_builder.h"
#include "frontend_power.h"
#include "media_writer.h"

namespace {

using testsupport::BmpRecipe;
using testsupport::makeBmp;

// The disc path LoadBitmap is given; load() writes the same file as PICTURES/TST/TST-1.BMP under
// the fixture disc's root, so every case reads through the real disc path.
constexpr const char* kPath = "cdrom0:\\PICTURES\\TST\\TST-1.BMP;1";

// Each test starts from power-on state with the disc root set to this fixture's temporary disc, so
// a test sees only the files it writes.
class PictureLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        powerOnFrontEnd();
        cdResetToPowerOn();
        hostSetDiscRoot(disc.path());
    }
    // Clears the picture, the viewer state, zoom and pan, so no test inherits the previous test's
    // texture or placement.
    void TearDown() override { PictureViewerPowerOn(); }

    // Writes the picture and loads it; returns LoadBitmap's result and keeps
    // what it printed.
    int load(const std::vector<uint8_t>& bytes)
    {
        // Overwrites the file before each load, so one path serves every case and a second load in
        // a test replaces the first picture.
        disc.file("PICTURES/TST/TST-1.BMP", bytes);
        // Capturing stdout lets the tests compare each rejection line exactly, including the path
        // and the newline.
        testing::internal::CaptureStdout();
        int result = LoadBitmap(kPath);
        printed = testing::internal::GetCapturedStdout();
        return result;
    }
    uint32_t texel32(int x, int y) const
    {
        // Rows are indexed by the texture width, not the picture's, because each texel row is
        // stored at the power-of-two width; texel (5, 447) of a 1024-wide texture is element 447 x
        // 1024 + 5.
        return static_cast<const uint32_t*>(galleryTexture.pixels)[y * galleryTexture.width + x];
    }
    uint16_t texel16(int x, int y) const
    {
        return static_cast<const uint16_t*>(galleryTexture.pixels)[y * galleryTexture.width + x];
    }
    uint8_t texel8(int x, int y) const
    {
        return static_cast<const uint8_t*>(galleryTexture.pixels)[y * galleryTexture.width + x];
    }

    testsupport::TempDisc disc;
    std::string printed;
};

// Red, green, blue bytes in memory order, then the alpha byte, as a GS texel.
constexpr uint32_t gsTexel(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
{
    // Packing puts red in the low byte, so on a little-endian host gsTexel(0x10, 0x20, 0x30) is
    // 0xFF302010 and its bytes in memory are 10 20 30 FF.
    return a << 24 | b << 16 | g << 8 | r;
}

TEST_F(PictureLoader, FullPicture24BitFillsA1024By512TextureTopRowFromTheLastFileRow)
{
    BmpRecipe recipe;
    recipe.width = 640;
    recipe.height = 448;
    // Recipe pixels are 0xRRGGBB. The recipe's y and the texture's y count the same way, so the
    // top row lands at texture row 0 even though the BMP stores it last.
    recipe.pixel = [](int x, int y) { return uint32_t(x == 0 && y == 0 ? 0x102030 : (y == 447 ? 0xA0B0C0 : 0x000040)); };
    ASSERT_EQ(load(makeBmp(recipe)), 1);
    EXPECT_EQ(printed, "");
    // 640 and 448 round up to the next powers of two, 1024 and 512, whose logarithms are 10 and 9.
    EXPECT_EQ(galleryTexture.width, 1024);
    EXPECT_EQ(galleryTexture.height, 512);
    EXPECT_EQ(galleryTexture.log2Width, 10);
    EXPECT_EQ(galleryTexture.log2Height, 9);
    EXPECT_EQ(galleryTexture.format, kFormat32);
    EXPECT_EQ(galleryTexture.bytesPerPixel, 4);
    EXPECT_EQ(galleryTexture.blend, 0);
    EXPECT_EQ(galleryTexture.pixels, gallerySurface);
    // The texel buffer must keep the 128-byte alignment the header promises for gallerySurface.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(gallerySurface) % 128, 0u);
    EXPECT_EQ(texel32(0, 0), gsTexel(0x10, 0x20, 0x30));
    EXPECT_EQ(texel32(5, 447), gsTexel(0xA0, 0xB0, 0xC0));
    EXPECT_EQ(texel32(639, 200), gsTexel(0, 0, 0x40));
    // The image rectangle is inclusive, so a 640 x 448 picture ends at 639 and 447, not at the
    // texture's size.
    EXPECT_EQ(galleryImageRect.x1, 639);
    EXPECT_EQ(galleryImageRect.y1, 447);
}

// A 101-wide 24-bit row fills 303 bytes plus one fill byte. 304 / 3 rounds up to 102 texels, the
// next power of two is 128, and 3 rows round up to 4.
TEST_F(PictureLoader, RowFillBytesOfA24BitPictureAreNotReadPastTheRow)
{
    BmpRecipe recipe;
    recipe.width = 101;  // 303 bytes a row, stored as 304
    recipe.height = 3;
    recipe.pixel = [](int, int) { return 0xFFFFFFu; };
    ASSERT_EQ(load(makeBmp(recipe)), 1);
    EXPECT_EQ(galleryTexture.width, 128);  // 102 texels a stored row
    EXPECT_EQ(galleryTexture.height, 4);
    // Texel 100 is the last real pixel of the row.
    EXPECT_EQ(texel32(100, 0), gsTexel(255, 255, 255));
    EXPECT_EQ(texel32(101, 0), 0u);  // the fill byte alone makes no texel
}

// Indices 8 and 16 differ only in bits 3 and 4, so exchanging those bits swaps their palette
// slots. Every other index used here keeps its slot.
TEST_F(PictureLoader, EightBitPaletteTakesTheGsOrderAndTheHeadersOwnSize)
{
    // The palette follows the information header, so its offset moves with each of the three
    // accepted header sizes.
    for (int header : {40, 108, 124}) {
        SCOPED_TRACE(header);
        BmpRecipe recipe;
        recipe.bitsPerPixel = 8;
        recipe.infoHeaderBytes = header;
        recipe.width = 6;
        recipe.height = 2;
        recipe.palette[0] = 0x030201;  // red 3, green 2, blue 1
        recipe.palette[8] = 0x080808;
        recipe.palette[16] = 0x161616;
        // Row 0 holds indices 0 to 5 and row 1 holds index 16. The texels keep the file's indices;
        // only the palette is reordered.
        recipe.pixel = [](int x, int y) { return uint32_t(y == 0 ? x : 16); };
        ASSERT_EQ(load(makeBmp(recipe)), 1);
        EXPECT_EQ(galleryTexture.format, kFormat8);
        EXPECT_EQ(galleryTexture.palette, galleryPalette);
        // Red 3, green 2 and blue 1 become 0x03 in the low byte, then 0x02 and 0x01, with alpha
        // 0x80 on top.
        EXPECT_EQ(galleryPalette[0], 0x80010203u);
        EXPECT_EQ(galleryPalette[16], 0x80080808u);  // entry 8
        EXPECT_EQ(galleryPalette[8], 0x80161616u);   // entry 16
        EXPECT_EQ(galleryTexture.width, 8);
        EXPECT_EQ(texel8(5, 0), 5);
        EXPECT_EQ(texel8(2, 1), 16);
    }
}

// In 16 bits, 0xF8 becomes the 5-bit value 31, and bit 15 is set in every texel. Red gives 0x801F,
// green 31 << 5 gives 0x83E0, and blue 31 << 10 gives 0xFC00.
TEST_F(PictureLoader, SixteenAndThirtyTwoBitPicturesKeepRedInTheLowBitsForTheGs)
{
    BmpRecipe recipe;
    recipe.width = 4;
    recipe.height = 2;
    recipe.pixel = [](int x, int) { return x == 0 ? 0xF80000u : x == 1 ? 0x00F800u : 0x0000F8u; };
    recipe.bitsPerPixel = 16;
    ASSERT_EQ(load(makeBmp(recipe)), 1);
    EXPECT_EQ(galleryTexture.format, kFormat16);
    EXPECT_EQ(galleryTexture.palette, palettes[0]);
    EXPECT_EQ(texel16(0, 0), 0x801F);  // red in bits 0-4
    EXPECT_EQ(texel16(1, 0), 0x83E0);
    EXPECT_EQ(texel16(2, 1), 0xFC00);  // blue in bits 10-14
    // The same recipe is reloaded at 32 bits, replacing the 16-bit picture.
    recipe.bitsPerPixel = 32;
    ASSERT_EQ(load(makeBmp(recipe)), 1);
    EXPECT_EQ(galleryTexture.format, kFormat32);
    EXPECT_EQ(texel32(0, 1), gsTexel(0xF8, 0, 0));
    EXPECT_EQ(texel32(2, 0), gsTexel(0, 0, 0xF8));
}

// Every case expects the reason, then the path, then a newline, with gallerySurface left null.
TEST_F(PictureLoader, RefusedPicturesPrintOneLineAndLeaveNoPicture)
{
    auto bmp = [](int width, int height, int bits, uint32_t compression = 0, int header = 40) {
        BmpRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.bitsPerPixel = bits;
        recipe.compression = compression;
        recipe.infoHeaderBytes = header;
        return makeBmp(recipe);
    };
    // Dropping the last byte leaves the 64 rows of 192 bytes one byte short of the pixel data.
    std::vector<uint8_t> truncated = bmp(64, 64, 24);
    truncated.pop_back();
    std::vector<uint8_t> notBmp = bmp(8, 8, 24);
    notBmp[0] = 'X';
    std::vector<uint8_t> offsetPastEnd = bmp(8, 8, 24);
    // Bytes 10 and 11 are the low half of the pixel-offset field. 0xFFFF points far past the
    // 246-byte file: a 54-byte header plus 8 rows of 24 bytes.
    offsetPastEnd[10] = 0xFF;
    offsetPastEnd[11] = 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    const std::string path = kPath;
    const Case cases[] = {
        {"not a BMP", notBmp, "LoadBitmap, not a BMP file: "},
        {"1025 wide", bmp(1025, 4, 24), "LoadBitmap, larger than 1024 pixels: "},
        {"top-down rows", bmp(8, -8, 24), "LoadBitmap, larger than 1024 pixels: "},
        {"4 bits a pixel", bmp(8, 8, 4), "File is of unknown type: "},
        {"compressed", bmp(8, 8, 8, 1), "File is of unknown type: "},
        {"one pixel wide", bmp(1, 8, 24), "LoadBitmap, smaller than 2 pixels: "},
        {"one pixel high", bmp(8, 1, 24), "LoadBitmap, smaller than 2 pixels: "},
        {"pixels cut short", truncated, "LoadBitmap, truncated: "},
        {"pixel data past the end", offsetPastEnd, "LoadBitmap, truncated: "},
        {"header cut short", std::vector<uint8_t>(notBmp.begin(), notBmp.begin() + 40),
         "LoadBitmap, too short for a BMP header: "},
        {"core header of 12 bytes", bmp(8, 8, 24, 0, 12), "LoadBitmap, unknown header: "},
        {"texture beyond GS memory", bmp(1024, 1024, 24), "LoadBitmap, too large for the texture memory: "},
    };
    // A 40-byte file cannot hold the 14-byte file header and a 40-byte information header
    // together, hence the header line rather than the truncation line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(load(c.bytes), 0);
        EXPECT_EQ(printed, c.line + path + "\n");
        EXPECT_EQ(gallerySurface, nullptr);
    }
    // For a path with no file, the line ends at the path with no reason appended.
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadBitmap("cdrom0:\\PICTURES\\TST\\NONE.BMP;1"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "LoadBitmap, unable to open cdrom0:\\PICTURES\\TST\\NONE.BMP;1\n");
}

// A picture the file layer refuses is tried again as a slow disc would be,
// and says so once, with the reason; the picture shown before is gone.
TEST_F(PictureLoader, RefusedFilesSayWhyOnceAndLeaveNoPicture)
{
    // A successful load first makes a picture present, so the check that gallerySurface is null
    // shows the refused load also removed the earlier picture.
    BmpRecipe recipe;
    recipe.width = 8;
    recipe.height = 8;
    recipe.bitsPerPixel = 24;
    for (const testsupport::UnreadableEntry& e : testsupport::kUnreadableEntries) {
        SCOPED_TRACE(e.what);
        ASSERT_EQ(load(makeBmp(recipe)), 1);
        disc.unreadable("PICTURES/TST/TST-1.BMP", e.kind);
        testing::internal::CaptureStdout();
        EXPECT_EQ(LoadBitmap(kPath), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("LoadBitmap, unable to open ") + kPath + e.reason + "\n");
        EXPECT_EQ(gallerySurface, nullptr);
        // Removes the unreadable entry so the next round's load can write a fresh file at the same
        // path.
        std::filesystem::remove_all(disc.root() / "PICTURES" / "TST" / "TST-1.BMP");
    }
}

TEST_F(PictureLoader, DamagedFilesNeverReadOutOfBounds)
{
    // Every truncation of small pictures of each depth, and random bytes
    // written over their headers: each load ends with a picture or without,
    // never past a buffer (the sanitizer build checks the reads).
    std::mt19937 random(7);
    for (int bits : {8, 16, 24, 32}) {
        BmpRecipe recipe;
        recipe.width = 5;
        recipe.height = 3;
        recipe.bitsPerPixel = bits;
        recipe.pixel = [](int x, int y) { return uint32_t(x * 40 + y); };
        const std::vector<uint8_t> whole = makeBmp(recipe);
        // Cuts run 0, 7, 14 and so on, always short of the whole file. No prefix holds all the
        // pixels, so every one must be refused.
        for (size_t cut = 0; cut < whole.size(); cut += 7) {
            SCOPED_TRACE(cut);
            EXPECT_EQ(load(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut))), 0);
        }
        for (int round = 0; round < 60; ++round) {
            std::vector<uint8_t> damaged = whole;
            for (int k = 0; k < 4; ++k)
                damaged[2 + random() % 52] = uint8_t(random());
            int loaded = load(damaged);
            // A successful load must have a texel buffer, and its texture must stay within 1024 x
            // 1024 texels.
            EXPECT_TRUE(loaded == 0 || gallerySurface != nullptr);
            if (loaded) {
                EXPECT_LE(galleryTexture.width * galleryTexture.height, 1024 * 1024);
            }
        }
    }
}

TEST_F(PictureLoader, HeaderReaderAcceptsOnlyWhatTheLoaderCanShow)
{
    // The header reader alone, over random bytes that start like a BMP.
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 199 bytes. Those of 0 to 2 bytes keep random signatures and cover
        // inputs too short for any header.
        std::vector<uint8_t> header(size_t(random() % 200));
        for (uint8_t& b : header)
            b = uint8_t(random());
        if (header.size() > 2) {
            header[0] = 'B';
            header[1] = 'M';
        }
        BmpLayout layout{};
        if (ReadBmpHeader(header.data(), int(header.size()), layout))
            continue;
        EXPECT_GE(layout.width, 2);
        EXPECT_LE(layout.height, 1024);
        // An accepted header must place the palette within the bytes it was given, and its texture
        // must be at least as wide as a stored row.
        EXPECT_LE(layout.paletteOffset, int(header.size()));
        EXPECT_GE(layout.textureWidth, layout.storedWidth);
    }
}

// Every placement case uses one 640 x 448 picture, so the source rectangle ends at 639.
class PicturePlacement : public PictureLoader {
protected:
    void SetUp() override
    {
        PictureLoader::SetUp();
        BmpRecipe recipe;
        recipe.width = 640;
        recipe.height = 448;
        ASSERT_EQ(load(makeBmp(recipe)), 1);
    }
    // Sets the whole box, zoom and pan state before recomputing, so no case depends on the one
    // before.
    void place(int fullscreen, int x, int y, int w, int h, int zoom = 0, int panX = 0, int panY = 0)
    {
        show_fullscreen = fullscreen;
        show_x = x, show_y = y, show_w = w, show_h = h;
        zoomLevel = zoom, zoomPosX = panX, zoomPosY = panY;
        UpdateBitmap(1);
    }
};

// A box placement, or full screen at zoom 0, keeps the picture inside the field, so all four
// CanMove answers are false there.
TEST_F(PicturePlacement, BoxesAndFullScreenSteps)
{
    struct Case {
        const char* what;
        int fullscreen, x, y, w, h, zoom, panX, panY;
        VideoRect destination;
        bool up, down, left, right;  // CanMoveUp, Down, Left, Right
    };
    const Case cases[] = {
        // Fitted by width into (320, 50, 240, 300): right 560, bottom 217,
        // then field lines 25 and 108, then into the game window.
        {"box of the gallery page", 0, 320, 50, 240, 300, 0, 0, 0, {318, 28, 543, 107}, false, false, false, false},
        // The interview page's box: right 560, bottom 84 + 447 x 240 / 639
        // = 251, field lines 42 and 125.
        {"box of the interview page", 0, 320, 84, 240, 180, 0, 0, 0, {318, 44, 543, 124}, false, false, false, false},
        {"full screen", 1, 0, 0, 640, 448, 0, 0, 0, {0, 0, 640, 223}, false, false, false, false},
        {"zoom 1", 1, 0, 0, 640, 448, 1, 0, 0, {-50, -25, 740, 258}, true, true, true, true},
        {"zoom 1 panned to the left edge", 1, 0, 0, 640, 448, 1, 50, 0, {0, -25, 790, 258}, true, true, true, false},
        // Box grown by 500 on each side: scale 1640 / 639, right 1640, bottom
        // 1147, then panned by (-30, 20) and halved into field lines.
        {"zoom 10 panned", 1, 0, 0, 640, 448, 10, -3, 2, {-530, -240, 1610, 583}, true, true, true, true},
    };
    // With panX 50 at zoom 1, the left edge moves from -50 to 0 and the right from 740 to 790, so
    // only CanMoveRight turns false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.fullscreen, c.x, c.y, c.w, c.h, c.zoom, c.panX, c.panY);
        EXPECT_EQ(galleryDestRect.x0, c.destination.x0);
        EXPECT_EQ(galleryDestRect.y0, c.destination.y0);
        EXPECT_EQ(galleryDestRect.x1, c.destination.x1);
        EXPECT_EQ(galleryDestRect.y1, c.destination.y1);
        EXPECT_EQ(CanMoveUp() != 0, c.up);
        EXPECT_EQ(CanMoveDown() != 0, c.down);
        EXPECT_EQ(CanMoveLeft() != 0, c.left);
        EXPECT_EQ(CanMoveRight() != 0, c.right);
        // Zoom and pan change only the destination; the source always spans the whole picture
        // width.
        EXPECT_EQ(gallerySourceRect.x1, 639);
    }
}

}  // namespace
