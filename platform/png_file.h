// PNG files of pictures (captures, previews, test pictures), written with
// libpng: 8-bit RGB, no interlace.
#pragma once
#include <cstdint>

// Writes `pixels` (width x height, 32-bit with bytes red, green, blue, unused
// in memory order) to `path`, through a new temporary file renamed into
// place, so a failed write leaves no partial picture and a link planted at
// either name is replaced, never written through. Returns false when the
// file cannot be written.
bool pngWrite(const char* path, const uint32_t* pixels, int width, int height);
