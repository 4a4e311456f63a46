// HOLMG's archive: its test program in every ROM set, tile and alpha ROMs,
// EEPROM images and samples.
#include "demo_disc.h"
#include "holmg_content.h"

DEMO_DISC_CONTENT(holmg) { holmg::AddArchiveMembers(disc.archive("Holmg.sr")); }
