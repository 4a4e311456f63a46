// TIVVERY's archive: its test program, sprite ROM, EEPROM image and samples.
#include "demo_disc.h"
#include "tivvery_content.h"

DEMO_DISC_CONTENT(tivvery) { tivvery::AddArchiveMembers(disc.archive("Tivvery.sr")); }
