/*
 * Holds the shared planes' code that is not inline: the gap palette's bank table, the play field's
 * per-frame numbering hook, and the shadow play field. The shadow redraws only the visible cells
 * whose map word changed, writing 8-bit colour indexes into a buffer with repeated margins.
 */
#include "KelpPlanes.h"

void FillBankTable(const uint8_t** table, int banks, const uint8_t* first, int stride, int split,
                   const uint8_t* second) {
  // Example: with stride 8 and split 16, bank 15 lies at first + 120 and bank 17 at second + 8.
  for (int b = 0; b < banks; ++b) table[b] = b < split ? first + stride * b : second + stride * (b - split);
}

int H_TilePlane::Render() {
  if (numbering) numbering->BeginFrame();
  return ColumnMajorField::Render();
}

ShadowPlane::ShadowPlane() : ColumnMajorField(false), shadow(MakeClearedStore(size_t(kPitch) * kLines)) {}

void ShadowPlane::TileBlit(uint16_t word, int column, int row) {
  const TileRef ref = DecodeCellAt(word, row, column);
  // Bank 3 adds 48. The sum wraps in 8 bits.
  const uint8_t add = uint8_t(ref.bank * 16);
  const uint8_t* tile = TileAt(ref.tile).pixel;
  uint8_t* out = PixAt(column * 8, row * 8);
  for (int y = 0; y < 8; ++y, tile += 8, out += kPitch)
    for (int x = 0; x < 8; ++x) out[x] = uint8_t(tile[x] + add);
}

int ShadowPlane::Render() {
  if (palette) palette->UpdatePal();  // colours are looked up when objects read the buffer
  if (!tiles || !cells) return 1;
  if (numbering) numbering->BeginFrame();
  // A scroll of 300 starts at column 37; the 43 x 31 cells are then walked modulo 64.
  const int firstColumn = (Hscroll() & 511) / 8, firstRow = (Vscroll() & 511) / 8;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      const int column = (firstColumn + i) & 63, row = (firstRow + j) & 63;
      const int index = column * 64 + row;
      const uint16_t v = readCell(index);
      // mirror keeps the word last drawn in each cell, and valid marks that it was drawn at all.
      if (valid[index] && mirror[index] == v) continue;
      mirror[index] = v;
      valid[index] = 1;
      TileBlit(v, column, row);
      // Rows 0-7 and columns 0-7 are drawn again 64 cells further on, and the corner is drawn
      // twice over, so readers past pixel 511 find the wrapped pixels.
      if (row < 8) TileBlit(v, column, row + 64);
      if (column < 8) TileBlit(v, column + 64, row);
      if (row < 8 && column < 8) TileBlit(v, column + 64, row + 64);
    }
  return 1;
}
