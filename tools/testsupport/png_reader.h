// Reads back the PNG files the picture capture writes (8-bit RGB), through
// libpng, so tests can compare captured pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RGB bytes row by row, with the picture's size in `width` and `height`;
// empty when the file is missing, damaged or not an 8-bit RGB PNG.
std::vector<uint8_t> readPngRgb(const std::string& path, uint32_t& width, uint32_t& height);
