/*
 * Draws the demo disc's pictures into an in-memory grid of 0xRRGGBB pixels. Every write is clipped
 * at the edges, and text in code page 1252 goes through a glyph table that is parsed from the
 * Unifont hex file the first time text is drawn. Each text byte is mapped to a code point, looked
 * up in that table, and painted as scale-sized squares through rect, which itself goes through
 * set. mix and gameColour are free helpers that compute colours for the callers.
 */
#include "demo_canvas.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace demodisc {

namespace {

constexpr const char* kUnifont = "/usr/share/unifont/unifont.hex";

// Code page 1252 bytes 0x80-0x9F that are not Latin-1.
constexpr uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// 16 rows of 8 pixels of each glyph of the first 256 code points used.
const std::map<uint32_t, std::vector<uint8_t>>& glyphs()
{
    // The table is built on the first call and then shared by every later call. If the file can't
    // be opened, the exception leaves the static uninitialised, so the next call tries to read the
    // file again.
    static const std::map<uint32_t, std::vector<uint8_t>> table = [] {
        std::map<uint32_t, std::vector<uint8_t>> t;
        std::ifstream in(kUnifont);
        if (!in)
            throw std::runtime_error(std::string("demo disc: cannot read ") + kUnifont);
        std::string line;
        while (std::getline(in, line)) {
            size_t colon = line.find(':');
            // A glyph 8 pixels wide has 16 rows of one byte each, which is 32 hex digits after the
            // colon. Wider glyphs have more digits and are skipped.
            if (colon == std::string::npos || line.size() - colon - 1 != 32)
                continue;  // only the 8-pixel-wide glyphs
            uint32_t code = uint32_t(std::stoul(line.substr(0, colon), nullptr, 16));
            // Reading stops at the first code point above 0x2200, so the file must be in ascending
            // order. Every value codePoint can return is at most 0x2122, so all of them are read
            // before the stop.
            if (code > 0x2200)
                break;
            std::vector<uint8_t> rows(16);
            for (int r = 0; r < 16; ++r)
                rows[size_t(r)] = uint8_t(std::stoul(line.substr(colon + 1 + 2 * size_t(r), 2), nullptr, 16));
            t[code] = rows;
        }
        return t;
    }();
    return table;
}

// Bytes 0x80-0x9F become their code page 1252 code points, and the five unassigned bytes there
// (such as 0x81) become '?'. Every other byte is already its Latin-1 code point.
uint32_t codePoint(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0)
        return kWindows1252High[c - 0x80] ? kWindows1252High[c - 0x80] : '?';
    return c;
}

}  // namespace

// Blends each 8-bit channel separately as a weighted average that truncates. For example,
// mix(0x000000, 0xFFFFFF, 1, 4) gives (0*3 + 255*1)/4 = 63 per channel, which is 0x3F3F3F.
Colour mix(Colour a, Colour b, int weightOfB, int scale)
{
    Colour out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int ca = int(a >> shift & 0xFF), cb = int(b >> shift & 0xFF);
        out |= Colour((ca * (scale - weightOfB) + cb * weightOfB) / scale) << shift;
    }
    return out;
}

Canvas::Canvas(int width, int height, Colour background)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), background)
{
}

Colour Canvas::at(int x, int y) const
{
    // Reads outside the canvas return black instead of failing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void Canvas::set(int x, int y, Colour c)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

void Canvas::rect(int x, int y, int w, int h, Colour c)
{
    // A zero or negative width or height draws nothing, and any part off the canvas is clipped by
    // set.
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            set(col, row, c);
}

// Fills every point within the radius, edge included. A radius of 0 sets only the centre pixel.
void Canvas::disc(int cx, int cy, int radius, Colour c)
{
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius)
                set(cx + x, cy + y, c);
}

int Canvas::textWidth(const std::string& text, int scale) { return int(text.size()) * 8 * scale; }

void Canvas::text(int x, int y, const std::string& text, Colour c, int scale)
{
    // The cell position comes from the byte index, so a byte with no glyph leaves an empty cell.
    // textWidth still counts that cell.
    for (size_t i = 0; i < text.size(); ++i) {
        auto found = glyphs().find(codePoint(static_cast<unsigned char>(text[i])));
        if (found == glyphs().end())
            continue;
        for (int r = 0; r < 16; ++r)
            for (int b = 0; b < 8; ++b)
                if (found->second[size_t(r)] & (0x80 >> b))
                    rect(x + (int(i) * 8 + b) * scale, y + r * scale, scale, scale, c);
    }
}

void Canvas::centredText(int x, int y, const std::string& text, Colour c, int scale)
{
    // this-> is needed because the parameter named text hides the member function. For example,
    // "ABC" at scale 2 is 48 wide, so drawing starts at x - 24.
    this->text(x - textWidth(text, scale) / 2, y, text, c, scale);
}

Colour gameColour(int game, bool dark)
{
    // Hues spread so that neighbours differ.
    double hue = std::fmod(game * 0.381966, 1.0) * 6.0;
    // This is a standard HSV-to-RGB conversion. The integer part of hue picks one of six sectors,
    // and f is the position within that sector. For game 1, hue = 0.381966 * 6 = 2.29, so the
    // sector is 2 and f = 0.29.
    double f = hue - std::floor(hue);
    double v = dark ? 0.35 : 0.95, s = dark ? 0.8 : 0.6;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (int(hue) % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    // Each channel is truncated to an integer. Because v is at most 0.95, no channel goes above
    // 242.
    return Colour(r * 255) << 16 | Colour(g * 255) << 8 | Colour(b * 255);
}

}  // namespace demodisc

#include "demo_disc.h"

// The glyphs drawn into the pictures come from GNU Unifont: its notice goes
// on the disc with them.
DEMO_DISC_CONTENT(font_notice)
{
    disc.file("FONTNOTE.TXT",
              testsupport::bytesOf("Text in the pictures, previews and clips of this disc is drawn with glyphs of\n"
                                   "GNU Unifont (https://unifoundry.com/unifont/), by Roman Czyborra, Paul Hardy\n"
                                   "and others, licensed under the GNU GPL version 2 or later with the GNU font\n"
                                   "embedding exception; see /usr/share/doc/unifont/copyright.\n"));
}
