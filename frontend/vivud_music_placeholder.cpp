// The bonus-page music of the programs other than VIVUD: a one-byte
// placeholder, which the menu-sound mixer ignores (no "data" chunk).
//
// It is the only thing in this unit, so a program takes it from the front-end
// library only when nothing else defines VivudSoundBG: VIVUD links its real
// music (the vivud_music objects) ahead of the library.
#include "menu_sounds.h"

const int32_t VivudSoundBGBytes = 1;
const uint8_t VivudSoundBG[1] = {0};
