// The built demo disc opens through the real file and archive layers.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive.h"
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
