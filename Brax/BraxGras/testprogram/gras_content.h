// GRAS's test program and the other members of its archive "Gras.sr", all
// our own: the program ROM built from the program in this folder, the tile
// ROM (play-field patterns in several tile banks and the tank), the alpha
// ROM (a font), the factory EEPROM image and a sample for every member the
// sample table names.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {
class ArchiveWriter;
}

namespace gras {

std::vector<uint8_t> ProgramRom();   // "fixedcpu.grs"
std::vector<uint8_t> TileRom();      // "pfmobemu.grs"
std::vector<uint8_t> AlphaRom();     // "anrom.grs"
std::vector<uint8_t> EepromImage();  // "EEROM.grs"

struct SampleTone {
  int id;
  double hz[3];
  int milliseconds;
};
extern const SampleTone kPlayedSamples[6];
constexpr int kSampleRate = 22050;
constexpr uint16_t kFactoryOptions = 0x8AA4;

void AddArchiveMembers(testsupport::ArchiveWriter& archive);

}  // namespace gras
