#include "cd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "disc.h"
#include "host.h"
#include "disc_builder.h"

namespace {

using testsupport::TempDisc;
using testsupport::Unreadable;
const auto pattern = testsupport::patternBytes;

// Plain globals because sceCdCallback takes a bare function pointer with no context argument; each
// test that counts calls zeroes them first.
int callbackCalls = 0;
int callbackReason = 0;
void countingCallback(int reason)
{
    ++callbackCalls;
    callbackReason = reason;
}

class CdDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset comes before the files are made so runs and descriptors left by an earlier test
        // are forgotten and sector numbering starts again from the first file sector.
        cdResetToPowerOn();
        hostSetDiscRoot(disc.path());
        disc.file("DATA/MAIN.SR", mainBytes);
        disc.file("DATA/SECOND.SR", secondBytes);
        callbackCalls = 0;
        callbackReason = 0;
    }
    void TearDown() override { cdResetToPowerOn(); }

    sceCdlFILE search(const char* name)
    {
        sceCdlFILE record{};
        EXPECT_EQ(sceCdSearchFile(&record, name), 1) << name;
        return record;
    }

    TempDisc disc;
    // 2 * 2048 + 100 = 4196 bytes, so MAIN.SR needs three sectors, the last holding 100 bytes of
    // data followed by zeros.
    const std::vector<uint8_t> mainBytes = pattern(2 * CdSectorSize + 100, 1);
    const std::vector<uint8_t> secondBytes = pattern(CdSectorSize, 99);
    sceCdRMode mode = {5, SCECdSpinNom, SCECdSecS2048, 0};
};

TEST_F(CdDrive, SearchGivesEachFileItsOwnSectorRun)
{
    sceCdlFILE main = search("\\DATA\\MAIN.SR;1");
    // A lowercase path must find the same file as the uppercase one.
    sceCdlFILE second = search("\\data\\second.sr;1");
    EXPECT_EQ(main.size, mainBytes.size());
    EXPECT_STREQ(main.name, "MAIN.SR;1");
    EXPECT_EQ(second.size, secondBytes.size());
    // MAIN.SR takes three sectors, so a second run that does not overlap starts at least three
    // sectors later.
    EXPECT_GE(second.lsn, main.lsn + 3) << "runs must not overlap";
    EXPECT_EQ(search("\\DATA\\MAIN.SR;1").lsn, main.lsn) << "a file keeps its run";

    sceCdlFILE record{};
    EXPECT_EQ(sceCdSearchFile(&record, "\\DATA\\NOPE.SR;1"), 0);
    EXPECT_EQ(sceCdSearchFile(&record, "\\DATA"), 0) << "folders are not files";
    // A path that climbs with ".." is refused even though it would name an existing file.
    EXPECT_EQ(sceCdSearchFile(&record, "\\DATA\\..\\DATA\\MAIN.SR;1"), 0);
}

TEST_F(CdDrive, ReadCompletesAfterItsLatencyOnPolls)
{
    // Latency 0 means the very first poll completes the read; 4 means four busy polls and the
    // fifth completes.
    for (int latency : {0, 1, 4}) {
        SCOPED_TRACE(latency);
        cdSetReadLatency(latency);
        sceCdCallback(countingCallback);
        callbackCalls = 0;
        sceCdlFILE main = search("\\DATA\\MAIN.SR;1");
        std::vector<uint8_t> buffer(3 * CdSectorSize, 0xEE);
        // Reads sectors 1 and 2 of MAIN.SR into a three-sector buffer filled with 0xEE, so an
        // untouched third sector shows no more than two were written.
        ASSERT_EQ(sceCdRead(main.lsn + 1, 2, buffer.data(), &mode), 1);
        // Each busy poll only counts ticksLeft down; no data or callback appears until the poll
        // after them.
        for (int poll = 0; poll < latency; ++poll) {
            EXPECT_EQ(sceCdSync(1), 1);
            EXPECT_EQ(buffer[0], 0xEE) << "no data before completion";
        }
        EXPECT_EQ(callbackCalls, 0);
        EXPECT_EQ(sceCdSync(1), 0);
        EXPECT_EQ(callbackCalls, 1);
        EXPECT_EQ(callbackReason, SCECdFuncRead);
        EXPECT_EQ(sceCdGetError(), SCECdErNO);
        // Sector 1 whole, then the 100 bytes of sector 2 and zeros after the file's end.
        EXPECT_EQ(0, std::memcmp(buffer.data(), mainBytes.data() + CdSectorSize, CdSectorSize + 100));
        for (size_t i = CdSectorSize + 100; i < 2 * CdSectorSize; ++i)
            ASSERT_EQ(buffer[i], 0) << i;
        EXPECT_EQ(buffer[2 * CdSectorSize], 0xEE) << "only the sectors asked for";
    }
}

TEST_F(CdDrive, ReadAcrossRunsReadsTheNextFile)
{
    sceCdlFILE main = search("\\DATA\\MAIN.SR;1");
    sceCdlFILE second = search("\\DATA\\SECOND.SR;1");
    // Runs are allotted in search order, and MAIN.SR's three sectors put SECOND.SR's run right
    // after it.
    ASSERT_EQ(second.lsn, main.lsn + 3);
    std::vector<uint8_t> buffer(2 * CdSectorSize);
    // Starts in MAIN.SR's last sector and runs into SECOND.SR's first, so each sector is read from
    // whichever run holds it.
    ASSERT_EQ(sceCdRead(main.lsn + 2, 2, buffer.data(), &mode), 1);
    EXPECT_EQ(sceCdSync(0), 0);
    EXPECT_EQ(sceCdGetError(), SCECdErNO);
    EXPECT_EQ(0, std::memcmp(buffer.data(), mainBytes.data() + 2 * CdSectorSize, 100));
    EXPECT_EQ(0, std::memcmp(buffer.data() + CdSectorSize, secondBytes.data(), CdSectorSize));
}

TEST_F(CdDrive, BusyDriveRefusesASecondRead)
{
    cdSetReadLatency(2);
    sceCdlFILE main = search("\\DATA\\MAIN.SR;1");
    std::vector<uint8_t> a(CdSectorSize), b(CdSectorSize, 0xEE);
    ASSERT_EQ(sceCdRead(main.lsn, 1, a.data(), &mode), 1);
    EXPECT_EQ(sceCdRead(main.lsn, 1, b.data(), &mode), 0);
    // A blocking sync finishes the pending read at once, whatever latency remains.
    EXPECT_EQ(sceCdSync(0), 0) << "blocking sync finishes at once";
    EXPECT_EQ(sceCdSync(1), 0);
    EXPECT_EQ(b[0], 0xEE);
    EXPECT_EQ(a[5], mainBytes[5]);
}

TEST_F(CdDrive, BreakAbortsWithoutDataOrCallback)
{
    cdSetReadLatency(3);
    sceCdCallback(countingCallback);
    sceCdlFILE main = search("\\DATA\\MAIN.SR;1");
    std::vector<uint8_t> buffer(CdSectorSize, 0xEE);
    ASSERT_EQ(sceCdRead(main.lsn, 1, buffer.data(), &mode), 1);
    // With latency 3 the first poll leaves the read busy, so the break below hits a read still in
    // flight.
    EXPECT_EQ(sceCdSync(1), 1);
    EXPECT_EQ(sceCdBreak(), 1);
    EXPECT_EQ(sceCdSync(1), 0);
    EXPECT_EQ(sceCdGetError(), SCECdErABRT);
    EXPECT_EQ(callbackCalls, 0);
    EXPECT_EQ(buffer, std::vector<uint8_t>(CdSectorSize, 0xEE));
    // A break on an idle drive leaves the last result alone.
    ASSERT_EQ(sceCdRead(main.lsn, 1, buffer.data(), &mode), 1);
    // This read finishes cleanly, so the break that follows finds an idle drive and must not
    // overwrite SCECdErNO.
    sceCdSync(0);
    sceCdBreak();
    EXPECT_EQ(sceCdGetError(), SCECdErNO);
}

TEST_F(CdDrive, FailuresNeverDeliverData)
{
    struct Case {
        const char* what;
        CdFault fault;
        int sectorOffset;   // from the file's run; large = outside every run
        int started;
        int calls;
    };
    // A refused read never starts, so no callback runs and no error is checked; an injected read
    // error and a start far outside every run both start, then complete with SCECdErREAD and leave
    // the buffer untouched.
    const Case cases[] = {
        {"refused", CdFault::RefuseRead, 0, 0, 0},
        {"read error", CdFault::ReadError, 0, 1, 1},
        {"no file there", CdFault::None, 100000, 1, 1},
    };
    sceCdCallback(countingCallback);
    sceCdlFILE main = search("\\DATA\\MAIN.SR;1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        callbackCalls = 0;
        cdInjectFault(c.fault);
        std::vector<uint8_t> buffer(CdSectorSize, 0xEE);
        EXPECT_EQ(sceCdRead(main.lsn + c.sectorOffset, 1, buffer.data(), &mode), c.started);
        // Latency is 0 after the reset in SetUp, so a single poll completes any started read.
        EXPECT_EQ(sceCdSync(1), 0);
        EXPECT_EQ(callbackCalls, c.calls);
        if (c.started) {
            EXPECT_EQ(sceCdGetError(), SCECdErREAD);
        }
        EXPECT_EQ(buffer, std::vector<uint8_t>(CdSectorSize, 0xEE));
    }
    // The fault was for one read only.
    std::vector<uint8_t> buffer(CdSectorSize);
    // The injected fault is consumed by the sceCdRead that sees it, so this read goes through.
    ASSERT_EQ(sceCdRead(main.lsn, 1, buffer.data(), &mode), 1);
    EXPECT_EQ(sceCdSync(1), 0);
    EXPECT_EQ(sceCdGetError(), SCECdErNO);
}

TEST_F(CdDrive, FieldEndsAdvanceTheDriveAfterInit)
{
    unsetenv("TAK_PASSES");  // field ends must not end the test program
    hostReloadSettings();
    ASSERT_EQ(sceCdInit(0), 1);
    ASSERT_EQ(sceCdInit(0), 1);  // a second init adds no second tick
    cdSetReadLatency(2);
    sceCdCallback(countingCallback);
    sceCdlFILE main = search("\\DATA\\MAIN.SR;1");
    std::vector<uint8_t> buffer(CdSectorSize);
    ASSERT_EQ(sceCdRead(main.lsn, 1, buffer.data(), &mode), 1);
    // Latency 2: two field ends only count down, and the third completes the read and runs the
    // callback, which works only because sceCdInit registered the drive's tick as a field
    // listener.
    hostFieldEnded();
    hostFieldEnded();
    EXPECT_EQ(callbackCalls, 0);
    hostFieldEnded();
    EXPECT_EQ(callbackCalls, 1);
    EXPECT_EQ(sceCdSync(1), 0);
    EXPECT_EQ(buffer[100], mainBytes[100]);
}

TEST_F(CdDrive, DiskReadyFollowsTheDiscFolder)
{
    EXPECT_EQ(sceCdDiskReady(0), SCECdComplete);
    // Readiness is checked against the folder on each call, so pointing the root at a missing
    // folder changes the answer at once.
    hostSetDiscRoot(disc.path() + "/missing");
    EXPECT_EQ(sceCdDiskReady(0), SCECdNotReady);
}

TEST_F(CdDrive, FileLayerReadsAndSeeks)
{
    // The "cdrom0:" prefix and a lowercase path both reach MAIN.SR through the file layer.
    int fd = sceOpen("cdrom0:\\data\\main.sr;1", SCE_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> buffer(300);
    EXPECT_EQ(sceRead(fd, buffer.data(), 200), 200);
    EXPECT_EQ(0, std::memcmp(buffer.data(), mainBytes.data(), 200));
    // Seeking to 4096 leaves 100 of the file's 4196 bytes, so the next read is short and the one
    // after returns 0.
    EXPECT_EQ(sceLseek(fd, 2 * CdSectorSize, SCE_SEEK_SET), 2 * CdSectorSize);
    EXPECT_EQ(sceRead(fd, buffer.data(), 300), 100) << "short at the end";
    EXPECT_EQ(sceRead(fd, buffer.data(), 300), 0);
    // SEEK_END with -10 lands at 4196 - 10 = 4186.
    EXPECT_EQ(sceLseek(fd, -10, SCE_SEEK_END), int(mainBytes.size()) - 10);
    // Whence 7 is none of the three seek origins, so the seek fails with -EINVAL.
    EXPECT_EQ(sceLseek(fd, 0, 7), -EINVAL);
    EXPECT_EQ(sceClose(fd), 0);
    EXPECT_LT(sceRead(fd, buffer.data(), 1), 0) << "closed descriptor";
}

TEST_F(CdDrive, FileLayerRefusesBadRequests)
{
    char byte;
    // Descriptor 0 is in range but nothing is open after the reset; the others fall outside the
    // table, and all three calls answer -EBADF.
    for (int fd : {-1, 0, SceFileDescriptors, 1000}) {
        SCOPED_TRACE(fd);
        EXPECT_EQ(sceRead(fd, &byte, 1), -EBADF);
        EXPECT_EQ(sceLseek(fd, 0, SCE_SEEK_SET), -EBADF);
        EXPECT_EQ(sceClose(fd), -EBADF);
    }
    EXPECT_EQ(sceOpen("cdrom0:\\DATA\\MAIN.SR;1", SCE_WRONLY), -EROFS);
    EXPECT_EQ(sceOpen("cdrom0:\\DATA\\MAIN.SR;1", SCE_RDWR), -EROFS);
    // A path that climbs out of the disc folder counts as missing rather than naming a host file.
    EXPECT_EQ(sceOpen("cdrom0:\\DATA\\..\\..\\etc\\passwd", SCE_RDONLY), -ENOENT);
    EXPECT_EQ(sceOpen("cdrom0:\\DATA\\NOPE.SR;1", SCE_RDONLY), -ENOENT);
    EXPECT_EQ(sceOpen(nullptr, SCE_RDONLY), -ENOENT);
}

// What the file layer cannot read whole is refused at once with its reason:
// a FIFO must not wait for a writer (the alarm ends a test program that
// blocks), and a file of 2^31 bytes or more would overflow the layer's sizes.
TEST_F(CdDrive, FileLayerRefusesWhatItCannotReadWholeWithoutBlocking)
{
    // Bounds the loop: an open that blocked on a FIFO would be ended by the alarm instead of
    // hanging the test program.
    alarm(60);
    for (const testsupport::UnreadableEntry& e : testsupport::kUnreadableEntries) {
        SCOPED_TRACE(e.what);
        disc.unreadable("DATA/ODD.SR", e.kind);
        const int fd = sceOpen("cdrom0:\\DATA\\ODD.SR;1", SCE_RDONLY);
        EXPECT_LT(fd, 0);
        EXPECT_EQ(cdOpenRefusal(fd), e.reason);
    }
    alarm(0);
    // A link to itself cannot be resolved, and the refusal carries the system's reason text.
    std::filesystem::create_symlink("LOOP.SR", disc.root() / "DATA" / "LOOP.SR");
    EXPECT_EQ(cdOpenRefusal(sceOpen("\\DATA\\LOOP.SR", SCE_RDONLY)),
              " (cannot be read: Too many levels of symbolic links)");
    EXPECT_EQ(cdOpenRefusal(sceOpen("\\DATA\\NOPE.SR", SCE_RDONLY)), "") << "a missing file's line says all";

    // The largest file it can read, and a link to a regular file, open.
    disc.sparseFile("DATA/ODD.SR", 0x7FFFFFFF);
    int fd = sceOpen("\\DATA\\ODD.SR", SCE_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceLseek(fd, 0, SCE_SEEK_END), 0x7FFFFFFF);
    std::filesystem::create_symlink(disc.root() / "DATA" / "MAIN.SR", disc.root() / "DATA" / "LINKED.SR");
    fd = sceOpen("\\DATA\\LINKED.SR", SCE_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> buffer(200);
    EXPECT_EQ(sceRead(fd, buffer.data(), 200), 200);
    EXPECT_EQ(0, std::memcmp(buffer.data(), mainBytes.data(), 200));
}

// A disc file that stops being a regular file after its search fails its
// sector reads, without waiting on a FIFO or reading a device's bytes.
TEST_F(CdDrive, SectorReadOfAFileNoLongerRegularFailsWithoutBlocking)
{
    // Each kind searches while the file is still regular, then swaps it, so the run exists but the
    // sector read meets a FIFO or a device.
    for (Unreadable kind : {Unreadable::Fifo, Unreadable::LinkToDevZero}) {
        SCOPED_TRACE(int(kind));
        // Removing and rewriting MAIN.SR gives each kind a regular file again before its search.
        std::filesystem::remove(disc.root() / "DATA" / "MAIN.SR");
        disc.file("DATA/MAIN.SR", mainBytes);
        sceCdlFILE main = search("\\DATA\\MAIN.SR;1");
        disc.unreadable("DATA/MAIN.SR", kind);
        std::vector<uint8_t> buffer(CdSectorSize, 0xEE);
        ASSERT_EQ(sceCdRead(main.lsn, 1, buffer.data(), &mode), 1);
        alarm(60);
        EXPECT_EQ(sceCdSync(0), 0);
        alarm(0);
        EXPECT_EQ(sceCdGetError(), SCECdErREAD);
        EXPECT_EQ(buffer, std::vector<uint8_t>(CdSectorSize, 0xEE));
    }
}

TEST_F(CdDrive, DescriptorTableIsBoundedAndResetCloses)
{
    std::vector<int> fds;
    // Fills every one of the SceFileDescriptors slots so the next open must fail with -EMFILE.
    for (int i = 0; i < SceFileDescriptors; ++i) {
        int fd = sceOpen("\\DATA\\MAIN.SR", SCE_RDONLY);
        ASSERT_GE(fd, 0) << i;
        fds.push_back(fd);
    }
    EXPECT_EQ(sceOpen("\\DATA\\MAIN.SR", SCE_RDONLY), -EMFILE);
    EXPECT_EQ(sceClose(fds[7]), 0);
    // Closing a slot in the middle makes it the one the next open receives.
    EXPECT_EQ(sceOpen("\\DATA\\MAIN.SR", SCE_RDONLY), fds[7]) << "the freed descriptor is reused";
    EXPECT_EQ(sceFsReset(), 0);
    char byte;
    // After sceFsReset a descriptor from before it is closed, yet new opens still succeed.
    EXPECT_EQ(sceRead(fds[0], &byte, 1), -EBADF);
    EXPECT_GE(sceOpen("\\DATA\\MAIN.SR", SCE_RDONLY), 0);
}

}  // namespace
