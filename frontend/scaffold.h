// SCAFFOLDING: stand-ins for the sample-board units that the game switch
// calls. They carry the real names and signatures and do the least (no
// samples). The board issues replace them: delete the stand-in here when its
// real definition lands.
#pragma once

// WAV samples of the sound boards of games 8 and 12.
void LoadFrane2Sounds();
void LoadSkelmorSounds();
void StopSkelmorSounds();
