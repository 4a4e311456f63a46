#include "tivvery_content.h"

#include <cmath>
#include <cstdio>

#include "EEPROMREC.h"
#include "archive_writer.h"
#include "test_content.h"
#include "tivvery_board.h"

extern "C" const unsigned char tivvery_program_image[], tivvery_program_image_end[];

namespace tivvery {

const SampleTone kSamples[6] = {
    {8, {523.25, 0, 0}, 150},         {9, {659.25, 0, 0}, 150},
    {10, {783.99, 0, 0}, 150},        {11, {392.0, 523.25, 783.99}, 110},
    {12, {440.0, 349.23, 261.63}, 140}, {15, {1046.5, 0, 0}, 80},
};

std::vector<uint8_t> ProgramRom() {
  std::vector<uint8_t> rom(kProgramRomBytes, 0);
  const size_t size = size_t(tivvery_program_image_end - tivvery_program_image);
  for (size_t i = 0; i < size && i < rom.size(); ++i) rom[i] = tivvery_program_image[i];
  return rom;
}

// The ball of every player: a 16 x 16 disc of shades 1 (rim) to 15 (a
// highlight up and to the left), tiles 1 to 4 row by row. A ROM byte holds
// two pixels, inverted.
std::vector<uint8_t> ObjectRom() {
  std::vector<uint8_t> rom(kObjectRomBytes, 0xFF);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int shade = testcontent::BallShade(x, y, 16);
      if (shade == 0) continue;
      const int tile = 1 + (y / 8) * 2 + x / 8;
      const size_t at = size_t(tile) * 32 + size_t(y % 8) * 4 + size_t(x % 8) / 2;
      const uint8_t pixels = uint8_t(~rom[at]);
      const uint8_t set = (x % 2 == 0) ? uint8_t((pixels & 0x0F) | (shade << 4)) : uint8_t((pixels & 0xF0) | shade);
      rom[at] = uint8_t(~set);
    }
  return rom;
}

// The factory contents: the option word 0xC015 (its nibble past the decoded
// area is not kept: difficulty 2, seven battles) and the factory word.
std::vector<uint8_t> EepromImage() {
  uint8_t decoded[kDecodedBytes] = {};
  EEPROMREC::SetOptionWord(decoded, kDecodedBytes, kOptionNibble, 0xC015);
  EEPROMREC::SetOptionWord(decoded, kDecodedBytes, kFactoryNibble, kFactoryWord);
  return testcontent::EepromImage(decoded, kEepromRecords);
}

SampleTone SampleOf(int id) {
  for (const SampleTone& tone : kSamples)
    if (tone.id == id) return tone;
  return SampleTone{id, {220.0 * std::pow(2.0, (id - 3) / 24.0), 0, 0}, 90};
}

void AddArchiveMembers(testsupport::ArchiveWriter& archive) {
  archive.add(kProgramRom, ProgramRom());
  archive.add(kObjectRom, ObjectRom());
  archive.add(kEepromImage, EepromImage());
  for (int id = 3; id <= 119; ++id) {
    const SampleTone tone = SampleOf(id);
    const std::vector<uint8_t> bytes = testcontent::PcmBytes(testcontent::Tones(tone, kSampleRate));
    char name[16];
    std::snprintf(name, sizeof name, "%03d.wav", tone.id);
    archive.add(name, bytes, 1, kSampleRate, 16);
  }
}

}  // namespace tivvery
