/*
 * Checks that an in-memory image is an 8-bit BMP whose header, 256-entry palette and every pixel
 * row fit inside the given size. It records where the rows start and how far apart they are. The
 * palette loader and the row copier refuse or clip anything outside those checked bounds.
 */
#include "art_picture.h"

#include <cstring>

#include "video.h"

namespace {

// The 54-byte BMP file and info headers are followed by 256 palette entries of 4 bytes each, so a
// smaller buffer cannot even hold the palette.
constexpr uint32_t kHeaderAndPalette = 54 + 1024;

uint32_t readLittleEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

ArtPicture ReadArtPicture(const uint8_t* bmp, uint32_t size, int minWidth)
{
    ArtPicture p;
    // Bytes 28 and 29 hold the bits per pixel, which must be exactly 8; any failed check returns
    // the default picture, whose null pixels make it invalid.
    if (!bmp || size < kHeaderAndPalette || bmp[0] != 'B' || bmp[1] != 'M' || bmp[28] != 8 || bmp[29] != 0)
        return p;
    const uint32_t offset = readLittleEndian32(bmp + 10);
    const int32_t width = int32_t(readLittleEndian32(bmp + 18));
    const int32_t height = int32_t(readLittleEndian32(bmp + 22));
    // Rows are padded to a multiple of 4 bytes, so a width of 321 gives a stride of 324.
    const uint32_t stride = (uint32_t(width) + 3) & ~3u;
    // A non-positive height is rejected, so a top-down BMP is refused. The end of the pixel data
    // is summed in 64 bits so that a large offset or stride times height cannot wrap around and
    // pass the size check.
    if (width < minWidth || width > 4096 || height <= 0 || height > 4096 || offset < kHeaderAndPalette ||
        offset + uint64_t(stride) * uint64_t(height) > size)
        return p;
    p.bmp = bmp;
    p.pixels = bmp + offset;
    p.width = width;
    p.height = height;
    p.stride = int(stride);
    return p;
}

void LoadArtPalette(const ArtPicture& picture)
{
    if (!picture.valid())
        return;
    for (int i = 0; i < 256; ++i) {
        // Palette entries are stored blue, green, red, then a fourth byte that is ignored.
        const uint8_t* entry = picture.bmp + 54 + 4 * i;
        EmulatorRed[i] = entry[2];
        EmulatorGreen[i] = entry[1];
        EmulatorBlue[i] = entry[0];
        EmulatorAlpha[i] = 255;
    }
}

void CopyArtRows(const ArtPicture& picture, int fromRow, int rows, uint8_t* surface, int pitch, int height,
                 int toRow, int x, int width)
{
    // The column range must lie within both a picture row and a surface row, or nothing is copied
    // at all; rows are then skipped one by one when they fall outside the picture or the surface.
    if (x < 0 || width <= 0 || x + width > picture.width || x + width > pitch)
        return;
    for (int r = 0; r < rows; ++r) {
        const uint8_t* source = picture.row(fromRow + r);
        const int target = toRow + r;
        if (source && target >= 0 && target < height)
            std::memcpy(surface + size_t(target) * size_t(pitch) + size_t(x), source + x, size_t(width));
    }
}
