// Fixture of GRAS's tests: the 68000 board fixture with the archive
// "Gras.sr" (the test program of our own).
#pragma once
#include "board68_fixture.h"

namespace gras_test {

constexpr int kGras = 25;
using board68test::pictureHash;
using board68test::writePicture;

testsupport::ArchiveWriter standardArchive();

constexpr uint32_t kStart = 0x10, kSelect = 0x1, kUp = 0x40, kDown = 0x80, kLeft = 0x100, kRight = 0x200;
constexpr uint32_t kCross = 0x40000, kCircle = 0x80000;
// The sticks drive the treads (left stick the left tread, right stick the right).
constexpr uint32_t kLeftStickUp = 0x400, kRightStickUp = 0x4000;

class GrasTest : public board68test::Board68Test {
protected:
  GrasTest();
  using Board68Test::writeArchive;
  void writeArchive() { writeArchive(standardArchive()); }
};

}  // namespace gras_test
