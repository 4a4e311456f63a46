/*
 * Reads a PNG through libpng's simplified API and accepts only 8-bit RGB; a failure returns empty,
 * with both sizes left zero.
 */
#include "png_reader.h"

#include <png.h>

std::vector<uint8_t> readPngRgb(const std::string& path, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Only what the picture writer writes: 8-bit RGB without alpha.
    if (image.format != PNG_FORMAT_RGB || image.width == 0 || image.height == 0) {
        png_image_free(&image);
        return {};
    }
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, three bytes a pixel.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    width = image.width;
    height = image.height;
    return rgb;
}
