// The bonus-page music of the programs other than VIVUD: a one-byte
// placeholder, which the menu-sound mixer ignores (no "data" chunk).
#include "menu_sounds.h"

const int32_t VivudSoundBGBytes = 1;
const uint8_t VivudSoundBG[1] = {0};
