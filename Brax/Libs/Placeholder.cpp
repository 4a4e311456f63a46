// The plain screen of a board that does not run (a board not built yet, or one
// whose archive or ROM images could not be read): the front end's message
// screen, in the surface of the current UpdateFrame.
#include "glue.h"
#include "message_screen.h"
#include "program.h"

void DrawPlaceholderScreen(const char* line) {
  if (gVideo == nullptr) return;
  DrawMessageScreen(thisProgram.name, thisProgram.startingGame, reinterpret_cast<uint8_t*>(gVideo), gWidth, gHeight,
                    gPixSize, line);
}
