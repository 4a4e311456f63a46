// Entry of every program of the set: the host's checks of its settings, the
// start-up, then one main-loop turn per field until another program is
// executed or the host ends the run.
#include "host.h"
#include "shell.h"

int main(int argc, char** argv) {
  hostBeginRun();
  ShellStartUp(argc, argv);
  for (;;) ShellMainLoopTurn();
}
