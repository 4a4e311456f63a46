/*
 * Builds ZOFF's graphics over the 68000 image. GameInit drops old planes, reads the graphics ROM
 * into a temporary buffer and unpacks it into tiles with DeZoff. It then creates the play field
 * and motion-object planes, whose palettes and maps point into prog_space.
 */
#include "CGameCart.h"

#include <memory>

#include "Palettes.h"
#include "TivveryPlanes.h"
#include "ZoffPlanes.h"
#include "glue.h"
#include "machine68.h"
#include "zoff_board.h"

using namespace zoff;

void CGame::ColorInit(int* shifts, int* widths) { ColorMapK<ZoffColor>::InitializeMap(shifts, widths); }

void CGameCart::DeZoff(uint8_t* out, const uint8_t* in, int half, int n) {
  const uint8_t* second = in + half;
  // Each step writes four 4-bit pixels, so n * 16 steps fill n * 64 bytes; bytes 0xA3 and 0x5C
  // give 10, 3, 5, 12.
  for (int i = 0; i < n * 16; ++i) {
    *out++ = in[i] >> 4;
    *out++ = in[i] & 15;
    *out++ = second[i] >> 4;
    *out++ = second[i] & 15;
  }
}

void CGameCart::GameInit() {
  ReleasePlanes();
  auto rom = std::make_unique<uint8_t[]>(kGraphicsRomBytes);
  // If the ROM does not load, tiles keep their earlier contents and both planes are still built.
  if (BraxLoadGraphics(kGraphicsRom, rom.get(), int(kGraphicsRomBytes)))
    DeZoff(tiles, rom.get(), int(kGraphicsRomBytes / 2), kTiles);

  uint8_t* image = generic68::prog_space;
  auto* field = new ZoffTilePlane;
  field->AssignPalette(new TilePlanePal(image + kPlayfieldPalette));
  field->AssignHW(image + kPlayfieldMap, image + kAttributeMap);
  // A cell names any tile of the store (14 bits), the objects' included.
  field->AssignTiles(reinterpret_cast<const wintile8*>(tiles), kTiles);
  planes[PlayField] = field;

  auto* sprites = new H_SpritePlane(12288, 786432);
  sprites->codeMask = 0xFFF;
  sprites->linesWrap = true;
  sprites->skipsWithFrames = false;
  sprites->AssignPalette(new TilePlanePal(image + kMotionPalette));
  sprites->AssignHW(image + kMotionObjects, image + kLinkHeads);
  sprites->cache.AssignTiles(tiles + kObjectTile * kTileBytes, kTiles - kObjectTile);
  planes[Sprites] = sprites;
}
