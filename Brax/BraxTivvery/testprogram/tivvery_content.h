// TIVVERY's test program and the other members of its archive "Tivvery.sr",
// all our own: the 1 MB program ROM built from the program in this folder, the
// sprite ROM with the players' ball, the factory EEPROM image and the samples
// the program's sound commands play.
#pragma once
#include <cstdint>
#include <vector>

#include "test_content.h"

namespace testsupport {
class ArchiveWriter;
}

namespace tivvery {

std::vector<uint8_t> ProgramRom();   // "fixedcpu.Tiv"
std::vector<uint8_t> ObjectRom();    // "mobrom.Tiv"
std::vector<uint8_t> EepromImage();  // "EEROM.Tiv"

// Every id of the sample table has a member "NNN.wav" of its own (the player
// loads them at start); these are the ones the test program plays, the others
// a short tone each. One sample: its sound id, and the tones it plays one
// after the other.
using testcontent::SampleTone;
extern const SampleTone kSamples[6];
constexpr int kSampleRate = 22050;
// The tones of sound id `id` (3 to 119).
SampleTone SampleOf(int id);

// Every member into the archive.
void AddArchiveMembers(testsupport::ArchiveWriter& archive);

}  // namespace tivvery
