/*
 * Loads the alpha, playfield and motion-object graphics ROMs into one tile store, then builds the
 * planes. Each plane reads its map, object list and palette straight from the 68000 image, so the
 * program's writes show without any copying. The shadow plane shares the playfield's tiles and
 * map, and the sprite plane is built on the shadow plane and borrows the playfield palette.
 */
#include "CGameCart.h"

#include "GledPlanes.h"
#include "KelpPlanes.h"
#include "glue.h"
#include "family_a.h"
#include "machine68.h"

using namespace gled;

void CGame::ColorInit(int* shifts, int* widths) { KelpColorMap::InitializeMap(shifts, widths); }

namespace {
const wintile8* tilesAt(const uint8_t* store, uint32_t offset) {
  return reinterpret_cast<const wintile8*>(store + offset);
}
}  // namespace

void CGameCart::GameInit() {
  // Planes left by an earlier call are released before new ones take their slots.
  ReleasePlanes();
  BraxLoadGraphics(kAlphaRom, tiles + kAlphaTilesAt, int(kAlphaRomBytes));
  BraxLoadGraphics(kFieldRom, tiles + kFieldTilesAt, int(kFieldRomBytes));
  BraxLoadGraphics(kObjectRom, tiles + kObjectTilesAt, int(kObjectRomBytes));
  uint8_t* image = generic68::prog_space;

  auto* field = new GledField;
  field->AssignTiles(tilesAt(tiles, kFieldTilesAt), kFieldTiles);
  field->AssignMap(image + family_a::kPlayfieldMap);
  field->AssignPalette(new metaPal16<4, 32, KelpColorMap, KelpAcolor>(image + kFieldPalette));
  planes[PlayField] = field;

  auto* alpha = new metaAlphaPlaneH<42, 30, 64, Pixel16, unsigned short, wintile8>(kGleddoAlphaCells);
  alpha->AssignTiles(tilesAt(tiles, kAlphaTilesAt), kAlphaTiles);
  alpha->AssignMap(image + family_a::kAlphaMap);
  alpha->AssignPalette(new metaPal16<8, 4, KelpColorMap, KelpAcolor>(image + kAlphaPalette));
  planes[Alpha] = alpha;

  auto* shadow = new L_ShadowPlane;
  shadow->AssignTiles(tilesAt(tiles, kFieldTilesAt), kFieldTiles);
  shadow->AssignMap(image + family_a::kPlayfieldMap);
  planes[Extra] = shadow;

  auto* sprites = new L_SpritePlane(shadow);
  sprites->AssignTiles(tilesAt(tiles, kObjectTilesAt), kObjectTiles);
  // The byte at kPageLatch, stored from the control latch's low byte, picks the motion-object
  // pages.
  sprites->AssignHW(image + family_a::kMotionObjects, image + family_a::kPageLatch);
  sprites->AssignPalette(new metaPal16<8, 16, KelpColorMap, KelpAcolor>(image + kObjectPalette));
  // A borrowed pointer: the playfield plane keeps its palette, so the field must outlive the
  // sprites.
  sprites->fieldPalette = field->palette.get();
  planes[Sprites] = sprites;
}
