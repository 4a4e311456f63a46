/*
 * Builds the standard "Gras.sr" archive from the test program's members and ties GRAS's board
 * fixture to it.
 */
#include "gras_fixture.h"

#include "gras_content.h"
#include "gras_program.h"

namespace gras_test {

testsupport::ArchiveWriter standardArchive() {
  testsupport::ArchiveWriter archive;
  gras::AddArchiveMembers(archive);
  return archive;
}

GrasTest::GrasTest() : Board68Test(kGras, "Gras.sr", GrasPowerOn) {}

}  // namespace gras_test
