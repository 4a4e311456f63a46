// Each game's test program, run for some frames with the pad held, drawn by
// its renderer: the picture is compared by hash (recorded after looking at
// it; on a mismatch the picture is kept in the test's folder).
#include <cinttypes>
#include <cstdio>
#include <ostream>

#include "board_runner.h"
#include "interface_stand_in.h"
#include "program.h"
#include "test_folder.h"

namespace {

struct PictureCase {
    const char* name;
    int game;
    bool vivud;
    int frames;
    uint8_t pressed;  // input port 1 bits held from frame 20 on
    uint64_t hash;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class GamePicture : public BoardTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(GamePicture, MatchesTheRecordedPicture) {
    const PictureCase& c = GetParam();
    thisProgram.isVivud = c.vivud;
    z80test::BoardRunner board(c.game);
    for (int f = 0; f < c.frames; ++f) {
        board.frame(f >= 20 ? c.pressed : 0);
        if (c.game != 9) board.draw();  // games 10-13 draw on alternate passes
    }
    board.draw();
    const uint64_t hash = board.pictureHash();
    if (hash != c.hash) {
        const std::string kept = testsupport::keptFile(std::string(c.name) + ".png").string();
        board.writePng(kept);
        ADD_FAILURE() << c.name << ": picture hash 0x" << std::hex << hash << ", written to " << kept;
    }
}

const PictureCase kPictures[] = {
    {"brimmo", 10, false, 40, 0x11, 0xec1c0c9e2c4a994bull},
    {"brimmo_vivud", 10, true, 40, 0x11, 0xdf37e3f5286662a7ull},
    {"qivgos", 11, false, 40, 0x11, 0x66d375ee5a11e463ull},
    {"skelmor", 12, false, 40, 0x13, 0xbae1283ef8fbaf24ull},
    {"dunlen", 13, false, 40, 0x99, 0xcd40f145094ef7eull},
    {"zelt", 9, false, 40, 0x82, 0xc609a37e0a77260aull},
};

INSTANTIATE_TEST_SUITE_P(Z80Games, GamePicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
