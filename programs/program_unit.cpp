// The per-program unit: what differs between the programs, from the compile
// definitions of each program's target.
#include "game_table.h"
#include "program.h"

ProgramProfile thisProgram = {TAK_PROGRAM_NAME,          TAK_STARTING_GAME,
                              TAK_IS_VIVUD != 0,         TAK_LOADS_SAMPLE_BOARDS != 0,
                              TAK_MOVIE_PLAYER != 0,     TAK_ONE_PREVIEW != 0};
ProgramTable elfNames = MakeProgramTable(TAK_OWN_BOARD_GAME);
