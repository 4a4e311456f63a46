// The board's graphics ROM formats and colour word.
//
// Graphics ROMs hold bit planes: each source byte gives 4 consecutive pixels,
// pixel k (0-3) taking bit 3 - k as its bit 0 and bit 7 - k as its bit 1; a
// second plane pair (pixel bits 2 and 3) comes from a second source. The
// decoders write one byte per pixel in source order; a tile is 16 source
// bytes (64 pixels).
//
// Colour word (KelpBcolor): bits 12-15 red, 8-11 green, 4-7 blue, 0-3
// intensity; each component x 16 is scaled by (11 + intensity) / 26.
#pragma once

#include <cstdint>

namespace vorq {

struct KelpBcolor {
  static constexpr int kEntryBytes = 2;
  // Palette RAM holds the word little-endian, as the T-11 stores it.
  static uint16_t index(const uint8_t* entry) { return uint16_t(entry[0] | entry[1] << 8); }
  static void rgb8(uint32_t word, int& r, int& g, int& b) {
    const uint32_t factor = 11 + (word & 15);
    r = int(((word >> 12) & 15) * 16 * factor / 26);
    g = int(((word >> 8) & 15) * 16 * factor / 26);
    b = int(((word >> 4) & 15) * 16 * factor / 26);
  }
};

constexpr int kTileSourceBytes = 16;
constexpr int kAlphaTiles = 1024;
constexpr int kPlayfieldTiles = 8192;
constexpr int kAlphaRomBytes = 16384;
constexpr int kPlayfieldRomBytes = 262144;
constexpr int kMotionRomBytes = 1048576;
constexpr int kMotionStoreBytes = 8388608;  // 32768 tiles of 16 x 16 bytes; the ROM fills the first 2 MB
constexpr int kMotionDecodedBytes = 2097152;

// 2 bits per pixel.
void DeKelpBan(uint8_t* dest, const uint8_t* src, int tiles);
// 4 bits per pixel: planes 0-1 from `first`, planes 2-3 from `second`; returns
// `first` advanced past what was read.
const uint8_t* DeKelpB(uint8_t* dest, const uint8_t* first, const uint8_t* second, int tiles);
// 4 bits per pixel from byte pairs: the second byte planes 0-1, the first planes 2-3.
void DeKelpBpf(uint8_t* dest, const uint8_t* src, int tiles);
// The motion-object ROM (planes 0-1 in its first half, 2-3 in its second) into
// the store in the board's run order; the rest of the store is cleared.
void decodeMotionObjects(uint8_t* store, const uint8_t* rom);
// The decoding alone: the first kMotionDecodedBytes of the store.
void decodeMotionRuns(uint8_t* store, const uint8_t* rom);

}  // namespace vorq
