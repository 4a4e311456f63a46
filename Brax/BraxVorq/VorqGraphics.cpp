/*
 * Unpacks bit-plane graphics ROMs into one byte per pixel, four pixels per source byte, in the
 * layout described beside the declarations. decodeMotionRuns applies the 4-bit decoder to sixteen
 * runs of the motion ROM and places them in a fixed slot order.
 */
#include "VorqGraphics.h"

#include <cstring>

namespace vorq {

namespace {
// The four 2-bit pixels of one source byte.
inline void fourPixels(uint8_t* out, uint8_t low, uint8_t high) {
  for (int k = 0; k < 4; ++k) {
    // For example, low byte 0x81 gives pixel 0 the value 2 (from bit 7) and pixel 3 the value 1
    // (from bit 0).
    const int bit0 = (low >> (3 - k)) & 1, bit1 = (low >> (7 - k)) & 1;
    const int bit2 = (high >> (3 - k)) & 1, bit3 = (high >> (7 - k)) & 1;
    out[k] = uint8_t(bit0 | bit1 << 1 | bit2 << 2 | bit3 << 3);
  }
}
}  // namespace

void DeKelpBan(uint8_t* dest, const uint8_t* src, int tiles) {
  for (int i = 0; i < tiles * kTileSourceBytes; ++i) fourPixels(dest + 4 * i, src[i], 0);
}

const uint8_t* DeKelpB(uint8_t* dest, const uint8_t* first, const uint8_t* second, int tiles) {
  const int n = tiles * kTileSourceBytes;
  for (int i = 0; i < n; ++i) fourPixels(dest + 4 * i, first[i], second[i]);
  return first + n;
}

void DeKelpBpf(uint8_t* dest, const uint8_t* src, int tiles) {
  for (int i = 0; i < tiles * kTileSourceBytes; ++i) fourPixels(dest + 4 * i, src[2 * i + 1], src[2 * i]);
}

void decodeMotionRuns(uint8_t* store, const uint8_t* rom) {
  // Run j, taking 2048 tiles from each half at the same offset, goes to output slot kOrder[j]: run
  // 0 goes to byte 4 x 131072 and run 1 to the start.
  static constexpr int kOrder[16] = {4, 0, 5, 1, 6, 2, 7, 3, 12, 8, 13, 9, 14, 10, 15, 11};
  constexpr int kRunTiles = 2048, kRunBytes = kRunTiles * kTileSourceBytes, kRunOut = 131072;
  static_assert(16 * kRunOut == kMotionDecodedBytes);
  constexpr int kHalf = kMotionRomBytes / 2;
  for (int j = 0; j < 16; ++j)
    DeKelpB(store + size_t(kRunOut) * kOrder[j], rom + j * kRunBytes, rom + kHalf + j * kRunBytes, kRunTiles);
}

void decodeMotionObjects(uint8_t* store, const uint8_t* rom) {
  decodeMotionRuns(store, rom);
  std::memset(store + kMotionDecodedBytes, 0, kMotionStoreBytes - kMotionDecodedBytes);
}

}  // namespace vorq
