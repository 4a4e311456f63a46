/*
 * Builds a disc folder holding DATA/Main.SR and VESKAL, plus an "outside" folder beside it, in a
 * temporary folder. Each test points the disc root there. The tests check that console paths map
 * to the spellings on disk and that refused paths leave the output string untouched.
 */
#include "disc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_folder.h"

namespace fs = std::filesystem;

class DiscPathTest : public ::testing::Test {
protected:
    // The disc and, beside it, a folder that paths must not reach.
    testsupport::TestFolder folder;
    // "outside" is a sibling of root, so a path escaping through ".." would find a real folder.
    fs::path root = folder / "disc";
    void SetUp() override
    {
        fs::create_directories(root / "DATA");
        std::ofstream(root / "DATA" / "Main.SR") << "x";
        std::ofstream(root / "VESKAL") << "x";
        fs::create_directories(root.parent_path() / "outside");
        hostSetDiscRoot(root.string());
    }
};

TEST_F(DiscPathTest, MapsConsolePathsCaseInsensitively)
{
    struct Case { const char* console; const char* relative; };
    // The cases cover the version suffix, lower case, no device prefix, forward slashes and a
    // folder.
    const Case cases[] = {
        {"cdrom0:\\DATA\\MAIN.SR;1", "DATA/Main.SR"},
        {"cdrom0:\\data\\main.sr", "DATA/Main.SR"},
        {"\\DATA\\MAIN.SR;1", "DATA/Main.SR"},
        {"DATA/main.SR", "DATA/Main.SR"},
        {"cdrom0:\\veskal;1", "VESKAL"},
        {"cdrom0:\\DATA", "DATA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.console);
        std::string host;
        ASSERT_TRUE(hostDiscPath(c.console, host));
        EXPECT_EQ(host, (root / c.relative).string());
    }
}

TEST_F(DiscPathTest, RefusesMissingAndEscapingPaths)
{
    // The cases are: a missing file, an escape upward, ".." inside the disc, a "." component, no
    // components, an empty string and a colon inside the path.
    const char* cases[] = {
        "cdrom0:\\DATA\\OTHER.SR;1", "cdrom0:\\..\\outside", "cdrom0:\\DATA\\..\\VESKAL",
        "cdrom0:\\.\\VESKAL", "cdrom0:\\", "", "cdrom0:\\C:\\VESKAL",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        // The sentinel shows that a refused path writes nothing.
        std::string host = "unchanged";
        EXPECT_FALSE(hostDiscPath(c, host));
        EXPECT_EQ(host, "unchanged");
    }
    std::string host;
    EXPECT_FALSE(hostDiscPath(nullptr, host));
}
