#include "png_reader.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

std::vector<uint8_t> readPngRgb(const std::string& path, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    auto be = [&](size_t at) {
        return uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 |
               file[at + 3];
    };
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0)
        return {};
    std::vector<uint8_t> packed;
    bool header = false;
    for (size_t at = 8; at + 12 <= file.size();) {
        size_t length = be(at);
        if (length > file.size() - at - 12)
            return {};
        std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        if (uint32_t(crc32(0, &file[at + 4], uInt(length + 4))) != be(at + 8 + length))
            return {};
        if (type == "IHDR") {
            if (length < 13 || file[at + 16] != 8 || file[at + 17] != 2)
                return {};
            width = be(at + 8), height = be(at + 12);
            header = true;
        } else if (type == "IDAT") {
            packed.insert(packed.end(), &file[at + 8], &file[at + 8] + length);
        }
        at += 12 + length;
    }
    if (!header || width == 0 || height == 0 || width > 16384 || height > 16384)
        return {};
    const size_t row = size_t(width) * 3 + 1;
    std::vector<uint8_t> raw(size_t(height) * row);
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK || rawSize != raw.size())
        return {};
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(height) * width * 3);
    for (size_t y = 0; y < height; ++y) {
        if (raw[y * row] != 0)
            return {};
        rgb.insert(rgb.end(), raw.begin() + y * row + 1, raw.begin() + (y + 1) * row);
    }
    return rgb;
}
