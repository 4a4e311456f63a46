// HOLMG's test program and the other members of its archive "Holmg.sr", all
// our own: the program ROM of each ROM set built from the program in this
// folder, the tile ROM (play-field patterns and the players' ball), the alpha
// ROM (a font), the factory EEPROM images and a sample for every member the
// sample table names.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {
class ArchiveWriter;
}

namespace holmg {

std::vector<uint8_t> ProgramRom(int set);  // the set's program ROM member
std::vector<uint8_t> TileRom();            // "pfmobrom.hlm"
std::vector<uint8_t> AlphaRom();           // "anrom.hlm"
std::vector<uint8_t> EepromImage();        // "EEROM.hlm" and "EEROM.hlx"

// The samples the program plays: sound id, tones and length of each tone.
struct SampleTone {
  int id;
  double hz[3];
  int milliseconds;
};
extern const SampleTone kPlayedSamples[6];
constexpr int kSampleRate = 22050;
// The option word of the factory EEPROM image.
constexpr uint16_t kFactoryOptions = 0x408F;

void AddArchiveMembers(testsupport::ArchiveWriter& archive);

}  // namespace holmg
