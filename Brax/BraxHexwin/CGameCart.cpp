/*
 * Manages HEXW's graphics over the program image. GameInit allocates the three tile stores, loads
 * the ROMs into them and builds the play-field, alpha and sprite planes, whose maps and palettes
 * point into the image. GameDeInit releases the planes and stores. Both start with ReleasePlanes,
 * so calling GameInit again replaces the planes rather than adding to them.
 */
#include "CGameCart.h"

#include "HexwEvents.h"
#include "HexwPlanes.h"
#include "KelpPlanes.h"
#include "family_a.h"
#include "glue.h"
#include "machine68.h"

using namespace hexw;

void CGame::ColorInit(int* shifts, int* widths) { KelpColorMap::InitializeMap(shifts, widths); }

void CGameCart::GameDeInit() {
  ReleasePlanes();
  alphaTiles.reset();
  fieldTiles.reset();
  objectTiles.reset();
}

void CGameCart::GameInit() {
  ReleasePlanes();
  alphaTiles = std::make_unique<wintile8[]>(kAlphaTiles);
  fieldTiles = std::make_unique<wintile8[]>(kFieldTiles);
  objectTiles = std::make_unique<wintile8[]>(kObjectTiles);
  BraxLoadGraphics(kAlphaRom, alphaTiles.get(), int(kAlphaRomBytes));
  BraxLoadGraphics(kTrackRom, fieldTiles.get(), int(kTrackRomBytes));
  // The play-field ROM follows the track ROM in the same store, starting at the tile after the
  // track ROM's last: kTrackRomBytes / sizeof(wintile8).
  BraxLoadGraphics(kPlayfieldRom, fieldTiles.get() + kTrackRomBytes / sizeof(wintile8), int(kPlayfieldRomBytes));
  BraxLoadGraphics(kObjectRom, objectTiles.get(), int(kObjectRomBytes));
  uint8_t* image = generic68::prog_space;
  // The core's link for the raster polls (set again after each power-on of the core).
  generic68::game.rasterReport = HexwRasterPoll;

  auto field = new X_TilePlane;
  field->AssignTiles(fieldTiles.get(), kFieldTiles);
  field->AssignMap(image + family_a::kPlayfieldMap);
  field->AssignPalette(new metaPal16<16, 16, KelpColorMap, KelpAcolor>(image + kPlayfieldPalette));
  planes[PlayField] = field;

  auto alpha = new metaAlphaPlaneH<42, 30, 64, Pixel16, unsigned short, wintile8>(kHexwAlphaCells);
  alpha->AssignTiles(alphaTiles.get(), kAlphaTiles);
  alpha->AssignMap(image + family_a::kAlphaMap);
  alpha->AssignPalette(new metaPal16<4, 4, KelpColorMap, KelpAcolor>(image + kAlphaPalette));
  planes[Alpha] = alpha;

  auto sprites = new X_SpritePlane;
  sprites->AssignTiles(objectTiles.get(), kObjectTiles);
  // The sprite plane reads both the motion-object table and the page latch that selects its page.
  sprites->AssignHW(image + family_a::kMotionObjects, image + family_a::kPageLatch);
  sprites->AssignPalette(new metaPal16<8, 16, KelpColorMap, KelpAcolor>(image + kSpritePalette));
  planes[Sprites] = sprites;
}
