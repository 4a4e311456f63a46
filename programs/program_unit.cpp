// The per-program unit: what differs between the programs, from the compile
// definitions of each program's target.
#include "game_table.h"
#include "program.h"

namespace {
// VESKAL and VIVUD, the programs that open on the menu, carry the movie
// player; HOLMG, GLEDDO, ZOFF and VORQS (games 15 to 18) keep only the
// selected game's preview open.
constexpr bool kMoviePlayer = TAK_STARTING_GAME == 14;
constexpr bool kOnePreview = TAK_OWN_BOARD_GAME >= 15 && TAK_OWN_BOARD_GAME <= 18;
}  // namespace

ProgramProfile thisProgram = {TAK_PROGRAM_NAME,  TAK_STARTING_GAME, TAK_IS_VIVUD != 0,
                              TAK_LOADS_SAMPLE_BOARDS != 0, kMoviePlayer, kOnePreview};
ProgramTable elfNames = MakeProgramTable(TAK_OWN_BOARD_GAME);
