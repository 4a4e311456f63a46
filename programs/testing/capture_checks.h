// Checks on the picture a headless run captures (frame.png: 640 x 448 RGB):
// pixels, brightness, and masks of the menus' text colours, so that tests say
// what they look for rather than hashing whole pictures.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace capture {

struct Rgb {
  int red, green, blue;
};

inline Rgb pixelAt(const std::vector<uint8_t>& rgb, int x, int y) {
  const size_t at = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3;
  return Rgb{rgb[at], rgb[at + 1], rgb[at + 2]};
}

inline int brightness(const Rgb& p) { return p.red + p.green + p.blue; }

// Menu-row text: yellow (255, 255, 63) or white (the highlighted row).
inline bool rowText(const Rgb& p) { return p.red > 200 && p.green > 200 && p.blue < 140; }
inline bool highlightText(const Rgb& p) { return p.red > 200 && p.green > 200 && p.blue > 200; }
// Legends and messages: black over the light art.
inline bool darkText(const Rgb& p) { return brightness(p) < 150; }

// Pixels of the rectangle that pass `test`.
template <typename Test>
int count(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(pixelAt(rgb, x, y));
  return n;
}

// Which pixels of the rectangle pass `test`, row by row.
template <typename Test>
std::vector<bool> mask(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1, Test test) {
  std::vector<bool> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.push_back(test(pixelAt(rgb, x, y)));
  return out;
}

// The menu's pictures are there: black border, the side columns' blue, the
// light centre band.
inline void expectMenuArt(const std::vector<uint8_t>& rgb) {
  const Rgb border = pixelAt(rgb, 2, 2), side = pixelAt(rgb, 30, 420), band = pixelAt(rgb, 320, 430);
  EXPECT_EQ(brightness(border), 0);
  EXPECT_GT(side.blue, side.red + 30) << "side column";
  EXPECT_GT(brightness(band), 550) << "centre band";
}

}  // namespace capture
