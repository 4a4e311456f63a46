// Pictures and preview animations for tests and the demo disc: Windows BMP
// files as the picture viewer reads them, and the frames of the menu's
// animated previews.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

struct BmpRecipe {
    int width = 4;
    int height = 4;
    int bitsPerPixel = 24;        // 8, 16, 24 or 32 (others are written as asked, for damaged fixtures)
    int infoHeaderBytes = 40;     // 40, 108 or 124
    uint32_t compression = 0;
    // 8-bit pictures: colour 0xRRGGBB of each palette entry.
    std::array<uint32_t, 256> palette{};
    // The pixel at (x, y), y = 0 the top row: 0xRRGGBB, or the palette index
    // of an 8-bit picture.
    std::function<uint32_t(int x, int y)> pixel;
};

// The file's bytes: file header, information header, the 8-bit palette,
// then the rows bottom-up, each padded to 4 bytes (16-bit pixels 5-5-5).
std::vector<uint8_t> makeBmp(const BmpRecipe& recipe);

constexpr int kPreviewFrameBytes = 22528;

// One preview frame: tile t's four pixels (top left, top right, bottom left,
// bottom right, each 0xB0B1B2 for its three bytes) and the 160 x 120 tile
// numbers, rows from the top. The 256 bytes after them are filled with
// `tail`.
std::vector<uint8_t> makePreviewFrame(const std::array<std::array<uint32_t, 4>, 256>& tiles,
                                      const std::vector<uint8_t>& map, uint8_t tail = 0);

}  // namespace testsupport
