// ZOFF's archive: its test program, graphics ROM, EEPROM image and samples.
#include "demo_disc.h"
#include "zoff_content.h"

DEMO_DISC_CONTENT(zoff) { zoff::AddArchiveMembers(disc.archive("ZOFF.sr")); }
