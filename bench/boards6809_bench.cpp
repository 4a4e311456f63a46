// 6809 boards bench: host time of one full field of each of games 0 to 8 on
// its test program, as the main loop runs it: 800 samples of game sound (the
// 6800 sound program and, for game 8, the sample board), one emulated frame
// (the 6809 and the control mapping) and the frame output into a 1024 x 512
// surface. Budget: 0.5 ms a field in a Release build.
//
//   boards6809-bench [fields]
//
// Each game first runs 200 fields so that its test program has drawn its
// test card; then `fields` fields are timed in the processor time of this
// thread, with a pad press every 32 fields so that the frame handler draws,
// counts and sends its press sound.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "boards6809.h"
#include "cpu6800.h"
#include "cpu6809.h"
#include "game_interface.h"
#include "game_table.h"
#include "machine_memory.h"
#include "shell.h"
#include "test_programs.h"

namespace {

double threadSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

constexpr double kBudgetMs = 0.5;

}  // namespace

int main(int argc, char** argv)
{
    const int fields = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    std::vector<uint8_t> surface(1024 * 512);
    std::vector<int16_t> left(800), right(800);
    uint32_t controls[4] = {};
    uint16_t xaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128}, yaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
    int over = 0;
    std::printf("%-6s %14s\n", "game", "ms per field");
    for (int game = 0; game < 9; ++game) {
        ClearMachineMemory();
        PowerOn6809();
        PowerOn6800();
        PowerOnBoards6809();
        EmulationPaused = 0;
        EmulatorPlayers = 1;
        EmulatorVolume = 9;
        const testprograms::GameImages images = testprograms::BuildGameImages(game);
        std::memcpy(MainROMBuffer, images.main.data(), images.main.size());
        std::memcpy(SoundROMBuffer, images.sound.data(), images.sound.size());
        InitEmulator(game, MainROMBuffer, SoundROMBuffer);
        EmulatorDifficulty(game, DefaultLives[game], uint32_t(DefaultVivud[game]), uint32_t(DefaultVivud2[game]),
                           DefaultDifficulty[game], DefaultLetters[game]);
        auto field = [&](int n) {
            controls[0] = (n % 32) < 2 ? 0x400 | 0x40000 : 0;
            EmulatorSound(game, left.data(), right.data(), 800, 1);
            DoCPU(game, controls, xaxis, yaxis);
            UpdateFrame(game, surface.data(), 1024, 512);
        };
        for (int n = 0; n < 200; ++n)
            field(n);
        const double start = threadSeconds();
        for (int n = 0; n < fields; ++n)
            field(n);
        const double ms = 1000.0 * (threadSeconds() - start) / fields;
        over += ms > kBudgetMs;
        std::printf("%-6d %14.4f%s\n", game, ms, ms > kBudgetMs ? "  OVER BUDGET" : "");
    }
    return over ? 1 : 0;
}
