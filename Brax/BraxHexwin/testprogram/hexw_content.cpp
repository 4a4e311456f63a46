#include "hexw_content.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "SampleTables.h"
#include "archive_writer.h"
#include "family_a.h"
#include "hexw_board.h"
#include "test_content.h"

extern "C" const unsigned char hexw_program_image[], hexw_program_image_end[];

namespace hexw {

namespace {
uint8_t& pixel(std::vector<uint8_t>& rom, int tile, int x, int y) {
  return rom[size_t(tile) * 64 + size_t(y) * 8 + size_t(x)];
}
}  // namespace

std::vector<uint8_t> ProgramRom() {
  std::vector<uint8_t> rom(kProgramRomBytes, 0);
  const size_t size = std::min(size_t(hexw_program_image_end - hexw_program_image), rom.size());
  std::memcpy(rom.data(), hexw_program_image, size);
  return rom;
}

std::vector<uint8_t> AlphaRom() { return testcontent::FontRom(kAlphaRomBytes); }

// Tile 1: sky, lighter towards the bottom of the tile; tile 2: a hill's slope.
std::vector<uint8_t> TrackRom() {
  std::vector<uint8_t> rom(kTrackRomBytes, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      pixel(rom, 1, x, y) = uint8_t(4 + y);
      pixel(rom, 2, x, y) = uint8_t(x + y >= 7 ? 10 + ((x ^ y) & 3) : 2);
    }
  return rom;
}

// Tiles 512 asphalt, 513 a lane mark, 514 grass (numbered from 512 here).
std::vector<uint8_t> PlayfieldRom() {
  std::vector<uint8_t> rom(kPlayfieldRomBytes, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      pixel(rom, 0, x, y) = uint8_t(6 + ((x * 3 + y * 5) & 3));
      pixel(rom, 1, x, y) = uint8_t(x >= 2 && x <= 5 ? 15 : 6);
      pixel(rom, 2, x, y) = uint8_t(8 + ((x * 7 + y * 3) % 5));
    }
  return rom;
}

// The car: two strips of two tiles (16 x 16), a body of shades 3-7 with
// wheels of colour 1 and a windscreen of colour 2.
std::vector<uint8_t> ObjectRom() {
  std::vector<uint8_t> rom(kObjectRomBytes, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool wheel = (x < 2 || x > 13) && ((y >= 2 && y <= 5) || (y >= 10 && y <= 13));
      const bool body = x >= 2 && x <= 13 && y >= 1 && y <= 14;
      const bool screen = x >= 4 && x <= 11 && y >= 3 && y <= 5;
      const uint8_t v = wheel ? 1 : screen ? 2 : body ? uint8_t(3 + (x + y) % 5) : 0;
      pixel(rom, 0x100 + (x / 8) * 2 + y / 8, x % 8, y % 8) = v;
    }
  return rom;
}

std::vector<uint8_t> EepromImage() {
  uint8_t decoded[family_a::kEepromRecords * 10] = {};
  decoded[family_a::kFactoryOffset] = uint8_t(family_a::kFactoryWord >> 8);
  decoded[family_a::kFactoryOffset + 1] = uint8_t(family_a::kFactoryWord);
  decoded[family_a::kOptionOffset] = uint8_t(kImageOptions >> 8);
  decoded[family_a::kOptionOffset + 1] = uint8_t(kImageOptions);
  return testcontent::EepromImage(decoded, family_a::kEepromRecords);
}

void AddArchiveMembers(testsupport::ArchiveWriter& archive) {
  archive.add(kProgramRom, ProgramRom());
  archive.add(kEepromMember, EepromImage());
  archive.add(kAlphaRom, AlphaRom());
  archive.add(kTrackRom, TrackRom());
  archive.add(kPlayfieldRom, PlayfieldRom());
  archive.add(kObjectRom, ObjectRom());
  // Every member of the sample table: the engine's a steady tone of whole
  // cycles (it loops), the others a short quiet blip each.
  std::set<std::string> added;
  const s_data* table = HexwSoundTable();
  for (int i = 0; table[i].id >= 0; ++i) {
    const s_data& record = table[i];
    if (!record.file.name || std::strcmp(record.file.name, "NOT_a_file") == 0) continue;
    if (!added.insert(record.file.name).second) continue;
    if (record.id >= 230 && record.id <= 237) {
      const double hz = kEngineHz[record.id - 230];
      std::vector<int16_t> tone(static_cast<size_t>(kEngineRate));  // one second: whole cycles
      for (size_t n = 0; n < tone.size(); ++n)
        tone[n] = int16_t(8000.0 * std::sin(2.0 * M_PI * hz * double(n) / kEngineRate));
      archive.add(record.file.name, testcontent::PcmBytes(tone), 1, kEngineRate, 16);
      continue;
    }
    const double blip = 300.0 + 5.0 * record.id;
    archive.add(record.file.name, testcontent::PcmBytes(testcontent::Tones(&blip, 1, 30, 22050, 1500.0)), 1, 22050,
                16);
  }
}

}  // namespace hexw
