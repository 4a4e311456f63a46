// HEXW's archive: its test program, graphics ROMs, EEPROM image and samples.
#include "demo_disc.h"
#include "hexw_content.h"

DEMO_DISC_CONTENT(hexw) { hexw::AddArchiveMembers(disc.archive("Hexwin.sr")); }
