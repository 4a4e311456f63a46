#include "memcard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

class MemcardTest : public ::testing::Test {
protected:
    testsupport::TestFolder root;

    void SetUp() override
    {
        ::setenv("TAK_CARDS", root.path().c_str(), 1);
        hostReloadSettings();
        hostCardReset();
        hostCardSetLatency(0);
    }

    void formattedCard(int port)
    {
        fs::create_directories(root / std::to_string(port));
        std::ofstream(root / std::to_string(port) / ".tak-formatted");
    }

    // Registers nothing itself: polls the outstanding command to completion.
    int complete(int expectFunc)
    {
        int cmd = -1, result = 0;
        for (int i = 0; i < 10; ++i) {
            int r = sceMcSync(1, &cmd, &result);
            if (r == 1) {
                EXPECT_EQ(cmd, expectFunc);
                return result;
            }
            EXPECT_EQ(r, 0);
        }
        ADD_FAILURE() << "command never completed";
        return -999;
    }

    int run(int answer, int func)
    {
        EXPECT_EQ(answer, 0);
        return complete(func);
    }
};

TEST_F(MemcardTest, CardStatesFromFolders)
{
    int type, freeClusters, format;
    EXPECT_EQ(run(sceMcGetInfo(0, 0, &type, &freeClusters, &format), McFuncGetInfo), McNoCard);

    fs::create_directories(root / "0");
    EXPECT_EQ(run(sceMcGetInfo(0, 0, &type, &freeClusters, &format), McFuncGetInfo), McUnformatted);
    EXPECT_EQ(format, 0);
    McDirEntry table[4];
    EXPECT_EQ(run(sceMcGetDir(0, 0, "/X/*", 0, 4, table), McFuncGetDir), McUnformatted);

    EXPECT_EQ(run(sceMcFormat(0, 0), McFuncFormat), 0);
    EXPECT_EQ(run(sceMcGetInfo(0, 0, &type, &freeClusters, &format), McFuncGetInfo), McOk)
        << "the same card answers 0 once seen";
    EXPECT_EQ(format, 1);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(freeClusters, McCardClusters);
}

TEST_F(MemcardTest, WriteGoesThroughPartialFileRenamedOnClose)
{
    formattedCard(0);
    EXPECT_EQ(run(sceMcMkdir(0, 0, "/DIR"), McFuncMkdir), 0);
    EXPECT_EQ(run(sceMcMkdir(0, 0, "/DIR"), McFuncMkdir), McNotFound) << "exists";
    int fd = run(sceMcOpen(0, 0, "/DIR/FILE", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    const char data[] = "0123456789";
    EXPECT_EQ(run(sceMcWrite(fd, data, 10), McFuncWrite), 10);
    EXPECT_FALSE(fs::exists(root / "0" / "DIR" / "FILE")) << "not in place before close";

    McDirEntry table[8];
    int n = run(sceMcGetDir(0, 0, "/DIR/*", 0, 8, table), McFuncGetDir);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(table[0].entryName, ".");
    EXPECT_TRUE(table[0].attrFile & McAttrSubdir);
    EXPECT_STREQ(table[2].entryName, "FILE");
    EXPECT_FALSE(table[2].attrFile & McAttrClosed) << "an unclosed file";

    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
    EXPECT_EQ(fs::file_size(root / "0" / "DIR" / "FILE"), 10u);
    n = run(sceMcGetDir(0, 0, "/DIR/*", 0, 8, table), McFuncGetDir);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(table[2].attrFile & (McAttrClosed | McAttrFile), McAttrClosed | McAttrFile);
    EXPECT_EQ(table[2].fileSizeByte, 10u);

    fd = run(sceMcOpen(0, 0, "/DIR/FILE", McRead), McFuncOpen);
    char back[16] = {};
    EXPECT_EQ(run(sceMcRead(fd, back, 16), McFuncRead), 10) << "short read at the end";
    EXPECT_STREQ(back, "0123456789");
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
}

// The create mode alone (0x200) opens a file for writing, as with the write bit.
TEST_F(MemcardTest, CreateModesOpenForWriting)
{
    formattedCard(0);
    EXPECT_EQ(run(sceMcMkdir(0, 0, "/DIR"), McFuncMkdir), 0);
    for (int mode : {int(McCreate), McCreate | McWrite}) {
        SCOPED_TRACE(mode);
        int fd = run(sceMcOpen(0, 0, "/DIR/NEW", mode), McFuncOpen);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(run(sceMcWrite(fd, "abcd", 4), McFuncWrite), 4);
        EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
        EXPECT_EQ(fs::file_size(root / "0" / "DIR" / "NEW"), 4u);
        EXPECT_EQ(run(sceMcDelete(0, 0, "/DIR/NEW"), McFuncDelete), 0);
    }
    int fd = run(sceMcOpen(0, 0, "/DIR/MISSING", McWrite), McFuncOpen);
    EXPECT_EQ(fd, McNotFound) << "without the create bit a missing file is not made";
}

TEST_F(MemcardTest, PulledCardKeepsThePreviousFile)
{
    formattedCard(1);
    fs::create_directories(root / "1" / "D");
    std::ofstream(root / "1" / "D" / "F") << "old";
    int fd = run(sceMcOpen(1, 0, "/D/F", McCreate | McWrite), McFuncOpen);
    EXPECT_EQ(run(sceMcWrite(fd, "new!", 4), McFuncWrite), 4);
    hostCardRemove(1);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), McBadHandle) << "descriptors die with the card";
    std::ifstream in(root / "1" / "D" / "F");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
    int type, freeClusters, format;
    EXPECT_EQ(run(sceMcGetInfo(1, 0, &type, &freeClusters, &format), McFuncGetInfo), McNoCard);
    hostCardInsert(1);
    EXPECT_EQ(run(sceMcGetInfo(1, 0, &type, &freeClusters, &format), McFuncGetInfo),
              McNewFormattedCard);
}

// A writer killed before its close leaves a partial file. Beside its
// finished file it takes no space once the card is seen again and is gone;
// without one it is an unclosed file and stays; one being written now stays.
TEST_F(MemcardTest, LeftoverPartialFilesBesideFinishedOnesGoWhenTheCardIsSeen)
{
    formattedCard(0);
    const fs::path d = root / "0" / "D";
    fs::create_directories(d);
    std::ofstream(d / "KEPT") << "old";
    std::ofstream(d / ".KEPT.partial") << std::string(5000, 'x');
    std::ofstream(d / ".UNCLOSED.partial") << "half";
    int fd = run(sceMcOpen(0, 0, "/D/OPEN", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    std::ofstream(d / "OPEN") << "finished before";  // the open write replaces it on close
    EXPECT_EQ(run(sceMcWrite(fd, "new", 3), McFuncWrite), 3);
    EXPECT_EQ(run(sceMcFlush(fd), McFuncFlush), 0);

    int type, freeClusters, format;
    EXPECT_EQ(run(sceMcGetInfo(0, 0, &type, &freeClusters, &format), McFuncGetInfo),
              McNewFormattedCard);
    EXPECT_FALSE(fs::exists(d / ".KEPT.partial"));
    EXPECT_TRUE(fs::exists(d / ".UNCLOSED.partial"));
    EXPECT_TRUE(fs::exists(d / ".OPEN.partial"));
    // D, KEPT, OPEN, the unclosed file and the partial file being written.
    EXPECT_EQ(freeClusters, McCardClusters - 5);

    McDirEntry table[8];
    ASSERT_EQ(run(sceMcGetDir(0, 0, "/D/*", 0, 8, table), McFuncGetDir), 5);
    EXPECT_STREQ(table[2].entryName, "KEPT");
    EXPECT_STREQ(table[3].entryName, "OPEN");
    EXPECT_STREQ(table[4].entryName, "UNCLOSED");
    EXPECT_FALSE(table[4].attrFile & McAttrClosed);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
    EXPECT_EQ(fs::file_size(d / "OPEN"), 3u);
}

TEST_F(MemcardTest, CommandsCompleteOnALaterPollAndOneAtATime)
{
    formattedCard(0);
    hostCardSetLatency(2);
    int cmd = 0, result = 0;
    EXPECT_EQ(sceMcSync(1, &cmd, &result), -1) << "nothing outstanding";
    ASSERT_EQ(sceMcMkdir(0, 0, "/A"), 0);
    EXPECT_NE(sceMcMkdir(0, 0, "/B"), 0) << "a second command is refused";
    EXPECT_EQ(sceMcSync(1, &cmd, &result), 0);
    EXPECT_EQ(sceMcSync(1, &cmd, &result), 0);
    EXPECT_FALSE(fs::exists(root / "0" / "A")) << "runs at completion";
    EXPECT_EQ(sceMcSync(1, &cmd, &result), 1);
    EXPECT_EQ(cmd, McFuncMkdir);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::is_directory(root / "0" / "A"));
    ASSERT_EQ(sceMcMkdir(0, 0, "/B"), 0);
    EXPECT_EQ(sceMcSync(0, &cmd, &result), 1) << "blocking poll completes at once";
}

TEST_F(MemcardTest, InjectedFaults)
{
    formattedCard(0);
    hostCardLoseCommands(1);
    ASSERT_EQ(sceMcMkdir(0, 0, "/A"), 0);
    int cmd = 0, result = 0;
    EXPECT_EQ(sceMcSync(1, &cmd, &result), -1) << "lost";
    EXPECT_EQ(sceMcSync(1, &cmd, &result), -1) << "and gone";
    EXPECT_FALSE(fs::exists(root / "0" / "A"));

    hostCardFailNext(McFuncMkdir, -5);
    EXPECT_EQ(run(sceMcMkdir(0, 0, "/A"), McFuncMkdir), -5);
    EXPECT_FALSE(fs::exists(root / "0" / "A"));

    hostCardRemoveAfter(0, 2);
    EXPECT_EQ(run(sceMcMkdir(0, 0, "/A"), McFuncMkdir), 0);
    EXPECT_EQ(run(sceMcMkdir(0, 0, "/B"), McFuncMkdir), 0);
    EXPECT_EQ(run(sceMcMkdir(0, 0, "/C"), McFuncMkdir), McNoCard);
}

TEST_F(MemcardTest, SpaceAndNames)
{
    formattedCard(0);
    {
        std::ofstream big(root / "0" / "BIG");
    }
    fs::resize_file(root / "0" / "BIG", uintmax_t(McCardClusters - 1) * McClusterBytes);
    int type, freeClusters, format;
    run(sceMcGetInfo(0, 0, &type, &freeClusters, &format), McFuncGetInfo);
    EXPECT_EQ(freeClusters, 1);
    int fd = run(sceMcOpen(0, 0, "/F", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    std::string two(2048, 'x');
    EXPECT_EQ(run(sceMcWrite(fd, two.data(), 2048), McFuncWrite), McNoSpace);
    EXPECT_EQ(run(sceMcWrite(fd, two.data(), 1024), McFuncWrite), 1024);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);

    // The card is full; rewriting F reuses its own cluster, and only that one.
    fd = run(sceMcOpen(0, 0, "/F", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(run(sceMcWrite(fd, two.data(), 1000), McFuncWrite), 1000);
    EXPECT_EQ(run(sceMcWrite(fd, two.data(), 100), McFuncWrite), McNoSpace);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
    EXPECT_EQ(fs::file_size(root / "0" / "F"), 1000u);

    for (const char* bad : {"/../x", "/.tak-formatted", "/a/./b", "/0123456789012345678901234567890123"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(sceMcOpen(0, 0, bad, McRead), McFuncOpen), McBadArgument);
    }
    EXPECT_EQ(run(sceMcOpen(0, 0, "/missing", McRead), McFuncOpen), McNotFound);
}

// A folder that cannot be listed is an error, never an empty listing: a
// file where the folder belongs, and (not as root, who reads any folder) a
// folder without read permission.
TEST_F(MemcardTest, ListingThatCannotBeReadIsAnError)
{
    formattedCard(0);
    McDirEntry table[8];
    std::ofstream(root / "0" / "F") << "x";
    EXPECT_EQ(run(sceMcGetDir(0, 0, "/F/*", 0, 8, table), McFuncGetDir), McIoError);
    EXPECT_EQ(run(sceMcGetDir(0, 0, "/NONE/*", 0, 8, table), McFuncGetDir), McNotFound);
    if (::geteuid() != 0) {
        const fs::path locked = root / "0" / "D";
        fs::create_directory(locked);
        fs::permissions(locked, fs::perms::none);
        EXPECT_EQ(run(sceMcGetDir(0, 0, "/D/*", 0, 8, table), McFuncGetDir), McIoError);
        fs::permissions(locked, fs::perms::owner_all);
    }
}

TEST_F(MemcardTest, DeleteRenameUnformat)
{
    formattedCard(0);
    fs::create_directories(root / "0" / "D");
    std::ofstream(root / "0" / "D" / "A") << "a";
    std::ofstream(root / "0" / "D" / "B") << "bb";
    EXPECT_EQ(run(sceMcDelete(0, 0, "/D"), McFuncDelete), McNotEmpty);
    EXPECT_EQ(run(sceMcRename(0, 0, "/D/B", "/D/A"), McFuncRename), 0);
    EXPECT_EQ(fs::file_size(root / "0" / "D" / "A"), 2u);
    EXPECT_FALSE(fs::exists(root / "0" / "D" / "B"));
    EXPECT_EQ(run(sceMcDelete(0, 0, "/D/A"), McFuncDelete), 0);
    EXPECT_EQ(run(sceMcDelete(0, 0, "/D/A"), McFuncDelete), McNotFound);
    EXPECT_EQ(run(sceMcDelete(0, 0, "/D"), McFuncDelete), 0);
    EXPECT_EQ(run(sceMcUnformat(0, 0), McFuncUnformat), 0);
    EXPECT_FALSE(fs::exists(root / "0" / ".tak-formatted"));
    EXPECT_TRUE(fs::is_directory(root / "0"));
}

}  // namespace
