// Fixture of TIVVERY's tests: the 68000 board fixture with the archive
// "Tivvery.sr" (the test program of our own, or a damaged copy).
#pragma once
#include "board68_fixture.h"

namespace tivvery_test {

constexpr int kTivvery = 20;
using board68test::pictureHash;
using board68test::writePicture;

// The archive's members, to be changed by a test before it boots.
testsupport::ArchiveWriter standardArchive();

class TivveryTest : public board68test::Board68Test {
protected:
  TivveryTest();
  using Board68Test::writeArchive;
  void writeArchive() { writeArchive(standardArchive()); }
};

}  // namespace tivvery_test
