/*
 * Sets up TIVVERY's color map and its two drawing planes. The object ROM is loaded, and each byte
 * is inverted and split into two one-pixel bytes in the tile store. A bitmap play field then takes
 * its pixels and palette from the 68000 image. A sprite plane draws the motion objects from that
 * store, using the image's object palette and link heads.
 */
#include "CGameCart.h"

#include <memory>

#include "Palettes.h"
#include "TivveryPlanes.h"
#include "glue.h"
#include "machine68.h"
#include "tivvery_board.h"

using namespace tivvery;

void CGame::ColorInit(int* shifts, int* widths) { ColorMapK<TivveryColor>::InitializeMap(shifts, widths); }

void CGameCart::DeTivvery(uint8_t* destination, const uint8_t* source, int count) {
  for (int i = 0; i < count * 32; ++i) {
    const uint8_t b = uint8_t(~source[i]);
    *destination++ = b >> 4;
    *destination++ = b & 15;
  }
}

void CGameCart::GameInit() {
  ReleasePlanes();
  auto rom = std::make_unique<uint8_t[]>(kObjectRomBytes);
  // Tiles are decoded only when the load reports success; otherwise the store is left as it was.
  if (BraxLoadGraphics(kObjectRom, rom.get(), int(kObjectRomBytes))) DeTivvery(tiles, rom.get(), kRomTiles);

  uint8_t* image = generic68::prog_space;
  auto* field = new TivveryPlane;
  field->AssignPalette(new TilePlanePal(image + kPlayfieldPalette));
  field->AssignHW(image + kBitmap);
  planes[PlayField] = field;

  auto* sprites = new H_SpritePlane;
  sprites->AssignPalette(new TilePlanePal(image + kObjectPalette));
  sprites->AssignHW(image + kTivveryMotionObjects, image + kTivveryLinkHeads);
  sprites->cache.AssignTiles(tiles, -1);
  planes[Sprites] = sprites;
}
