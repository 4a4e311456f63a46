#include "wudd_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "SoundWudd.h"
#include "archive_writer.h"
#include "layout.h"
#include "test_content.h"
#include "wudd_board.h"

extern "C" const unsigned char wuddle_program_image[], wuddle_program_image_end[];

namespace wudd {

namespace {

// A picture as the viewer sees it: rows of 4-bit pixels.
struct Picture {
  int rows, columns;
  std::vector<uint8_t> pixels;
  Picture(int r, int c) : rows(r), columns(c), pixels(size_t(r) * size_t(c), 0) {}
  uint8_t& at(int r, int c) { return pixels[size_t(r) * size_t(columns) + size_t(c)]; }
  uint8_t get(int r, int c) const { return pixels[size_t(r) * size_t(columns) + size_t(c)]; }
};

// An 8 x 8 tile of the alpha or play-field ROM from its upright picture: the
// board stores it a quarter turn away, and RotateTile turns it back (board
// pixel (r, c) shows at the viewer's (7 - c, r)).
void storeSmallTile(const Picture& upright, uint8_t* tile) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) tile[r * 8 + c] = upright.get(7 - c, r);
}

// ---- the font ----

// Colour 1 the glyph (columns 1-5, rows 0-6), colour 2 its shadow one pixel
// down and right.
Picture glyphPicture(char ch) {
  Picture p(8, 8);
  testcontent::GlyphTile(p.pixels.data(), ch, 1);
  for (int r = 0; r < 7; ++r)
    for (int c = 1; c < 7; ++c)
      if (p.get(r, c) == 1 && p.get(r + 1, c + 1) == 0) p.at(r + 1, c + 1) = 2;
  return p;
}

// ---- play-field tiles ----

Picture playfieldTile(int tile) {
  Picture p(8, 8);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      uint8_t v = 1;  // water
      switch (tile) {
        case TILE_WATER: v = ((r + c) % 8 == 0) ? 2 : 1; break;
        case TILE_WAVE: v = (r == 3 && c > 0 && c < 7) ? 3 : (r == 4 && c > 1 && c < 6) ? 2 : 1; break;
        case TILE_ROCK: {
          const int dr = 2 * r - 7, dc = 2 * c - 7;
          const int d = dr * dr + dc * dc;
          v = d > 60 ? 9 : d > 30 ? 10 : (r < 4 && c < 4) ? 11 : 8 + (r + c) % 2 * 2;
          break;
        }
        case TILE_REEDS: v = (c == 2 || c == 5) && r > 1 ? 12 : (c == 3 && r > 3) ? 13 : 1; break;
        case TILE_ARROW:  // pointing right; a flipped cell points left
          v = (r >= 3 && r <= 4 && c < 5) ? 5 : (c >= 4 && std::abs(2 * r - 7) <= 2 * (7 - c) + 1) ? 4 : 1;
          break;
        case TILE_STRIPE: v = (c < 4) ? 6 : 7; break;
        default: v = 0; break;
      }
      p.at(r, c) = v;
    }
  return p;
}

// ---- motion objects ----

// An object's picture of `across` x `down` tiles (surface columns x rows of
// 16 pixels).
Picture objectPicture(int code) {
  switch (code) {
    case CODE_BALL: {
      Picture p(16, 16);
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
          const double dr = r - 7.5, dc = c - 7.5, hr = r - 5.0, hc = c - 5.0;
          if (dr * dr + dc * dc > 6.5 * 6.5) continue;
          p.at(r, c) = uint8_t(std::max(1, 7 - int(std::sqrt(hr * hr + hc * hc)) / 2));
        }
      return p;
    }
    case CODE_ARROW: {
      Picture p(16, 16);
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
          const bool head = r < 8 && std::abs(2 * c - 15) <= 2 * r + 1;
          const bool shaft = r >= 8 && c >= 6 && c <= 9;
          if (head || shaft) p.at(r, c) = uint8_t(head ? 6 : 3);
        }
      return p;
    }
    case CODE_WUDDLE: {  // a round body with a beak and two eyes looking up
      Picture p(32, 32);
      for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) {
          const double dr = r - 18.0, dc = c - 15.5;
          const double d = std::sqrt(dr * dr + dc * dc);
          if (d <= 12.5) p.at(r, c) = uint8_t(d > 11 ? 3 : (r < 16 && c < 14) ? 1 : 2);
          if (r >= 2 && r < 7 && std::abs(2 * c - 31) <= 2 * (r - 2) + 1) p.at(r, c) = 6;  // beak
        }
      for (int side : {10, 19})
        for (int r = 10; r < 14; ++r)
          for (int c = side; c < side + 3; ++c) p.at(r, c) = uint8_t(r == 11 && c == side + 1 ? 5 : 4);
      return p;
    }
    case CODE_BAR: {  // 64 columns by 16 rows with a stripe every 8 columns
      Picture p(16, 64);
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 64; ++c) p.at(r, c) = uint8_t((r == 0 || r == 15) ? 7 : (c % 8 < 2) ? 5 : 2);
      return p;
    }
    default: return Picture(16, 16);
  }
}

// The tiles of an object picture, as the board keeps them: each tile's rows
// are board lines (the viewer's columns) and its pixels run along the line
// (from the viewer's bottom up); tiles go column by column, tile tx x down + ty.
void storeObject(const Picture& upright, int code, std::vector<uint8_t>& tiles) {
  const int along = upright.rows, lines = upright.columns;  // board x extent, board y extent
  const int tilesAlong = along / 16, tilesAcross = lines / 16;
  for (int tx = 0; tx < tilesAlong; ++tx)
    for (int ty = 0; ty < tilesAcross; ++ty) {
      uint8_t* tile = tiles.data() + size_t(code + tx * tilesAcross + ty) * 256;
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
          const int j = 16 * ty + r, i = 16 * tx + c;  // board line, pixel along it
          tile[r * 16 + c] = upright.get(along - 1 - i, j);
        }
    }
}

// ---- EEPROM ----

std::vector<uint8_t> optionRecords() {
  uint8_t decoded[kOptionByteCount] = {};
  const uint16_t words[][2] = {{kFactoryWordOffset, kFactoryWord}, {kGameOptionOffset, kDefaultOptions}};
  for (const auto& w : words) {
    decoded[w[0]] = uint8_t(w[1] >> 8);
    decoded[w[0] + 1] = uint8_t(w[1]);
  }
  return testcontent::EepromImage(decoded, kEepromRecords);
}

bool playsASample(int32_t action) {
  using A = SoundWudd::Action;
  return action == A::kPlayOnce || action == A::kLoop || action == A::kStream || action == A::kMusicOnce;
}

}  // namespace

void EncodePlanar(const uint8_t* pixels, int tiles, int side, uint8_t* a, uint8_t* b) {
  const size_t groups = size_t(tiles) * size_t(side) * size_t(side) / 4;
  for (size_t g = 0; g < groups; ++g, pixels += 4) {
    uint8_t low = 0, high = 0;
    for (int k = 0; k < 4; ++k) {
      const uint8_t p = pixels[k];
      low |= uint8_t(((p & 1) << (3 - k)) | (((p >> 1) & 1) << (7 - k)));
      high |= uint8_t((((p >> 2) & 1) << (3 - k)) | (((p >> 3) & 1) << (7 - k)));
    }
    a[g] = low;
    if (b) b[g] = high;
  }
}

std::vector<uint8_t> ProgramRom() {
  std::vector<uint8_t> rom(kProgramRomBytes, 0);
  const size_t size = size_t(wuddle_program_image_end - wuddle_program_image);
  std::copy_n(wuddle_program_image, std::min(size, rom.size()), rom.begin());
  return rom;
}

std::vector<uint8_t> AlphaRom() {
  constexpr int kTiles = int(kAlphaRomBytes / 16);
  std::vector<uint8_t> pixels(size_t(kTiles) * 64, 0);
  for (int ch = 0x20; ch < 0x60; ++ch) {
    if (testcontent::Glyph(char(ch))) storeSmallTile(glyphPicture(char(ch)), pixels.data() + size_t(ch) * 64);
  }
  std::vector<uint8_t> rom(kAlphaRomBytes, 0);
  EncodePlanar(pixels.data(), kTiles, 8, rom.data(), nullptr);
  return rom;
}

std::vector<uint8_t> PlayfieldRom() {
  constexpr int kTiles = kPlayfieldTileCount;
  std::vector<uint8_t> pixels(size_t(kTiles) * 64, 0);
  for (int t : {TILE_WATER, TILE_WAVE, TILE_ROCK, TILE_REEDS, TILE_ARROW, TILE_STRIPE})
    storeSmallTile(playfieldTile(t), pixels.data() + size_t(t) * 64);
  std::vector<uint8_t> rom(kPlayfieldRomBytes, 0);
  EncodePlanar(pixels.data(), kTiles, 8, rom.data(), rom.data() + kPlayfieldRomBytes / 2);
  return rom;
}

std::vector<uint8_t> ObjectRom() {
  constexpr int kTiles = kObjectTileCount;
  std::vector<uint8_t> pixels(size_t(kTiles) * 256, 0);
  for (int code : {CODE_BALL, CODE_ARROW, CODE_WUDDLE, CODE_BAR}) storeObject(objectPicture(code), code, pixels);
  std::vector<uint8_t> rom(kObjectRomBytes, 0);
  EncodePlanar(pixels.data(), kTiles, 16, rom.data(), rom.data() + kObjectRomBytes / 2);
  return rom;
}

std::vector<uint8_t> EepromImage() {
  return optionRecords();
}

const SampleTone kSamples[7] = {
    {SOUND_THROW_1, {659.25, 0, 0}, 150},        {SOUND_THROW_2, {880.0, 0, 0}, 150},
    {SOUND_ROUND_OVER, {523.25, 392.0, 261.63}, 140}, {SOUND_COIN, {1318.5, 0, 0}, 80},
    {SOUND_PADDLE_LOOP, {330.0, 0, 0}, 200},     {SOUND_START_MUSIC, {523.25, 659.25, 783.99}, 150},
    {49, {246.94, 0, 0}, 200},
};

SampleTone SampleOf(int id) {
  for (const SampleTone& tone : kSamples)
    if (tone.id == id) return tone;
  return SampleTone{id, {200.0 + 10.0 * id, 0, 0}, 40};
}

void AddArchiveMembers(testsupport::ArchiveWriter& archive) {
  archive.add(kProgramRom, ProgramRom());
  archive.add(kAlphaRom, AlphaRom());
  archive.add(kPlayfieldRom, PlayfieldRom());
  archive.add(kObjectRom, ObjectRom());
  archive.add(kEepromImage, EepromImage());
  for (const s_data& record : SoundWudd::DATA) {
    if (record.id < 0 || !playsASample(record.action)) continue;
    archive.add(record.file.name, testcontent::PcmBytes(testcontent::Tones(SampleOf(record.id), kSampleRate)), 1, kSampleRate, 16);
  }
}

}  // namespace wudd
