// GRAS's archive: its test program, tile and alpha ROMs, EEPROM image and
// samples.
#include "demo_disc.h"
#include "gras_content.h"

DEMO_DISC_CONTENT(gras) { gras::AddArchiveMembers(disc.archive("Gras.sr")); }
