// SCAFFOLDING: stand-ins for the menu frame's StartGamePreview, UnloadAllVideo
// and random_game, which menu installation calls. They do the least (no
// preview, nothing to stop). The menu-frame unit replaces them: delete this
// file when its real definitions land.
#include "menu_hooks.h"

int32_t random_game = 0;

void StartGamePreview() {}

void UnloadAllVideo() {}
