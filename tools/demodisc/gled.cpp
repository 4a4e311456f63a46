// GLEDDO's archive: its test program, graphics ROMs, EEPROM image and samples.
#include "demo_disc.h"
#include "gled_content.h"

DEMO_DISC_CONTENT(gled) { gled::AddArchiveMembers(disc.archive("Gled.sr")); }
