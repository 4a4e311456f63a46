// ZOFF's test program and the other members of its archive "ZOFF.sr", all our
// own: the program ROM built from the program in this folder, the graphics
// ROM (glyph, arena and ball tiles in the board's encoding), the factory
// EEPROM image and the 39 raw samples of the sample table.
#pragma once
#include <cstdint>
#include <vector>

#include "zoff_board.h"

namespace testsupport {
class ArchiveWriter;
}

namespace zoff {

std::vector<uint8_t> ProgramRom();   // "fixedcpu.Zof"
std::vector<uint8_t> GraphicsRom();  // "pfrom.Zof"
std::vector<uint8_t> EepromImage(uint16_t options);  // "EEROM.Zof"
// The decoded tiles the graphics ROM holds (12288 tiles of 64 bytes).
std::vector<uint8_t> DecodedTiles();

// Raw samples: 16-bit mono at 7120 Hz (the rate of raw members).
constexpr int kSampleRate = 7120;
// The tone of sample id (0 to 38): the start and game-over tunes have three.
struct SampleTone {
  double hz[3];
  int milliseconds;  // of each tone
};
SampleTone SampleOf(int id);
std::vector<int16_t> SampleWaves(int id);

// Every member into the archive; the EEPROM with the program's factory
// options unless given.
void AddArchiveMembers(testsupport::ArchiveWriter& archive, uint16_t options = kDefaultOptions);

}  // namespace zoff
