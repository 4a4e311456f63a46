// Entry of every program of the set: start-up, then one main-loop turn per
// field until another program is executed or the host ends the run.
#include "shell.h"

int main(int argc, char** argv) {
  ShellStartUp(argc, argv);
  for (;;) ShellMainLoopTurn();
}
