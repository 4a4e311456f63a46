// The board programs hold no sample boards: their game switch never loads
// the WAV samples of games 8 and 12 (thisProgram.loadsSampleBoards is
// false); these empty loaders answer the calls it is built with.
#include "game_interface.h"

void LoadFrane2Sounds() {}
void LoadSkelmorSounds() {}
