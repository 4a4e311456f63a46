#include "holmg_content.h"

#include <cmath>
#include <cstring>

#include "SampleTables.h"
#include "archive_writer.h"
#include "holmg_board.h"
#include "test_content.h"

extern "C" const unsigned char holmg_program0_image[], holmg_program0_image_end[];
extern "C" const unsigned char holmg_program1_image[], holmg_program1_image_end[];
extern "C" const unsigned char holmg_program2_image[], holmg_program2_image_end[];

namespace holmg {

const SampleTone kPlayedSamples[6] = {
    {9, {523.25, 0, 0}, 150},  {10, {659.25, 0, 0}, 150},           {11, {783.99, 0, 0}, 150},
    {12, {987.77, 0, 0}, 150}, {13, {392.0, 587.33, 0}, 100}, {14, {440.0, 330.0, 220.0}, 120},
};

std::vector<uint8_t> ProgramRom(int set) {
  const unsigned char* begin[kRomSets] = {holmg_program0_image, holmg_program1_image, holmg_program2_image};
  const unsigned char* end[kRomSets] = {holmg_program0_image_end, holmg_program1_image_end, holmg_program2_image_end};
  std::vector<uint8_t> rom(kProgramRomBytes, 0);
  const size_t size = std::min(size_t(end[set] - begin[set]), rom.size());
  std::memcpy(rom.data(), begin[set], size);
  return rom;
}

// Tiles 1 to 4: four patterns of shades 1-15; tiles 0x800-0x803: the ball,
// 16 x 16 in two rows of two tiles: a rim of pixel 1 (the play field shows
// through it) around a shaded disc of colours 2-15.
std::vector<uint8_t> TileRom() {
  std::vector<uint8_t> rom(kTileRomBytes, 0);
  auto pixel = [&](int tile, int x, int y) -> uint8_t& { return rom[size_t(tile) * 64 + size_t(y) * 8 + size_t(x)]; };
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      pixel(1, x, y) = uint8_t(((x ^ y) & 4) ? 12 : 6);
      pixel(2, x, y) = uint8_t(y == 0 || x == 0 ? 15 : 8);
      pixel(3, x, y) = uint8_t(2 + ((x + y) & 7));
      pixel(4, x, y) = uint8_t((x == y || x == 7 - y) ? 14 : 4);
    }
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double dx = x - 7.5, dy = y - 7.5, d = std::sqrt(dx * dx + dy * dy);
      if (d > 7.9) continue;
      const double hx = x - 5.0, hy = y - 5.0;
      const int shade = std::max(2, 15 - int(std::sqrt(hx * hx + hy * hy) * 1.4));
      pixel(0x800 + (y / 8) * 2 + x / 8, x % 8, y % 8) = uint8_t(d > 5.5 ? 1 : shade);
    }
  return rom;
}

// Tile n shows character n (ink 1).
std::vector<uint8_t> AlphaRom() {
  std::vector<uint8_t> rom(kAlphaRomBytes, 0);
  for (int c = ' '; c <= 'Z'; ++c) testcontent::GlyphTile(rom.data() + c * 64, char(c), 1);
  return rom;
}

// Records 0 and 1 with the factory word and the option word.
std::vector<uint8_t> EepromImage() {
  uint8_t decoded[kDecodedBytes] = {};
  decoded[kFactoryOffset] = uint8_t(kFactoryWord >> 8);
  decoded[kFactoryOffset + 1] = uint8_t(kFactoryWord);
  decoded[kOptionOffset] = uint8_t(kFactoryOptions >> 8);
  decoded[kOptionOffset + 1] = uint8_t(kFactoryOptions);
  return testcontent::EepromImage(decoded, kDecodedRecords);
}

void AddArchiveMembers(testsupport::ArchiveWriter& archive) {
  for (int set = 0; set < kRomSets; ++set) archive.add(kRomSet[set].programRom, ProgramRom(set));
  archive.add("EEROM.hlm", EepromImage());
  archive.add("EEROM.hlx", EepromImage());
  archive.add(kTileRom, TileRom());
  archive.add(kAlphaRom, AlphaRom());
  // Every member of the sample table: the played ones their tones, the
  // others a short quiet blip each.
  testcontent::AddTableSamples(archive, HolmgSoundTable(), kSampleRate, [](int id, std::vector<int16_t>& samples) {
    for (const SampleTone& tone : kPlayedSamples)
      if (tone.id == id) samples = testcontent::Tones(tone.hz, 3, tone.milliseconds, kSampleRate);
  });
}

}  // namespace holmg
