// Fixture of TIVVERY's tests: the program's objects at power-on, a disc with
// the archive "Tivvery.sr" (the test program of our own, or a damaged copy),
// the game switched in through the game interface, and small 68000 programs
// placed straight into the address-space image.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "board_fixture.h"
#include "tivvery_program.h"

namespace tivvery_test {

constexpr int kTivvery = 20;

// The archive's members, to be changed by a test before it boots.
testsupport::ArchiveWriter standardArchive();

class TivveryTest : public BoardProgramTest {
protected:
  TivveryTest() : BoardProgramTest(kTivvery, "Tivvery.sr", TivveryPowerOn) {}
  using BoardProgramTest::writeArchive;
  void writeArchive() { writeArchive(standardArchive()); }
  // Draws the game into a 16-bit surface of kWidth x kHeight pixels.
  void draw();
  // Runs the instruction at MPC through the core's table (no slice end).
  static int step();

  static constexpr int kWidth = 1024, kHeight = 512;
  std::vector<uint16_t> surface = std::vector<uint16_t>(size_t(kWidth) * kHeight, 0);
};

// FNV-1a of the 336 x 240 game picture at the top left of the surface.
uint32_t pictureHash(const std::vector<uint16_t>& surface, int pitch);
// Writes the picture as a PNG (to look at it before recording a hash).
void writePicture(const std::vector<uint16_t>& surface, int pitch, const std::string& path);

}  // namespace tivvery_test
