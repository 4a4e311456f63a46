/*
 * Encodes a 32-bit pixel buffer as a minimal PNG in memory, then writes it to disk. pngWrite packs
 * rows of RGB bytes, deflates them with zlib and wraps the result in IHDR, IDAT and IEND chunks
 * built by addChunk. The path only receives the file by a rename after writing and closing
 * succeed.
 */
#include "png.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void putBigEndian(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void addChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data)
{
    putBigEndian(file, uint32_t(data.size()));
    size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence start is taken after the length.
    uLong crc = crc32(0, file.data() + start, uInt(file.size() - start));
    putBigEndian(file, uint32_t(crc));
}

}  // namespace

bool pngWrite(const char* path, const uint32_t* pixels, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    // Each row: filter byte 0 (none), then red, green, blue.
    std::vector<uint8_t> raw;
    // One filter byte plus 3 bytes per pixel per row: a 2x2 image needs 2*(2*3+1)=14.
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = reinterpret_cast<const uint8_t*>(pixels + size_t(y) * size_t(width));
        for (int x = 0; x < width; ++x)
            raw.insert(raw.end(), row + 4 * x, row + 4 * x + 3);
    }
    // The worst-case size, so compress2 has room; packedSize then shrinks to the real size.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit, RGB, deflate, no filter set, no interlace
    addChunk(file, "IHDR", header);
    addChunk(file, "IDAT", packed);
    addChunk(file, "IEND", {});

    // A temporary name keeps path from ever holding a partial file; failure removes it.
    std::string temporary = std::string(path) + ".part";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
