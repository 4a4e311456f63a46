// The display planes of the T-11 board, 8-bit: the scrolling play field of
// 8 x 8 tiles (128 x 64 cells, drawn into its own 1024 x 512 store and shown
// through a 512 x 384 window), its priority map, the fixed alphanumeric layer
// (64 x 48 cells) and the motion objects of the six slice snapshots, which the
// playfield hides by priority. Palettes write the game object's colour array:
// alphanumerics 0-31, play field 32-159, motion objects 160-223.
#pragma once

#include <cstdint>
#include <memory>

#include "Planes.h"
#include "VorqGraphics.h"

namespace vorq {

using KelpBColorMap = ColorMapK8<KelpBcolor>;
constexpr int kScreenWidth = 512;
constexpr int kScreenHeight = 384;

// Motion-object palettes: each palette's 16 entries are stored in reverse
// order (colour c of palette p at First + 16 p + 15 - c).
template <int B, int E, int First, class Map>
class metaPal8I : public metaPal8<B, E, First, Map> {
  using Color = typename Map::ColorType;

public:
  using metaPal8<B, E, First, Map>::metaPal8;
  uint32_t UpdatePal() override {
    if (!this->source || !this->colours) return 0;
    const uint8_t* entry = this->source;
    for (int b = 0; b < B; ++b)
      for (int e = 0; e < E; ++e, entry += Color::kEntryBytes)
        std::memcpy(this->colours[First + b * E + E - 1 - e], &Map::PaletteMap[Color::index(entry)], sizeof(Color8));
    return 0;
  }
};

using AlphaPalette = metaPal8<8, 4, 0, KelpBColorMap>;
using PlayfieldPalette = metaPal8<8, 16, 32, KelpBColorMap>;
using MotionPalette = metaPal8I<4, 16, 160, KelpBColorMap>;

// The surface an 8-bit plane draws into (gVideo as bytes); null when there is none.
struct Surface8 {
  uint8_t* pixels;
  int pitch, width, height;
};
Surface8 currentSurface();

// What the planes read of the board: cell maps and the latched scroll.
struct PlaneSources {
  const uint8_t* playfield = nullptr;  // 128 x 64 little-endian words
  const uint8_t* alpha = nullptr;      // 64 x 48 little-endian words
  const uint8_t* motionLists = nullptr;  // six 2048-byte lists
  const uint16_t* hscroll = nullptr;
  const uint16_t* vscroll = nullptr;
  const uint16_t* page0 = nullptr;
  const uint16_t* page1 = nullptr;
};

// Shared by the tile plane and the priority map: the visible cells and the
// mirror of the words drawn.
class PlayfieldCells : public metaPlane {
public:
  static constexpr int kColumns = 128, kRows = 64;
  PlayfieldCells();
  void Forget() override;
  PlaneSources src;

protected:
  // Calls draw(row, column, word) for every visible cell whose word changed.
  template <class Draw>
  void forChangedCells(Draw draw);
  // The tile number of a cell word: the page bits added, kept inside the store.
  uint32_t tileOf(uint16_t word) const;
  std::unique_ptr<uint16_t[]> drawn;
};

class VorqTilePlane : public PlayfieldCells {
public:
  static constexpr int kStoreWidth = 1024, kStoreHeight = 512;
  VorqTilePlane();
  int Render() override;
  const wintile8* tiles = nullptr;  // 8192 play-field tiles
  std::unique_ptr<PlayfieldPalette> palette;
  uint8_t* store() { return pixels.get(); }

private:
  ClearedStore pixels;
};

// Draws nothing on the surface: marks playfield pixels whose colour value has
// bit 3 set with the bit of their cell's priority class. The map repeats the
// first 16 columns and 128 rows after its end, so objects read it unwrapped.
class VorqPriorityPlane : public PlayfieldCells {
public:
  static constexpr int kMapWidth = 1040, kMapHeight = 640;
  VorqPriorityPlane();
  int Render() override;
  uint8_t at(int row, int column) const { return map[size_t(row) * kMapWidth + column]; }
  const wintile8* tiles = nullptr;

private:
  void mark(int x, int y, const uint8_t* tile, uint8_t bit);
  ClearedStore map;
};

class VorqAlphaPlane : public metaPlane {
public:
  static constexpr int kColumns = 64, kRows = 48;
  int Render() override;
  PlaneSources src;
  const wintile8* tiles = nullptr;  // 1024 alphanumeric tiles
  std::unique_ptr<AlphaPalette> palette;
};

class VorqSpritePlane : public metaPlane {
public:
  int Render() override;
  PlaneSources src;
  const uint8_t* store = nullptr;  // motion-object store: 16 x 16 tiles of 256 bytes
  uint32_t storeTiles = 0;
  const VorqPriorityPlane* priority = nullptr;
  std::unique_ptr<MotionPalette> palette;

private:
  void drawObject(const Surface8& s, const uint16_t* w, int x);
};

}  // namespace vorq
