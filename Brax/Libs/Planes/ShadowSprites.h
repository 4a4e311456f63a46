// The motion objects of GRAS and HOLMG: objects whose pixel value 1 shows the
// play field under them, read from the ShadowPlane's colour indexes.
//
// An object is four 68000 words:
//   code  the first tile (GRAS 16 bits, 0 = no object; HOLMG 15 bits)
//   X     bits 7-15 x on the map (9 bits); bits 0-3 colour bank
//   Y     bits 7-15 y (9 bits): the object's top map line is
//         -(y + height) AND 0x1FF; bits 3-5 width - 1 and bits 0-2 height - 1
//         in 8 x 8 tiles; bit 6 horizontal flip (GRAS only)
//   link  bits 0-9: the next object of the list
// Objects are placed relative to the play field's scroll, both axes wrapping
// at 512. Pixel 0 is transparent; 1 takes the shadow byte of the map pixel
// under it through a play-field palette's 128 colours; 2 and up are colours
// of the object's bank of the sprite palette.
//
// gras::H_SpritePlane walks the eight link lists into a draw list, each list
// clipped to the 64-line band of the map it covers; holmg::H_SpritePlane
// draws the lists of its 64 heads straight away, clipped to the screen.
#pragma once

#include <cstdint>

#include "KelpPlanes.h"
#include "Planes.h"
#include "SpriteCache.h"

class ShadowSpritePlane : public metaSpritePlane<MOTION, wintile8, Pixel16> {
public:
  using ScrollReader = int (*)();
  ShadowSpritePlane(ShadowPlane* shadow, int cacheEntries, int poolBytes)
      : cache(cacheEntries, poolBytes, 64), shadow(shadow) {}

  SpriteCache cache;
  ShadowPlane* shadow;
  ScrollReader hscroll = nullptr, vscroll = nullptr;
  // Rows the object being drawn is clipped to (top inclusive, bottom exclusive).
  int32_t MIN_Y = 0, MAX_Y = kWindowHeight;
  // The surface of the current frame.
  uint16_t* destination = nullptr;
  int32_t pitch = 0;

protected:
  // The frame surface at the drawing origin; false without one.
  bool lockSurface();
  void storeScroll();
  // Draws one object; `fieldColours` are the 128 colours pixel 1 is seen through.
  void drawObject(uint16_t code, uint16_t xWord, uint16_t yWord, bool flip, const uint16_t* fieldColours);

  int32_t h = 0, v = 0;  // scroll of this frame
  int32_t clipWidth = 0, clipHeight = 0;
};

namespace gras {

class H_SpritePlane : public ShadowSpritePlane {
public:
  static constexpr int kObjects = 1024;
  static constexpr int kLists = 8;
  // The draw list holds every push of the eight lists.
  static constexpr int kStack = kLists * kObjects;
  static constexpr int kCacheEntries = 24576;
  static constexpr int kCachePool = 1572864;
  struct DrawEntry {
    int32_t object, top, bottom;
  };

  explicit H_SpritePlane(ShadowPlane* shadow) : ShadowSpritePlane(shadow, kCacheEntries, kCachePool) {}
  // Object RAM (1024 objects of 8 bytes) and the link heads (head k at + 16k).
  void AssignHW(const uint8_t* objectRam, const uint8_t* linkHeads) {
    objects = objectRam;
    heads = linkHeads;
  }
  int Render() override;
  void PreRender();
  int ImageRender();
  void Image(int object);

  // Pixel 1 of an object in bank 0 shows the play field through this palette.
  const basePal<uint16_t>* fieldPalette = nullptr;
  DrawEntry mobstak[kStack] = {};
  int32_t mobptr = kStack;

private:
  uint16_t word(int object, int n) const;
  const uint8_t* objects = nullptr;
  const uint8_t* heads = nullptr;
};

}  // namespace gras

namespace holmg {

class H_SpritePlane : public ShadowSpritePlane {
public:
  static constexpr int kObjects = 1024;
  static constexpr int kHeads = 64;
  static constexpr int kCacheEntries = 12288;
  static constexpr int kCachePool = 786432;

  explicit H_SpritePlane(ShadowPlane* shadow) : ShadowSpritePlane(shadow, kCacheEntries, kCachePool) {}
  // The four tables of 1024 words (codes, X, Y, links, each 0x800 bytes after
  // the one before) and the 64 link heads.
  void AssignHW(const uint8_t* tables, const uint8_t* linkHeads) {
    this->tables = tables;
    heads = linkHeads;
  }
  int Render() override;
  void Image(int object);
  void Forget() override { cache.Clear(); }

  // Objects drawn by the last Render.
  int drawn = 0;

private:
  uint16_t word(int table, int object) const;
  const uint8_t* tables = nullptr;
  const uint8_t* heads = nullptr;
};

}  // namespace holmg
