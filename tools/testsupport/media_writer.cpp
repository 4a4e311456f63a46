/*
 * Writes test pictures as byte vectors: makeBmp lays out the BMP file header, an information
 * header padded to the asked size, an optional 256-entry palette and the rows bottom-up, and
 * makePreviewFrame packs tile colours, a tile map and filler into one fixed-size frame. Multi-byte
 * BMP fields go through put, least significant byte first.
 */
#include "media_writer.h"

namespace testsupport {

namespace {
void put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> makeBmp(const BmpRecipe& recipe)
{
    const int bytesPerPixel = recipe.bitsPerPixel / 8;
    // Rows round up to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored in
    // 16.
    const int stride = (recipe.width * recipe.bitsPerPixel / 8 + 3) & ~3;
    const uint32_t paletteBytes = recipe.bitsPerPixel == 8 ? 1024 : 0;
    const uint32_t pixelOffset = 14 + uint32_t(recipe.infoHeaderBytes) + paletteBytes;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put(out, pixelOffset + uint32_t(stride * recipe.height), 4);
    put(out, 0, 4);
    put(out, pixelOffset, 4);
    put(out, uint32_t(recipe.infoHeaderBytes), 4);
    put(out, uint32_t(recipe.width), 4);
    put(out, uint32_t(recipe.height), 4);
    put(out, 1, 2);
    put(out, uint32_t(recipe.bitsPerPixel), 2);
    put(out, recipe.compression, 4);
    put(out, uint32_t(stride * recipe.height), 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, paletteBytes ? 256 : 0, 4);
    put(out, 0, 4);
    // For a 40-byte header this changes nothing; for 108 or 124 it adds zero fields.
    out.resize(14 + size_t(recipe.infoHeaderBytes), 0);  // the rest of a larger header
    if (paletteBytes)
        for (uint32_t c : recipe.palette)
            put(out, c & 0xFFFFFF, 4);  // blue, green, red, 0
    for (int row = recipe.height - 1; row >= 0; --row) {
        size_t rowStart = out.size();
        for (int x = 0; x < recipe.width; ++x) {
            uint32_t v = recipe.pixel ? recipe.pixel(x, row) : 0;
            if (recipe.bitsPerPixel == 16)
                put(out, (v >> 19 & 31) << 10 | (v >> 11 & 31) << 5 | (v >> 3 & 31), 2);
            else if (bytesPerPixel > 0)
                put(out, v, bytesPerPixel);
        }
        // Pads the row with zeros; a depth below 8 bits writes no pixel bytes, so its rows hold
        // zeros only.
        out.resize(rowStart + size_t(stride), 0);
    }
    return out;
}

std::vector<uint8_t> makePreviewFrame(const std::array<std::array<uint32_t, 4>, 256>& tiles,
                                      const std::vector<uint8_t>& map, uint8_t tail)
{
    std::vector<uint8_t> out;
    out.reserve(kPreviewFrameBytes);
    for (const auto& tile : tiles)
        for (uint32_t pixel : tile) {
            out.push_back(uint8_t(pixel >> 16));
            out.push_back(uint8_t(pixel >> 8));
            out.push_back(uint8_t(pixel));
        }
    // Exactly 19200 map bytes: a shorter map is padded with zeros and a longer one cut off, which
    // with 3072 tile bytes leaves 256 of the 22528 for `tail`.
    for (size_t i = 0; i < 160 * 120; ++i)
        out.push_back(i < map.size() ? map[i] : 0);
    out.resize(kPreviewFrameBytes, tail);
    return out;
}

}  // namespace testsupport
