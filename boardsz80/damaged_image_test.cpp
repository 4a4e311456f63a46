// ROM images are outside input: images of noise, of all ones and of zeros
// run through every board's initialisation, frames, pictures and sound
// without reading or writing outside their arrays (checked under the
// sanitizers) and without hanging.
#include <cstring>

#include "board_runner.h"
#include "boardsz80.h"
#include "interface_stand_in.h"

namespace {

struct Fill {
    const char* name;
    int kind;  // 0 noise, 1 all ones, 2 zeros
};

class DamagedImages : public BoardTest, public ::testing::WithParamInterface<Fill> {};

TEST_P(DamagedImages, EveryBoardRunsDrawsAndSounds) {
    for (int game = 9; game <= 13; ++game) {
        SCOPED_TRACE(game);
        resetBoardsForTest();
        z80test::Images im{std::vector<uint8_t>(kZ80MainImageSize), std::vector<uint8_t>(kZ80SoundImageSize)};
        uint32_t seed = 0x1234567u + uint32_t(game);
        for (auto* bytes : {&im.main, &im.sound}) {
            for (uint8_t& b : *bytes) {
                seed = seed * 1664525u + 1013904223u;
                b = GetParam().kind == 0 ? uint8_t(seed >> 24) : GetParam().kind == 1 ? 0xFF : 0;
            }
        }
        ::testing::internal::CaptureStdout();
        z80test::BoardRunner board(game, im);
        EmulatorZ80SysStat |= 2;  // game 11's renderer draws at once
        TevraSarpCommand(1);
        for (int f = 0; f < 14; ++f) {
            board.frame(uint8_t(f * 37));
            board.draw();
        }
        board.sound(3000, 0);
        board.sound(3000, 1);
        board.sound(3000, 3);
        ::testing::internal::GetCapturedStdout();
    }
}

INSTANTIATE_TEST_SUITE_P(Z80Boards, DamagedImages,
                         ::testing::Values(Fill{"noise", 0}, Fill{"ones", 1}, Fill{"zeros", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
