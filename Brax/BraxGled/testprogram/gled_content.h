// GLEDDO's test program and the other members of its archive "Gled.sr", all
// our own: the program ROM built from the program in this folder, the alpha
// ROM (a font), the play-field ROM (grass, hedge and sign tiles), the
// motion-object ROM (marker, bush and ball), the factory EEPROM image and a
// sample for every member the sample table names.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {
class ArchiveWriter;
}

namespace gled {

std::vector<uint8_t> ProgramRom();   // "fixedcpu.gld"
std::vector<uint8_t> AlphaRom();     // "anrom.gld"
std::vector<uint8_t> FieldRom();     // "pfrom.gld"
std::vector<uint8_t> ObjectRom();    // "mobrom.gld"
std::vector<uint8_t> EepromImage(uint16_t options);  // "EEROM.gld"

// The program's default option word (in its ROM): free play, difficulty 2.
constexpr uint16_t kFactoryOptions = 0x0082;
// The ROM's byte for EEPROM byte 19.
constexpr uint8_t kFactoryByte = 0x5A;

// The samples the program plays: sound id, tones and length of each tone.
struct SampleTone {
  int id;
  double hz[3];
  int milliseconds;
};
extern const SampleTone kPlayedSamples[3];
constexpr int kSampleRate = 22050;

// Every member into the archive; the EEPROM with the program's factory
// options unless given.
void AddArchiveMembers(testsupport::ArchiveWriter& archive, uint16_t options = kFactoryOptions);

}  // namespace gled
