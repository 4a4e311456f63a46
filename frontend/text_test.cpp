// Proportional text: glyph widths from the font, drawing, alignment, clipping
// and line wrapping, with the compiled-in font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text.h"

namespace {

// A surface inside a guard band: writes outside the surface show up there.
struct GuardedSurface {
    // 64 bytes of 0xEE lie on each side of a zeroed w x h surface, so any write outside the
    // surface changes one of them.
    static constexpr int kGuard = 64;
    GuardedSurface(int w, int h) : width(w), height(h), bytes(size_t(w * h + 2 * kGuard), 0xEE)
    {
        std::memset(pixels(), 0, size_t(w * h));
    }
    uint8_t* pixels() { return bytes.data() + kGuard; }
    uint8_t at(int x, int y) { return pixels()[y * width + x]; }
    bool guardsIntact() const
    {
        for (int i = 0; i < kGuard; ++i)
            if (bytes[size_t(i)] != 0xEE || bytes[bytes.size() - 1 - size_t(i)] != 0xEE)
                return false;
        return true;
    }
    // Counts every nonzero surface byte, whatever its colour.
    int inked() const
    {
        int n = 0;
        for (int i = 0; i < width * height; ++i)
            n += bytes[size_t(kGuard + i)] != 0;
        return n;
    }
    // Leftmost and rightmost column holding colour `c` (-1 when none).
    int firstColumn(uint8_t c)
    {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (at(x, y) == c)
                    return x;
        return -1;
    }
    int lastColumn(uint8_t c)
    {
        for (int x = width - 1; x >= 0; --x)
            for (int y = 0; y < height; ++y)
                if (at(x, y) == c)
                    return x;
        return -1;
    }
    int width, height;
    std::vector<uint8_t> bytes;
};

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { InitKerning(); }
};

TEST_F(TextTest, EachGlyphAdvancesPastItsInkAndOneBlankColumn)
{
    ASSERT_NE(font_base, nullptr);
    EXPECT_EQ(kerning[' '], 5);
    // Each code is drawn alone, and its rightmost column of colour 7 is checked against
    // InitKerning's rule. A newline ends the line before anything is drawn, and the space has a
    // fixed width of 5, so both are skipped. The 40-pixel surface holds a full 16-pixel glyph.
    for (int code = 1; code < 256; ++code) {
        if (code == '\n' || code == ' ')
            continue;
        SCOPED_TRACE(code);
        GuardedSurface s(40, 20);
        const char text[2] = {char(code), 0};
        TextString8(text, 0, 0, s.pixels(), s.width, s.height, 7, 0, 1);
        const int last = s.lastColumn(7);
        EXPECT_EQ(kerning[code], last < 0 ? 1 : last + 2);
    }
    // The symbols the menus use all have ink; the bar segments line up.
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 127, 0xB0})
        EXPECT_GT(kerning[code], 1) << code;
    // Codes 1 and 127 are the filled and empty bar segments, so equal widths keep a bar the same
    // length however full it is.
    EXPECT_EQ(kerning[1], kerning[127]);
}

// Codes above 127 index the width table as unsigned bytes: a title ending in
// a degree sign measures and draws that sign.
TEST_F(TextTest, CodesAbove127UseTheirOwnWidthAndGlyph)
{
    // With a signed char, 0xB0 is negative. GlyphWidth and TextString8 convert it to uint8_t, so
    // it indexes entry 176.
    const char* vorq = "Vorq\xB0";
    const int plain = TextLineWidth("Vorq");
    EXPECT_EQ(TextLineWidth(vorq), plain + kerning[0xB0]);
    GuardedSurface s(80, 20);
    TextString8(vorq, 0, 0, s.pixels(), s.width, s.height, 9, 0, 1);
    EXPECT_GT(s.lastColumn(9), plain) << "the degree sign is drawn after the letters";
    GuardedSurface right(80, 20);
    // Right-aligned at 79, the line starts at 79 minus its full width, so its last ink lies that
    // far right of where the left-aligned copy put it.
    TextString8(vorq, 79, 0, right.pixels(), right.width, right.height, 9, 2, 1);
    EXPECT_EQ(right.lastColumn(9), 79 - TextLineWidth(vorq) + s.lastColumn(9))
        << "right-aligned by the width that includes the sign";
}

TEST_F(TextTest, AlignmentPlacesTheLineByItsMeasuredWidth)
{
    const char* text = "AB";
    const int width = TextLineWidth(text);
    GuardedSurface left(200, 40);
    TextString8(text, 0, 0, left.pixels(), left.width, left.height, 3, 0, 1);
    // The glyph's leading blank columns are measured at both scales, so the expected starts
    // compare ink with ink.
    const int inkOffset = left.firstColumn(3);
    GuardedSurface left2(200, 40);
    TextString8(text, 0, 0, left2.pixels(), left2.width, left2.height, 3, 0, 2);
    const int inkOffset2 = left2.firstColumn(3);
    struct Case {
        int align, scale, x, start;
    };
    // The offsets follow (width * align * scale) >> 1: align 1 at scale 1 shifts width >> 1, align
    // 1 at scale 2 shifts width, and align 2 at scale 2 shifts 2 * width.
    const Case cases[] = {
        {0, 1, 100, 100},
        {1, 1, 100, 100 - (width >> 1)},
        {2, 1, 100, 100 - width},
        {0, 2, 60, 60},
        {1, 2, 100, 100 - width},
        {2, 2, 180, 180 - 2 * width},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.align << " scale " << c.scale);
        GuardedSurface s(200, 40);
        TextString8(text, c.x, 2, s.pixels(), s.width, s.height, 3, c.align, c.scale);
        EXPECT_EQ(s.firstColumn(3), c.start + (c.scale == 1 ? inkOffset : inkOffset2));
    }
    // A space advances five pixels (ten at scale 2) and writes nothing.
    GuardedSurface spaced(200, 40);
    TextString8(" AB", 0, 0, spaced.pixels(), spaced.width, spaced.height, 3, 0, 2);
    EXPECT_EQ(spaced.firstColumn(3), 10 + inkOffset2);
}

TEST_F(TextTest, LinesEndAtNewlineOrNul)
{
    struct Case {
        const char* text;
        size_t returned;  // offset of the returned pointer
        bool draws;
    };
    // An empty text returns itself; a leading newline is skipped and nothing is drawn; "A\nB"
    // returns the pointer to B.
    const Case cases[] = {{"", 0, false}, {"\nX", 1, false}, {"A\nB", 2, true}, {"AB", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GuardedSurface s(60, 20);
        const char* next = TextString8(c.text, 0, 0, s.pixels(), s.width, s.height, 5, 0, 1);
        EXPECT_EQ(next, c.text + c.returned);
        EXPECT_EQ(s.inked() > 0, c.draws);
    }
    GuardedSurface one(60, 20), two(60, 20);
    TextString8("A\nB", 0, 0, one.pixels(), 60, 20, 5, 0, 1);
    TextString8("A", 0, 0, two.pixels(), 60, 20, 5, 0, 1);
    // The whole byte vectors are compared, guard bands included.
    EXPECT_EQ(one.bytes, two.bytes) << "only the first line is drawn";
}

TEST_F(TextTest, ACodeWithoutWidthIsDrawnAsTheEmptyBox)
{
    const uint8_t saved = kerning['Q'];
    kerning['Q'] = 0;
    GuardedSurface q(40, 20), box(40, 20);
    TextString8("Q", 0, 0, q.pixels(), 40, 20, 4, 0, 1);
    TextString8("\x7F", 0, 0, box.pixels(), 40, 20, 4, 0, 1);
    // Restored before the checks; SetUp's InitKerning also rebuilds the table for the next test.
    kerning['Q'] = saved;
    EXPECT_EQ(q.bytes, box.bytes);
    EXPECT_GT(box.inked(), 0);
}

// Text reaching past any edge of its surface writes only inside it.
TEST_F(TextTest, TextIsClippedToItsSurface)
{
    struct Case {
        const char* what;
        int x, y, align, scale;
    };
    // Each case crosses at least one edge, and the degree sign adds a code above 127.
    const Case cases[] = {
        {"left and top", -7, -9, 0, 1},      {"right", 50, 2, 0, 2},
        {"bottom", 3, 20, 0, 2},             {"centred wider than the surface", 32, 4, 1, 2},
        {"right-aligned at the left edge", 5, 0, 2, 1}, {"far outside", -500, 900, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuardedSurface s(64, 32);
        TextString8("WWWWWWWWWWW\xB0", c.x, c.y, s.pixels(), s.width, s.height, 6, c.align, c.scale);
        EXPECT_TRUE(s.guardsIntact());
    }
    GuardedSurface s(64, 32);
    // At scale 2, from x -7 and y 20, the text crosses the left and bottom edges, yet the pixels
    // inside are still drawn.
    TextString8("WWWWWWWWWWWW", -7, 20, s.pixels(), s.width, s.height, 6, 0, 2);
    EXPECT_GT(s.inked(), 0) << "the part inside is still drawn";
}

std::vector<std::string> wrapAll(const char* text, int limit)
{
    std::vector<std::string> lines;
    char line[256];
    // The 1000-line cap ends the loop should a wrap stop advancing.
    for (const char* p = text; *p && lines.size() < 1000;) {
        p = WrapLine(p, limit, line, sizeof line);
        lines.push_back(line);
    }
    return lines;
}

TEST_F(TextTest, WrappingBreaksAtSpacesOrBeforeTheCharacterPastTheLimit)
{
    const int wAb = TextLineWidth("ab");
    const int wAbcd = TextLineWidth("abcd");
    struct Case {
        const char* what;
        const char* text;
        int limit;
        std::vector<std::string> lines;
    };
    // In "abcd  ef" at limit width("abcd"), the sum reaches the limit after d, but both spaces are
    // still taken and the one at 5 becomes the break, so the line is "abcd " and "ef" follows. In
    // " abcdefgh", the space at 0 is no break, so the line ends before c, the character that
    // crossed the limit.
    const std::vector<Case> cases = {
        {"fits", "ab cd", 1000, {"ab cd"}},
        {"breaks at the last space", "ab cd ef", TextLineWidth("ab cd e"), {"ab cd", "ef"}},
        {"spaces are taken past the limit", "abcd  ef", wAbcd, {"abcd ", "ef"}},
        // Copying stops once the widths reach the limit: the character that
        // crossed it begins the next line.
        {"a long word breaks one character early", "abcdefgh", wAbcd - 1, {"abc", "defgh"}},
        {"a space at the start is no break", " abcdefgh", TextLineWidth(" abc") - 1, {" ab", "cdefgh"}},
        {"newline ends a line", "ab\ncd", 1000, {"ab", "cd"}},
        {"limit just above two letters", "abab", wAb + 1, {"ab", "ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        char line[256];
        const char* rest = WrapLine(c.text, c.limit, line, sizeof line);
        lines.push_back(line);
        // WrapLine is called only once, so the rest of the text, unwrapped, is the expected second
        // line.
        if (*rest)
            lines.push_back(rest);
        EXPECT_EQ(lines, c.lines);
    }
}

// A glyph wider than the limit (or a limit of nothing) still moves the wrap
// on by a character a line: the loop ends.
TEST_F(TextTest, WrappingAlwaysAdvances)
{
    // At a limit of 0 or below, the loop takes nothing: 0 is not below the limit and W is no
    // space, so the one-character minimum makes the line "W". At W's width - 1, one W is taken and
    // the minimum again keeps it.
    for (int limit : {-5, 0, 1, kerning['W'] - 1}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(wrapAll("WWW", limit), (std::vector<std::string>{"W", "W", "W"}));
        const std::vector<std::string> lines = wrapAll("WW W  W", limit);
        // Seven characters give at most seven lines, since each line takes at least one; a line
        // holding a single space still counts as nonempty.
        EXPECT_LE(lines.size(), 7u);
        for (const std::string& line : lines)
            EXPECT_FALSE(line.empty());
    }
    // A line buffer shorter than the line: the text goes on in the next line.
    char line[4];
    // Room is 3 characters. The line stops full at "abc" with no space taken and the sum still
    // below the limit, so the next line starts right after it.
    const char* rest = WrapLine("abcdefgh", 1000, line, sizeof line);
    EXPECT_STREQ(line, "abc");
    EXPECT_STREQ(rest, "defgh");
}

}  // namespace
