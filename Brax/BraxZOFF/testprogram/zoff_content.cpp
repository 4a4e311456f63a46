/*
 * Builds the test archive's members from generated content. ProgramRom copies the linked program
 * image into a zero-filled ROM. DecodedTiles renders play-field tiles below kObjectTile and object
 * tiles from kObjectTile on, and GraphicsRom packs them into the board's two-half encoding.
 * EepromImage places the option and factory words, SampleOf and SampleWaves make each sample's
 * tones, and AddArchiveMembers adds every member under its name.
 */
#include "zoff_content.h"

#include <cmath>
#include <cstdio>

#include "archive_writer.h"
#include "test_content.h"
#include "zoff_board.h"

extern "C" const unsigned char zoff_program_image[], zoff_program_image_end[];

namespace zoff {

namespace {

constexpr int kArenaTile = 0x80;
constexpr int kMarkerCode = 1;  // 2 x 2 tiles
constexpr int kBallCode = 5;    // 1 tile

void playfieldTile(uint8_t* tile, int n) {
  if (n >= 1 && n <= 15) {
    std::fill(tile, tile + 64, uint8_t(n));
  } else if (n == kArenaTile) {
    // Row and column are xored and bit 2 is taken, giving 4 x 4 squares of colours 1 and 2: row 0,
    // column 4 gives 4, so bit 2 is set and the colour is 2.
    for (int i = 0; i < 64; ++i) tile[i] = uint8_t(1 + (((i >> 3) ^ (i & 7)) >> 2 & 1));
  } else if (n >= 0x20 && n < 0x7F) {
    // Printable ASCII codes get glyphs; any other tile number stays all zero.
    testcontent::GlyphTile(tile, char(n), 1);
  }
}

void objectTile(uint8_t* tile, int code) {
  if (code >= kMarkerCode && code < kMarkerCode + 4) {
    // Codes 1 to 4 are the quarters of a 16 x 16 ball: code 4 gives tx 1, ty 1, the lower right
    // quarter.
    const int tx = (code - kMarkerCode) & 1, ty = (code - kMarkerCode) >> 1;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tile[y * 8 + x] = uint8_t(testcontent::BallShade(tx * 8 + x, ty * 8 + y, 16));
  } else if (code == kBallCode) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tile[y * 8 + x] = uint8_t(testcontent::BallShade(x, y, 8));
  }
}

}  // namespace

std::vector<uint8_t> ProgramRom() {
  std::vector<uint8_t> rom(kProgramRomBytes, 0);
  const size_t size = size_t(zoff_program_image_end - zoff_program_image);
  // At most the ROM's size is copied; a shorter image leaves the rest zero.
  for (size_t i = 0; i < size && i < rom.size(); ++i) rom[i] = zoff_program_image[i];
  return rom;
}

std::vector<uint8_t> DecodedTiles() {
  std::vector<uint8_t> tiles(size_t(kTiles) * 64, 0);
  for (int n = 0; n < kObjectTile; ++n) playfieldTile(&tiles[size_t(n) * 64], n);
  for (int code = 0; code < kTiles - kObjectTile; ++code) objectTile(&tiles[size_t(kObjectTile + code) * 64], code);
  return tiles;
}

// Each 8-pixel row of a tile is two steps; a step's four pixels are the two
// nibbles of a byte of the first half and of the byte at the same place of
// the second half.
std::vector<uint8_t> GraphicsRom() {
  const std::vector<uint8_t> tiles = DecodedTiles();
  std::vector<uint8_t> rom(kGraphicsRomBytes, 0);
  const size_t half = kGraphicsRomBytes / 2;
  // Each step packs four pixels, two nibbles per half: tile bytes 0 to 3 give rom[0] = p0 << 4 |
  // p1 and rom[half] = p2 << 4 | p3.
  for (size_t step = 0; step < half; ++step) {
    const uint8_t* p = &tiles[step * 4];
    rom[step] = uint8_t(p[0] << 4 | p[1]);
    rom[half + step] = uint8_t(p[2] << 4 | p[3]);
  }
  return rom;
}

std::vector<uint8_t> EepromImage(uint16_t options) {
  // The words are stored high byte first: options 0x1234 puts 0x12 then 0x34 at kOptionOffset.
  uint8_t decoded[20] = {};
  decoded[kOptionOffset] = uint8_t(options >> 8);
  decoded[kOptionOffset + 1] = uint8_t(options);
  decoded[kFactoryOffset] = uint8_t(kFactoryWord >> 8);
  decoded[kFactoryOffset + 1] = uint8_t(kFactoryWord);
  return testcontent::EepromImage(decoded, kEepromRecords);
}

SampleTone SampleOf(int id) {
  switch (id) {
    case 1: return {{523.25, 659.25, 783.99}, 90};  // a round starts
    case 2: return {{392.0, 311.13, 261.63}, 120};  // game over
    case 5: return {{440.0, 0, 0}, 150};            // player 1 scores
    case 6: return {{660.0, 0, 0}, 150};            // player 2 scores
    // Any other id gets one tone rising 20 Hz per id: id 3 gives 260 Hz for 80 ms.
    default: return {{200.0 + 20.0 * id, 0, 0}, 80};
  }
}

std::vector<int16_t> SampleWaves(int id) {
  const SampleTone tone = SampleOf(id);
  return testcontent::Tones(tone.hz, 3, tone.milliseconds, kSampleRate);
}

void AddArchiveMembers(testsupport::ArchiveWriter& archive, uint16_t options) {
  archive.add(kProgramRom, ProgramRom());
  archive.add(kGraphicsRom, GraphicsRom());
  archive.add(kEepromMember, EepromImage(options));
  // There are 39 members, ids 0 to 38, each named with three digits: id 7 becomes Sample007.pcm.
  for (int id = 0; id < 39; ++id) {
    char name[24];  // room for any int, so the name is never cut
    std::snprintf(name, sizeof name, "Sample%03d.pcm", id);
    archive.add(name, testcontent::PcmBytes(SampleWaves(id)));
  }
}

}  // namespace zoff
