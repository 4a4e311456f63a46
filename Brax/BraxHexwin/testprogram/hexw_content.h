// HEXW's test program and the other members of its archive "Hexwin.sr", all
// our own: the program ROM built from the program in this folder, the alpha
// ROM (a font), the two play-field ROMs (sky, hills, grass, road and lane
// tiles), the motion-object ROM (the car), the factory EEPROM image and a
// sample for every member the sample table names (the engine's steady tones).
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {
class ArchiveWriter;
}

namespace hexw {

std::vector<uint8_t> ProgramRom();    // "fixedcpu.hxw"
std::vector<uint8_t> AlphaRom();      // "anrom.hxw"
std::vector<uint8_t> TrackRom();      // "traksix2.hxw": play-field tiles 0-511
std::vector<uint8_t> PlayfieldRom();  // "pfrom.hxw": play-field tiles 512 and up
std::vector<uint8_t> ObjectRom();     // "mobrom.hxw"
std::vector<uint8_t> EepromImage();   // "EEROM.hxw"

// The engine samples' tones (ids 230 to 237) at their own rate.
constexpr int kEngineRate = 11025;
constexpr double kEngineHz[8] = {150.0, 200.0, 250.0, 300.0, 200.0, 250.0, 300.0, 350.0};
// The option word of the factory EEPROM image.
constexpr uint16_t kImageOptions = 0x0072;

void AddArchiveMembers(testsupport::ArchiveWriter& archive);

}  // namespace hexw
