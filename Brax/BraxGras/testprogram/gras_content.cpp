/*
 * Builds the test archive's ROMs, EEPROM image and samples from generated data. These are the
 * embedded program image, patterned tiles for each play-field bank plus a tank, letter glyphs, and
 * a decoded EEPROM with the factory and option words. Each distinct sample name in the sound table
 * also gets one tone file.
 */
#include "gras_content.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "SampleTables.h"
#include "archive_writer.h"
#include "gras_board.h"
#include "test_content.h"

extern "C" const unsigned char gras_program_image[], gras_program_image_end[];

namespace gras {

// These sound ids get their own tones in place of the default blip: up to three frequencies and a
// length in milliseconds.
const SampleTone kPlayedSamples[6] = {
    {48, {587.33, 0, 0}, 150}, {49, {698.46, 0, 0}, 150},           {78, {330.0, 0, 0}, 100},
    {79, {392.0, 0, 0}, 100},  {24, {523.25, 659.25, 783.99}, 150}, {55, {392.0, 261.63, 0}, 150},
};

std::vector<uint8_t> ProgramRom() {
  std::vector<uint8_t> rom(kProgramRomBytes, 0);
  // An image longer than the ROM is cut; a shorter one leaves zeros after it.
  const size_t size = std::min(size_t(gras_program_image_end - gras_program_image), rom.size());
  std::memcpy(rom.data(), gras_program_image, size);
  return rom;
}

// Tiles 1-4 of each tile bank (offsets 0x1000 apart): four patterns, each
// bank its own; tiles 0x5800-0x5803 the tank (16 x 16, a rim of pixel 1
// around a body of colours 2-15 with a gun barrel upward), 0x5804-0x5807 the
// tank with its barrel to the right.
std::vector<uint8_t> TileRom() {
  std::vector<uint8_t> rom(kTileRomBytes, 0);
  // Each tile is 64 bytes: 8 rows of 8 pixels, one row after another.
  auto pixel = [&](int tile, int x, int y) -> uint8_t& { return rom[size_t(tile) * 64 + size_t(y) * 8 + size_t(x)]; };
  for (int bank = 0; bank < 6; ++bank)
    for (int t = 1; t <= 4; ++t)
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          int v;
          switch (bank) {
            case 0: v = ((x ^ y) & (t + 1)) ? 12 : 5; break;
            case 1: v = (y % 4 == 0) ? 15 : 3 + t; break;                // stripes
            case 5: v = (x % 4 == 0) ? 14 : 2 + t; break;                // bars
            // Banks 2 to 4 put colour 13 on every diagonal where x + y + t is a multiple of bank +
            // 2.
            default: v = ((x + y + t) % (bank + 2) == 0) ? 13 : 4; break;
          }
          pixel(bank * 0x1000 + t, x, y) = uint8_t(v);
        }
  for (int variant = 0; variant < 2; ++variant)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Apart from the barrel, columns and rows 0 and 15 stay 0.
        const bool rim = x == 1 || x == 14 || y == 1 || y == 14;
        const bool body = x > 1 && x < 14 && y > 1 && y < 14;
        const bool barrel = variant == 0 ? (x >= 7 && x <= 8 && y < 8) : (y >= 7 && y <= 8 && x >= 8);
        int v = 0;
        if (rim) v = 1;
        if (body) v = 2 + testcontent::BallShade(x - 2, y - 2, 12) * 12 / 15;
        if (barrel) v = 15;
        // The 16 × 16 image splits into four tiles: top left, top right, bottom left, bottom
        // right. Pixel (10, 3) of variant 0 goes to tile 0x5801 at x 2, y 3.
        pixel(0x5800 + 4 * variant + (y / 8) * 2 + x / 8, x % 8, y % 8) = uint8_t(v);
      }
  return rom;
}

std::vector<uint8_t> AlphaRom() {
  std::vector<uint8_t> rom(kAlphaRomBytes, 0);
  // Each glyph's tile number is its character code.
  for (int c = ' '; c <= 'Z'; ++c) testcontent::GlyphTile(rom.data() + c * 64, char(c), 1);
  return rom;
}

std::vector<uint8_t> EepromImage() {
  // Two decoded records of 10 bytes each, with words stored high byte first.
  uint8_t decoded[2 * 10] = {};
  decoded[kFactoryOffset] = uint8_t(kFactoryWord >> 8);
  decoded[kFactoryOffset + 1] = uint8_t(kFactoryWord);
  decoded[kOptionOffset] = uint8_t(kFactoryOptions >> 8);
  decoded[kOptionOffset + 1] = uint8_t(kFactoryOptions);
  return testcontent::EepromImage(decoded, kDecodedRecords);
}

void AddArchiveMembers(testsupport::ArchiveWriter& archive) {
  archive.add(kProgramRom, ProgramRom());
  archive.add(kEepromImage, EepromImage());
  archive.add(kTileRom, TileRom());
  archive.add(kAlphaRom, AlphaRom());
  std::set<std::string> added;
  const s_data* table = GrasSoundTable();
  // The table ends at the first negative id.
  for (int i = 0; table[i].id >= 0; ++i) {
    const s_data& record = table[i];
    // No member: no file, a sound id in the file field, or the default record.
    if (!record.file.name || record.action == 0) continue;
    // A file name shared by several records is written once, from its first record.
    if (!added.insert(record.file.name).second) continue;
    // By default each file gets a 20 ms blip at 200 + 4 × id Hz; id 48 instead gets 587.33 Hz for
    // 150 ms.
    const double blip = 200.0 + 4.0 * record.id;
    std::vector<int16_t> samples = testcontent::Tones(&blip, 1, 20, kSampleRate, 1500.0);
    for (const SampleTone& tone : kPlayedSamples)
      if (tone.id == record.id) samples = testcontent::Tones(tone.hz, 3, tone.milliseconds, kSampleRate);
    archive.add(record.file.name, testcontent::PcmBytes(samples), 1, kSampleRate, 16);
  }
}

}  // namespace gras
