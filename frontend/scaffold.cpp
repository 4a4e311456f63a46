// SCAFFOLDING (see scaffold.h): minimal stand-ins replaced by the
// sample-board units when they land.
#include "scaffold.h"

void LoadFrane2Sounds() {}
void LoadSkelmorSounds() {}
void StopSkelmorSounds() {}
