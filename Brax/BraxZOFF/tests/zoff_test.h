// ZOFF's tests: the program at power-on, its archive "ZOFF.sr" on the disc
// (the test program of our own unless a test changes it), switched in
// through the game interface.
#pragma once
#include "archive_writer.h"
#include "board68_fixture.h"
#include "zoff_content.h"
#include "zoff_program.h"

namespace zoff_test {

constexpr int kZoff = 17;

inline testsupport::ArchiveWriter standardArchive() {
  testsupport::ArchiveWriter archive;
  zoff::AddArchiveMembers(archive);
  return archive;
}

class ZoffTest : public board68test::Board68Test {
protected:
  ZoffTest() : Board68Test(kZoff, "ZOFF.sr", ZoffPowerOn) {}
  void writeArchive(const testsupport::ArchiveWriter& archive) { Board68Test::writeArchive(archive); }
  void writeArchive() { writeArchive(standardArchive()); }
};

}  // namespace zoff_test
