// The compiled-in pictures of the menus (8-bit BMP images, rows stored
// bottom-up) read as rows and a palette, with every size checked, so that a
// placeholder or a damaged image is simply not drawn.
#pragma once
#include <cstdint>

struct ArtPicture {
    const uint8_t* bmp = nullptr;     // the whole image (palette at 54, 4 bytes an entry: blue, green, red, -)
    const uint8_t* pixels = nullptr;  // null: not a picture the menus can draw
    int width = 0, height = 0, stride = 0;

    bool valid() const { return pixels != nullptr; }
    // Row r counted from the top; null outside the picture.
    const uint8_t* row(int r) const
    {
        return r >= 0 && r < height ? pixels + (height - 1 - r) * stride : nullptr;
    }
};

// Reads an 8-bit BMP of `size` bytes at least `minWidth` pixels wide.
ArtPicture ReadArtPicture(const uint8_t* bmp, uint32_t size, int minWidth);

// Loads the picture's palette into the shared colour arrays, fully opaque.
void LoadArtPalette(const ArtPicture& picture);

// Copies `rows` picture rows from `fromRow` (counted from the top), `width`
// bytes from column x of each, to the same column of surface rows from
// `toRow`; what lies outside the picture or the surface is left out.
void CopyArtRows(const ArtPicture& picture, int fromRow, int rows, uint8_t* surface, int pitch, int height,
                 int toRow, int x, int width);
