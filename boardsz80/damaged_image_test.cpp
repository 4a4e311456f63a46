// ROM images are outside input: images of noise, of all ones and of zeros
// run through every board's initialisation, frames, pictures and sound
// without reading or writing outside their arrays (checked under the
// sanitizers) and without hanging; the board still draws its whole picture.
#include <algorithm>
#include <cstring>

#include "board_runner.h"
#include "board_state.h"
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
        const auto music = board.sound(3000, 3);
        // Music data of zeros holds a 0 where the piece starts: it ends there.
        if (game == 11 && GetParam().kind == 2) {
            EXPECT_EQ(boardsz80::tevraSarpView().lastcmd, 3);
            EXPECT_EQ(std::count(music.begin(), music.end(), 0), 3000);
        }
        // The board still draws: every pixel of its area is written, whatever
        // the surface held before.
        const z80test::Area area = z80test::gameArea(game);
        std::vector<std::vector<uint8_t>> pictures;
        for (uint8_t fill : {0x00, 0xFF}) {
            std::fill(board.surface().begin(), board.surface().end(), fill);
            board.draw();
            pictures.push_back(board.surface());
        }
        int unwritten = 0;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                unwritten += pictures[0][size_t(y) * z80test::kSurfacePitch + x] !=
                             pictures[1][size_t(y) * z80test::kSurfacePitch + x];
        EXPECT_EQ(unwritten, 0);
        ::testing::internal::GetCapturedStdout();
    }
}

INSTANTIATE_TEST_SUITE_P(Z80Boards, DamagedImages,
                         ::testing::Values(Fill{"noise", 0}, Fill{"ones", 1}, Fill{"zeros", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
