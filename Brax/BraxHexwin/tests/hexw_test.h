// HEXW's tests: the program at power-on, its archive "Hexwin.sr" on the disc
// (the test program of our own unless a test changes it), switched in
// through the game interface.
#pragma once
#include "archive_writer.h"
#include "board68_fixture.h"
#include "hexw_content.h"
#include "hexw_program.h"

namespace hexw_test {

constexpr int kHexw = 21;
using board68test::pictureHash;
using board68test::writePicture;

inline testsupport::ArchiveWriter standardArchive() {
  testsupport::ArchiveWriter archive;
  hexw::AddArchiveMembers(archive);
  return archive;
}

// Pad bits.
constexpr uint32_t kStart = 0x10, kSelect = 0x1, kLeft = 0x100, kRight = 0x200;
constexpr uint32_t kCross = 0x40000, kCircle = 0x80000, kTriangle = 0x100000;

class HexwTest : public board68test::Board68Test {
protected:
  HexwTest() : Board68Test(kHexw, "Hexwin.sr", HexwPowerOn) {}
  void writeArchive(const testsupport::ArchiveWriter& archive) { Board68Test::writeArchive(archive); }
  void writeArchive() { writeArchive(standardArchive()); }
};

}  // namespace hexw_test
