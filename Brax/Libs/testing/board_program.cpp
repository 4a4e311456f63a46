/*
 * Makes the test process take the identity of any board program by swapping the profile and
 * program table, then resets the front end and glue state.
 */
#include "board_program.h"

#include "archive.h"
#include "game_table.h"
#include "glue.h"
#include "menu_catalogue.h"
#include "pads.h"
#include "program.h"
#include "shell.h"

ProgramProfile thisProgram = {"TIVVERY", 20, false, false};
ProgramTable elfNames = MakeProgramTable(20);

namespace {
const char* const kProgramNames[] = {"VORQS", "HOLMG", "ZOFF",    "GLEDDO", "WEXLO", "TIVVERY",
                                     "HEXW",  "CRUNDEL", "HOMVA", "WUDDLE", "GRAS"};
}

// Names are indexed by game - 15, so the eleven entries cover games 15 to 25. The profile and
// table are set before the shell, menus, archives, pads and glue are reset.
void actAsBoardProgram(int game) {
  thisProgram = ProgramProfile{kProgramNames[game - 15], game, false, false};
  elfNames = MakeProgramTable(game);
  ResetShellState();
  ResetMenuCatalogue();
  archiveResetToPowerOn();
  PadsPowerOn();
  for (int pad = 0; pad < 4; ++pad) setPadPlugged(pad, true);
  BraxGlueResetToPowerOn();
}

void setPadPlugged(int pad, bool plugged) { status[pad] = plugged ? 6 : 0; }
