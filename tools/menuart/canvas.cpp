/*
 * Draws into an 8-bit indexed picture and converts it to files. Shapes write palette indexes into
 * a row-major byte buffer, width_ bytes a row. pixel and fill clip to the picture, and the other
 * shapes are built from them, so every shape clips. The 256-entry palette is only read when bmp or
 * rgba converts the picture. text hands the raw buffer and its size to TextString8.
 */
#include "canvas.h"

#include <algorithm>
#include <cstdlib>

#include "generated_source.h"
#include "text.h"

namespace menuart {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), 0), palette_(256, Rgb{0, 0, 0})
{
}

void Canvas::ramp(int first, int count, Rgb from, Rgb to)
{
    for (int i = 0; i < count; ++i) {
        auto mix = [&](uint8_t a, uint8_t b) {
            // Linear blend by position: with count 5, i 2, a 0 and b 200, (0 * 2 + 200 * 2) / 4
            // gives 100. A count of 1 takes `from` alone, avoiding a division by zero.
            return uint8_t(count > 1 ? (a * (count - 1 - i) + b * i) / (count - 1) : a);
        };
        setColour(first + i, Rgb{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)});
    }
}

void Canvas::pixel(int x, int y, uint8_t index)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        pixels_[size_t(y) * size_t(width_) + size_t(x)] = index;
}

void Canvas::fill(int x, int y, int w, int h, uint8_t index)
{
    // The bounds clip each rectangle to its overlap with the picture, so a zero, negative or
    // off-picture width or height writes nothing.
    for (int row = std::max(y, 0); row < std::min(y + h, height_); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, width_); ++col)
            pixels_[size_t(row) * size_t(width_) + size_t(col)] = index;
}

void Canvas::frame(int x, int y, int w, int h, int thickness, uint8_t index)
{
    fill(x, y, w, thickness, index);
    fill(x, y + h - thickness, w, thickness, index);
    fill(x, y, thickness, h, index);
    fill(x + w - thickness, y, thickness, h, index);
}

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t index)
{
    // Bresenham's integer line with dy kept negative. The error term decides whether x, y or both
    // step, and both end points are drawn.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        pixel(x0, y0, index);
        if (x0 == x1 && y0 == y1)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::disc(int cx, int cy, int radius, uint8_t index)
{
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius + radius)
                pixel(cx + x, cy + y, index);
}

void Canvas::ring(int cx, int cy, int radius, int thickness, uint8_t index)
{
    const int inner = radius - thickness;
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x) {
            const int d = x * x + y * y;
            // Keeps points inside the outer circle and outside the inner one, with the same edge
            // rounding as disc.
            if (d <= radius * radius + radius && d > inner * inner + inner)
                pixel(cx + x, cy + y, index);
        }
}

void Canvas::roundedBox(int x, int y, int w, int h, int radius, uint8_t index)
{
    // The two crossed rectangles leave only the corners empty. The four discs sit radius in from
    // each corner, and the - 1 makes a far disc end on the box's last column.
    fill(x + radius, y, w - 2 * radius, h, index);
    fill(x, y + radius, w, h - 2 * radius, index);
    disc(x + radius, y + radius, radius, index);
    disc(x + w - 1 - radius, y + radius, radius, index);
    disc(x + radius, y + h - 1 - radius, radius, index);
    disc(x + w - 1 - radius, y + h - 1 - radius, radius, index);
}

void Canvas::verticalRamp(int x, int y, int w, int h, int first, int count)
{
    for (int row = 0; row < h; ++row)
        fill(x, y + row, w, 1, uint8_t(first + (h > 1 ? row * (count - 1) / (h - 1) : 0)));
}

void Canvas::paste(const Canvas& from, int fromX, int fromY, int w, int h, int toX, int toY)
{
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            pixel(toX + col, toY + row, from.at(fromX + col, fromY + row));
}

void Canvas::text(const char* text, int x, int y, uint8_t index, int align, int scale)
{
    TextString8(text, x, y, pixels_.data(), width_, height_, index, align, scale);
}

std::vector<uint8_t> Canvas::bmp() const
{
    constexpr uint32_t kPixelOffset = 54 + 1024;
    // BMP rows are padded to a multiple of 4 bytes, e.g. width 638 gives 640.
    const uint32_t rowBytes = (uint32_t(width_) + 3) & ~3u;
    std::vector<uint8_t> out(kPixelOffset + size_t(rowBytes) * size_t(height_), 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, uint32_t(out.size()));
    put32(out, 10, kPixelOffset);
    put32(out, 14, 40);
    put32(out, 18, uint32_t(width_));
    put32(out, 22, uint32_t(height_));
    put16(out, 26, 1);
    put16(out, 28, 8);
    put32(out, 34, rowBytes * uint32_t(height_));
    put32(out, 46, 256);
    for (int i = 0; i < 256; ++i) {
        out[size_t(54 + 4 * i)] = palette_[size_t(i)].b;
        out[size_t(55 + 4 * i)] = palette_[size_t(i)].g;
        out[size_t(56 + 4 * i)] = palette_[size_t(i)].r;
    }
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels_.begin() + std::ptrdiff_t(y) * width_, width_,
                    out.begin() + std::ptrdiff_t(kPixelOffset + size_t(height_ - 1 - y) * rowBytes));
    return out;
}

std::vector<uint32_t> Canvas::rgba() const
{
    std::vector<uint32_t> out(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgb c = palette_[pixels_[i]];
        // Red sits in the low byte and the top byte is set to 0xFF.
        out[i] = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | 0xFF000000u;
    }
    return out;
}

}  // namespace menuart
