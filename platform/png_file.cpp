/*
 * Writes a 32-bit pixel buffer as a PNG through libpng's simplified API. Pixels are repacked into
 * tight RGB and written to path plus ".part". The result is renamed onto path only when libpng,
 * the close and the rename all succeed; otherwise the temporary is removed.
 */
#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fresh_file.h"

bool pngWrite(const char* path, const uint32_t* pixels, int width, int height)
{
    if (!path || !pixels || width <= 0 || height <= 0)
        return false;
    // libpng's simple writer takes packed RGB: drop the unused fourth byte.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(pixels);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
        rgb[3 * i] = in[4 * i];
        rgb[3 * i + 1] = in[4 * i + 1];
        rgb[3 * i + 2] = in[4 * i + 2];
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;

    std::string temporary = std::string(path) + ".part";
    std::FILE* file = hostCreateFreshFile(temporary.c_str());
    if (!file)
        return false;
    // A row stride of 0 tells libpng the rows are packed, width times 3 bytes apart.
    bool ok = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
