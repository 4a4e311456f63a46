// Test support for the planes: a front-end-sized 16-bit surface installed as
// the frame surface, pixel hashing, and a PNG of any picture whose hash is not
// the recorded one (written beside the test binaries, to be looked at).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FrameSurface.h"
#include "png_file.h"

namespace planetest {

struct Surface {
  int width, height;
  std::vector<uint16_t> pixels;
  explicit Surface(int w = 1024, int h = 512, uint16_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {
    install();
  }
  void install() {
    gVideo = pixels.data();
    gWidth = width;
    gHeight = height;
    gPixSize = 2;
  }
  uint16_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// FNV-1a over a rectangle of 16-bit pixels (low byte first).
inline uint32_t hashPixels(const Surface& s, int x, int y, int w, int h) {
  uint32_t hash = 2166136261u;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const uint16_t p = s.at(x + c, y + r);
      hash = (hash ^ (p & 0xFF)) * 16777619u;
      hash = (hash ^ (p >> 8)) * 16777619u;
    }
  return hash;
}

// 15-bit pixel (red bits 0-4, green 5-9, blue 10-14) as the PNG writer's RGB.
inline uint32_t toRgb(uint16_t p) {
  const uint32_t r = (p & 31) << 3, g = ((p >> 5) & 31) << 3, b = ((p >> 10) & 31) << 3;
  return r | (g << 8) | (b << 16);
}

inline void expectPicture(const char* name, const Surface& s, int x, int y, int w, int h, uint32_t recorded) {
  const uint32_t hash = hashPixels(s, x, y, w, h);
  if (hash == recorded) return;
  std::vector<uint32_t> rgb(size_t(w) * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) rgb[size_t(r) * w + c] = toRgb(s.at(x + c, y + r));
  const std::string path = std::string(TAK_BIN_DIR) + "/" + name + ".png";
  pngWrite(path.c_str(), rgb.data(), w, h);
  ADD_FAILURE() << name << ": picture hash 0x" << std::hex << hash << " differs from 0x" << recorded
                << "; picture written to " << path;
}

}  // namespace planetest
