// Pictures (Windows BMP from the disc's PICTURES and FRAMES folders): the
// input is the file. An accepted picture is 2 to 1024 pixels each way and
// its texture holds it; the viewer's zoom steps and pans stay inside it.
#include <cstdint>
#include <vector>

#include "cd.h"
#include "disc.h"
#include "disc_builder.h"
#include "fuzz_target.h"
#include "media_writer.h"
#include "picture_viewer.h"

namespace {

// Created on the first call and kept, so every input replaces the same PICTURES/FUZZ.BMP.
testsupport::TempDisc& disc()
{
    static testsupport::TempDisc folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hostSetDiscRoot(disc().path());
    cdResetToPowerOn();
    // The viewer is reset for each input, so zoom and pan start from power-on values.
    PictureViewerPowerOn();
    disc().file("PICTURES/FUZZ.BMP", std::vector<uint8_t>(data, data + size));
    if (!LoadBitmap("cdrom0:\\PICTURES\\FUZZ.BMP;1"))
        return 0;
    const VideoRect r = galleryImageRect;
    // The corners are inclusive, so x1 = 1 means 2 pixels wide and x1 = 1023 means 1024.
    FuzzCheck(r.x0 == 0 && r.y0 == 0 && r.x1 >= 1 && r.y1 >= 1 && r.x1 < 1024 && r.y1 < 1024,
              "an accepted picture is 2 to 1024 pixels each way");
    FuzzCheck(gallerySurface != nullptr, "an accepted picture has its texture");
    show_fullscreen = 1;
    // At each zoom level the pan moves four times by the difference of the opposing can-move
    // answers, standing still when they are equal, and the view is redrawn after each move.
    for (zoomLevel = 0; zoomLevel <= kMaxZoomLevel; ++zoomLevel) {
        for (int move = 0; move < 4; ++move) {
            zoomPosX += CanMoveRight() - CanMoveLeft();
            zoomPosY += CanMoveDown() - CanMoveUp();
            UpdateBitmap(1);
        }
    }
    UnloadBitmap();
    return 0;
}

void fuzzSeeds(FuzzSeeds& seeds)
{
    using testsupport::BmpRecipe;
    const auto gradient = [](int x, int y) { return uint32_t(x * 0x050301 + y * 0x010203); };
    struct Seed {
        const char* name;
        int width, height, bits, header;
    };
    // The set covers 8, 16, 24 and 32 bits per pixel, info headers of 40, 108 and 124 bytes, and a
    // 300 by 2 picture that is much wider than it is tall.
    const Seed kSeeds[] = {
        {"8-bit.bmp", 7, 5, 8, 40},   {"16-bit.bmp", 9, 4, 16, 40}, {"24-bit.bmp", 5, 6, 24, 108},
        {"32-bit.bmp", 3, 3, 32, 124}, {"wide.bmp", 300, 2, 24, 40},
    };
    for (const Seed& s : kSeeds) {
        BmpRecipe recipe;
        recipe.width = s.width;
        recipe.height = s.height;
        recipe.bitsPerPixel = s.bits;
        recipe.infoHeaderBytes = s.header;
        // A grey ramp: index 1 gives 0x010101.
        for (int i = 0; i < 256; ++i)
            recipe.palette[size_t(i)] = uint32_t(i * 0x010101);
        recipe.pixel = gradient;
        // At 8 bits a pixel is a palette index, so it cycles within 0 to 255; x = 1, y = 2 gives
        // 7.
        if (s.bits == 8)
            recipe.pixel = [](int x, int y) { return uint32_t((x + 3 * y) & 0xFF); };
        seeds.add(s.name, testsupport::makeBmp(recipe));
    }
}
