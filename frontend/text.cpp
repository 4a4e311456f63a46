/*
 * Measures, draws and wraps text in the compiled-in BMP font. InitKerning reads the pixel-data
 * offset and the image height from the BMP header. It points font_base at the last stored row,
 * which in a bottom-up BMP is the image's top, and derives each code's advance width into kerning.
 * It must run before text is drawn: until then font_base is null and every width is 0. TextString8
 * and WrapLine both go by kerning.
 */
#include "text.h"

#include <cstring>

const uint8_t* font_base = nullptr;
uint8_t kerning[kGlyphCodes];

namespace {

constexpr int kGlyphWidthMax = 16;
constexpr int kRowBytes = 4;  // 16 one-bit pixels padded to 4 bytes
constexpr int kEmptyBox = 127;
constexpr int kSpace = 32;
constexpr int kSpaceWidth = 5;

uint32_t readLittleEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Glyph rows available in the font image (0 before InitKerning).
int fontRows = 0;

// The 16 pixels of image row `row` (top-down), leftmost pixel in bit 15.
uint32_t glyphRowBits(int row)
{
    // Rows lie before font_base, 4 bytes each: glyph 1's top row, image row 17, is read at
    // font_base - 68.
    const uint8_t* p = font_base - kRowBytes * row;
    return uint32_t(p[0]) << 8 | p[1];
}

void plot(uint8_t* surface, int pitch, int height, int px, int py, int scale, uint8_t colour)
{
    for (int dy = 0; dy < scale; ++dy) {
        int sy = py + dy;
        if (sy < 0 || sy >= height)
            continue;
        for (int dx = 0; dx < scale; ++dx) {
            int sx = px + dx;
            if (sx >= 0 && sx < pitch)
                surface[sy * pitch + sx] = colour;
        }
    }
}

}  // namespace

void InitKerning()
{
    std::memset(kerning, 0, sizeof kerning);
    const uint32_t offset = readLittleEndian32(FontBitmap + 10);
    const uint32_t height = readLittleEndian32(FontBitmap + 22);
    // When there are no rows, or the image is too small for its declared rows, the font stays
    // unloaded: nothing is drawn, and only the space keeps a width. The product is taken in 64
    // bits, so a large height cannot wrap around.
    if (height == 0 || offset + uint64_t(height) * kRowBytes > FontBitmapSize) {
        font_base = nullptr;
        fontRows = 0;
        return;
    }
    font_base = FontBitmap + offset + (height - 1) * kRowBytes;
    fontRows = int(height);
    for (int glyph = 0; glyph < kGlyphCodes && (glyph + 1) * kGlyphRows <= fontRows; ++glyph) {
        uint32_t mask = 0;
        for (int r = 0; r < kGlyphRows; ++r)
            mask |= glyphRowBits(glyph * kGlyphRows + r);
        int width = 1;
        // Each shift moves the ink one column right until it leaves the low 16 bits, so width ends
        // at the rightmost ink column + 2. Ink at column 5 (bit 10) needs 6 shifts, giving 7; no
        // ink gives 1.
        while (mask & 0xFFFF) {
            mask <<= 1;
            ++width;
        }
        kerning[glyph] = uint8_t(width);
    }
    kerning[kSpace] = kSpaceWidth;
}

int TextLineWidth(const char* text)
{
    int width = 0;
    for (const char* p = text; *p && *p != '\n'; ++p)
        width += GlyphWidth(*p);
    return width;
}

const char* TextString8(const char* text, int x, int y, uint8_t* surface, int pitch, int height,
                        uint8_t colour, int align, int scale)
{
    if (align != 0)
        x -= (TextLineWidth(text) * align * scale) >> 1;
    const char* p = text;
    for (; *p && *p != '\n'; ++p) {
        int code = static_cast<uint8_t>(*p);
        int width = kerning[code];
        if (width == 0) {
            code = kEmptyBox;
            width = kerning[kEmptyBox];
        }
        if (font_base && (code + 1) * kGlyphRows <= fontRows) {
            // Ink at column 15 gives width 17, but a row holds only 16 pixels.
            const int inked = width < kGlyphWidthMax ? width : kGlyphWidthMax;
            for (int r = 0; r < kGlyphRows; ++r) {
                const uint32_t bits = glyphRowBits(code * kGlyphRows + r);
                if (!bits)
                    continue;
                for (int col = 0; col < inked; ++col)
                    if (bits & (0x8000u >> col))
                        plot(surface, pitch, height, x + col * scale, y + r * scale, scale, colour);
            }
        }
        x += width * scale;
    }
    return *p == '\n' ? p + 1 : p;
}

const char* WrapLine(const char* text, int limit, char* line, int lineSize)
{
    const int room = lineSize > 0 ? lineSize - 1 : 0;
    int taken = 0, sum = 0, lastSpace = -1;
    while (text[taken] && text[taken] != '\n' && taken < room && (sum < limit || text[taken] == ' ')) {
        // A space at position 0 is never recorded, so a leading space cannot become the break.
        if (text[taken] == ' ' && taken > 0)
            lastSpace = taken;
        sum += GlyphWidth(text[taken]);
        ++taken;
    }
    const bool full = taken == room && text[taken] && text[taken] != '\n' && (sum < limit || text[taken] == ' ');
    int length = taken, next = taken;
    // With limit width("abcd") - 1, "abcdefgh" takes a to d, because d is taken while the sum is
    // still below the limit. No space was taken, so the line is "abc" and "defgh" comes next.
    if (text[taken] == '\n') {
        next = taken + 1;
    } else if (text[taken]) {
        if (lastSpace > 0) {
            length = lastSpace;
            next = lastSpace + 1;
        } else if (full) {
            length = next = taken > 0 ? taken : 1;  // the buffer is full: go on right after it
        } else {
            // The character that crossed the limit starts the next line; a
            // line keeps at least one character so that wrapping advances.
            length = next = taken > 1 ? taken - 1 : 1;
        }
    }
    // With lineSize 1, room is 0: the one-character minimum is cut to an empty line, but next
    // still advances by one.
    if (length > room)
        length = room;
    if (lineSize > 0) {
        std::memcpy(line, text, size_t(length));
        line[length] = 0;
    }
    return text + next;
}
