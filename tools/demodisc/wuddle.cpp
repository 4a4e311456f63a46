// WUDDLE's archive: its test program, graphics ROMs, EEPROM image and samples.
#include "demo_disc.h"
#include "wudd_content.h"

DEMO_DISC_CONTENT(wuddle) { wudd::AddArchiveMembers(disc.archive("Wudd.sr")); }
