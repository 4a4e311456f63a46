// WUDDLE's test program and the other members of its archive "Wudd.sr", all
// our own: the program ROM built from the program in this folder, the alpha
// font, the play-field and motion-object ROMs (drawn upright for the viewer
// and stored as the board keeps them, a quarter turn away), the factory
// EEPROM image and the samples of the sample table.
#pragma once
#include <cstdint>
#include <vector>

#include "test_content.h"

namespace testsupport {
class ArchiveWriter;
}

namespace wudd {

std::vector<uint8_t> ProgramRom();    // "fixedcpu.Wdl"
std::vector<uint8_t> AlphaRom();      // "alpha.Wdl"
std::vector<uint8_t> PlayfieldRom();  // "pfrom.Wdl"
std::vector<uint8_t> ObjectRom();     // "mobrom.Wdl"
std::vector<uint8_t> EepromImage();   // "EEROM.Wdl": the option records, the rest erased

// Planar ROM bytes of tiles of 4-bit pixels (the inverse of the board's
// decoders): `side` x `side` tiles, row by row; the low two bits of each
// pixel go to `a`, the high two to `b` (when given).
void EncodePlanar(const uint8_t* pixels, int tiles, int side, uint8_t* a, uint8_t* b);

// The sample the test program's sound commands play: its tones one after the
// other (0 ends the list) and how long each lasts.
using testcontent::SampleTone;
extern const SampleTone kSamples[7];
constexpr int kSampleRate = 22050;
// The tones of sound id `id`: its entry in kSamples, else a short quiet tone.
SampleTone SampleOf(int id);

// Every member into the archive.
void AddArchiveMembers(testsupport::ArchiveWriter& archive);

}  // namespace wudd
