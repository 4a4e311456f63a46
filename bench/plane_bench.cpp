// plane-bench [ROUNDS]: host time of the framework's planes on a 336 x 240
// picture. Build Release to measure.
//   tile plane, full redraw   every visible cell (43 x 31) drawn after Forget,
//                             plus the window copy to the surface
//   tile plane, no change     the mirror skips every cell; the window copy only
//   bitmap plane              the first board's play field: palette and 336 x 240 pixels
//   motion objects            64 objects of 2 x 2 tiles linked from all eight
//                             lists (each drawn clipped to every band), images cached
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Planes.h"
#include "TivveryPlanes.h"

namespace {

constexpr int kW = 64, kH = 32, kTiles = 4096;

class BenchPlane : public metaTilePlane16H<kW, kH, uint16_t, wintile8, unsigned char> {
public:
  TileRef DecodeCell(uint16_t v) const override { return {uint32_t(v & 0xFFF), (v >> 12) & 15, (v & 0x8000) != 0}; }
  int Hscroll() const override { return 100; }
  int Vscroll() const override { return 50; }
};

// The best of ten batches, so that other work on a shared machine counts least.
template <class Step>
double microsecondsPer(int rounds, Step step) {
  step();  // warm the caches and the sprite images
  const int batch = std::max(1, rounds / 10);
  double best = 1e30;
  for (int b = 0; b < 10; ++b) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) step();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / batch);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
  ColorMapK<TivveryColor>::InitializeMap(shifts, widths);

  std::vector<uint8_t> memory(0x200000);  // 68000 0x200000-0x3FFFFF
  auto at = [&](uint32_t address) { return memory.data() + (address - 0x200000); };
  for (size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t(i * 2654435761u >> 24);
  std::vector<wintile8> tiles(kTiles);
  for (int t = 0; t < kTiles; ++t)
    for (int i = 0; i < 64; ++i) tiles[t].pixel[i] = uint8_t((t + i) & 15);
  std::vector<uint16_t> surface(1024 * 512);
  gVideo = surface.data();
  gWidth = 1024;
  gHeight = 512;
  gPixSize = 2;

  BenchPlane tilePlane;
  tilePlane.AssignTiles(tiles.data(), kTiles);
  tilePlane.AssignMap(at(0x300000));
  tilePlane.AssignPalette(new TilePlanePal(at(kTivveryPlayfieldPalette)));

  TivveryPlane bitmapPlane;
  bitmapPlane.AssignHW(at(kTivveryBitmap));
  bitmapPlane.AssignPalette(new TilePlanePal(at(kTivveryPlayfieldPalette)));

  H_SpritePlane sprites;
  sprites.AssignHW(at(kTivveryMotionObjects), at(kTivveryLinkHeads));
  sprites.AssignPalette(new TilePlanePal(at(kTivveryMotionPalette)));
  sprites.cache.AssignTiles(tiles[0].pixel, kTiles);
  for (int n = 0; n < 64; ++n) {
    uint8_t* o = at(kTivveryMotionObjects + 8 * n);
    const int x = (n % 8) * 40, top = (n / 8) * 28, y = -(top + 16);
    const uint16_t words[4] = {uint16_t(n + 1 < 64 ? n + 1 : 0), uint16_t(16 + n * 4),
                               uint16_t((x << 7) | (n & 15)), uint16_t(((y & 511) << 7) | 0x11)};
    for (int w = 0; w < 4; ++w) {
      o[2 * w] = uint8_t(words[w] >> 8);
      o[2 * w + 1] = uint8_t(words[w]);
    }
  }
  for (int k = 0; k < 8; ++k) at(kTivveryLinkHeads + 16 * k)[0] = at(kTivveryLinkHeads + 16 * k)[1] = 0;

  const double full = microsecondsPer(rounds, [&] {
    tilePlane.Forget();
    tilePlane.Render();
  });
  const int cells = tilePlane.cellsDrawn;
  const double unchanged = microsecondsPer(rounds, [&] { tilePlane.Render(); });
  const double bitmap = microsecondsPer(rounds, [&] { bitmapPlane.Render(); });
  const double objects = microsecondsPer(rounds, [&] { sprites.Render(); });

  std::printf("tile plane, full redraw (%d cells): %.1f us\n", cells, full);
  std::printf("tile plane, nothing changed:       %.1f us\n", unchanged);
  std::printf("bitmap plane (336 x 240):          %.1f us\n", bitmap);
  std::printf("motion objects (%d drawn):         %.1f us\n", H_SpritePlane::kStack - sprites.mobptr, objects);
  return 0;
}
