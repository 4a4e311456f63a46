/*
 * Builds the cart's display planes over the 68000 image and keeps the ROM-set number in step with
 * the board. GameInit loads both tile stores, then builds a play field and a shadow plane over the
 * same tiles, map, scroll callbacks and numbering, differing only in palette. It also builds an
 * alpha plane whose 32 palette banks come from a shared table, and a sprite plane handed the
 * shadow plane. PowerOn clears the stores and that table, so the next GameInit rebuilds it.
 */
#include "CGameCart.h"

#include <cstring>

#include "ShadowSprites.h"
#include "glue.h"
#include "machine68.h"

using namespace holmg;

void CGame::ColorInit(int* shifts, int* widths) { KelpColorMap::InitializeMap(shifts, widths); }

// Returns 1 only when n differs from the current set; SetDifficulty then reinitialises the board.
int CGameCart::SetRoms(unsigned n) {
  // Re-syncs the board's mirror from the cart first, so the comparison always sees the cart's set.
  ROMS = roms;
  if (int32_t(n) == ROMS) return 0;
  ROMS = roms = int32_t(n);
  return 1;
}

void CGameCart::PowerOn() {
  ReleasePlanes();
  SetMissingBoard(nullptr);
  roms = ROMS = 0;
  std::memset(tiles.get(), 0, sizeof(wintile8) * kTiles);
  std::memset(alphaTiles.get(), 0, sizeof(wintile8) * kAlphaTiles);
  // An empty table makes the next GameInit refill it.
  std::memset(alphaBanks, 0, sizeof alphaBanks);
}

void CGameCart::GameInit() {
  ReleasePlanes();
  BraxLoadGraphics(kTileRom, tiles.get(), int(kTileRomBytes));
  BraxLoadGraphics(kAlphaRom, alphaTiles.get(), int(kAlphaRomBytes));
  uint8_t* image = generic68::prog_space;

  auto field = new H_TilePlane;
  auto shadow = new ShadowPlane;
  // Both planes read the column-major map at kPlayfield; only the palettes set below differ.
  for (ColumnMajorField* p : {static_cast<ColumnMajorField*>(field), static_cast<ColumnMajorField*>(shadow)}) {
    p->AssignTiles(tiles.get(), kTiles);
    p->AssignMap(image + kPlayfield);
    p->hscroll = machine::Hscroll;
    p->vscroll = machine::Vscroll;
    p->numbering = &numbering;
  }
  field->AssignPalette(new metaPal16<8, 16, KelpColorMap, KelpAcolor>(image + kFieldPalette));
  shadow->AssignPalette(new metaPal16<8, 16, KelpColorMap, KelpAcolor>(image + kShadowPalette));
  planes[PlayField] = field;
  planes[Extra] = shadow;

  // Filled only once until PowerOn clears it: banks 0-15 lie 8 bytes apart from kAlphaPalette,
  // banks 16-31 from kAlphaPaletteHigh, so bank 17 starts at 0x910108.
  if (alphaBanks[0] == nullptr)
    FillBankTable(alphaBanks, 32, image + kAlphaPalette, 8, 16, image + kAlphaPaletteHigh);
  auto alpha = new metaAlphaPlaneH<42, 30, 64, Pixel16, unsigned short, wintile8>(kHolmgAlphaCells);
  alpha->AssignTiles(alphaTiles.get(), kAlphaTiles);
  alpha->AssignMap(image + kAlphaMap);
  alpha->AssignPalette(new metaPal16Gap<32, 4, KelpColorMap, KelpAcolor>(alphaBanks));
  planes[Alpha] = alpha;

  auto sprites = new holmg::H_SpritePlane(shadow);
  sprites->AssignHW(image + kObjectTables, image + kLinkHeads);
  sprites->AssignPalette(new metaPal16<16, 16, KelpColorMap, KelpAcolor>(image + kSpritePalette));
  sprites->cache.AssignTiles(tiles[0].pixel, kTiles);
  sprites->hscroll = machine::Hscroll;
  sprites->vscroll = machine::Vscroll;
  planes[Sprites] = sprites;
}
