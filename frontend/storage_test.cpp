// Memory-card storage on the host card: file formats, scripts, status flags
// and injected faults.
#include "storage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "card_fixture.h"
#include "disc_builder.h"
#include "forked_run.h"
#include "host.h"
#include "memcard.h"
#include "output_lines.h"
#include "settings_block.h"

namespace fs = std::filesystem;

namespace {

uint32_t word(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::vector<uint8_t> blockPattern(uint8_t seed)
{
    std::vector<uint8_t> b(kSaveBufferSize);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i * 13 + seed + (i >> 8));
    return b;
}

using testsupport::linesStartingWith;

class StorageTest : public CardFixture {
public:
    // Saves `block` to port 0 without a line from the card layer, and loads
    // it back.
    void expectSavedWithoutALine(const std::vector<uint8_t>& block)
    {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(saveBlock(0, block.data()), kStorageDone);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(linesStartingWith(out, "MemoryCard, "), 0) << out;
        std::vector<uint8_t> loaded(kSaveBufferSize);
        EXPECT_EQ(loadBlock(0, loaded.data()), kStorageDone);
        EXPECT_EQ(loaded, block);
    }
};

TEST_F(StorageTest, SaveWritesByteExactFiles)
{
    insertFormatted(0);
    auto block = blockPattern(5);
    ASSERT_EQ(saveBlock(0, block.data()), kStorageDone);

    auto save = readFile(saveDir(0) / kSaveName);
    ASSERT_EQ(save.size(), 13436u);
    uint32_t sum = 0;
    for (size_t i = 1; i < 3359; ++i)
        sum += word(save, 4 * i);
    EXPECT_EQ(word(save, 0), sum);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), save.begin() + 4));

    auto sys = readFile(saveDir(0) / "icon.sys");
    ASSERT_EQ(sys.size(), 964u);
    EXPECT_EQ(std::string(sys.begin(), sys.begin() + 4), "PS2D");
    EXPECT_EQ(word(sys, 4), 0u);
    EXPECT_EQ(word(sys, 12), 128u);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(word(sys, 16 + corner * 16), 128u);
        EXPECT_EQ(word(sys, 16 + corner * 16 + 4), 128u);
        EXPECT_EQ(word(sys, 16 + corner * 16 + 8), 128u);
        EXPECT_EQ(word(sys, 16 + corner * 16 + 12), 0u);
    }
    for (int i = 80; i < 176; ++i)
        EXPECT_EQ(sys[i], 0) << i;
    const float one = 1.0f;
    uint32_t oneBits;
    std::memcpy(&oneBits, &one, 4);
    EXPECT_EQ(word(sys, 176), oneBits);
    EXPECT_EQ(word(sys, 184), oneBits);
    EXPECT_EQ(word(sys, 188), 0u);
    // "Tolven Arcade Keepsakes": 23 full-width characters.
    EXPECT_EQ(sys[192], 0x82);
    EXPECT_EQ(sys[193], 0x73);                     // T
    EXPECT_EQ(sys[192 + 12], 0x81);
    EXPECT_EQ(sys[192 + 13], 0x40);                // the space after "Tolven"
    EXPECT_EQ(sys[192 + 44], 0x82);
    EXPECT_EQ(sys[192 + 45], 0x93);                // s
    for (int i = 192 + 46; i < 260; ++i)
        EXPECT_EQ(sys[i], 0) << i;
    EXPECT_STREQ(reinterpret_cast<const char*>(&sys[260]), "static.ico");
    EXPECT_STREQ(reinterpret_cast<const char*>(&sys[324]), "copy.ico");
    EXPECT_STREQ(reinterpret_cast<const char*>(&sys[388]), "delete.ico");
    for (int i = 452; i < 964; ++i)
        EXPECT_EQ(sys[i], 0) << i;

    EXPECT_EQ(readFile(saveDir(0) / "static.ico"), kStaticIcon);
    EXPECT_EQ(readFile(saveDir(0) / "copy.ico"), kCopyIcon);
    EXPECT_EQ(readFile(saveDir(0) / "delete.ico"), kDeleteIcon);

    // The directory lists ".", ".." and exactly the five files, all closed.
    McDirEntry table[32];
    int cmd = 0, n = 0;
    ASSERT_EQ(sceMcGetDir(0, 0, "/BISLUS-47312xx/*", 0, 32, table), 0);
    ASSERT_EQ(sceMcSync(0, &cmd, &n), 1);
    ASSERT_EQ(n, 7);
    EXPECT_EQ(table[0].attrFile & McAttrSubdir, McAttrSubdir);
    EXPECT_EQ(table[1].attrFile & McAttrSubdir, McAttrSubdir);
    for (int i = 2; i < 7; ++i) {
        SCOPED_TRACE(table[i].entryName);
        EXPECT_EQ(table[i].attrFile & (McAttrClosed | McAttrFile | McAttrSubdir),
                  McAttrClosed | McAttrFile);
    }
    EXPECT_EQ(StorageStatus(0, kSaveBufferSize), 47);
}

TEST_F(StorageTest, LoadRestoresTheBlockAndRejectsOneChangedByte)
{
    insertFormatted(1);
    auto block = blockPattern(9);
    ASSERT_EQ(saveBlock(1, block.data()), kStorageDone);

    std::vector<uint8_t> back(kSaveBufferSize, 0xAA);
    ASSERT_EQ(loadBlock(1, back.data()), kStorageDone);
    EXPECT_EQ(back, block);

    for (size_t at : {size_t(0), size_t(4), size_t(4 + 6000), size_t(13435)}) {
        SCOPED_TRACE(at);
        auto file = readFile(saveDir(1) / kSaveName);
        file[at] ^= 0x10;
        writeFile(saveDir(1) / kSaveName, file);
        std::vector<uint8_t> dest(kSaveBufferSize, 0x5C);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(loadBlock(1, dest.data()), kStorageFailed);
        EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                      "MemoryCard, Checksum Error, Save file possibly corrupt\n"),
                  std::string::npos);
        EXPECT_EQ(dest, std::vector<uint8_t>(kSaveBufferSize, 0x5C)) << "destination untouched";
        file[at] ^= 0x10;
        writeFile(saveDir(1) / kSaveName, file);
    }
}

TEST_F(StorageTest, ShortFileFailsAtTheReadLongerFileReadsTheTotal)
{
    insertFormatted(0);
    auto block = blockPattern(1);
    ASSERT_EQ(saveBlock(0, block.data()), kStorageDone);
    auto file = readFile(saveDir(0) / kSaveName);

    auto longer = file;
    longer.resize(file.size() + 100, 0xEE);
    writeFile(saveDir(0) / kSaveName, longer);
    std::vector<uint8_t> back(kSaveBufferSize);
    EXPECT_EQ(loadBlock(0, back.data()), kStorageDone);
    EXPECT_EQ(back, block);

    auto shorter = file;
    shorter.resize(file.size() - 4);
    writeFile(saveDir(0) / kSaveName, shorter);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(loadBlock(0, back.data()), kStorageFailed);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("MemoryCard, Unable to read file\n"),
              std::string::npos);
}

TEST_F(StorageTest, LostCommandsAreIssuedAgainUpToTenTimes)
{
    insertFormatted(0);
    auto block = blockPattern(2);
    struct Case {
        int lost;
        int result;
    };
    const Case cases[] = {{1, kStorageDone}, {10, kStorageDone}, {11, kStorageFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        hostCardLoseCommands(c.lost);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(saveBlock(0, block.data()), c.result);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("MemoryCard, Unregistered error\n") != std::string::npos,
                  c.result == kStorageFailed);
        // "Make Dir" is issued once plus once per lost command (up to 11).
        size_t count = 0;
        for (size_t at = out.find("Make Dir:"); at != std::string::npos; at = out.find("Make Dir:", at + 1))
            ++count;
        EXPECT_EQ(count, size_t(c.lost + (c.result == kStorageDone ? 1 : 0)));
        hostCardLoseCommands(0);
    }
}

TEST_F(StorageTest, ACompletionInBetweenRenewsTheAllowance)
{
    insertFormatted(0);
    auto block = blockPattern(3);
    int calls = 0;
    // Ten losses of the first command, then ten of a later one.
    hostCardLoseCommands(10);
    bool armedSecond = false;
    int r = runUntilDone([&] {
        ++calls;
        int answer = StorageSave(0, block.data(), kSaveBufferSize);
        if (!armedSecond && fs::is_directory(saveDir(0))) {
            armedSecond = true;
            hostCardLoseCommands(10);
        }
        return answer;
    });
    EXPECT_TRUE(armedSecond);
    EXPECT_EQ(r, kStorageDone);
}

TEST_F(StorageTest, ScriptSequencingAndIdleAnswers)
{
    EXPECT_EQ(StorageUpdate(), kStorageDone) << "idle";
    insertFormatted(0);
    auto block = blockPattern(4);
    EXPECT_EQ(StorageSave(0, block.data(), kSaveBufferSize), kStorageBusy);
    EXPECT_FALSE(fs::exists(saveDir(0))) << "a starter touches nothing in its first call";
    std::vector<uint8_t> dest(kSaveBufferSize);
    // A load started while the save runs advances the save instead.
    int r = runUntilDone([&] { return StorageLoad(0, dest.data(), kSaveBufferSize); });
    EXPECT_EQ(r, kStorageDone);
    EXPECT_TRUE(fs::exists(saveDir(0) / kSaveName));
    EXPECT_EQ(dest, std::vector<uint8_t>(kSaveBufferSize, 0)) << "no load ran";

    hostCardFailNext(McFuncMkdir, -5);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(saveBlock(0, block.data()), kStorageFailed);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("MemoryCard, Unable to create directory\n"),
              std::string::npos);
    EXPECT_EQ(StorageUpdate(), kStorageDone) << "idle again after a failure";
}

// A failed or interrupted save never loses the previous good save: each case
// pulls the card out after another completed command.
TEST_F(StorageTest, CardPulledDuringASaveKeepsAValidSave)
{
    insertFormatted(0);
    auto oldBlock = blockPattern(20);
    auto newBlock = blockPattern(21);
    ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
    int sawOld = 0, sawNew = 0;
    for (int after = 1; after <= 30; ++after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
        hostCardRemoveAfter(0, after);
        ::testing::internal::CaptureStdout();
        int r = saveBlock(0, newBlock.data());
        ::testing::internal::GetCapturedStdout();
        hostCardInsert(0);
        std::vector<uint8_t> back(kSaveBufferSize);
        ::testing::internal::CaptureStdout();
        int loaded = loadBlock(0, back.data());
        std::string loadLog = ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(loaded, kStorageDone) << loadLog;
        if (back == oldBlock) {
            ++sawOld;
            EXPECT_EQ(r, kStorageFailed) << after;
        } else {
            EXPECT_EQ(back, newBlock);
            ++sawNew;
        }
    }
    EXPECT_GT(sawOld, 15) << "the removal hit the writes";
    EXPECT_GT(sawNew, 0) << "late removals find the new save in place";
}

// A save that fails at any command says so in one line and leaves the card
// as it was: a later save keeps the previous save, a first save leaves no
// save folder, so the next look finds no save rather than a damaged one.
TEST_F(StorageTest, FailedWriteOfTheNewSaveKeepsTheOldOne)
{
    auto oldBlock = blockPattern(30);
    auto newBlock = blockPattern(31);
    struct Case {
        int func;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {McFuncWrite, McNoSpace, "MemoryCard, Unable to write file\n"},
        {McFuncRename, McNotFound, "MemoryCard, Unable to rename file\n"},
        {McFuncFlush, -5, "MemoryCard, Unable to flush file\n"},
        {McFuncClose, McNoSpace, "MemoryCard, Unable to close file\n"},
        {McFuncGetDir, -5, "MemoryCard, Unable to get directory\n"},
    };
    for (const bool oldSave : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(oldSave ? "a later save: " : "a first save: ") + c.message);
            removeCardFolder(0);
            insertFormatted(0);
            if (oldSave) {
                ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
            }
            const Snapshot before = snapshot(cards / "0");
            hostCardFailNext(c.func, c.result);
            ::testing::internal::CaptureStdout();
            EXPECT_EQ(saveBlock(0, newBlock.data()), kStorageFailed);
            std::string out = ::testing::internal::GetCapturedStdout();
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
            EXPECT_EQ(linesStartingWith(out, "MemoryCard, "), 1) << out;
            if (oldSave) {
                std::vector<uint8_t> back(kSaveBufferSize);
                ASSERT_EQ(loadBlock(0, back.data()), kStorageDone);
                EXPECT_EQ(back, oldBlock);
            } else {
                // No save folder, nor a hidden partial or temporary file.
                const Snapshot after = snapshot(cards / "0");
                EXPECT_TRUE(after == before) << "after:\n" << describe(after) << "before:\n" << describe(before);
            }
            ::testing::internal::CaptureStdout();
            EXPECT_EQ(StorageStatus(0, kSaveBufferSize) & (StorageFilePresent | StorageDamagedSave),
                      oldSave ? StorageFilePresent : 0);
            out = ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(linesStartingWith(out, "MemoryCard, "), 0) << out;
            hostCardReset();
            hostCardSetLatency(1);
        }
    }
}

// Each case reports the close of one file as done without closing it: the
// file stays unclosed in the listing and the save fails its validation. For
// the save file the previous save stays in place.
TEST_F(StorageTest, ValidationNeedsAllFiveFilesClosed)
{
    struct Case {
        const char* created;  // the file whose close is lost
        bool oldSave;         // a previous save on the card
    };
    const Case cases[] = {
        {"icon.sys", false},   {"static.ico", false}, {"copy.ico", false},
        {"delete.ico", false}, {"BISLUS-47312xx.tmp", true},
    };
    auto oldBlock = blockPattern(39);
    auto block = blockPattern(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created);
        removeCardFolder(0);
        insertFormatted(0);
        if (c.oldSave) {
            ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
        }
        const std::string created = std::string("Create File: /BISLUS-47312xx/") + c.created + "\n";
        std::string log;
        int r = StorageSave(0, block.data(), kSaveBufferSize);
        for (int i = 0; i < 10000 && r == kStorageBusy; ++i) {
            ::testing::internal::CaptureStdout();
            r = StorageUpdate();
            std::string out = ::testing::internal::GetCapturedStdout();
            if (out.find(created) != std::string::npos)
                hostCardFailNext(McFuncClose, 0);
            log += out;
        }
        EXPECT_EQ(r, kStorageFailed);
        EXPECT_NE(log.find(created), std::string::npos);
        EXPECT_NE(log.find("MemoryCard, Bad data, validation error\n"), std::string::npos) << log;
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize) & StorageFilePresent, c.oldSave ? StorageFilePresent : 0);
        EXPECT_EQ(fs::exists(saveDir(0)), c.oldSave) << "a first save that fails leaves no save folder";
        if (c.oldSave) {
            std::vector<uint8_t> back(kSaveBufferSize);
            ASSERT_EQ(loadBlock(0, back.data()), kStorageDone);
            EXPECT_EQ(back, oldBlock);
        }
    }
}

TEST_F(StorageTest, StatusFlagsByCardState)
{
    // Needed: 5 + icons (2 + 1 + 3 clusters) + 1 + 14 = 26 clusters.
    struct Case {
        const char* name;
        std::function<void(CardFixture&)> prepare;
        int port;
        int flags;
    };
    auto block = blockPattern(50);
    const Case cases[] = {
        {"port 2", [](CardFixture&) {}, 2, 0},
        {"no card", [](CardFixture&) {}, 0, 1 + 64},
        {"unformatted", [](CardFixture& f) { f.insertUnformatted(0); }, 0, 1 + 2 + 32 + 64},
        {"formatted, empty", [](CardFixture& f) { f.insertFormatted(0); }, 0, 1 + 2 + 4 + 32},
        {"formatted, 26 free", [](CardFixture& f) { f.insertFormatted(0); f.fillCard(0, 26); }, 0,
         1 + 2 + 4 + 32},
        {"formatted, 25 free", [](CardFixture& f) { f.insertFormatted(0); f.fillCard(0, 25); }, 0,
         1 + 2 + 4 + 32 + 64},
        {"complete save",
         [&](CardFixture& f) { f.insertFormatted(1); f.saveBlock(1, block.data()); }, 1,
         1 + 2 + 4 + 8 + 32},
        {"complete save, card full",
         [&](CardFixture& f) { f.insertFormatted(1); f.saveBlock(1, block.data()); f.fillCard(1, 0); },
         1, 1 + 2 + 4 + 8 + 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeCardFolder(0);
        removeCardFolder(1);
        c.prepare(*this);
        EXPECT_EQ(StorageStatus(c.port, kSaveBufferSize), c.flags);
    }
}

// A first save cut off before its final rename (its program killed) leaves
// the icons and the temporary save file: a save folder without its save
// file, so a damaged save. The temporary file's space counts as free, the
// next save removes it, and afterwards the folder holds the five files and
// nothing else.
TEST_F(StorageTest, LeftoverTemporarySaveCountsAsFreeAndGoesWithTheNextSave)
{
    auto block = blockPattern(70);
    struct Case {
        int freeClusters;
        int flags;
    };
    // Needed 26 clusters; the icons, their entries and the 14-cluster
    // temporary file count 25 of them.
    const Case cases[] = {{1, 1 + 2 + 4 + 32 + 128}, {0, 1 + 2 + 4 + 32 + 64 + 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeClusters);
        removeCardFolder(0);
        insertFormatted(0);
        ASSERT_TRUE(saveAllButTheSaveFile(0, block.data()));
        fillCard(0, c.freeClusters);
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize), c.flags);
    }

    ASSERT_EQ(saveBlock(0, block.data()), kStorageDone);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(saveDir(0)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BISLUS-47312xx", "copy.ico", "delete.ico",
                                               "icon.sys", "static.ico"}));
    std::vector<uint8_t> back(kSaveBufferSize);
    ASSERT_EQ(loadBlock(0, back.data()), kStorageDone);
    EXPECT_EQ(back, block);
}

TEST_F(StorageTest, UnexpectedCardAnswersReportAnUnusableCard)
{
    insertFormatted(0);
    const int unusable = StorageValidPort | StorageReadOnly | StorageInsufficientSpace;
    // A listing that fails is a card whose save cannot be seen, not an empty one.
    const int unlisted = StorageValidPort | StorageDevicePresent | StorageFormatted | StorageAllowsDelete |
                         StorageListingFailed;
    struct Case {
        std::string message;
        std::function<void()> fault;
        int flags;
    };
    const Case cases[] = {
        {"sceMcSync, unable to complete command\n", [] { hostCardLoseCommands(1); }, unusable},
        {"sceMcGetDir, Undetermined error code: save folder " + (cards / "0" / kSaveName).string() +
             " cannot be listed (the card answered -7): its save is left alone\n",
         [] { hostCardFailNext(McFuncGetDir, -7); }, unlisted},
        {"sceMcGetInfo, Unable to register command\n",
         [] { sceMcMkdir(0, 0, "/X"); }, unusable},  // a command is outstanding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        c.fault();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize), c.flags);
        EXPECT_NE(::testing::internal::GetCapturedStdout().find(c.message), std::string::npos);
        hostCardReset();
    }
}

TEST_F(StorageTest, DeleteWalkRemovesEveryFileThenTheDirectory)
{
    insertFormatted(0);
    auto block = blockPattern(60);
    ASSERT_EQ(saveBlock(0, block.data()), kStorageDone);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runUntilDone([] { return StorageDeleteFile(0, 0); }), kStorageDone);
    std::string out = ::testing::internal::GetCapturedStdout();
    const char* order[] = {"Delete File: /BISLUS-47312xx/BISLUS-47312xx\n",
                           "Delete File: /BISLUS-47312xx/copy.ico\n",
                           "Delete File: /BISLUS-47312xx/delete.ico\n",
                           "Delete File: /BISLUS-47312xx/icon.sys\n",
                           "Delete File: /BISLUS-47312xx/static.ico\n",
                           "Delete File: /BISLUS-47312xx\n"};
    size_t at = 0;
    for (const char* line : order) {
        SCOPED_TRACE(line);
        size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos);
        at = found + 1;
    }
    EXPECT_FALSE(fs::exists(saveDir(0)));
}

TEST_F(StorageTest, FormatAndUnformatScripts)
{
    insertUnformatted(1);
    EXPECT_EQ(StorageStatus(1, kSaveBufferSize) & StorageFormatted, 0);
    EXPECT_EQ(runUntilDone([] { return StorageFormatDevice(1); }), kStorageDone);
    EXPECT_EQ(StorageStatus(1, kSaveBufferSize), 1 + 2 + 4 + 32);
    EXPECT_EQ(runUntilDone([] { return StorageUnformat(1); }), kStorageDone);
    EXPECT_EQ(StorageStatus(1, kSaveBufferSize), 1 + 2 + 32 + 64);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runUntilDone([] { return StorageFormatDevice(0); }), kStorageFailed) << "no card";
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("MemoryCard, Unable to format card\n"),
              std::string::npos);
}

TEST_F(StorageTest, WorkBufferGrowsAndIsReleased)
{
    insertFormatted(0);
    uint8_t small[10] = {1, 2, 3};
    ASSERT_EQ(runUntilDone([&] { return StorageSave(0, small, 10); }), kStorageDone);
    EXPECT_EQ(MC_WorkBuffSize, 16);
    EXPECT_EQ(fs::file_size(saveDir(0) / kSaveName), 16u);
    auto block = blockPattern(7);
    ASSERT_EQ(saveBlock(0, block.data()), kStorageDone);
    EXPECT_EQ(MC_WorkBuffSize, 13436);
    ASSERT_EQ(runUntilDone([&] { return StorageSave(0, small, 10); }), kStorageDone);
    EXPECT_EQ(MC_WorkBuffSize, 13436) << "never shrinks";
    StorageRelease();
    EXPECT_EQ(MC_WorkBuff, nullptr);
    EXPECT_EQ(MC_WorkBuffSize, 0);
}

TEST_F(StorageTest, MissingIconLeavesAnEmptyImage)
{
    fs::remove(disc / "ICONS" / "COPY.ICO");
    ResetStorageState();
    ::testing::internal::CaptureStdout();
    StorageInit();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Loading: cdrom0:\\ICONS\\COPY.ICO;1\nLoadFile, Unable to open file cdrom0:\\ICONS\\COPY.ICO;1\n"),
              std::string::npos);
    EXPECT_EQ(CopyIconSize, 0u);
    EXPECT_EQ(StaticIconSize, kStaticIcon.size());
    insertFormatted(0);
    auto block = blockPattern(8);
    EXPECT_EQ(saveBlock(0, block.data()), kStorageDone);
    EXPECT_EQ(fs::file_size(saveDir(0) / "copy.ico"), 0u);
}

// An icon the file layer refuses, or one larger than the whole card, says so
// in one line and leaves an empty image, as a missing icon does; an icon the
// card can hold is read whole. Sparse files: their sizes cost no disc space.
TEST_F(StorageTest, IconsTheCardCannotTakeLeaveAnEmptyImageWithOneLine)
{
    const std::string path = "cdrom0:\\ICONS\\STATIC.ICO;1";
    const std::string tooLarge = "LoadFile, Too large for the memory card " + path;
    const unsigned card = McCardClusters * McClusterBytes;
    struct Case {
        std::string what;
        std::function<void(testsupport::DiscBuilder&)> make;
        std::string line;
        unsigned size;
    };
    std::vector<Case> cases;
    for (const testsupport::UnreadableEntry& e : testsupport::kUnreadableEntries)
        cases.push_back({e.what, [&e](testsupport::DiscBuilder& d) { d.unreadable("ICONS/STATIC.ICO", e.kind); },
                         "LoadFile, Unable to open file " + path + e.reason + "\n", 0});
    for (unsigned bytes : {300000000u, card + 1})
        cases.push_back({std::to_string(bytes) + " bytes",
                         [bytes](testsupport::DiscBuilder& d) { d.sparseFile("ICONS/STATIC.ICO", bytes); },
                         tooLarge + " (" + std::to_string(bytes) + " bytes; the card holds 8388608)\n", 0});
    cases.push_back({"as large as the card", [&](testsupport::DiscBuilder& d) { d.sparseFile("ICONS/STATIC.ICO", card); },
                     "", card});
    testsupport::DiscBuilder builder(disc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(builder);
        ResetStorageState();
        ::testing::internal::CaptureStdout();
        StorageInit();
        std::istringstream lines(::testing::internal::GetCapturedStdout());
        std::string printed;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("LoadFile", 0) == 0)
                printed += line + "\n";
        EXPECT_EQ(printed, c.line);
        EXPECT_EQ(StaticIconSize, c.size);
        EXPECT_EQ(StaticIcon == nullptr, c.size == 0);
        EXPECT_EQ(CopyIconSize, kCopyIcon.size());
    }
}

TEST(StorageText, AsciiToJisTitle)
{
    uint8_t out[68];
    std::memset(out, 0xFF, sizeof out);
    AsciiToJis(out, "Tolven Arcade Keepsakes");
    EXPECT_EQ(out[0], 0x82);
    EXPECT_EQ(out[1], 0x73);
    EXPECT_EQ(out[12], 0x81);
    EXPECT_EQ(out[13], 0x40);
    for (int i = 46; i < 64; ++i)
        EXPECT_EQ(out[i], 0) << i;
    EXPECT_EQ(out[64], 0xFF) << "only 64 bytes are touched";
}

TEST(StorageText, JisRoundTripTerminatesItsOutput)
{
    std::string all;
    for (int c = 32; c < 127; ++c)
        all += char(c);
    for (size_t start = 0; start < all.size(); start += 31) {
        std::string part = all.substr(start, 31);
        SCOPED_TRACE(part);
        uint8_t jis[66] = {};
        AsciiToJis(jis, part.c_str());
        char back[64];
        std::memset(back, 'Z', sizeof back);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(JisToAscii(back, jis), 0);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::string(back), part);
    }
    const uint8_t bad[] = {0x82, 0x60, 0x88, 0x88, 0x00, 0x00};
    char back[8];
    std::memset(back, 'Z', sizeof back);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(JisToAscii(back, bad), -1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("BAD CODE\n"), std::string::npos);
    EXPECT_STREQ(back, "A");
    const uint8_t longText[] = {0x82, 0x60, 0x82, 0x61, 0x82, 0x62, 0x00, 0x00};
    char tiny[3];
    EXPECT_EQ(JisToAscii(tiny, longText, 3), 0);
    EXPECT_STREQ(tiny, "AB") << "cut at the destination size, terminated";
}

TEST(StorageTextDeathTest, AsciiToJisStopsOnAControlCharacter)
{
    uint8_t out[64];
    EXPECT_EXIT(AsciiToJis(out, "Tab\there"), ::testing::ExitedWithCode(1),
                "");
}

TEST(StorageText, StricmpIgnoresCase)
{
    EXPECT_EQ(stricmp("icon.SYS", "ICON.sys"), 0);
    EXPECT_EQ(stricmp("abc", "abd"), -1);
    EXPECT_EQ(stricmp("abd", "ABC"), 1);
    EXPECT_EQ(stricmp("ab", "abc"), -1);
}

}  // namespace

namespace {

TEST(StorageLog, OneLinePerFlag)
{
    ::testing::internal::CaptureStdout();
    StorageStatusLog(1 + 4 + 32);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\n*** STATUS LOG ***\n"
              "Valid port\n"
              "  No device present\n"
              "  Device formatted\n"
              "  No file present on device\n"
              "  This device can be written too\n"
              "  This device allows other games files to be deleted\n"
              "  There is enough space for the save game\n");
    const char** names = nullptr;
    int count = 0, freeUnits = 0;
    EXPECT_EQ(StorageGetDirectory(0, &names, &count, &freeUnits), kStorageFailed);
}

}  // namespace

namespace {

// A save folder that holds some of the five files is a damaged save, not a
// missing one; one that cannot be listed whole is neither missing nor
// complete. Each says what is wrong in one line, once, however often the
// card is asked.
TEST_F(StorageTest, IncompleteOrUnlistableSaveFoldersAreNeitherMissingNorComplete)
{
    const int card = StorageValidPort | StorageDevicePresent | StorageFormatted | StorageAllowsDelete;
    auto block = blockPattern(80);
    struct Case {
        std::string name;
        std::function<void()> prepare;
        int flags;
        std::string line;  // empty: no line
    };
    std::vector<Case> cases;
    const std::string folderLine = "MemoryCard, Save folder " + (cards / "0" / kSaveName).string();
    const std::string unlistedLine = "sceMcGetDir, Undetermined error code: save folder " +
                                     (cards / "0" / kSaveName).string() +
                                     " cannot be listed (it is a file or a link, or cannot be read): its save is "
                                     "left alone\n";
    for (const char* file : {"icon.sys", "static.ico", "copy.ico", "delete.ico", kSaveName})
        cases.push_back({std::string("without ") + file,
                         [this, &block, file] {
                             saveBlock(0, block.data());
                             fs::remove(saveDir(0) / file);
                         },
                         card | StorageDamagedSave, std::string("MemoryCard, Save incomplete, missing ") + file + "\n"});
    cases.push_back({"an empty save folder", [this] { fs::create_directory(saveDir(0)); }, card, ""});
    cases.push_back({"a file where the save folder belongs",
                     [this] { writeFile(saveDir(0), {1, 2, 3}); }, card | StorageListingFailed,
                     unlistedLine});
    // A save folder that is a link is not followed: what it names may lie
    // outside the card.
    cases.push_back({"a link where the save folder belongs",
                     [this, &block] {
                         insertFormatted(1);
                         saveBlock(1, block.data());
                         fs::create_directory_symlink(saveDir(1), saveDir(0));
                     },
                     card | StorageListingFailed,
                     unlistedLine});
    // A partial file left beside the save never stands in for a missing file.
    cases.push_back({"a partial file for a missing icon.sys",
                     [this, &block] {
                         saveBlock(0, block.data());
                         fs::rename(saveDir(0) / "icon.sys", saveDir(0) / ".icon.sys.partial");
                     },
                     card | StorageDamagedSave, "MemoryCard, Save incomplete, missing icon.sys\n"});
    // ".", ".." and 30 more entries fill the 32-entry listing: it may hide more.
    const auto extraFiles = [this, &block](int count) {
        saveBlock(0, block.data());
        for (int i = 0; i < count; ++i)
            writeFile(saveDir(0) / ("AAAA" + std::to_string(10 + i)), {uint8_t(i)});
    };
    const std::string fullListing = folderLine + " lists 32 entries, all that a listing holds, so files of "
                                                 "the save may be unseen: its save is left alone\n";
    cases.push_back({"31 entries", [=] { extraFiles(24); }, card | StorageFilePresent, ""});
    cases.push_back({"32 entries", [=] { extraFiles(25); }, card | StorageListingFailed, fullListing});
    cases.push_back({"40 entries", [=] { extraFiles(33); }, card | StorageListingFailed, fullListing});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeCardFolder(0);
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize), StorageValidPort | StorageInsufficientSpace);
        insertFormatted(0);
        c.prepare();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize), c.flags);
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize), c.flags);
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (!c.line.empty()) {
            EXPECT_EQ(out, c.line) << "one line, once";
        } else {
            EXPECT_EQ(out, "");
        }
    }
}

// How the host disk refuses a card write, and where: the bytes left free on
// a full disk, or the largest file a file-size limit allows.
enum class Refusal { FullDisk, FileSizeLimit };
struct RefusedSave {
    const char* name;
    Refusal how;
    long bytes;
    bool oldSave;  // a save on the card before the refused one
};
constexpr int kCannotMount = 77;

class RefusedSaveTest : public StorageTest {
public:
    std::vector<uint8_t> oldBlock = blockPattern(90), newBlock = blockPattern(91);

    // Fills the disk holding `file` until only `room` bytes are free.
    static void fillDisk(const fs::path& file, long room)
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> chunk(4096, 0);
        off_t size = 0;
        for (ssize_t n; (n = ::write(fd, chunk.data(), chunk.size())) > 0;)
            size += n;
        EXPECT_EQ(::ftruncate(fd, size > room ? size - room : 0), 0);
        ::close(fd);
    }

    // The old save (if the case has one), then the new one on a disk that
    // refuses it, in a forked copy of the test (the tmpfs of the full disk
    // and the limit stay with the copy), which starts as the programs do by
    // ignoring the limit's signal. Once the refusal is lifted the copy prints
    // "result N", copies the card but the disk's filler to `after`, and looks
    // at the card as the next start does: it prints "status N", the flags
    // that tell of a save. A copy that dies of the limit's signal ends with
    // 128 + SIGXFSZ.
    testsupport::ForkedResult trySave(const RefusedSave& c, const fs::path& after)
    {
        return testsupport::runForked([&]() -> int {
            hostIgnoreFileSizeLimit();
            const fs::path port = cards / "0";
            fs::create_directories(port);
            if (c.how == Refusal::FullDisk && !testsupport::mountPrivateTmpfs(port.string(), 256))
                return kCannotMount;
            insertFormatted(0);
            if (c.oldSave && saveBlock(0, oldBlock.data()) != kStorageDone)
                return 3;
            struct rlimit unlimited{};
            getrlimit(RLIMIT_FSIZE, &unlimited);
            if (c.how == Refusal::FullDisk) {
                fillDisk(port / "FILLER", c.bytes);
            } else {
                struct rlimit limited = unlimited;
                limited.rlim_cur = rlim_t(c.bytes);
                setrlimit(RLIMIT_FSIZE, &limited);
            }
            const int result = saveBlock(0, newBlock.data());
            setrlimit(RLIMIT_FSIZE, &unlimited);
            std::printf("result %d\n", result);
            fs::create_directories(after);
            for (const auto& entry : fs::directory_iterator(port))
                if (entry.path().filename() != "FILLER")
                    fs::copy(entry.path(), after / entry.path().filename(), fs::copy_options::recursive);
            hostCardRemove(0);
            hostCardInsert(0);
            std::printf("status %d\n",
                        StorageStatus(0, kSaveBufferSize) & (StorageFilePresent | StorageDamagedSave));
            return 0;
        });
    }

    // Each refused save fails with one line, and the card is left as it
    // was: the old save byte for byte, with no partial file beside it, or,
    // for a first save, no save folder at all; the next start finds the old
    // save, or none (not a damaged one). False when no case ran.
    bool checkRefusedSaves(const std::vector<RefusedSave>& cases)
    {
        insertFormatted(1);
        const Snapshot emptyCard = snapshot(cards / "1");
        EXPECT_EQ(saveBlock(1, oldBlock.data()), kStorageDone);
        const Snapshot cardWithOldSave = snapshot(cards / "1");
        bool ran = false;
        for (const RefusedSave& c : cases) {
            SCOPED_TRACE(c.name);
            const fs::path after = root / "after";
            fs::remove_all(after);
            removeCardFolder(0);
            const testsupport::ForkedResult run = trySave(c, after);
            if (run.status == kCannotMount)
                continue;
            ran = true;
            EXPECT_EQ(run.status, 0) << "the copy ended with status " << run.status << "\n" << run.output;
            EXPECT_NE(run.output.find("result 1\n"), std::string::npos) << run.output;
            EXPECT_EQ(linesStartingWith(run.output, "MemoryCard, "), 1) << run.output;
            const std::string status = "status " + std::to_string(c.oldSave ? StorageFilePresent : 0) + "\n";
            EXPECT_NE(run.output.find(status), std::string::npos) << run.output;
            if (fs::exists(after)) {
                const Snapshot left = snapshot(after);
                const Snapshot& was = c.oldSave ? cardWithOldSave : emptyCard;
                EXPECT_TRUE(left == was) << "left:\n" << describe(left) << "was:\n" << describe(was);
            }
        }
        return ran;
    }
};

// A write, flush or close that failed is never renamed into place, also when
// a later flush or close succeeds because the C library dropped the data it
// could not write. With no room left icon.sys is the first file refused;
// with two pages free the rewritten icons go through and the save file does
// not; a first save's new icons take four pages, so five free let them
// through and refuse the save file.
TEST_F(RefusedSaveTest, SaveOnAFullDiskKeepsEveryOldFile)
{
    if (!checkRefusedSaves({{"full at icon.sys", Refusal::FullDisk, 0, true},
                            {"full at the save file", Refusal::FullDisk, 8192, true},
                            {"first save, full at icon.sys", Refusal::FullDisk, 0, false},
                            {"first save, full at the save file", Refusal::FullDisk, 20480, false}}))
        GTEST_SKIP() << "no tmpfs can be mounted here; the file-size limit test covers the failed writes";
}

// A file-size limit fails the write (the limit's signal is ignored) instead
// of ending the program mid-save.
TEST_F(RefusedSaveTest, FileSizeLimitFailsTheSaveAndKeepsEveryOldFile)
{
    EXPECT_TRUE(checkRefusedSaves({{"limit below icon.sys", Refusal::FileSizeLimit, 512, true},
                                   {"limit below the save file", Refusal::FileSizeLimit, 8192, true},
                                   {"first save, limit below icon.sys", Refusal::FileSizeLimit, 512, false},
                                   {"first save, limit below the save file", Refusal::FileSizeLimit, 8192,
                                    false}}));
}

}  // namespace

namespace {

// A write the card has no room for fails the save and leaves every file as
// it was: for a later save, static.ico, shorter on the card than on the disc
// (an earlier disc's icon), needs a cluster more than the full card has. A
// first save that the card refuses leaves no save folder: with one cluster
// free the folder takes it and icon.sys is refused; with ten the folder and
// the icons (eight clusters) go through and the save file does not.
TEST_F(StorageTest, WriteRefusedForTheCardsSpaceKeepsEveryOldFile)
{
    const auto oldBlock = blockPattern(100), newBlock = blockPattern(101);
    struct Case {
        const char* name;
        bool oldSave;
        int freeClusters;
    };
    const Case cases[] = {{"a later save, static.ico a cluster short", true, 0},
                          {"a first save, refused at icon.sys", false, 1},
                          {"a first save, refused at the save file", false, 10}};
    // The card but its filler.
    const auto card = [this] {
        Snapshot files = snapshot(cards / "0");
        files.erase("FILLER");
        return files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeCardFolder(0);
        insertFormatted(0);
        if (c.oldSave) {
            ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
            writeFile(saveDir(0) / "static.ico", {0x5A});
        }
        fillCard(0, c.freeClusters);
        const Snapshot before = card();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(saveBlock(0, newBlock.data()), kStorageFailed);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(linesStartingWith(out, "MemoryCard, "), 1) << out;
        EXPECT_EQ(linesStartingWith(out, "MemoryCard, Unable to write file"), 1) << out;
        const Snapshot after = card();
        EXPECT_TRUE(after == before) << "after:\n" << describe(after) << "before:\n" << describe(before);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize) & (StorageFilePresent | StorageDamagedSave),
                  c.oldSave ? StorageFilePresent : 0);
        out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(linesStartingWith(out, "MemoryCard, "), 0) << out;
        if (c.oldSave) {
            std::vector<uint8_t> loaded(kSaveBufferSize);
            EXPECT_EQ(loadBlock(0, loaded.data()), kStorageDone);
            EXPECT_EQ(loaded, oldBlock);
        }
    }
}

// Links planted in a card folder never make a save write outside it: a link
// at the partial name of a missing file is replaced by the file, and a save
// folder that is a link is left alone.
TEST_F(StorageTest, PlantedLinksNeverMakeASaveWriteOutsideTheCard)
{
    const auto block = blockPattern(110);
    const fs::path victim = root / "victim", elsewhere = root / "elsewhere";
    writeFile(victim, {'k', 'e', 'e', 'p'});
    fs::create_directories(elsewhere);

    insertFormatted(0);
    ASSERT_EQ(saveBlock(0, block.data()), kStorageDone);
    const std::vector<uint8_t> iconSys = readFile(saveDir(0) / "icon.sys");
    fs::remove(saveDir(0) / "icon.sys");
    fs::create_symlink(victim, saveDir(0) / ".icon.sys.partial");
    EXPECT_EQ(saveBlock(0, block.data()), kStorageDone);
    EXPECT_EQ(readFile(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(fs::is_symlink(saveDir(0) / "icon.sys"));
    EXPECT_EQ(readFile(saveDir(0) / "icon.sys"), iconSys);
    EXPECT_FALSE(fs::exists(fs::symlink_status(saveDir(0) / ".icon.sys.partial")));

    insertFormatted(1);
    fs::create_directory_symlink(elsewhere, saveDir(1));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(saveBlock(1, block.data()), kStorageFailed);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(fs::is_symlink(saveDir(1)));
}

// The save's files go by their exact names: a stray file whose name differs
// only in case is not one of them and stops no save. A stray link is listed
// as a file never closed, so an "ICON.SYS" link, listed before "icon.sys",
// would fail the save's last check if that check ignored case.
TEST_F(StorageTest, StrayNamesDifferingInCaseStopNoSave)
{
    const auto oldBlock = blockPattern(120), newBlock = blockPattern(121);
    const int complete = StorageValidPort | StorageDevicePresent | StorageFormatted | StorageAllowsDelete |
                         StorageFilePresent;
    const fs::path linked = root / "linked";
    writeFile(linked, {1, 2, 3});
    struct Case {
        const char* stray;
        bool link;
    };
    const Case cases[] = {{"ICON.SYS", false}, {"Static.ico", false}, {"BISLUS-47312XX.TMP", false},
                          {"ICON.SYS", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stray) + (c.link ? " (a link)" : ""));
        removeCardFolder(0);
        insertFormatted(0);
        ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
        if (c.link)
            fs::create_symlink(linked, saveDir(0) / c.stray);
        else
            writeFile(saveDir(0) / c.stray, {1, 2, 3});
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize), complete);
        expectSavedWithoutALine(newBlock);
        EXPECT_EQ(fs::is_symlink(saveDir(0) / c.stray), c.link);
        EXPECT_EQ(readFile(saveDir(0) / c.stray), (std::vector<uint8_t>{1, 2, 3}));
    }
}

// Whatever stands at one of the card's own hidden partial names of the save
// (here a folder holding a file) is a leftover of the card's: it steps aside
// and the save goes on, without a line.
TEST_F(StorageTest, LeftoversAtTheCardsPartialNamesStopNoSave)
{
    const auto oldBlock = blockPattern(130), newBlock = blockPattern(131);
    const std::vector<std::string> files = {"BISLUS-47312xx", "copy.ico", "delete.ico", "icon.sys", "static.ico"};
    for (const char* partial : {".icon.sys.partial", ".delete.ico.partial", ".BISLUS-47312xx.tmp.partial"}) {
        SCOPED_TRACE(partial);
        removeCardFolder(0);
        insertFormatted(0);
        ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
        fs::create_directories(saveDir(0) / partial / "sub");
        writeFile(saveDir(0) / partial / "sub" / "inside", {7});
        expectSavedWithoutALine(newBlock);
        std::vector<std::string> visible;
        for (const auto& entry : fs::directory_iterator(saveDir(0)))
            if (entry.path().filename().string()[0] != '.')
                visible.push_back(entry.path().filename().string());
        std::sort(visible.begin(), visible.end());
        EXPECT_EQ(visible, files);
    }
}

// A folder where one of the save's files belongs (the temporary save file
// too) cannot be replaced by a save: one line names it, once however often
// the card is asked, and the card reports a save it cannot use, so the
// flows write nothing there.
TEST_F(StorageTest, AFolderWhereAFileOfTheSaveBelongsIsNamedOnce)
{
    const auto block = blockPattern(140);
    const int flags = StorageValidPort | StorageDevicePresent | StorageFormatted | StorageAllowsDelete |
                      StorageListingFailed;
    for (const char* name : {"icon.sys", "copy.ico", "BISLUS-47312xx", "BISLUS-47312xx.tmp"}) {
        SCOPED_TRACE(name);
        removeCardFolder(0);
        insertFormatted(0);
        ASSERT_EQ(saveBlock(0, block.data()), kStorageDone);
        fs::remove(saveDir(0) / name);
        fs::create_directories(saveDir(0) / name / "sub");
        ::testing::internal::CaptureStdout();
        const int first = StorageStatus(0, kSaveBufferSize), again = StorageStatus(0, kSaveBufferSize);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(first, flags);
        EXPECT_EQ(again, flags);
        EXPECT_EQ(out, "MemoryCard, Save folder " + saveDir(0).string() + " holds a folder named " + name +
                           " where a file of the save belongs: its save is left alone\n");
    }
}

}  // namespace
