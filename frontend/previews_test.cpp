// The animated previews through the archive layer on a fixture disc: frame
// layout, the frame timing and the loop, members shorter than the ring,
// selection while reads are pending, both forms of the player, and repeated
// set-ups.
#include "previews.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "archive.h"
#include "archive_writer.h"
#include "cd.h"
#include "disc.h"
#include "disc_builder.h"
#include "frontend_power.h"
#include "game_table.h"
#include "media_writer.h"
#include "platfile.h"
#include "recording_game.h"
#include "shell.h"

namespace previews_test {
namespace {

constexpr int kPitch = 512;

// Frame `frame` of game `game`: tile t's pixel k has the bytes game, frame,
// t ^ k; tile number (7r + c) mod 256 sits at column c, row r.
std::vector<uint8_t> previewFrame(int game, int frame)
{
    std::array<std::array<uint32_t, 4>, 256> tiles{};
    for (uint32_t t = 0; t < 256; ++t)
        for (uint32_t k = 0; k < 4; ++k)
            tiles[t][k] = uint32_t(game) << 16 | uint32_t(frame) << 8 | (t ^ k);
    std::vector<uint8_t> map(160 * 120);
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < 160; ++c)
            map[size_t(r * 160 + c)] = uint8_t(7 * r + c);
    return testsupport::makePreviewFrame(tiles, map, 0xEE);
}

std::vector<uint8_t> previewMember(int game, int frames, size_t extraBytes = 0)
{
    std::vector<uint8_t> member;
    for (int f = 0; f < frames; ++f) {
        std::vector<uint8_t> frame = previewFrame(game, f);
        member.insert(member.end(), frame.begin(), frame.end());
    }
    member.resize(member.size() + extraBytes, 0x5A);
    return member;
}

class Previews : public ::testing::Test {
protected:
    void SetUp() override
    {
        powerOnFrontEnd();
        actAsVeskal();
        cdResetToPowerOn();
        platfileResetToPowerOn();
        archiveResetToPowerOn();
        hostSetDiscRoot(disc.path());
        surface.assign(size_t(kPitch) * 256, 0);
    }
    void TearDown() override
    {
        PreviewPowerOn();
        archiveResetToPowerOn();
        platfileResetToPowerOn();
        cdResetToPowerOn();
        actAsVeskal();
    }
    // previews.sr with the members of the games given (frames each).
    void writeArchive(const std::vector<std::pair<int, std::vector<uint8_t>>>& members)
    {
        testsupport::ArchiveWriter archive;
        for (const auto& [game, bytes] : members)
            archive.add(PreviewFile[game], bytes);
        disc.archive("previews.sr", archive);
    }
    // One call; the frame drawn by it as game * 256 + frame, or -1.
    int call()
    {
        surface[0] = 0;
        lastResult = PreviewFrame(surface.data(), kPitch);
        return surface[0] ? int(surface[0] >> 8 & 0xFFFF) : -1;
    }
    // The frames drawn over `calls` calls, in order.
    std::vector<int> framesOver(int calls)
    {
        std::vector<int> shown;
        for (int i = 0; i < calls; ++i)
            if (int f = call(); f >= 0)
                shown.push_back(f);
        return shown;
    }
    int openHandles()
    {
        int open = 0;
        for (int h = 0; h < ArchiveHandles; ++h)
            open += BinGetHandle(h)->offset != ArchiveHandleFree;
        return open;
    }

    testsupport::TempDisc disc;
    std::vector<uint32_t> surface;
    int lastResult = -1;
};

TEST_F(Previews, AFrameBecomesA320By240PictureOfTwoByTwoTiles)
{
    writeArchive({{3, previewMember(3, 15)}});
    InitPreview();
    SelectPreview(3);
    ASSERT_EQ(call(), 3 * 256 + 0);
    EXPECT_EQ(lastResult, 1);
    struct Case {
        int x, y;
        uint32_t pixel;
    };
    // Tile (7r + c) at column c, row r; its pixels top left, top right,
    // bottom left, bottom right; 0x40 in the top byte.
    const Case cases[] = {{0, 0, 0x40030000u},   {1, 0, 0x40030001u},   {0, 1, 0x40030002u},
                          {1, 1, 0x40030003u},   {2, 0, 0x40030001u},   {0, 2, 0x40030007u},
                          {319, 239, 0x40030000u | (((7 * 119 + 159) & 255) ^ 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(surface[size_t(c.y * kPitch + c.x)], c.pixel);
    }
    EXPECT_EQ(surface[size_t(kPitch - 1)], 0u);  // right of the picture: untouched
    EXPECT_EQ(surface[size_t(240 * kPitch)], 0u);
}

TEST_F(Previews, FramesEveryFourthCallLoopingWithoutAGap)
{
    struct Case {
        const char* what;
        int frames;
        int firstCall;  // of the frames' calls
    };
    // A single frame is shown one call late: the ring holds only the frame
    // about to be shown until the refill has copied it.
    for (const Case& c : {Case{"twenty frames", 20, 0}, Case{"exactly the ring", 15, 0},
                          Case{"five frames", 5, 0}, Case{"a single frame", 1, 1}}) {
        SCOPED_TRACE(c.what);
        writeArchive({{3, previewMember(3, c.frames)}});
        InitPreview();
        SelectPreview(3);
        std::vector<int> expected;
        for (int i = 0; i < 2 * c.frames + 3; ++i)
            expected.push_back(3 * 256 + i % c.frames);
        std::vector<int> shown;
        for (int call_ = 0; call_ < 4 * int(expected.size()); ++call_) {
            int f = call();
            EXPECT_EQ(lastResult, 1);
            EXPECT_EQ(f >= 0, call_ % 4 == c.firstCall) << "call " << call_;
            if (f >= 0)
                shown.push_back(f);
        }
        EXPECT_EQ(shown, expected);
        DeInitPreview();
    }
}

TEST_F(Previews, ANewSelectionNeverShowsThePreviousGamesFrames)
{
    writeArchive({{3, previewMember(3, 20)}, {5, previewMember(5, 4)}});
    cdSetReadLatency(3);  // reads stay pending over several calls
    InitPreview();
    SelectPreview(3);
    std::vector<int> first = framesOver(40);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], 3 * 256);
    SelectPreview(5);  // a read of game 3 may still be on its way
    std::vector<int> second = framesOver(120);
    ASSERT_GE(second.size(), 8u);
    for (size_t i = 0; i < second.size(); ++i)
        EXPECT_EQ(second[i], 5 * 256 + int(i % 4)) << "frame " << i;
}

TEST_F(Previews, GamesWithoutAUsablePreviewShowNone)
{
    writeArchive({{3, previewMember(3, 2, 100)}, {4, std::vector<uint8_t>(1000, 7)}});
    InitPreview();
    struct Case {
        const char* what;
        int game;
        int result;
    };
    const Case cases[] = {{"no member in the archive", 6, 0},
                          {"no preview name", 9, 0},
                          {"the menu", 14, 0},
                          {"outside the table", 40, 0},
                          {"a trailing part frame is ignored", 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SelectPreview(c.game);
        EXPECT_EQ(PreviewFrame(surface.data(), kPitch), c.result);
    }
    testing::internal::CaptureStdout();
    SelectPreview(4);
    EXPECT_EQ(PreviewFrame(surface.data(), kPitch), 0);
    EXPECT_EQ(PreviewFrame(surface.data(), kPitch), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Preview, member of game 4 holds no whole frame\n");
}

TEST_F(Previews, SettingUpAgainReleasesThePreviousSetUp)
{
    std::vector<std::pair<int, std::vector<uint8_t>>> members;
    for (int game = 0; game < kGameCount; ++game)
        if (PreviewFile[game][0])
            members.push_back({game, previewMember(game, 2)});
    writeArchive(members);
    for (int round = 0; round < 30; ++round)
        InitPreview();
    EXPECT_EQ(openHandles(), 24);
    SelectPreview(7);
    EXPECT_EQ(call(), 7 * 256);
    DeInitPreview();
    EXPECT_EQ(openHandles(), 0);
    EXPECT_EQ(previewState.preview_buffer, nullptr);
    EXPECT_EQ(PreviewFrame(surface.data(), kPitch), 0);
    EXPECT_EQ(bin_open(PreviewFile[7]), -1);  // no archive is current
}

TEST_F(Previews, TheOneMemberFormOpensOnlyTheSelectedGame)
{
    actAsBoardProgram(16);  // HOLMG
    writeArchive({{3, previewMember(3, 6)}, {16, previewMember(16, 3)}});
    InitPreview();
    EXPECT_EQ(openHandles(), 0);
    SelectPreview(16);
    EXPECT_EQ(openHandles(), 1);
    EXPECT_EQ(framesOver(12), (std::vector<int>{16 * 256, 16 * 256 + 1, 16 * 256 + 2}));
    SelectPreview(3);
    EXPECT_EQ(openHandles(), 1);
    EXPECT_EQ(framesOver(8), (std::vector<int>{3 * 256, 3 * 256 + 1}));
    StopPreview();
    EXPECT_EQ(openHandles(), 0);
    EXPECT_EQ(PreviewFrame(surface.data(), kPitch), 0);
    SelectPreview(3);  // selected again after a stop: reopened from its start
    EXPECT_EQ(framesOver(4), (std::vector<int>{3 * 256}));
    SelectPreview(9);
    EXPECT_EQ(openHandles(), 0);
    EXPECT_EQ(PreviewFrame(surface.data(), kPitch), 0);
    InitPreview();
    DeInitPreview();
    EXPECT_EQ(previewState.preview_buffer, nullptr);
}

TEST_F(Previews, RandomMembersNeverReadOutOfBounds)
{
    // Any bytes make a frame: every tile number indexes the 256-entry table.
    std::mt19937 random(5);
    std::vector<uint8_t> noise(size_t(kPreviewFrameBytes) * 3 + 999);
    for (uint8_t& b : noise)
        b = uint8_t(random());
    writeArchive({{2, noise}});
    InitPreview();
    SelectPreview(2);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(PreviewFrame(surface.data(), kPitch), 1);
    for (int y = 0; y < 240; ++y)
        EXPECT_EQ(surface[size_t(y * kPitch + 5)] >> 24, 0x40u);
}

}  // namespace
}  // namespace previews_test
