// The card at the end of a run and between programs: a save part way through
// when the run ends (a stop, the field limit, the power switch, a hand-over)
// finishes whole, or is undone when the card gives no answer in time; a save
// waits a while for another program that holds the card; the temporary save
// file of a killed save goes when the card is first seen.
#include "storage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "card_fixture.h"
#include "forked_run.h"
#include "game_table.h"
#include "gs.h"
#include "handoff.h"
#include "host.h"
#include "kernel.h"
#include "memcard.h"
#include "output_lines.h"
#include "settings_block.h"

namespace storage_end_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> blockPattern(uint8_t seed)
{
    std::vector<uint8_t> b(kSaveBufferSize);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(i * 29 + seed + (i >> 7));
    return b;
}

const std::vector<std::string> kSaveFiles = {"BISLUS-47312xx", "copy.ico", "delete.ico", "icon.sys", "static.ico"};

class StorageEnd : public CardFixture {
protected:
    // The visible entries of the save folder, sorted; empty without one.
    std::vector<std::string> saveFolderNames() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto it = fs::directory_iterator(saveDir(0), ec); !ec && it != fs::directory_iterator(); ++it)
            if (it->path().filename().string()[0] != '.')
                names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Calls a save of `block` needs, one StorageUpdate a call.
    int callsOfASave(const std::vector<uint8_t>& block)
    {
        int calls = 1;
        for (int r = StorageSave(0, block.data(), kSaveBufferSize); r == kStorageBusy; r = StorageUpdate())
            ++calls;
        return calls;
    }

    // The card as a new program finds it: seen for the first time, with no
    // line about it, and what it loads (empty without a save).
    std::vector<uint8_t> loadAsTheNextStart()
    {
        hostCardReset();
        ResetStorageState();
        hostCardSetLatency(1);
        ::testing::internal::CaptureStdout();
        StorageInit();
        const int flags = StorageStatus(0, kSaveBufferSize);
        std::vector<uint8_t> block(kSaveBufferSize);
        const bool loaded = (flags & StorageFilePresent) && loadBlock(0, block.data()) == kStorageDone;
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(testsupport::linesStartingWith(out, "MemoryCard, "), 0) << out;
        EXPECT_EQ(flags & (StorageDamagedSave | StorageListingFailed), 0) << out;
        return loaded ? block : std::vector<uint8_t>();
    }
};

// Every way a run ends lets a save it finds part way through finish first:
// cut after any call of its script, the card holds the new save, whole, and
// the next start loads it without a word. The power switch is also the
// window's close; the field limit and a stop end the run at a field's end; a
// hand-over finishes it before the next program starts, and a hand-off's
// shutdown before it lets the card go.
TEST_F(StorageEnd, EveryEndOfTheRunLetsASaveInProgressFinish)
{
    const auto oldBlock = blockPattern(1), newBlock = blockPattern(2);
    insertFormatted(0);
    const int calls = callsOfASave(newBlock);
    struct End {
        const char* name;
        std::function<void()> end;
        int status;
    };
    const End ends[] = {
        {"the power switch", [] { hostPowerOff(0); }, 0},
        {"the field limit",
         [] {
             setenv("TAK_PASSES", std::to_string(hostFieldsElapsed() + 1).c_str(), 1);
             hostReloadSettings();
             hostFieldEnded();
         },
         0},
        {"a stop",
         [] {
             hostRequestStop();
             for (long field = 0; field <= kHostLastPictureFields; ++field)
                 hostFieldEnded();
         },
         0},
        {"a hand-over", [] { hostHandOverRun(); }, 7},
        // The shutdown before the next program lets the card go (its work
        // buffer freed), then hands over: the kernel's exec, as LoadExecPS2
        // makes it, ends this copy in the next program's place.
        {"a hand-off's shutdown",
         [] {
             gsPowerOn();
             kernelPowerOn();
             hostSetExecInterceptor([](const char*, int, char**) {
                 hostHandOverRun();
                 std::fflush(stdout);
                 std::_Exit(7);
             });
             LaunchNewELF(elfNames[20]);
         },
         7},
    };
    unsetenv("TAK_CAPTURE");
    unsetenv("TAK_PASSES");
    hostReloadSettings();
    for (const End& e : ends) {
        for (bool firstSave : {true, false}) {
            // Cut before it holds the card, among the icons, at the save file,
            // at its check and just before its end (each cut is covered
            // without a run's end by the test of abandoned saves below).
            for (int cut : {0, calls / 8, calls / 3, calls / 2, 2 * calls / 3, calls - 8, calls - 2}) {
                SCOPED_TRACE(std::string(e.name) + (firstSave ? ", first save" : ", a later save") + ", cut after " +
                             std::to_string(cut) + " of " + std::to_string(calls) + " calls");
                removeCardFolder(0);
                insertFormatted(0);
                if (!firstSave) {
                    ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
                }
                const testsupport::ForkedResult result = testsupport::runForked([&] {
                    // Freed memory is filled, so that a save written from
                    // it fails its checksum at the next start.
                    mallopt(M_PERTURB, 0x5A);
                    int r = StorageSave(0, newBlock.data(), kSaveBufferSize);
                    for (int i = 0; i < cut && r == kStorageBusy; ++i)
                        r = StorageUpdate();
                    e.end();
                    return 7;
                });
                EXPECT_EQ(result.status, e.status) << result.output;
                EXPECT_EQ(testsupport::linesStartingWith(result.output, "MemoryCard, "), 0) << result.output;
                EXPECT_EQ(saveFolderNames(), kSaveFiles);
                EXPECT_EQ(loadAsTheNextStart(), newBlock);
            }
        }
    }
}

// A save that the card does not let finish in the time the run's end gives
// it is abandoned with one line, and the card is left as it was before it:
// a first save leaves no save folder, a later save the previous one, whole,
// without its temporary file. Once the new save file has replaced the old,
// only the check is left out: the new save stays.
TEST_F(StorageEnd, ASaveTheCardDoesNotLetFinishIsUndone)
{
    const auto oldBlock = blockPattern(3), newBlock = blockPattern(4);
    insertFormatted(0);
    const int calls = callsOfASave(newBlock);
    for (bool firstSave : {true, false}) {
        int replacedAfter = calls;
        for (int cut = 0; cut < calls; ++cut) {
            SCOPED_TRACE(std::string(firstSave ? "first save" : "a later save") + ", cut after " +
                         std::to_string(cut) + " of " + std::to_string(calls) + " calls");
            hostCardReset();
            hostCardSetLatency(1);
            removeCardFolder(0);
            insertFormatted(0);
            if (!firstSave) {
                ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
            }
            ::testing::internal::CaptureStdout();
            int r = StorageSave(0, newBlock.data(), kSaveBufferSize);
            for (int i = 0; i < cut && r == kStorageBusy; ++i)
                r = StorageUpdate();
            hostCardSetLatency(INT_MAX);
            StorageFinish(0.01);
            // The command the card was carrying out when the time ran out is
            // waited for: the last of them puts the new save in place.
            const std::vector<uint8_t> onCard = readFile(saveDir(0) / kSaveName);
            const bool replaced = onCard.size() >= newBlock.size() + 4 &&
                                  std::equal(newBlock.begin(), newBlock.end(), onCard.begin() + 4);
            replacedAfter = replaced ? std::min(replacedAfter, cut) : replacedAfter;
            const std::string out = ::testing::internal::GetCapturedStdout();
            // Steps that need no answer of the card (the last check) finish
            // without one.
            const bool abandoned = out.find("MemoryCard, The run ended") != std::string::npos;
            EXPECT_TRUE(abandoned || replaced) << out;
            EXPECT_EQ(testsupport::linesStartingWith(out, "MemoryCard, "), abandoned ? 1 : 0) << out;
            if (abandoned) {
                EXPECT_NE(out.find("MemoryCard, The run ended before the card finished (no answer within 0.01 "
                                   "seconds): " +
                                   std::string(replaced ? "the save is in place but was not checked"
                                                        : "the save was abandoned and the card left as it was") +
                                   "\n"),
                          std::string::npos)
                    << out;
            }
            EXPECT_EQ(StorageUpdate(), kStorageDone) << "no script runs any more";
            if (replaced) {
                EXPECT_EQ(saveFolderNames(), kSaveFiles);
                EXPECT_EQ(loadAsTheNextStart(), newBlock);
            } else if (firstSave) {
                EXPECT_FALSE(fs::exists(saveDir(0)));
                EXPECT_EQ(loadAsTheNextStart(), std::vector<uint8_t>());
            } else {
                EXPECT_EQ(saveFolderNames(), kSaveFiles);
                EXPECT_EQ(loadAsTheNextStart(), oldBlock);
            }
        }
        // Only the last calls, the check of the save in place, are left out.
        EXPECT_GE(replacedAfter, calls - 12);
        EXPECT_LT(replacedAfter, calls);
    }
}

// A delete cut part way cannot be undone: it is finished instead, so no
// damaged save is left, and its line says so. One the card cannot finish (a
// folder beside the save's files keeps the save folder from going) says that
// the delete failed, after the line that names the command.
TEST_F(StorageEnd, ADeleteTheCardDoesNotLetFinishIsFinished)
{
    const auto block = blockPattern(5);
    for (bool refused : {false, true}) {
        for (int cut = 0; cut < 30; cut += 2) {
            SCOPED_TRACE(std::string(refused ? "a delete refused, " : "") + "cut after " + std::to_string(cut) +
                         " calls");
            hostCardReset();
            hostCardSetLatency(1);
            removeCardFolder(0);
            insertFormatted(0);
            ASSERT_EQ(saveBlock(0, block.data()), kStorageDone);
            if (refused) {
                fs::create_directories(saveDir(0) / "kept");
                writeFile(saveDir(0) / "kept" / "file", {1});
            }
            ::testing::internal::CaptureStdout();
            int r = StorageDeleteFile(0, 0);
            for (int i = 0; i < cut && r == kStorageBusy; ++i)
                r = StorageUpdate();
            hostCardSetLatency(INT_MAX);
            StorageFinish(0.05);
            const std::string out = ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(StorageUpdate(), kStorageDone) << "no script runs any more";
            if (r != kStorageBusy) {
                EXPECT_EQ(out.find("MemoryCard, The run ended"), std::string::npos) << out;
                EXPECT_EQ(fs::exists(saveDir(0)), refused);
                continue;
            }
            const std::string abandoned =
                "MemoryCard, The run ended before the card finished (no answer within 0.05 seconds): ";
            if (refused) {
                EXPECT_NE(out.find("MemoryCard, Unable to delete file\n" + abandoned + "the delete failed\n"),
                          std::string::npos)
                    << out;
                EXPECT_EQ(testsupport::linesStartingWith(out, "MemoryCard, "), 2) << out;
                EXPECT_TRUE(fs::exists(saveDir(0)));
            } else {
                EXPECT_NE(out.find(abandoned + "the delete was finished\n"), std::string::npos) << out;
                EXPECT_EQ(testsupport::linesStartingWith(out, "MemoryCard, "), 1) << out;
                EXPECT_FALSE(fs::exists(saveDir(0)));
                EXPECT_EQ(loadAsTheNextStart(), std::vector<uint8_t>());
            }
        }
    }
}

// Holds the card in port 0 as another program does: a lock on its folder.
class OtherProgramsHold {
public:
    explicit OtherProgramsHold(const fs::path& port) : fd(open(port.c_str(), O_RDONLY | O_DIRECTORY))
    {
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    ~OtherProgramsHold() { release(); }
    void release()
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

private:
    int fd;
};

// While another program holds the card (its save part way through), a save
// waits for it: it goes on once the other lets go, and fails with one line,
// changing nothing, when the other holds on past the wait.
TEST_F(StorageEnd, ASaveWaitsAWhileForAnotherProgramHoldingTheCard)
{
    const auto oldBlock = blockPattern(6), newBlock = blockPattern(7);
    insertFormatted(0);
    ASSERT_EQ(saveBlock(0, oldBlock.data()), kStorageDone);
    using Clock = std::chrono::steady_clock;
    for (double letGo : {0.3, 10.0}) {
        SCOPED_TRACE(letGo);
        const Snapshot before = snapshot(saveDir(0));
        OtherProgramsHold other(cards / "0");
        std::thread releaser;
        if (letGo < kStorageHoldWaitSeconds)
            releaser = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::duration<double>(letGo));
                other.release();
            });
        ::testing::internal::CaptureStdout();
        const Clock::time_point start = Clock::now();
        int r = StorageSave(0, newBlock.data(), kSaveBufferSize);
        while (r == kStorageBusy) {
            r = StorageUpdate();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a field
        }
        const double waited = std::chrono::duration<double>(Clock::now() - start).count();
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (releaser.joinable())
            releaser.join();
        if (letGo < kStorageHoldWaitSeconds) {
            EXPECT_EQ(r, kStorageDone) << out;
            EXPECT_GE(waited, letGo);
            EXPECT_EQ(testsupport::linesStartingWith(out, "MemoryCard, "), 0) << out;
        } else {
            EXPECT_EQ(r, kStorageFailed);
            EXPECT_GE(waited, kStorageHoldWaitSeconds);
            EXPECT_LT(waited, kStorageHoldWaitSeconds + 1.5);
            EXPECT_EQ(out.find("MemoryCard, Another program is writing to this card\n"), out.find("MemoryCard, "))
                << out;
            EXPECT_EQ(testsupport::linesStartingWith(out, "MemoryCard, "), 1) << out;
            EXPECT_EQ(snapshot(saveDir(0)), before) << describe(snapshot(saveDir(0)));
        }
    }
}

// The files of a first save that another program is making now are no save
// of this card, and no room for one either: with the icons and the temporary
// save file of such a save on the card, a save needs as much free room as on
// a card without them (26 clusters, 2 of them the save folder there is).
TEST_F(StorageEnd, AFirstSaveAnotherProgramIsMakingTakesItsRoom)
{
    const auto block = blockPattern(13);
    struct Case {
        int freeClusters;
        bool held;
        int flags;
    };
    const Case cases[] = {
        {24, true, StorageValidPort | StorageDevicePresent | StorageFormatted | StorageAllowsDelete},
        {23, true,
         StorageValidPort | StorageDevicePresent | StorageFormatted | StorageAllowsDelete | StorageInsufficientSpace},
        // No program holds it: a damaged save of this card, whose files the
        // next save reuses.
        {1, false, StorageValidPort | StorageDevicePresent | StorageFormatted | StorageAllowsDelete | StorageDamagedSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.freeClusters) + (c.held ? " free, held" : " free"));
        removeCardFolder(0);
        insertFormatted(0);
        ASSERT_TRUE(saveAllButTheSaveFile(0, block.data()));
        fillCard(0, c.freeClusters);
        OtherProgramsHold other(cards / "0");
        if (!c.held)
            other.release();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize), c.flags);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(testsupport::linesStartingWith(out, "MemoryCard, "), c.held ? 0 : 1) << out;
    }
}

// The temporary save file that a killed save left goes, without a word, when
// the card is first seen (the next start, or the card put in again), unless
// another program holds the card: then it may be that program's save waiting
// for its check, and stays.
TEST_F(StorageEnd, ALeftoverTemporarySaveGoesWhenTheCardIsFirstSeen)
{
    const auto block = blockPattern(8);
    insertFormatted(0);
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by another program" : "no program holds the card");
        ASSERT_EQ(saveBlock(0, block.data()), kStorageDone);
        writeFile(saveDir(0) / "BISLUS-47312xx.tmp", std::vector<uint8_t>(kSaveBufferSize + 4, 9));
        OtherProgramsHold other(cards / "0");
        if (!held)
            other.release();
        hostCardRemove(0);
        hostCardInsert(0);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(StorageStatus(0, kSaveBufferSize) & StorageFilePresent, StorageFilePresent);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "");
        EXPECT_EQ(fs::exists(saveDir(0) / "BISLUS-47312xx.tmp"), held);
        other.release();
        std::vector<uint8_t> loaded(kSaveBufferSize);
        EXPECT_EQ(loadBlock(0, loaded.data()), kStorageDone);
        EXPECT_EQ(loaded, block);
    }
}

}  // namespace
}  // namespace storage_end_test
