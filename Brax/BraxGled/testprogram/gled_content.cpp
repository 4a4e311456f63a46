/*
 * Builds every member of the test archive as byte vectors. The program ROM is the linked program
 * image padded with zeros, and the three graphics ROMs hold a few hand-drawn 8 x 8 tiles of one
 * byte a pixel. The EEPROM image holds the given option word. AddArchiveMembers stores each of
 * these under its member name and adds the table's samples.
 */
#include "gled_content.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SampleTables.h"
#include "archive_writer.h"
#include "family_a.h"
#include "gled_board.h"
#include "test_content.h"

extern "C" const unsigned char gled_program_image[], gled_program_image_end[];

namespace gled {

const SampleTone kPlayedSamples[3] = {
    {31, {523.25, 659.25, 783.99}, 90},  // a round starts
    {32, {880.0, 0, 0}, 60},             // the ball bounces
    {34, {392.0, 311.13, 261.63}, 120},  // the round is over
};

std::vector<uint8_t> ProgramRom() {
  std::vector<uint8_t> rom(kProgramRomBytes, 0);
  // An image longer than the ROM is cut to its size; a shorter one leaves the rest zero.
  const size_t size = std::min(size_t(gled_program_image_end - gled_program_image), rom.size());
  std::memcpy(rom.data(), gled_program_image, size);
  return rom;
}

// Tile n shows character n (ink 1).
std::vector<uint8_t> AlphaRom() {
  std::vector<uint8_t> rom(kAlphaRomBytes, 0);
  // Only ' ' to 'Z' are drawn, at byte c * 64; every other tile stays blank.
  for (int c = ' '; c <= 'Z'; ++c) testcontent::GlyphTile(rom.data() + c * 64, char(c), 1);
  return rom;
}

// Tile 1 grass (pixels 1 and 2), tile 2 a hedge (1 to 3), tile 3 an arrow
// pointing right (1), so a flipped one points left.
std::vector<uint8_t> FieldRom() {
  std::vector<uint8_t> rom(kFieldRomBytes, 0);
  auto pixel = [&](int tile, int x, int y) -> uint8_t& { return rom[size_t(tile) * 64 + size_t(y) * 8 + size_t(x)]; };
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      pixel(1, x, y) = uint8_t(((x + 2 * y) % 5) == 0 ? 2 : 1);
      pixel(2, x, y) = uint8_t(1 + (x * 3 + y * 5) % 3);
      const int dy = y < 4 ? 3 - y : y - 4;
      // The shaft is rows 3-4 for x 0-4; the head narrows as dy grows, e.g. y = 0 gives dy = 3, so
      // only x = 4 is set.
      pixel(3, x, y) = uint8_t((y >= 3 && y <= 4 && x < 5) || (x >= 4 && x - 4 <= 3 - dy) ? 1 : 0);
    }
  return rom;
}

// Codes 1-2 the marker (a shaded gem 8 x 16), 4-7 the bush (a blob 8 x 32
// that is a covered object: only its shape counts), 8 the ball.
std::vector<uint8_t> ObjectRom() {
  std::vector<uint8_t> rom(kObjectRomBytes, 0);
  auto pixel = [&](int code, int x, int y) -> uint8_t& {
    // Line y lies in tile code + y / 8, so the 16-line marker fills codes 1 and 2 and the 32-line
    // bush codes 4 to 7.
    return rom[size_t(code + y / 8) * 64 + size_t(y % 8) * 8 + size_t(x)];
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const int half = y < 8 ? y : 15 - y;  // widening, then narrowing
      // Row 0 has half 0, so |2x - 7| <= 1 sets only x = 3 and 4. The shade falls with y and x and
      // is clamped to 1-15.
      if (std::abs(2 * x - 7) <= 2 * half + 1) pixel(1, x, y) = uint8_t(std::clamp(15 - y + (7 - x) / 2, 1, 15));
    }
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 8; ++x) {
      const double dx = x - 3.5, dy = (y - 15.5) / 4.0;
      // An ellipse stretched fourfold in y: dx up to about 4, 16 lines either way of 15.5.
      if (dx * dx + dy * dy < 16.5) pixel(4, x, y) = 1;
    }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixel(8, x, y) = uint8_t(testcontent::BallShade(x, y, 8));
  return rom;
}

std::vector<uint8_t> EepromImage(uint16_t options) {
  // Two decoded 10-byte records, with the option and factory words big-endian.
  uint8_t decoded[20] = {};
  decoded[family_a::kOptionOffset] = uint8_t(options >> 8);
  decoded[family_a::kOptionOffset + 1] = uint8_t(options);
  decoded[family_a::kFactoryOffset] = uint8_t(family_a::kFactoryWord >> 8);
  decoded[family_a::kFactoryOffset + 1] = uint8_t(family_a::kFactoryWord);
  decoded[19] = kFactoryByte;
  return testcontent::EepromImage(decoded, family_a::kEepromRecords);
}

void AddArchiveMembers(testsupport::ArchiveWriter& archive, uint16_t options) {
  archive.add(kProgramRom, ProgramRom());
  archive.add(kAlphaRom, AlphaRom());
  archive.add(kFieldRom, FieldRom());
  archive.add(kObjectRom, ObjectRom());
  archive.add(kEepromMember, EepromImage(options));
  // A sound id found in kPlayedSamples gets its three tones at the listed length.
  testcontent::AddTableSamples(archive, GleddoSoundTable(), kSampleRate, [](int id, std::vector<int16_t>& samples) {
    for (const SampleTone& tone : kPlayedSamples)
      if (tone.id == id) samples = testcontent::Tones(tone.hz, 3, tone.milliseconds, kSampleRate);
  });
}

}  // namespace gled
