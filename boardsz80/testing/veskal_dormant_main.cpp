// VESKAL as its program entry runs it, with one difference for the headless
// test of the dormant game 9, which no menu row leads to: after 20 passes it
// requests game 10 and after `TAK_Z80_DORMANT_AT` passes (default 100) game
// 9, through the front end's game switch. Game 9 has no ROM members: it runs
// the buffers game 10 left, whose test images boot both boards.
#include <cstdlib>

#include "shell.h"

int main(int argc, char** argv) {
    const char* at = std::getenv("TAK_Z80_DORMANT_AT");
    const int dormantAt = at ? std::atoi(at) : 100;
    ShellStartUp(argc, argv);
    for (int pass = 0;; ++pass) {
        if (pass == 20) newGame = 10;
        if (pass == dormantAt) newGame = 9;
        ShellMainLoopTurn();
    }
}
