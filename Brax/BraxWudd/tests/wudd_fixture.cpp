/*
 * Gives WUDDLE's tests the standard archive, renders the three 8-bit surfaces as the front end
 * does, and reduces their overlay to a hash or a PNG. draw must run first, since pictureHash and
 * writePicture read only what it copies into surfaces. Both go through shownColour, so a hashed
 * picture and a written one agree pixel for pixel.
 */
#include "wudd_fixture.h"

#include "game_interface.h"
#include "png_file.h"
#include "shell.h"
#include "video.h"
#include "wudd_content.h"

namespace wudd_test {

testsupport::ArchiveWriter standardArchive() {
  testsupport::ArchiveWriter archive;
  wudd::AddArchiveMembers(archive);
  return archive;
}

void WuddleTest::draw() {
  for (int s = 0; s < 3; ++s) {
    Surface& out = surfaces[size_t(s)];
    TargetSurface = uint8_t(s);
    // TargetSurface picks the surface UpdateFrame renders, so it must be set before the call; the
    // palette copied next is the one exported for that surface.
    UpdateFrame(kWuddle, out.pixels.data(), Surface::kWidth, Surface::kHeight);
    std::copy_n(EmulatorRed, 256, out.red.begin());
    std::copy_n(EmulatorGreen, 256, out.green.begin());
    std::copy_n(EmulatorBlue, 256, out.blue.begin());
    std::copy_n(EmulatorAlpha, 256, out.alpha.begin());
    out.usesPaletteAlpha = UsesPaletteAlpha[s];
    out.surfaceAlpha = SurfaceAlpha[s];
  }
}

namespace {
constexpr int kColumns = 384, kRows = 512;

// The colour the front end shows at a pixel: the top surface whose pixel is
// not transparent there.
uint32_t shownColour(const std::array<Surface, 3>& surfaces, int row, int column) {
  for (int s = 2; s >= 0; --s) {
    const Surface& layer = surfaces[size_t(s)];
    const uint8_t index = layer.at(row, column);
    // Surface 0 is never skipped, so every pixel gets a colour; surfaces 1 and 2 let the layer
    // below show only when they use palette alpha and that entry's alpha is 0.
    if (s > 0 && layer.usesPaletteAlpha && layer.alpha[index] == 0) continue;
    return uint32_t(layer.red[index]) | uint32_t(layer.green[index]) << 8 | uint32_t(layer.blue[index]) << 16;
  }
  return 0;
}
}  // namespace

uint32_t pictureHash(const std::array<Surface, 3>& surfaces) {
  uint32_t hash = 2166136261u;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const uint32_t rgb = shownColour(surfaces, r, c);
      // Each pixel adds its bytes in R, G, B order: 0x00332211 feeds 0x11, then 0x22, then 0x33.
      for (int k = 0; k < 3; ++k) hash = (hash ^ ((rgb >> (8 * k)) & 0xFF)) * 16777619u;
    }
  return hash;
}

void writePicture(const std::array<Surface, 3>& surfaces, const std::string& path) {
  std::vector<uint32_t> rgb(size_t(kColumns) * kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) rgb[size_t(r) * kColumns + size_t(c)] = shownColour(surfaces, r, c);
  pngWrite(path.c_str(), rgb.data(), kColumns, kRows);
}

}  // namespace wudd_test
