// make-font: builds the front end's proportional font from GNU Unifont.
//
//   make-font <unifont.hex> <licence file> <out.cpp> <out licence copy>
//
// The 256 codes are read as code page 1252: 32-126 ASCII, 128-255 through the
// code page's table to Unicode, each glyph taken from Unifont. Codes 2-9 are
// the arrows and the pad's Cross, Triangle, Square and Circle buttons, codes
// 1 and 127 a filled and an empty bar segment (drawn here, so that the two
// line up in the bar graphs). Every glyph is moved left so that its ink starts
// in column 1 of its 16 x 17 cell. The result is a 16 x 4352 1-bit BMP written
// as the source of FontBitmap, with Unifont's licence notice above it and the
// licence file copied beside it.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "generated_source.h"

namespace {

using Glyph = std::vector<uint16_t>;  // 17 rows, leftmost pixel in bit 15

constexpr int kCodes = 256;
constexpr int kCellRows = 17;
constexpr int kHeaderBytes = 62;

// Code page 1252, codes 128-159 (0 = not defined); 160-255 equal Unicode.
constexpr uint32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Codes 2-8 and 9 from Unifont: arrows up, down, left, right, then the
// Triangle, Square and Circle buttons (6, the Cross, is drawn below).
const std::map<int, uint32_t> kSymbolCodes = {{2, 0x2191}, {3, 0x2193}, {4, 0x2190}, {5, 0x2192},
                                              {7, 0x25B3}, {8, 0x25A1}, {9, 0x25CB}};

uint32_t unicodeOf(int code)
{
    if (code >= 32 && code < 127)
        return uint32_t(code);
    if (code >= 128 && code < 160)
        return kCp1252High[code - 128];
    if (code >= 160)
        return uint32_t(code);
    auto symbol = kSymbolCodes.find(code);
    return symbol != kSymbolCodes.end() ? symbol->second : 0;
}

// Unifont lines "XXXX:hex", 32 hex digits for an 8-wide glyph, 64 for 16-wide.
std::map<uint32_t, Glyph> readUnifont(const char* path)
{
    std::map<uint32_t, Glyph> glyphs;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        uint32_t code = uint32_t(std::stoul(line.substr(0, colon), nullptr, 16));
        std::string hex = line.substr(colon + 1);
        if (code > 0x2FFF || (hex.size() != 32 && hex.size() != 64))
            continue;
        size_t digits = hex.size() / 16;
        Glyph g(kCellRows, 0);
        for (int r = 0; r < 16; ++r) {
            uint32_t bits = uint32_t(std::stoul(hex.substr(size_t(r) * digits, digits), nullptr, 16));
            g[size_t(r)] = uint16_t(digits == 2 ? bits << 8 : bits);
        }
        glyphs[code] = g;
    }
    return glyphs;
}

// Bar segments of the bar graphs: 6 x 11, filled or outlined.
Glyph barSegment(bool filled)
{
    Glyph g(kCellRows, 0);
    for (int r = 3; r <= 13; ++r)
        g[size_t(r)] = uint16_t((filled || r == 3 || r == 13) ? 0xFC00 : 0x8400);
    return g;
}

// The Cross button: a 7 x 7 diagonal cross, the size of the other three.
Glyph crossButton()
{
    const uint16_t rows[7] = {0x8200, 0x4400, 0x2800, 0x1000, 0x2800, 0x4400, 0x8200};
    Glyph g(kCellRows, 0);
    for (int r = 0; r < 7; ++r)
        g[size_t(5 + r)] = rows[r];
    return g;
}

// Ink moved so that it starts in column 1 (column 0 when it fills the cell).
Glyph leftAligned(Glyph g)
{
    uint16_t mask = 0;
    for (uint16_t row : g)
        mask |= row;
    if (!mask)
        return g;
    int first = 0;
    while (!(mask & (0x8000 >> first)))
        ++first;
    int shift = (mask & 1) ? first : first - 1;
    for (uint16_t& row : g)
        row = uint16_t(shift >= 0 ? row << shift : row >> -shift);
    return g;
}

std::vector<uint8_t> fontImage(const std::vector<Glyph>& glyphs)
{
    const uint32_t height = kCodes * kCellRows;
    const uint32_t rowBytes = 4;
    std::vector<uint8_t> bmp(kHeaderBytes + height * rowBytes, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    menuart::put32(bmp, 2, uint32_t(bmp.size()));
    menuart::put32(bmp, 10, kHeaderBytes);
    menuart::put32(bmp, 14, 40);
    menuart::put32(bmp, 18, 16);
    menuart::put32(bmp, 22, height);
    menuart::put16(bmp, 26, 1);
    menuart::put16(bmp, 28, 1);
    menuart::put32(bmp, 34, height * rowBytes);
    menuart::put32(bmp, 46, 2);
    // Palette: entry 0 white, entry 1 black; a set bit is ink.
    menuart::put32(bmp, 54, 0x00FFFFFF);
    menuart::put32(bmp, 58, 0);
    for (uint32_t top = 0; top < height; ++top) {
        uint16_t bits = glyphs[top / kCellRows][top % kCellRows];
        size_t at = kHeaderBytes + size_t(height - 1 - top) * rowBytes;  // bottom-up rows
        bmp[at] = uint8_t(bits >> 8);
        bmp[at + 1] = uint8_t(bits);
    }
    return bmp;
}

std::string readText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: make-font <unifont.hex> <licence file> <out.cpp> <out licence copy>\n");
        return 2;
    }
    const std::map<uint32_t, Glyph> unifont = readUnifont(argv[1]);
    if (unifont.empty()) {
        std::fprintf(stderr, "make-font: no glyphs read from %s\n", argv[1]);
        return 1;
    }
    std::vector<Glyph> glyphs(kCodes, Glyph(kCellRows, 0));
    for (int code = 0; code < kCodes; ++code) {
        auto found = unifont.find(unicodeOf(code));
        if (unicodeOf(code) != 0 && found != unifont.end())
            glyphs[size_t(code)] = found->second;
    }
    glyphs[1] = barSegment(true);
    glyphs[127] = barSegment(false);
    glyphs[6] = crossButton();
    for (Glyph& g : glyphs)
        g = leftAligned(g);

    const std::string licence = readText(argv[2]);
    std::ofstream(argv[4], std::ios::binary) << licence;
    const std::string comment =
        "The front end's proportional font, made by make-font from GNU Unifont\n"
        "(Debian package unifont, /usr/share/unifont/unifont.hex).\n"
        "GNU Unifont glyphs: copyright the Unifont contributors (Roman Czyborra,\n"
        "Paul Hardy and others), licensed under the GNU General Public License,\n"
        "version 2 or later. The full notice is in the licence file beside this one.";
    if (!menuart::writeByteArraySource(argv[3], comment, {{"FontBitmap", fontImage(glyphs)}})) {
        std::fprintf(stderr, "make-font: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
