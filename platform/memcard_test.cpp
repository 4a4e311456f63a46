#include "memcard.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iterator>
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

// A writer killed before its close leaves a partial file: once the card is
// seen again it takes no space and is gone, beside its finished file or not;
// one being written now stays. A partial file no writer holds is never
// listed or read in place of its file, also before the card is seen again.
TEST_F(MemcardTest, LeftoverPartialFilesGoWhenTheCardIsSeenAndNeverStandInForFiles)
{
    formattedCard(0);
    const fs::path d = root / "0" / "D";
    fs::create_directories(d);
    std::ofstream(d / "KEPT") << "old";
    std::ofstream(d / ".KEPT.partial") << std::string(5000, 'x');
    std::ofstream(d / ".UNCLOSED.partial") << "half";
    int fd = run(sceMcOpen(0, 0, "/D/OPEN", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(run(sceMcWrite(fd, "new", 3), McFuncWrite), 3);
    EXPECT_EQ(run(sceMcFlush(fd), McFuncFlush), 0);

    McDirEntry table[8];
    ASSERT_EQ(run(sceMcGetDir(0, 0, "/D/*", 0, 8, table), McFuncGetDir), 4);
    EXPECT_STREQ(table[2].entryName, "KEPT");
    EXPECT_STREQ(table[3].entryName, "OPEN");
    EXPECT_FALSE(table[3].attrFile & McAttrClosed) << "being written";
    EXPECT_EQ(run(sceMcOpen(0, 0, "/D/UNCLOSED", McRead), McFuncOpen), McNotFound);

    int type, freeClusters, format;
    EXPECT_EQ(run(sceMcGetInfo(0, 0, &type, &freeClusters, &format), McFuncGetInfo),
              McNewFormattedCard);
    EXPECT_FALSE(fs::exists(d / ".KEPT.partial"));
    EXPECT_FALSE(fs::exists(d / ".UNCLOSED.partial"));
    EXPECT_TRUE(fs::exists(d / ".OPEN.partial"));
    // D, KEPT and the partial file being written.
    EXPECT_EQ(freeClusters, McCardClusters - 3);

    std::ofstream(d / "OPEN") << "finished before";  // the open write replaces it on close
    ASSERT_EQ(run(sceMcGetDir(0, 0, "/D/*", 0, 8, table), McFuncGetDir), 4);
    EXPECT_STREQ(table[3].entryName, "OPEN");
    EXPECT_EQ(table[3].fileSizeByte, 15u) << "the finished file, not the one being written";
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
    // A write the card has no room for fails the file: nothing more is
    // written to it, and its close puts nothing in place.
    EXPECT_EQ(run(sceMcWrite(fd, two.data(), 2048), McFuncWrite), McNoSpace);
    EXPECT_EQ(run(sceMcWrite(fd, two.data(), 1024), McFuncWrite), McNoSpace);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), McNoSpace);
    EXPECT_FALSE(fs::exists(root / "0" / "F"));
    EXPECT_FALSE(fs::exists(root / "0" / ".F.partial"));
    fd = run(sceMcOpen(0, 0, "/F", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(run(sceMcWrite(fd, two.data(), 1024), McFuncWrite), 1024);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);

    // The card is full; rewriting F reuses its own cluster, and only that
    // one. A rewrite that needs more is refused and F stays as it was.
    const std::string fewer(1000, 'y');
    fd = run(sceMcOpen(0, 0, "/F", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(run(sceMcWrite(fd, fewer.data(), 1000), McFuncWrite), 1000);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
    EXPECT_EQ(fs::file_size(root / "0" / "F"), 1000u);
    fd = run(sceMcOpen(0, 0, "/F", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(run(sceMcWrite(fd, two.data(), 1000), McFuncWrite), 1000);
    EXPECT_EQ(run(sceMcWrite(fd, two.data(), 100), McFuncWrite), McNoSpace);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), McNoSpace);
    std::ifstream kept(root / "0" / "F");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), fewer);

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

namespace {

std::string contentOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A card folder copied from someone else may hold links. None is followed:
// nothing is written, made or read outside the card's folder.
TEST_F(MemcardTest, LinksOnTheCardAreNeverFollowed)
{
    const fs::path outside = root / "outside";
    fs::create_directories(outside / "folder");
    std::ofstream(outside / "victim") << "outside";
    formattedCard(0);
    const fs::path d = root / "0" / "D";
    fs::create_directories(d);
    McDirEntry table[8];

    // A link at a partial name: the write makes a file of its own, and its
    // close puts that file in place of the link's name.
    fs::create_symlink(outside / "victim", d / ".NEW.partial");
    fs::create_symlink(outside / "made-by-the-card", d / ".GONE.partial");
    for (const char* name : {"/D/NEW", "/D/GONE"}) {
        SCOPED_TRACE(name);
        const int fd = run(sceMcOpen(0, 0, name, McCreate | McWrite), McFuncOpen);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(run(sceMcWrite(fd, "card", 4), McFuncWrite), 4);
        EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
    }
    EXPECT_EQ(contentOf(outside / "victim"), "outside");
    EXPECT_FALSE(fs::exists(outside / "made-by-the-card"));
    EXPECT_EQ(contentOf(d / "NEW"), "card");
    EXPECT_FALSE(fs::is_symlink(d / "NEW"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(d / ".NEW.partial")));

    // A link at a file's name is an unclosed empty file: never read, never
    // rewritten in place; a write puts a file of the card in its place.
    fs::create_symlink(outside / "victim", d / "LINKED");
    fs::create_symlink(outside / "victim", d / "COPIED");
    ASSERT_EQ(run(sceMcGetDir(0, 0, "/D/*", 0, 8, table), McFuncGetDir), 6);
    EXPECT_STREQ(table[2].entryName, "COPIED");
    EXPECT_STREQ(table[4].entryName, "LINKED");
    EXPECT_EQ(table[4].fileSizeByte, 0u);
    EXPECT_EQ(table[4].attrFile & (McAttrFile | McAttrClosed), McAttrFile);
    EXPECT_EQ(run(sceMcOpen(0, 0, "/D/LINKED", McRead), McFuncOpen), McNotFound);
    EXPECT_EQ(run(sceMcOpen(0, 0, "/D/COPIED", McWrite), McFuncOpen), McNotFound)
        << "a rewrite in place copies nothing through a link";
    int fd = run(sceMcOpen(0, 0, "/D/LINKED", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(run(sceMcWrite(fd, "mine", 4), McFuncWrite), 4);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
    EXPECT_EQ(contentOf(d / "LINKED"), "mine");
    EXPECT_FALSE(fs::is_symlink(d / "LINKED"));
    EXPECT_EQ(run(sceMcDelete(0, 0, "/D/COPIED"), McFuncDelete), 0) << "the link goes, not its file";
    EXPECT_EQ(contentOf(outside / "victim"), "outside");

    // A folder that is a link is there, but nothing goes through it.
    fs::create_directory_symlink(outside / "folder", root / "0" / "L");
    EXPECT_EQ(run(sceMcGetDir(0, 0, "/L/*", 0, 8, table), McFuncGetDir), McIoError);
    EXPECT_EQ(run(sceMcMkdir(0, 0, "/L"), McFuncMkdir), McNotFound) << "exists";
    EXPECT_EQ(run(sceMcMkdir(0, 0, "/L/SUB"), McFuncMkdir), McNotFound);
    EXPECT_EQ(run(sceMcOpen(0, 0, "/L/F", McCreate | McWrite), McFuncOpen), McNotFound);
    EXPECT_EQ(run(sceMcChdir(0, 0, "/L", nullptr), McFuncChdir), McNotFound);
    std::ofstream(outside / "folder" / "X") << "x";
    EXPECT_EQ(run(sceMcOpen(0, 0, "/L/X", McRead), McFuncOpen), McNotFound);
    EXPECT_EQ(run(sceMcRename(0, 0, "/L/X", "/L/Y"), McFuncRename), McNotFound);
    EXPECT_EQ(run(sceMcDelete(0, 0, "/L/X"), McFuncDelete), McNotFound);
    EXPECT_EQ(contentOf(outside / "folder" / "X"), "x");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside / "folder"), fs::directory_iterator()), 1);
}

// Two programs writing one file of one card: the second writer's new
// partial file replaces the first's, and the first writer's close then puts
// nothing in place, neither its own lost bytes nor the other's half-written
// file, and leaves the other's partial file alone.
TEST_F(MemcardTest, AWriterWhosePartialFileWasReplacedPutsNothingInPlace)
{
    formattedCard(0);
    const fs::path d = root / "0" / "D";
    fs::create_directories(d);
    std::ofstream(d / "F") << "old";
    const int fd = run(sceMcOpen(0, 0, "/D/F", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(run(sceMcWrite(fd, "mine", 4), McFuncWrite), 4);
    fs::remove(d / ".F.partial");
    std::ofstream(d / ".F.partial") << "the other's, half";
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), McNoSpace);
    EXPECT_EQ(contentOf(d / "F"), "old");
    EXPECT_EQ(contentOf(d / ".F.partial"), "the other's, half");
}

// A FIFO or a device at a file's name is no file: opening it answers at once.
TEST_F(MemcardTest, OnlyRegularFilesAreRead)
{
    formattedCard(0);
    ASSERT_EQ(::mkfifo((root / "0" / "PIPE").c_str(), 0644), 0);
    EXPECT_EQ(run(sceMcOpen(0, 0, "/PIPE", McRead), McFuncOpen), McNotFound);
    fs::create_symlink("/dev/zero", root / "0" / "ZERO");
    EXPECT_EQ(run(sceMcOpen(0, 0, "/ZERO", McRead), McFuncOpen), McNotFound);
}

// A port folder that is itself a link is the player's choice: it is the card.
TEST_F(MemcardTest, APortFolderThatIsALinkIsTheCard)
{
    const fs::path real = root / "elsewhere";
    fs::create_directories(real);
    fs::create_directory_symlink(real, root / "1");
    EXPECT_EQ(run(sceMcFormat(1, 0), McFuncFormat), 0);
    EXPECT_EQ(run(sceMcMkdir(1, 0, "/D"), McFuncMkdir), 0);
    const int fd = run(sceMcOpen(1, 0, "/D/F", McCreate | McWrite), McFuncOpen);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(run(sceMcWrite(fd, "ok", 2), McFuncWrite), 2);
    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
    EXPECT_EQ(contentOf(real / "D" / "F"), "ok");
}

// A card is formatted when it holds the marker or anything visible: a save
// folder copied without the marker is not offered for formatting.
TEST_F(MemcardTest, ACardHoldingFilesCountsAsFormatted)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        int info;
        int format;
    };
    const Case cases[] = {
        {"empty folder", [](const fs::path&) {}, McUnformatted, 0},
        {"hidden files only", [](const fs::path& p) { std::ofstream(p / ".hidden") << "x"; }, McUnformatted, 0},
        {"a save folder", [](const fs::path& p) { fs::create_directory(p / "BISLUS-47312xx"); },
         McNewFormattedCard, 1},
        {"a file", [](const fs::path& p) { std::ofstream(p / "notes") << "x"; }, McNewFormattedCard, 1},
        {"the marker", [](const fs::path& p) { std::ofstream(p / ".tak-formatted"); }, McNewFormattedCard, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostCardReset();
        hostCardSetLatency(0);
        fs::remove_all(root / "0");
        fs::create_directories(root / "0");
        c.prepare(root / "0");
        int type = 0, freeClusters = -1, format = -1;
        EXPECT_EQ(run(sceMcGetInfo(0, 0, &type, &freeClusters, &format), McFuncGetInfo), c.info);
        EXPECT_EQ(format, c.format);
        McDirEntry table[4];
        EXPECT_EQ(run(sceMcGetDir(0, 0, "/NONE/*", 0, 4, table), McFuncGetDir),
                  c.format ? McNotFound : McUnformatted);
    }
}


// Another program writing a file of this card holds a lock on its partial
// file (here the test holds it, as that program would). Neither the first
// sight of the card nor a write or a delete of the same file removes it; the
// write is refused at once. Once the lock is gone (its writer died) the next
// first sight removes the file.
TEST_F(MemcardTest, APartialFileAnotherProgramIsWritingIsLeftAlone)
{
    formattedCard(0);
    const fs::path d = root / "0" / "D";
    fs::create_directories(d);
    std::ofstream(d / "F") << "old";
    std::ofstream(d / ".F.partial") << "theirs";
    const int theirs = ::open((d / ".F.partial").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(theirs, 0);
    ASSERT_EQ(::flock(theirs, LOCK_EX), 0);

    int type = 0, freeClusters = 0, format = 0;
    const auto firstSight = [&] {
        hostCardReset();
        hostCardSetLatency(0);
        return run(sceMcGetInfo(0, 0, &type, &freeClusters, &format), McFuncGetInfo);
    };
    struct Case {
        const char* name;
        std::function<int()> touch;
        int result;
    };
    const Case cases[] = {
        {"first sight", firstSight, McNewFormattedCard},
        {"a write of the same file", [&] { return run(sceMcOpen(0, 0, "/D/F", McCreate | McWrite), McFuncOpen); },
         McBusy},
        {"a delete of the same file", [&] { return run(sceMcDelete(0, 0, "/D/F"), McFuncDelete); }, McOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.touch(), c.result);
        EXPECT_EQ(contentOf(d / ".F.partial"), "theirs");
    }
    EXPECT_FALSE(fs::exists(d / "F")) << "the finished file was deleted";

    ::close(theirs);
    EXPECT_EQ(firstSight(), McNewFormattedCard);
    EXPECT_FALSE(fs::exists(fs::symlink_status(d / ".F.partial"))) << "its writer is gone";
}

// What stands at a partial name that no writer holds is the card's own
// leftover and gives way, at a write of its file and when the card is first
// seen: an empty folder or a FIFO goes, a folder holding anything steps aside
// whole under another hidden name, which is never listed.
TEST_F(MemcardTest, LeftoversAtPartialNamesStepAside)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        bool holdsFiles;
    };
    const Case cases[] = {
        {"an empty folder", [](const fs::path& p) { fs::create_directory(p); }, false},
        {"a folder holding files",
         [](const fs::path& p) {
             fs::create_directories(p / "sub");
             std::ofstream(p / "sub" / "inside") << "kept";
         },
         true},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
    };
    const fs::path d = root / "0" / "D";
    for (const Case& c : cases) {
        for (const bool atFirstSight : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (atFirstSight ? ", first sight" : ", a write"));
            fs::remove_all(root / "0");
            hostCardReset();
            hostCardSetLatency(0);
            formattedCard(0);
            fs::create_directories(d);
            c.plant(d / ".F.partial");
            if (atFirstSight) {
                int type = 0, freeClusters = 0, format = 0;
                EXPECT_EQ(run(sceMcGetInfo(0, 0, &type, &freeClusters, &format), McFuncGetInfo),
                          McNewFormattedCard);
            } else {
                const int fd = run(sceMcOpen(0, 0, "/D/F", McCreate | McWrite), McFuncOpen);
                EXPECT_GE(fd, 0);
                if (fd >= 0) {
                    EXPECT_EQ(run(sceMcWrite(fd, "new", 3), McFuncWrite), 3);
                    EXPECT_EQ(run(sceMcClose(fd), McFuncClose), 0);
                }
                EXPECT_EQ(contentOf(d / "F"), "new");
            }
            EXPECT_FALSE(fs::exists(fs::symlink_status(d / ".F.partial")));
            int kept = 0;
            for (const auto& entry : fs::recursive_directory_iterator(d)) {
                const fs::path inD = fs::relative(entry.path(), d);
                if (entry.path().filename() == "inside" && inD.begin()->string()[0] == '.' &&
                    contentOf(entry.path()) == "kept")
                    ++kept;
            }
            EXPECT_EQ(kept, c.holdsFiles ? 1 : 0) << "what the folder held is kept";
            McDirEntry table[8];
            EXPECT_EQ(run(sceMcGetDir(0, 0, "/D/*", 0, 8, table), McFuncGetDir), atFirstSight ? 2 : 3);
        }
    }
}

}  // namespace
