// Encodes small movie clips for tests and the demo disc: an MPEG-2 program
// stream (the form of the disc's ".PSS" clips) with MPEG-2 video and, when
// asked, an MPEG-1 layer II sound track, made with libavcodec/libavformat.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

// Red, green and blue of one pixel.
struct ClipColour {
    uint8_t r, g, b;
};

struct ClipRecipe {
    int width = 160;        // multiple of 16
    int height = 112;       // multiple of 16
    int pictures = 20;
    int framesPerSecond = 25;
    int picturesBetweenIntra = 6;  // 1: every picture coded on its own (larger clips)
    double toneHz = 0.0;     // 0 = no sound track
    int toneLevel = 12000;   // peak of the sine tone
    // Colour of pixel (x, y) of picture `index`; default: a test pattern of
    // eight bars that move one bar a picture.
    std::function<ClipColour(int index, int x, int y)> pixel;
};

// The clip's bytes; throws std::runtime_error when FFmpeg cannot encode it.
std::vector<uint8_t> makeClip(const ClipRecipe& recipe);

// The default pattern: eight vertical colour bars, shifted `index` bars right.
ClipColour movingBars(int index, int x, int y, int width);

}  // namespace testsupport
