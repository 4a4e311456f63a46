// The statics as the program starts them, before any reset: the noise shift
// registers hold all ones (zero would never sound), the music is stopped.
// Each test runs in a fresh process under CTest; after a reset the values
// are the same, so the test holds in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "board_state.h"
#include "boardsz80.h"
#include "machine_memory.h"

namespace {

TEST(ProgramStart, NoiseGeneratorsStartAllOnesAndTheMusicStopped) {
    EXPECT_EQ(boardsz80::tevraSarpView().lastcmd, 3);
    // Sound board: chip 0 noise only, on a silent sound program.
    InitZ80Properties(10);
    const uint8_t idle[] = {0xF3, 0x18, 0xFE};
    std::memcpy(sRAM, idle, sizeof idle);
    PowerUpSoundZ80();
    std::memset(sRAM + 0x8000, 0, 32);
    sRAM[0x8006] = 8;
    sRAM[0x8007] = 0x37;  // noise A only
    sRAM[0x8008] = 15;
    std::set<int> levels;
    for (int i = 0; i < 2000; ++i) levels.insert(SynthVrxSoundBytes(0));
    EXPECT_GT(levels.size(), 1u);
    // Dormant board: the same on its chip 0.
    std::memset(Regs8910, 0, 32);
    Regs8910[6] = 8;
    Regs8910[7] = 0x37;
    Regs8910[8] = 15;
    Regs8910[13] = Regs8910[29] = 123;
    Convert8910Registers();
    levels.clear();
    for (int i = 0; i < 2000; ++i) levels.insert(SynthSoundBytes());
    EXPECT_GT(levels.size(), 1u);
}

}  // namespace
