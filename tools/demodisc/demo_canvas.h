// A small RGB drawing surface for the demo disc's pictures, previews and
// clips: filled rectangles, discs, and text in GNU Unifont's 8 x 16 glyphs
// (read from the unifont package's unifont.hex when first needed).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace demodisc {

// 0xRRGGBB.
using Colour = uint32_t;

Colour mix(Colour a, Colour b, int weightOfB, int scale);

class Canvas {
public:
    Canvas(int width, int height, Colour background = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    Colour at(int x, int y) const;
    void set(int x, int y, Colour c);
    void rect(int x, int y, int w, int h, Colour c);
    void disc(int cx, int cy, int radius, Colour c);
    // Code-page-1252 text, glyph cells scale x 8 wide and scale x 16 high.
    void text(int x, int y, const std::string& text, Colour c, int scale = 1);
    // The same, centred on x.
    void centredText(int x, int y, const std::string& text, Colour c, int scale = 1);
    static int textWidth(const std::string& text, int scale = 1);

private:
    int width_, height_;
    std::vector<Colour> pixels_;
};

// A colour for each game index: a hue around the wheel, bright or dark.
Colour gameColour(int game, bool dark = false);

}  // namespace demodisc
