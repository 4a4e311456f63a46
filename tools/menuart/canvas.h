// An 8-bit indexed picture with its 256-colour palette, simple shapes, text in
// the front end's own font, and the BMP form the front end compiles in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace menuart {

struct Rgb {
    uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t* pixels() { return pixels_.data(); }
    uint8_t at(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }

    void setColour(int index, Rgb colour) { palette_[size_t(index)] = colour; }
    Rgb colour(int index) const { return palette_[size_t(index)]; }
    // Entries first .. first + count - 1 blend evenly from `from` to `to`.
    void ramp(int first, int count, Rgb from, Rgb to);

    // Shapes, clipped to the picture. Rectangles are x, y, width, height.
    void pixel(int x, int y, uint8_t index);
    void fill(int x, int y, int w, int h, uint8_t index);
    void frame(int x, int y, int w, int h, int thickness, uint8_t index);
    void line(int x0, int y0, int x1, int y1, uint8_t index);
    void disc(int cx, int cy, int radius, uint8_t index);
    void ring(int cx, int cy, int radius, int thickness, uint8_t index);
    // A rectangle with corners rounded by `radius`.
    void roundedBox(int x, int y, int w, int h, int radius, uint8_t index);
    // Rows y .. y + h - 1 take palette entries first .. first + count - 1 from
    // the top down.
    void verticalRamp(int x, int y, int w, int h, int first, int count);
    // Copies a rectangle of another picture with the same palette layout.
    void paste(const Canvas& from, int fromX, int fromY, int w, int h, int toX, int toY);

    // Text with the front end's TextString8: align 0 left, 1 centred, 2 right.
    void text(const char* text, int x, int y, uint8_t index, int align = 0, int scale = 1);

    // Windows BMP, 8 bits a pixel, 54-byte header and 1024-byte palette, rows
    // stored bottom-up.
    std::vector<uint8_t> bmp() const;
    // The picture in 32-bit pixels (red, green, blue, unused), e.g. for a PNG.
    std::vector<uint32_t> rgba() const;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    std::vector<Rgb> palette_;
};

}  // namespace menuart
