/*
 * Draws the play field and the motion objects onto the shared surface. The play field's render
 * must first close the frame's raster events, whose bands mark the map cells to redraw into the
 * plane's buffer, and then copies each band out with its own scroll. Motion objects are walked as
 * linked lists in the two blocks of the latched page and drawn straight onto the surface.
 */
#include "HexwPlanes.h"

#include "HexwEvents.h"

namespace {

uint16_t wordAt(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

constexpr int kTrackBanks[4] = {8, 12, 4, 7};
constexpr int kOtherBanks[4] = {1, 2, 0, 3};
constexpr uint32_t kTrackTiles = 512;

// Codes 0x6000 and up, by code >> 12 (6 to 15).
constexpr uint16_t kOffset[16] = {0, 0, 0, 0, 0, 0, 0x4E00, 0x5400, 0x5900, 0x7A00,
                                  0x6B00, 0x7100, 0x7500, 0x7A00, 0x7A00, 0x7A00};
constexpr int kBank[16] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 5, 4, 6, 7, 5, 5, 5};

}  // namespace

int PF_TILE::Pal(uint16_t w) {
  const int selector = (w >> 12) & 3;
  // E.g. 0x1002 (tile 2, selector 1) takes bank 12, while 0x1202 (tile 514, selector 1) takes bank
  // 2.
  return Tile(w) < kTrackTiles ? kTrackBanks[selector] : kOtherBanks[selector];
}

// ---- the play field ----

int X_TilePlane::Render() {
  // These two must come first: they close the event list and set rowFlags and cellFlags, which the
  // loop below consumes.
  REPORTEND();
  UpdateArray();
  cellsDrawn = 0;
  // Only a missing buffer returns 0; without a palette, tiles or cells the bands are still copied.
  if (!buffer) return 0;
  if (palette && tiles && cells) {
    // A change in a bank of 4-7, 8-11 or 12-15 redraws its whole group.
    uint32_t changed = palette->UpdatePal();
    // E.g. a change in bank 5 alone (0x20) widens to 0xF0, while banks 0 to 3 stay single.
    for (uint32_t group : {0xF0u, 0xF00u, 0xF000u})
      if (changed & group) changed |= group;
    invalidateBanks(changed);
    const uint16_t* bankColours[32];
    const int banks = colourBanks(bankColours);
    for (int r = 0; r < kEventMapSide; ++r) {
      if (!rowFlags[r]) continue;
      rowFlags[r] = 0;
      for (int c = 0; c < kEventMapSide; ++c) {
        if (!cellFlags[r][c]) continue;
        cellFlags[r][c] = 0;
        drawCellIfChanged(r, c, bankColours, banks);
      }
    }
  }
  if (gVideo) TransferBands(gVideo, gWidth, gHeight);
  return 1;
}

void X_TilePlane::TransferBands(uint16_t* surface, int pitch, int height) const {
  const uint16_t* plane = reinterpret_cast<const uint16_t*>(buffer.get());
  for (int k = 0; k + 1 < EV_INDEX && ev[k].start < SCREEN_PH; ++k)
    EventProcess(surface, pitch, height, plane, originX, originY, ev[k]);
}

// ---- motion objects ----

void X_SpritePlane::Translate(uint16_t code, uint32_t& tile, int& bank) {
  if (code < 0x6000) {
    tile = code;
    bank = 0;
    return;
  }
  const int group = code >> 12;
  // E.g. 0x6100 is group 6: minus 0x4E00 gives tile 0x1300 in bank 1. 0xF000 minus 0x7A00 gives
  // 0x7600, so it draws tile 0.
  const uint16_t moved = uint16_t(code - kOffset[group]);
  tile = moved >= 0x6000 ? 0 : moved;
  bank = kBank[group];
}

int X_SpritePlane::Render() {
  if (palette) palette->UpdatePal();
  if (!gVideo) return 0;
  if (!palette || !tiles || !cells || !latch || originX < 0 || originY < 0) return 1;
  const int width = std::min(kVisibleWidth, gWidth - originX);
  const int height = std::min(kVisibleHeight, gHeight - originY);
  uint16_t* target = gVideo + size_t(originY) * gWidth + originX;
  const int page = (*latch >> 4) & 3;
  // The odd block is drawn first, so the even block's objects overwrite it where they overlap.
  for (int block : {2 * page + 1, 2 * page}) {
    const uint8_t* b = cells + 0x200 * block;
    bool visited[64] = {};
    // The low six bits of the link word give the next entry. A link back to 0 or to a visited
    // entry ends the list, so at most 64 entries are drawn per block.
    for (int k = 0; !visited[k];) {
      visited[k] = true;
      if (wordAt(b + 128 + 2 * k) != kEmpty) drawEntry(b, k, target, gWidth, width, height);
      k = wordAt(b + 384 + 2 * k) & 63;
      if (k == 0) break;
    }
  }
  return 1;
}

// A strip 8 pixels wide of (A AND 15) + 1 tiles. Positions wrap at 512: a
// strip reaching past the right edge or the bottom loses what lies beyond,
// one starting at or beyond them counts from 512 pixels before. Tiles past
// the end of the store are not drawn.
void X_SpritePlane::drawEntry(const uint8_t* block, int k, uint16_t* target, int pitch, int width,
                              int height) const {
  const uint16_t a = wordAt(block + 2 * k), code = wordAt(block + 128 + 2 * k), c = wordAt(block + 256 + 2 * k);
  const int x = (c >> 5) & 0x1FF;
  const int lines = ((a & 15) + 1) * 8;
  // E.g. a field of 90 with (A AND 15) = 1 gives bottom 166, 16 lines and top 150.
  const int bottom = (256 - ((a >> 5) & 0x1FF)) & 0x1FF;
  const int top = (bottom - lines) & 0x1FF;
  const bool flip = (a & 0x8000) != 0;
  // E.g. x = 508 gives -4: strip columns 4 to 7 land on surface columns 0 to 3.
  const int screenX = x >= width ? x - 512 : x;
  const int screenTop = top >= height ? top - 512 : top;
  uint32_t tile;
  int bank;
  Translate(code, tile, bank);
  const uint16_t* colours = palette->outbits(bank);
  for (int line = std::max(0, -screenTop); line < lines && screenTop + line < height; ++line) {
    const uint32_t t = tile + uint32_t(line / 8);
    if (t >= tileCount) break;
    const uint8_t* source = tiles[t].pixel + (line % 8) * 8;
    uint16_t* out = target + size_t(screenTop + line) * pitch;
    for (int d = std::max(0, -screenX); d < 8 && screenX + d < width; ++d) {
      const uint8_t p = source[flip ? 7 - d : d];
      if (p) out[screenX + d] = colours[p];
    }
  }
}
