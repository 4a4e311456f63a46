// HEXW's values on board family A (family_a.h) and its archive members.
#pragma once
#include <cstdint>

namespace hexw {

constexpr uint32_t kRasterStatus = 0x2E0001;   // polled by the raster-interrupt handler
constexpr uint32_t kGameState = 0x400B94;      // 4 to 6: a player is in play
constexpr uint32_t kEepromWork = 0x401E4C;
constexpr uint32_t kHighScores = 0x401E6A;
constexpr int kHighScoreBytes = 50;
constexpr uint32_t kAlphaPalette = 0xB00000;     // 4 banks of 4
constexpr uint32_t kSpritePalette = 0xB00200;    // 8 banks of 16
constexpr uint32_t kPlayfieldPalette = 0xB00400; // 16 banks of 16

constexpr const char* kProgramRom = "fixedcpu.hxw";
constexpr uint32_t kProgramRomBytes = 0xC0000;
constexpr const char* kEepromMember = "EEROM.hxw";
constexpr const char* kAlphaRom = "anrom.hxw";
constexpr uint32_t kAlphaRomBytes = 0x8000;
constexpr const char* kTrackRom = "traksix2.hxw";  // play-field tiles 0 to 511
constexpr uint32_t kTrackRomBytes = 0x8000;
constexpr const char* kPlayfieldRom = "pfrom.hxw";  // play-field tiles 512 and up
constexpr uint32_t kPlayfieldRomBytes = 0x38000;
constexpr uint32_t kPlayfieldStoreBytes = kTrackRomBytes + kPlayfieldRomBytes;
constexpr const char* kObjectRom = "mobrom.hxw";
constexpr uint32_t kObjectRomBytes = 0x180000;

constexpr int kChipType = 4;
constexpr uint16_t kDefaultOptions = 114;
constexpr uint16_t kFactoryOptions = 99;
// Analog input of the pedal; trackball input 0's x byte is the wheel.
constexpr int kPedalInput = 2;

}  // namespace hexw
