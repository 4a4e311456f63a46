/*
 * Builds GRAS's display planes and numbers the play field's tiles. BeginFrame reads the bank
 * register and game state once a frame for Tile to use. ForgetCheck compares the same two values
 * with those last seen and drops the field and shadow planes' drawn tiles when either changes.
 * PowerOn clears the tile stores and bank tables before GameInit reloads the graphics and builds
 * the planes.
 */
#include "CGameCart.h"

#include <cstring>

#include "SetupGras.h"
#include "ShadowSprites.h"
#include "glue.h"
#include "machine68.h"

using namespace gras;

void CGame::ColorInit(int* shifts, int* widths) { KelpColorMap::InitializeMap(shifts, widths); }

void GrasTileNumbering::BeginFrame() {
  PFB_offset = Offset(machine::PlfBank());
  bankedRows = generic68::prog_space[kGameState] == kBankedRowsState;
}

uint32_t GrasTileNumbering::Tile(uint16_t word, int row) const {
  uint16_t offset = PFB_offset;
  // Only rows 20 to 35 of the banked-rows screen take their own bank: row 24 reads kRowBanks[4] =
  // 5, which gives offset 0x5000.
  if (bankedRows && row >= kFirstBankedRow && row < kFirstBankedRow + 16) offset = Offset(kRowBanks[row - kFirstBankedRow]);
  // The sum is cut to 16 bits. Word 0x1234 with bank register 2 gives 0x234 + 0x2000 = 0x2234.
  return uint16_t((word & 0xFFF) + offset);
}

void CGameCart::Cheat(int n) {
  if (n == 10) cheat_10 = !cheat_10;
  if (n == 9) generic68::prog_space[kCheatByte] = 7;
}

void CGameCart::ForgetCheck() {
  const int bank = generic68::prog_space[kBankRegister];
  const bool bankedRows = generic68::prog_space[kGameState] == kBankedRowsState;
  if (bank == lastBank && bankedRows == lastBankedRows) return;
  for (int plane : {PlayField, Extra})
    if (planes[plane]) planes[plane]->Forget();
  lastBank = bank;
  lastBankedRows = bankedRows;
}

void CGameCart::PowerOn() {
  ReleasePlanes();
  SetMissingBoard(nullptr);
  // 0xFF makes the first check redraw unless the register holds 0xFF.
  lastBank = 0xFF;
  lastBankedRows = false;
  numbering = GrasTileNumbering{};
  std::memset(tiles.get(), 0, sizeof(wintile8) * kTiles);
  std::memset(alphaTiles.get(), 0, sizeof(wintile8) * kAlphaTiles);
  // A null first entry makes the next GameInit refill all three bank tables.
  std::memset(alphaBanks, 0, sizeof alphaBanks);
}

void CGameCart::GameInit() {
  ReleasePlanes();
  BraxLoadGraphics(kTileRom, tiles.get(), int(kTileRomBytes));
  BraxLoadGraphics(kAlphaRom, alphaTiles.get(), int(kAlphaRomBytes));
  uint8_t* image = generic68::prog_space;
  if (alphaBanks[0] == nullptr) {
    // Per the board header, alpha banks 0-15 lie 8 bytes apart from kAlphaPalette and banks 16-31
    // lie 8 bytes apart from kAlphaPaletteHigh.
    FillBankTable(alphaBanks, 32, image + kAlphaPalette, 8, 16, image + kAlphaPaletteHigh);
    FillBankTable(fieldBanks, 8, image + kFieldPalette, int(kPaletteBankStride), 8, nullptr);
    FillBankTable(shadowBanks, 8, image + kShadowPalette, int(kPaletteBankStride), 8, nullptr);
  }

  auto field = new H_TilePlane;
  auto shadow = new ShadowPlane;
  // Both planes share the tile store, cell map, scroll and numbering, so one bank change reaches
  // both.
  for (ColumnMajorField* p : {static_cast<ColumnMajorField*>(field), static_cast<ColumnMajorField*>(shadow)}) {
    p->AssignTiles(tiles.get(), kTiles);
    p->AssignMap(image + kPlayfield);
    p->hscroll = machine::Hscroll;
    p->vscroll = machine::Vscroll;
    p->numbering = &numbering;
  }
  field->AssignPalette(new metaPal16Gap<8, 16, KelpColorMap, KelpAcolor>(fieldBanks));
  shadow->AssignPalette(new metaPal16Gap<8, 16, KelpColorMap, KelpAcolor>(shadowBanks));
  planes[PlayField] = field;
  planes[Extra] = shadow;

  auto alpha = new metaAlphaPlaneH<42, 30, 64, Pixel16, unsigned short, wintile8>(kGrasAlphaCells);
  alpha->AssignTiles(alphaTiles.get(), kAlphaTiles);
  alpha->AssignMap(image + kAlphaMap);
  alpha->AssignPalette(new metaPal16Gap<32, 4, KelpColorMap, KelpAcolor>(alphaBanks));
  planes[Alpha] = alpha;

  auto sprites = new gras::H_SpritePlane(shadow);
  sprites->AssignHW(image + kObjects, image + kLinkHeads);
  sprites->AssignPalette(new metaPal16<16, 16, KelpColorMap, KelpAcolor>(image + kSpritePalette));
  sprites->fieldPalette = field->palette.get();
  sprites->cache.AssignTiles(tiles[0].pixel, kTiles);
  sprites->hscroll = machine::Hscroll;
  sprites->vscroll = machine::Vscroll;
  planes[Sprites] = sprites;
}
