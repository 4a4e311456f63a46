// Proportional text: one 1-bit bitmap font of 256 glyphs, drawn into 8-bit
// indexed surfaces by TextString8.
//
// The font is a Windows BMP compiled into the program (FontBitmap): 16 pixels
// wide, 17 rows a glyph, glyph c at image rows 17c to 17c + 16 counted from
// the top, ink at the left of its cell, a set bit is ink. Codes 32-126 are
// ASCII, 128-255 code page 1252; 1 a filled bar segment, 2-5 the arrows up,
// down, left, right, 6-9 the Cross, Triangle, Square and Circle buttons, 127
// an empty bar segment. Code 0 ends a string, code 10 a line.
//
//   InitKerning();                                   // once the menu starts
//   const char* p = text;
//   while (*p) { p = TextString8(p, x, y, surface, pitch, height, colour, 0, 1); y += 17; }
#pragma once
#include <cstdint>

constexpr int kGlyphRows = 17;
constexpr int kGlyphCodes = 256;

// The compiled-in font image (made at build time from a free bitmap font).
extern const uint8_t FontBitmap[];
extern const uint32_t FontBitmapSize;

// The font image's top row (rows go down in steps of 4 bytes before it).
extern const uint8_t* font_base;
// Advance width in pixels of each code at scale 1.
extern uint8_t kerning[kGlyphCodes];

// Computes font_base and the 256 widths from the font: the rightmost ink
// column + 2 (one blank column after the ink), 1 for a glyph without ink, and
// 5 for the space.
void InitKerning();

// Draws one line of `text` (up to its NUL or first newline) in palette index
// `colour` into the 8-bit surface of `pitch` bytes a row and `height` rows,
// the first glyph cell's top-left corner at (x, y). `align` 0 starts the line
// at x, 1 centres it on x, 2 ends it at x; `scale` 1 or 2 (2 doubles each
// pixel). Pixels outside the surface are not written. Returns a pointer past
// the line's newline, or to the terminating NUL.
const char* TextString8(const char* text, int x, int y, uint8_t* surface, int pitch, int height,
                        uint8_t colour, int align, int scale);

// Line wrapping of the menus and bonus pages: takes characters from `text`
// while their widths sum below `limit` pixels (spaces are taken past it). A
// text that does not end there breaks at the last space taken (not one at the
// start), or else before the last character taken, which starts the next
// line. A newline also ends the line. Each line holds at least one character,
// so wrapping always advances, however narrow the limit. The line is copied
// NUL-terminated into `line` (at most lineSize - 1 characters); returns where
// the next line starts (the terminating NUL at the end of the text).
const char* WrapLine(const char* text, int limit, char* line, int lineSize);

// Width at scale 1 of the line starting at `text` (up to its NUL or newline).
int TextLineWidth(const char* text);
// Width of one character code, read as an unsigned byte.
inline int GlyphWidth(char c) { return kerning[static_cast<uint8_t>(c)]; }
