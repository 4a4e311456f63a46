/*
 * Builds the standard archive from the program's members, and boots the board fixture for game 16
 * with the default options and a chosen player count.
 */
#include "holmg_fixture.h"

#include <cstring>

#include "game_table.h"
#include "holmg_content.h"
#include "holmg_program.h"

namespace holmg_test {

testsupport::ArchiveWriter standardArchive() {
  testsupport::ArchiveWriter archive;
  holmg::AddArchiveMembers(archive);
  return archive;
}

HolmgTest::HolmgTest() : Board68Test(kHolmg, "Holmg.sr", HolmgPowerOn) {}

// Only option byte 0, the maximum players, is replaced; every other byte keeps its default.
std::string HolmgTest::bootWithPlayers(int players) {
  unsigned char settings[kGameSettingsSize];
  std::memcpy(settings, DefaultDifficulty[kHolmg], sizeof settings);
  settings[0] = uint8_t(players);
  return boot(settings);
}

}  // namespace holmg_test
