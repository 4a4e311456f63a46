// Fixture of HOLMG's tests: the 68000 board fixture with the archive
// "Holmg.sr" (the test program of our own in every ROM set).
#pragma once
#include "board68_fixture.h"

namespace holmg_test {

constexpr int kHolmg = 16;
using board68test::pictureHash;
using board68test::writePicture;

testsupport::ArchiveWriter standardArchive();

// Pad bits.
constexpr uint32_t kStart = 0x10, kSelect = 0x1, kUp = 0x40, kDown = 0x80, kLeft = 0x100, kRight = 0x200;
constexpr uint32_t kCross = 0x40000, kCircle = 0x80000, kTriangle = 0x100000;

class HolmgTest : public board68test::Board68Test {
protected:
  HolmgTest();
  using Board68Test::writeArchive;
  void writeArchive() { writeArchive(standardArchive()); }
  // Boots with the maximum-players option `players` (2 or 4).
  std::string bootWithPlayers(int players);
};

}  // namespace holmg_test
