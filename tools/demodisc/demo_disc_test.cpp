// The built demo disc opens through the real file and archive layers.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive.h"
#include "bonus_clips.h"
#include "demo_disc.h"
#include "disc.h"
#include "game_table.h"
#include "picture_viewer.h"
#include "platfile.h"
#include "previews.h"
#include "shell.h"

namespace {

class DemoDisc : public ::testing::Test {
protected:
    // Each test starts with the cd, platfile and archive layers at power-on state and the disc
    // root on the built demo disc. TearDown resets the same layers in reverse order.
    void SetUp() override
    {
        cdResetToPowerOn();
        platfileResetToPowerOn();
        archiveResetToPowerOn();
        hostSetDiscRoot(TAK_DEMO_DISC);
    }
    void TearDown() override
    {
        archiveResetToPowerOn();
        platfileResetToPowerOn();
        cdResetToPowerOn();
    }
};

TEST_F(DemoDisc, HasTheLayoutFolders)
{
    for (const char* folder : {"DATA", "ICONS", "PICTURES", "FRAMES", "MOVIES"}) {
        SCOPED_TRACE(folder);
        std::string path;
        ASSERT_TRUE(hostDiscPath(folder, path));
        EXPECT_TRUE(std::filesystem::is_directory(path));
    }
}

TEST_F(DemoDisc, ArchivesTheProgramsOpenAreWellFormed)
{
    for (const char* archive : {"main.sr", "previews.sr"}) {
        SCOPED_TRACE(archive);
        testing::internal::CaptureStdout();
        // A well-formed archive opens with a count of zero or more and prints nothing.
        EXPECT_GE(bin_init(archive), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

}  // namespace

// Contributions registered by this test program, in reverse name order, both
// adding to one archive.
DEMO_DISC_CONTENT(test_b_second)
{
    disc.archive("TEST.SR").add("second.bin", testsupport::bytesOf("22"));
    disc.file("EXTRA/NOTE.TXT", testsupport::bytesOf("note"));
}

DEMO_DISC_CONTENT(test_a_first)
{
    // This contribution is defined after test_b_second but sorts first by name. It uses lower
    // case, while test_b_second uses "TEST.SR", so both reach one archive.
    disc.archive("test.sr").add("first.bin", testsupport::bytesOf("1"));
}

namespace {

TEST_F(DemoDisc, ContributionsRunInNameOrderAndShareArchives)
{
    testsupport::TempDisc target;
    {
        // The DemoDisc is scoped so that it goes away before the disc root is switched to the
        // built folder.
        demodisc::DemoDisc disc(target);
        demodisc::buildDemoDisc(disc);
    }
    hostSetDiscRoot(target.path());
    // buildDemoDisc runs every registered contribution, so the layout contribution's folders
    // appear here as well.
    EXPECT_TRUE(std::filesystem::is_directory(target.root() / "ICONS")) << "the layout ran too";
    EXPECT_TRUE(std::filesystem::exists(target.root() / "EXTRA" / "NOTE.TXT"));
    // This passes only if the two differently cased names were merged into one archive of two
    // members.
    ASSERT_EQ(bin_init("test.sr"), 2);
    // The first record is the first contribution's member.
    EXPECT_EQ(bin_size(bin_open("f")), 1);
    EXPECT_EQ(bin_size(bin_open("second.bin")), 2);
}

// What the bonus pages and the menu ask for is on the disc, and the front
// end's own loaders accept it.
class DemoDiscMedia : public DemoDisc {
protected:
    void TearDown() override
    {
        // Resets the picture viewer after the LoadBitmap calls, before the shared layers are
        // reset.
        PictureViewerPowerOn();
        DemoDisc::TearDown();
    }
    static bool onDisc(const char* folder, int game, int item, const char* extension)
    {
        char path[1024];
        std::string host;
        // Is true only if BonusItemPath forms the path and that path exists under the disc root.
        return BonusItemPath(path, folder, game, item, extension) && hostDiscPath(path, host);
    }
};

TEST_F(DemoDiscMedia, EveryGameOfTheMenuHasAnAnimatedPreview)
{
    ASSERT_GE(bin_init("previews.sr"), 24);
    for (int game = 0; game < kGameCount; ++game) {
        SCOPED_TRACE(game);
        if (!PreviewFile[game][0])
            continue;
        const int size = bin_size(bin_open(PreviewFile[game]));
        // A preview must hold at least two frames and a whole number of frames.
        EXPECT_GE(size, 2 * kPreviewFrameBytes);
        EXPECT_EQ(size % kPreviewFrameBytes, 0);
    }
}

TEST_F(DemoDiscMedia, GalleriesStillFramesAndClipsAreWhereTheBonusPagesLook)
{
    for (int game = 0; game < kGameCount; ++game) {
        SCOPED_TRACE(GameStrings[game]);
        // Games with a gallery must have three loadable pictures, items 0 to 2.
        if (GalleryList[game]) {
            char path[1024];
            for (int item = 0; item < 3; ++item) {
                BonusItemPath(path, "PICTURES", game, item, "BMP");
                EXPECT_EQ(LoadBitmap(path), 1) << path;
            }
        }
        // Each movie of a game needs both a still frame picture and a PSS clip.
        for (int item = 0; item < NumMovies[game]; ++item) {
            char path[1024];
            BonusItemPath(path, "FRAMES", game, item, "BMP");
            EXPECT_EQ(LoadBitmap(path), 1) << path;
        }
        for (int item = 0; item < NumMovies[game]; ++item)
            EXPECT_TRUE(onDisc("MOVIES", game, item, "PSS")) << item;
    }
}

}  // namespace
