// Functions and state of the menu frame that menu installation calls on: the
// game preview, the bonus clip and the default game drawn at menu start.
#pragma once
#include <cstdint>

// The default game chosen when the menu starts; used while EmulatorLastGame is 14.
extern int32_t random_game;
// Starts the preview of the highlighted game (unless the menu is leaving or the
// bonus pages are open).
void StartGamePreview();
// Stops the bonus clip and the preview.
void UnloadAllVideo();
