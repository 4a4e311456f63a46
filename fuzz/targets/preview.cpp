// Animated previews (members ".vid" of "previews.sr"): the input's first byte
// picks the program form (every game's member open, or only the selected
// one) and the game; the rest is that game's member. The menu's calls run
// for a few seconds of frames, with the selection changed on the way.
#include <array>
#include <vector>

#include "archive.h"
#include "archive_writer.h"
#include "cd.h"
#include "disc.h"
#include "disc_builder.h"
#include "fuzz_target.h"
#include "game_table.h"
#include "media_writer.h"
#include "platfile.h"
#include "previews.h"
#include "program.h"

namespace {

// One temporary disc folder, made on the first call and shared by every input of the process.
testsupport::TempDisc& disc()
{
    static testsupport::TempDisc folder;
    return folder;
}

// Games that have a preview member; 9 and 14 are not among them.
constexpr int kGamesWithPreviews[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18,
                                      19, 20, 21, 22, 23, 24, 25};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static uint32_t surface[kPreviewWidth * kPreviewHeight + kPreviewWidth];
    hostSetDiscRoot(disc().path());
    cdResetToPowerOn();
    platfileResetToPowerOn();
    archiveResetToPowerOn();
    PreviewPowerOn();
    FuzzBytes input(data, size);
    const uint8_t choice = input.byte();
    // Bit 0 picks the program form and the other seven bits pick the game: choice 33 gives 33 >> 1
    // = 16, index 16 is game 18, and 16 % 7 = 2 makes the other game 2.
    thisProgram.keepsOnePreviewOpen = (choice & 1) != 0;
    const int game = kGamesWithPreviews[(choice >> 1) % std::size(kGamesWithPreviews)];
    // The other game comes from the first seven entries and can equal the chosen one, as with
    // choice 0, where both are game 0.
    const int other = kGamesWithPreviews[(choice >> 1) % 7];
    // Besides the fuzzed member the archive holds a seven-byte zero member for game 1, or for game
    // 0 when game 0 is the one chosen.
    disc().archive("previews.sr",
                   testsupport::ArchiveWriter()
                       .add(PreviewFile[game], std::vector<uint8_t>(input.rest(), input.rest() + input.left()))
                       .add(PreviewFile[game == 0 ? 1 : 0], std::vector<uint8_t>(7, 0)));
    InitPreview();
    SelectPreview(game);
    // 120 frame calls, switching to the other game at call 70 and back at call 90, so the return
    // to a preview already shown is exercised too.
    for (int call = 0; call < 120; ++call) {
        if (call == 70)
            SelectPreview(other);
        if (call == 90)
            SelectPreview(game);
        const int shown = PreviewFrame(surface, kPreviewWidth);
        FuzzCheck(shown == 0 || shown == 1, "a preview step shows a frame or none");
    }
    StopPreview();
    DeInitPreview();
    // Cleared so the next input starts from the default form whatever this one chose.
    thisProgram.keepsOnePreviewOpen = false;
    return 0;
}

void fuzzSeeds(FuzzSeeds& seeds)
{
    // The seed member is three frames built from the same 256 four-word tiles and a 160 by 120
    // map.
    std::array<std::array<uint32_t, 4>, 256> tiles{};
    for (int t = 0; t < 256; ++t)
        tiles[size_t(t)] = {uint32_t(t * 0x010203), uint32_t(t * 0x030201), uint32_t(t << 8), uint32_t(t)};
    std::vector<uint8_t> map(160 * 120);
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = uint8_t(i * 7);
    std::vector<uint8_t> member;
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<uint8_t> bytes = testsupport::makePreviewFrame(tiles, map, uint8_t(frame));
        member.insert(member.end(), bytes.begin(), bytes.end());
    }
    // Choices 0 and 1 try both forms for game 0; 40 picks game 22 and 33 picks game 18, one in
    // each form.
    for (uint8_t choice : {uint8_t(0), uint8_t(1), uint8_t(40), uint8_t(33)}) {
        std::vector<uint8_t> bytes{choice};
        bytes.insert(bytes.end(), member.begin(), member.end());
        seeds.add("preview-" + std::to_string(choice), std::move(bytes));
    }
}
