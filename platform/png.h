// PNG writer for captures: 8-bit RGB, zlib-compressed, no interlace.
#pragma once
#include <cstdint>

// Writes `pixels` (width x height, 32-bit with bytes red, green, blue, unused
// in memory order) to `path`. Returns false when the file cannot be written.
bool pngWrite(const char* path, const uint32_t* pixels, int width, int height);
