// A 5 x 7 font for the alpha ROMs of our test programs: each glyph becomes an
// 8 x 8 tile of one byte a pixel (ink `ink`, background 0), one pixel in from
// the left and the top.
#pragma once
#include <cstdint>

namespace tilefont {

// The 64 pixels of character `c` (' ' to 'Z'; others are blank).
void Glyph(char c, uint8_t ink, uint8_t* tile64);

}  // namespace tilefont
