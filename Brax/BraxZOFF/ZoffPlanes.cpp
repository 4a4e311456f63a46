/*
 * Draws the play field each frame. Render first calls RemoveLogo, which clears the logo's cells in
 * the writable map only when every one of them matches logoGrid. It then draws each visible whole
 * cell from the cell map, using the palette bank from the attribute map. cellAt reads a big-endian
 * word at index column * 32 + row, the column-major layout that both maps share.
 */
#include "ZoffPlanes.h"

#include <algorithm>

const std::array<std::array<uint16_t, kGridRows>, kGridColumns> logoGrid = {{
    {0x0000, 0x0000, 0x0000, 0x0000, 0x133F, 0x1340, 0x1341, 0x1342, 0x1343},
    {0x0000, 0x0000, 0x1348, 0x1349, 0x134A, 0x134B, 0x134C, 0x134D, 0x134E},
    {0x1356, 0x1357, 0x1358, 0x1359, 0x135A, 0x135B, 0x934C, 0x135C, 0x135D},
    {0x9356, 0x9357, 0x9358, 0x9359, 0x935A, 0x935B, 0x9341, 0x1363, 0x1364},
    {0x0000, 0x0000, 0x9348, 0x9349, 0x934A, 0x934B, 0x1368, 0x1369, 0x136A},
    {0x0000, 0x0000, 0x0000, 0x0000, 0x933F, 0x9340, 0x136F, 0x1370, 0x1371},
}};

uint16_t ZoffTilePlane::cellAt(const uint8_t* words, int column, int row) const {
  // Each cell takes two bytes: column 19, row 17 is byte 2 * (19 * 32 + 17) = 1250.
  const uint8_t* p = words + 2 * (column * kMapRows + row);
  return uint16_t((p[0] << 8) | p[1]);
}

bool ZoffTilePlane::RemoveLogo() {
  if (!writableMap) return false;
  // All 54 cells are compared before any is touched, so one mismatch returns false and leaves a
  // partly drawn or different screen as it is.
  for (int c = 0; c < kGridColumns; ++c)
    for (int r = 0; r < kGridRows; ++r)
      if (cellAt(writableMap, kGridFirstColumn + c, kGridFirstRow + r) != logoGrid[c][r]) return false;
  for (int c = 0; c < kGridColumns; ++c)
    for (int r = 0; r < kGridRows; ++r) {
      uint8_t* p = writableMap + 2 * ((kGridFirstColumn + c) * kMapRows + kGridFirstRow + r);
      // Zeroing both bytes makes the cell word 0, which is tile 0 with no flip.
      p[0] = p[1] = 0;
    }
  return true;
}

// No scrolling: the cells of the window's 42 x 30 whole cells, each drawn at
// its place; cells past the window (or the surface) are not drawn.
int ZoffTilePlane::Render() {
  // This runs before drawing, so a matching logo is already gone in this frame, and the map stays
  // cleared afterwards.
  RemoveLogo();
  if (palette) palette->UpdatePal();
  if (!gVideo) return 0;
  if (!palette || !tiles || !cells || !attributes || originX < 0 || originY < 0) return 1;
  // Only whole cells are drawn: a surface 300 pixels wide with originX 4 leaves 296 / 8 = 37
  // columns.
  const int columns = std::min(kWindowWidth, gWidth - originX) / 8;
  const int rows = std::min(kWindowHeight, gHeight - originY) / 8;
  uint16_t* target = gVideo + originY * gWidth + originX;
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      const uint16_t w = cellAt(cells, c, r);
      // A copy of each drawn word is kept in mirror at the same column-major index.
      mirror[c * kMapRows + r] = w;
      const TileRef ref = DecodeCell(w);
      const int bank = (cellAt(attributes, c, r) >> 8) & 15;
      drawTile<8>(TileAt(ref.tile).pixel, palette->outbits(bank), target + r * 8 * gWidth + c * 8, gWidth, ref.flip);
    }
  return 1;
}
