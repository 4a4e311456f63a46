// WUDDLE's display planes: the board's picture turned a quarter turn into
// three 8-bit surfaces of 384 x 512 pixels, each with its own palette in the
// game object's colour array.
//
// Coordinates: board x runs 0..1023 along a scan line over the play-field map
// (128 cells of 8 pixels), board y 0..511 down the lines (64 cells); the
// window shows 512 x 384 of it. On a surface, the column is the board line y
// and the row is 511 minus the board x within the window. The decoded 8 x 8
// play-field and alpha tiles are stored turned already (CGameCart::RotateTile):
// turned pixel (r, c) is board pixel (row c, column 7 - r) of the tile.
//
//   surface 0  metaTilePlane8V     the play field, drawn cell by cell into a
//                                  512 x 1024 buffer as the map changes and
//                                  copied to the surface through the scroll
//   surface 1  PriorityPlaneWrap   a mask of the play-field pixels that hide
//                                  motion objects (drawn first, shows nothing)
//              W_SpritePlane       the motion objects of the frame's bands
//   surface 2  metaAlphaPlaneV     the alpha (text) layer, fixed
#pragma once

#include <cstdint>
#include <memory>

#include "Palettes8.h"
#include "Planes.h"
#include "SpriteCache.h"
#include "wudd_board.h"

// The board's colour word xRRRRRGGGGGBBBBB, high byte first in palette RAM;
// the colour map is indexed by the host read of the word (bytes exchanged).
struct Wuddcolor {
  static constexpr int kEntryBytes = 2;
  static uint16_t index(const uint8_t* entry) { return uint16_t(entry[0] | entry[1] << 8); }
  static void rgb8(uint32_t index, int& r, int& g, int& b) {
    const uint32_t c = ((index & 0xFF) << 8) | (index >> 8);
    r = int((c >> 10) & 31) * 8;
    g = int((c >> 5) & 31) * 8;
    b = int(c & 31) * 8;
  }
};
using WuddColorMap = ColorMapK8<Wuddcolor>;
using WuddPal16 = metaPal8<16, 16, 0, WuddColorMap>;  // play field, motion objects
using WuddPal4 = metaPal8<16, 4, 0, WuddColorMap>;    // alpha

namespace wudd {
// The turned picture.
constexpr int kSurfaceColumns = 384;  // board lines
constexpr int kSurfaceRows = 512;     // board x within the window
// Scroll as the planes use it.
int scrollH();  // 10 bits
int scrollV();  // 9 bits
// The frame surface holds the whole turned picture at the plane's origin.
bool surfaceFits(const metaPlane& plane);
}  // namespace wudd

// Play field: 128 x 64 cells of 32 bits (bits 0-13 tile, 15 flip, 16-19 palette
// bank, 21-23 priority), drawn turned into a buffer of 512 columns (board y) by
// 1024 lines (1023 - board x).
class metaTilePlane8V : public metaTilePlane<128, 64, Pixel8, uint32_t, wintile8> {
public:
  static constexpr int kPitch = 512, kLines = 1024;
  static constexpr int kRows = 49, kColumns = 65;  // cells walked: the window and one more

  metaTilePlane8V();
  int Render() override;
  // Copies the window through the scroll: buffer columns from V (wrapping at
  // 512) to surface columns 0..383, buffer lines from (512 - H) & 1023
  // (wrapping at 1024) to surface lines 0..511.
  void Transfer(const uint8_t* source, uint8_t* destination, int pitch) override;

  int32_t cellsDrawn = 0;  // by the last Render

private:
  int32_t h = 0, v = 0;  // scroll of the current Render
};

// The priority mask: per board pixel, 1 << priority of its play-field cell
// where the pixel has colour 8-15, else 0. 1152 lines (1151 - board x) of 640
// columns (board y), with margins that repeat map columns 0-15 (lines 0-127)
// and map rows 0-15 (columns 512-639), so that objects crossing the map's wrap
// read their mask without wrapping.
class PriorityPlaneWrap : public metaMirror<metaVideoPlane<uint32_t, wintile8>, 128, 64> {
public:
  static constexpr int kPitch = 640, kLines = 1152;

  PriorityPlaneWrap();
  int Render() override;
  uint8_t maskAt(int line, int column) const { return mask[size_t(line) * kPitch + size_t(column)]; }

  ClearedStore mask;
  int32_t cellsDrawn = 0;

private:
  void writeCell(int line, int column, const uint8_t* tile, uint8_t bit, bool flip);
};

// Motion objects of the frame's bands (the board's snapshots): each band's
// linked entries are drawn clipped to the band's lines, hidden where the
// priority mask has a bit of their class's mobflags.
//
// Entry words: 0 bits 0-2 width - 1, 3-5 height - 1 (16-pixel tiles), 6-14
// vertical position, 15 not scrolled; 1 bits 0-13 code, 14 horizontal flip,
// 15 vertical flip; 2 bits 0-7 link, 13-15 priority class; 3 bits 0-3 palette
// bank, 6-15 horizontal position.
class W_SpritePlane : public metaVideoPlaneDepth<MOTION, wintile16, Pixel8> {
public:
  static constexpr int kListEntries = 256;
  static constexpr int kObjects = 256;
  static const uint8_t mobflags[16];

  struct DrawEntry {
    const uint8_t* entry;  // 8 bytes in a snapshot
    int32_t top, bottom;   // the band's lines
  };

  W_SpritePlane();
  int Render() override;
  // Collects the draw list from the last frame's snapshots; a frame's bands
  // hold at most 256 drawable objects between them, the rest are left out.
  void PreRender();
  // Clears the surface's picture and draws the list in the order collected.
  int ImageRender();
  void Image(const DrawEntry& item);

  void AssignPriority(const PriorityPlaneWrap* plane) { priority = plane; }
  int listed() const { return kListEntries - mobptr; }

  SpriteCacheV cache;
  DrawEntry mobstak[kListEntries] = {};
  int32_t mobptr = kListEntries;  // lowest filled entry; 256 = empty

private:
  const PriorityPlaneWrap* priority = nullptr;
  uint8_t* base = nullptr;
  int32_t pitch = 0;
  int32_t h = 0, v = 0;
};

// The alpha layer: 64 x 48 cells of 16 bits (bits 0-10 tile, 0 = empty; 12-15
// palette bank), drawn straight into the surface, turned: surface cell row i,
// column j shows map row j, column 63 - i.
class metaAlphaPlaneV : public metaVideoPlaneDepth<uint16_t, wintile8, Pixel8> {
public:
  static constexpr int kMapColumns = 64, kMapRows = 48;
  int Render() override;
};
