/*
 * Builds the standard test archive from the program's archive members and binds the TIVVERY
 * fixture to its board number, archive name and power-on.
 */
#include "tivvery_fixture.h"

#include "tivvery_content.h"
#include "tivvery_program.h"

namespace tivvery_test {

testsupport::ArchiveWriter standardArchive() {
  testsupport::ArchiveWriter archive;
  tivvery::AddArchiveMembers(archive);
  return archive;
}

TivveryTest::TivveryTest() : Board68Test(kTivvery, "Tivvery.sr", TivveryPowerOn) {}

}  // namespace tivvery_test
