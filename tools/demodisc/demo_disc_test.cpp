// The built demo disc opens through the real file and archive layers.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive.h"
#include "demo_disc.h"
#include "disc.h"
#include "platfile.h"

namespace {

class DemoDisc : public ::testing::Test {
protected:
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
    disc.archive("test.sr").add("first.bin", testsupport::bytesOf("1"));
}

namespace {

TEST_F(DemoDisc, ContributionsRunInNameOrderAndShareArchives)
{
    testsupport::TempDisc target;
    {
        demodisc::DemoDisc disc(target);
        demodisc::buildDemoDisc(disc);
    }
    hostSetDiscRoot(target.path());
    EXPECT_TRUE(std::filesystem::is_directory(target.root() / "ICONS")) << "the layout ran too";
    EXPECT_TRUE(std::filesystem::exists(target.root() / "EXTRA" / "NOTE.TXT"));
    ASSERT_EQ(bin_init("test.sr"), 2);
    // The first record is the first contribution's member.
    EXPECT_EQ(bin_size(bin_open("f")), 1);
    EXPECT_EQ(bin_size(bin_open("second.bin")), 2);
}

}  // namespace
