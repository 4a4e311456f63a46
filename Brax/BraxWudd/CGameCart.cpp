#include "CGameCart.h"

#include <cstring>

#include "glue.h"
#include "WuddPlanes.h"
#include "generic68.h"
#include "wudd_board.h"

using namespace wudd;

void CGame::ColorInit(int*, int*) { WuddColorMap::InitializeMap(); }

namespace {

// Four pixels of one byte of each source.
inline void decodeGroup(uint8_t* out, uint8_t a, uint8_t b) {
  for (int k = 0; k < 4; ++k)
    out[k] = uint8_t(((a >> (3 - k)) & 1) | (((a >> (7 - k)) & 1) << 1) | (((b >> (3 - k)) & 1) << 2) |
                     (((b >> (7 - k)) & 1) << 3));
}

// `count` tiles of `bytesPerTile` bytes from each source (b may be null: its bits are 0).
const uint8_t* decodePlanar(uint8_t* out, const uint8_t* a, const uint8_t* b, int count, int bytesPerTile) {
  for (int i = 0; i < count * bytesPerTile; ++i, out += 4) decodeGroup(out, a[i], b ? b[i] : 0);
  return a + size_t(count) * size_t(bytesPerTile);
}

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

}  // namespace

void CGameCart::DeKelpBan(uint8_t* out, const uint8_t* in, int count) { decodePlanar(out, in, nullptr, count, 16); }

const uint8_t* CGameCart::DeWuddPF(uint8_t* out, const uint8_t* a, const uint8_t* b, int count) {
  return decodePlanar(out, a, b, count, 16);
}

void CGameCart::DeWuddMob(uint8_t* out, const uint8_t* a, const uint8_t* b, int count) {
  decodePlanar(out, a, b, count, 64);
}

void CGameCart::RotateTile(uint8_t* tile) {
  uint8_t old[64];
  std::memcpy(old, tile, sizeof old);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) tile[r * 8 + c] = old[c * 8 + (7 - r)];
}

void CGameCart::GameInit() {
  ReleasePlanes();
  sprites = nullptr;
  alphaTiles = image(kAlphaTiles);
  playfieldTiles = image(kPlayfieldTiles);
  objectTiles = image(kObjectTiles);
  uint8_t* const load = image(kLoadArea);
  // Power-on leaves the tile areas as the last start left them: each is
  // rewritten whole here, with zeros where its image was not read (turned
  // zeros are zeros).
  static_assert(kPlayfieldTiles == kAlphaTiles + kAlphaTileCount * kSmallTileBytes &&
                kObjectTiles == kPlayfieldTiles + kPlayfieldTileCount * kSmallTileBytes &&
                kLoadArea == kObjectTiles + kObjectTileCount * kObjectTileBytes);
  const auto clear = [](uint8_t* tiles, size_t bytes) { std::memset(tiles, 0, bytes); };
  const auto turn = [](uint8_t* tiles, int count) {
    for (int t = 0; t < count; ++t) RotateTile(tiles + t * kSmallTileBytes);
  };
  constexpr size_t kSmallTileSource = 16;  // bytes a small tile takes from each source
  if (BraxLoadGraphics(kAlphaRom, load, int(kAlphaRomBytes)))
    // The second half from the empty area behind the image.
    alphaGraphics.Decode(load, kAlphaTileCount * kSmallTileSource, alphaTiles, kAlphaTileCount * kSmallTileBytes, [&] {
      DeKelpBan(alphaTiles, load, kAlphaTileCount);
      turn(alphaTiles, kAlphaTileCount);
    });
  else
    clear(alphaTiles, kAlphaTileCount * kSmallTileBytes);
  if (BraxLoadGraphics(kPlayfieldRom, load, int(kPlayfieldRomBytes)))
    playfieldGraphics.Decode(load, kPlayfieldRomBytes, playfieldTiles, kPlayfieldTileCount * kSmallTileBytes, [&] {
      DeWuddPF(playfieldTiles, load, load + kPlayfieldRomBytes / 2, kPlayfieldTileCount);
      turn(playfieldTiles, kPlayfieldTileCount);
    });
  else
    clear(playfieldTiles, kPlayfieldTileCount * kSmallTileBytes);
  if (BraxLoadGraphics(kObjectRom, load, int(kObjectRomBytes)))
    objectGraphics.Decode(load, kObjectRomBytes, objectTiles, kObjectTileCount * kObjectTileBytes,
                          [&] { DeWuddMob(objectTiles, load, load + kObjectRomBytes / 2, kObjectTileCount); });
  else
    clear(objectTiles, kObjectTileCount * kObjectTileBytes);

  auto* playfieldStore = reinterpret_cast<const wintile8*>(playfieldTiles);
  auto* field = new metaTilePlane8V;
  field->AssignPalette(new WuddPal16(image(kPlayfieldPalette), colours));
  field->AssignTiles(playfieldStore, kPlayfieldTileCount);
  field->AssignMap(image(kPlayfieldMap));
  planes[PlayField] = field;

  auto* mask = new PriorityPlaneWrap;
  mask->AssignTiles(playfieldStore, kPlayfieldTileCount);
  mask->AssignMap(image(kPlayfieldMap));
  planes[Extra] = mask;

  auto* alpha = new metaAlphaPlaneV;
  alpha->AssignPalette(new WuddPal4(image(kAlphaPalette), colours));
  alpha->AssignTiles(reinterpret_cast<const wintile8*>(alphaTiles), kAlphaTileCount);
  alpha->AssignMap(image(kAlphaMap));
  planes[Alpha] = alpha;

  // The sprite plane and its 4 MB cache are host objects: they live outside
  // the 68000 image, whose bytes from 0x7A0000 stay as the game sees them.
  sprites = new W_SpritePlane;
  sprites->AssignPalette(new WuddPal16(image(kObjectPalette), colours));
  sprites->AssignTiles(reinterpret_cast<const wintile16*>(objectTiles), kObjectTileCount);
  sprites->AssignPriority(mask);
  sprites->cache.AssignTiles(objectTiles, kObjectTileCount);
  planes[Sprites] = sprites;
}

void CGameCart::GameDeInit() {
  delete planes[Sprites];
  planes[Sprites] = nullptr;
  sprites = nullptr;
  alphaTiles = playfieldTiles = objectTiles = nullptr;
}
