// Host time of one full field of each Z80 game on its test program (run
// from a Release build): one pass of the main Z80, the sound of the field
// (800 stereo samples: the sound Z80 and both AY-3-8910, game 11's
// wavetable music, game 9's 6803 and its AY pair), and one picture.
// Measured in processor time of the running thread; budget 0.5 ms a field.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "board_runner.h"
#include "stand_in.h"

namespace {

double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

constexpr int kSamplesPerField = 800;

void field(z80test::BoardRunner& board) {
    board.frame(uint8_t(0x01));
    if (board.game() == 11) board.sound(kSamplesPerField, 3);
    board.sound(kSamplesPerField, 0);
    board.sound(kSamplesPerField, 1);
    board.draw();
}

}  // namespace

int main(int argc, char** argv) {
    const int fields = argc > 1 ? std::atoi(argv[1]) : 600;
    std::printf("Z80 boards, one field (main Z80, sound, picture), %d fields a game\n", fields);
    for (int game : {9, 10, 11, 12, 13}) {
        resetBoardsForTest();
        z80test::BoardRunner board(game);
        for (int i = 0; i < 30; ++i) field(board);  // past the start-up frames
        const double start = threadSeconds();
        for (int i = 0; i < fields; ++i) field(board);
        const double perField = (threadSeconds() - start) / fields;
        std::printf("  game %2d: %.3f ms a field%s\n", game, perField * 1e3, perField > 0.5e-3 ? "  OVER BUDGET" : "");
    }
    return 0;
}
