// GLEDDO's tests: the program at power-on, its archive "Gled.sr" on the disc
// (the test program of our own unless a test changes it), switched in
// through the game interface.
#pragma once
#include "archive_writer.h"
#include "board68_fixture.h"
#include "gled_content.h"
#include "gled_program.h"

namespace gled_test {

constexpr int kGleddo = 18;

inline testsupport::ArchiveWriter standardArchive() {
  testsupport::ArchiveWriter archive;
  gled::AddArchiveMembers(archive);
  return archive;
}

class GledTest : public board68test::Board68Test {
protected:
  GledTest() : Board68Test(kGleddo, "Gled.sr", GleddoPowerOn) {}
  void writeArchive(const testsupport::ArchiveWriter& archive) { Board68Test::writeArchive(archive); }
  void writeArchive() { writeArchive(standardArchive()); }
};

}  // namespace gled_test
