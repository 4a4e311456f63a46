// What differs between the programs of the set. Each executable defines
// `thisProgram` and its own program table `elfNames` in its per-program unit.
#pragma once
#include <cstdint>

struct ProgramProfile {
  const char* name;         // executable name, e.g. "VESKAL"
  int32_t startingGame;     // game switched in when no hand-off is accepted
  bool isVivud;             // opens on the bonus pages; Cross aborts a movie; never starts VIVUD itself
  bool loadsSampleBoards;   // loads the WAV samples of games 8 and 12 on a switch (VESKAL, VIVUD)
  bool carriesMoviePlayer = false;   // plays bonus clips (VESKAL, VIVUD); elsewhere the movie hooks do nothing
  bool keepsOnePreviewOpen = false;  // opens only the selected game's preview (HOLMG, GLEDDO, ZOFF, VORQS)
};

// Mutable so that tests can act as any program.
extern ProgramProfile thisProgram;
