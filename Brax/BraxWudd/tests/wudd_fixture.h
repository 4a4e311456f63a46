// Fixture of WUDDLE's tests: the 68000 board fixture with the archive
// "Wudd.sr", the three 8-bit surfaces drawn through UpdateFrame, each with the
// palette and transparency it exported, and the picture they make laid over
// each other.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "board68_fixture.h"
#include "wudd_program.h"

namespace wudd_test {

constexpr int kWuddle = 24;

// The archive's members, to be changed by a test before it boots.
testsupport::ArchiveWriter standardArchive();

// One surface of the front end as UpdateFrame leaves it: its pixels and the
// palette and transparency exported with it.
struct Surface {
  static constexpr int kWidth = 1024, kHeight = 512;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kWidth) * kHeight, 0xEE);
  std::array<uint8_t, 256> red{}, green{}, blue{}, alpha{};
  uint8_t usesPaletteAlpha = 0, surfaceAlpha = 0;
  uint8_t at(int row, int column) const { return pixels[size_t(row) * kWidth + size_t(column)]; }
};

class WuddleTest : public board68test::Board68Test {
protected:
  WuddleTest() : Board68Test(kWuddle, "Wudd.sr", WuddlePowerOn) {}
  using Board68Test::writeArchive;
  void writeArchive() { writeArchive(standardArchive()); }
  // The front end's frame pass over WUDDLE's three 8-bit surfaces: UpdateFrame
  // for surfaces 0, 1 and 2 (in place of the fixture's one 16-bit surface).
  void draw();

  std::array<Surface, 3> surfaces;
};

// FNV-1a of the 384 x 512 turned picture of the three surfaces laid over each
// other (colour 0 of surfaces 1 and 2 showing the ones below), as RGB.
uint32_t pictureHash(const std::array<Surface, 3>& surfaces);
// Writes that picture as a PNG (to look at it before recording a hash).
void writePicture(const std::array<Surface, 3>& surfaces, const std::string& path);

}  // namespace wudd_test
