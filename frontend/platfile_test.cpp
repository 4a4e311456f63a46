/*
 * Tests the file layer over a temporary disc: opening names under the disc's DATA directory, the
 * fixed table of open-file slots, synchronous reads and seeks, and asynchronous reads that finish
 * through the CD drive. The fixture resets the drive and the file layer before and after each
 * test, so slots and drive faults never carry over. Asynchronous reads are driven by polling
 * platfileReadAsyncDone or sceCdSync, and the drive's read latency is the number of polls that
 * report the read as still running.
 */
#include "platfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "disc.h"
#include "disc_builder.h"

namespace {

using testsupport::TempDisc;
using testsupport::patternBytes;

class PlatFileLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The drive is reset before the file layer, and the disc root is set before any file is
        // written or opened.
        cdResetToPowerOn();
        platfileResetToPowerOn();
        hostSetDiscRoot(disc.path());
        // The main file is three whole sectors plus 100 bytes, so reads can cross sector
        // boundaries and hit a short last sector.
        disc.file("DATA/MAIN.SR", mainBytes);
        disc.file("DATA/OTHER.SR", otherBytes);
    }
    void TearDown() override
    {
        platfileResetToPowerOn();
        cdResetToPowerOn();
    }

    // Polls until the read is done; returns how many polls said "still running".
    int pollsUntilDone(PlatFile* f)
    {
        // The count is capped, so a read that never completes returns 101 and fails the comparison
        // instead of hanging the test.
        int busy = 0;
        while (!platfileReadAsyncDone(f)) {
            if (++busy > 100)
                break;
        }
        return busy;
    }

    TempDisc disc;
    const std::vector<uint8_t> mainBytes = patternBytes(3 * PlatSectorSize + 100, 3);
    const std::vector<uint8_t> otherBytes = patternBytes(PlatSectorSize + 5, 77);
};

TEST_F(PlatFileLayer, OpensUpperCasedNameInData)
{
    PlatFile* f = platfileOpen("main.sr");
    ASSERT_NE(f, nullptr);
    // The lower-case name is upper-cased and given the ";1" version suffix.
    EXPECT_STREQ(f->record.name, "MAIN.SR;1");
    EXPECT_EQ(f->record.size, mainBytes.size());
    EXPECT_EQ(f->position, 0);
    EXPECT_EQ(f->pending, 0u);
    EXPECT_EQ(platfileSize(f), int32_t(mainBytes.size()));

    testing::internal::CaptureStdout();
    EXPECT_EQ(platfileOpen("nope.sr"), nullptr);
    // A failed open prints the full upper-cased drive path it tried.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open cdrom0:\\DATA\\NOPE.SR;1\n");
}

TEST_F(PlatFileLayer, FiveSlotsThenNone)
{
    std::vector<PlatFile*> open;
    for (int i = 0; i < PlatFileSlots; ++i) {
        open.push_back(platfileOpen("main.sr"));
        ASSERT_NE(open.back(), nullptr) << i;
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(platfileOpen("main.sr"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open cdrom0:\\DATA\\MAIN.SR;1\n");
    platfileClose(open[2]);
    // Closing slot 2 frees exactly that slot, and the next open reuses the same pointer even for a
    // different file.
    EXPECT_EQ(platfileOpen("other.sr"), open[2]);
}

// A disc file the file layer refuses prints one line naming it and why, and
// fails as a missing file does, taking no slot; the largest file it can read
// opens with its size.
TEST_F(PlatFileLayer, RefusedFilesSayWhyAndTakeNoSlot)
{
    // Every unreadable kind is written to the same path in turn, and each one is refused with its
    // own reason appended to the path.
    for (const testsupport::UnreadableEntry& e : testsupport::kUnreadableEntries) {
        SCOPED_TRACE(e.what);
        disc.unreadable("DATA/ODD.SR", e.kind);
        testing::internal::CaptureStdout();
        EXPECT_EQ(platfileOpen("odd.sr"), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("Could not open cdrom0:\\DATA\\ODD.SR;1") + e.reason + "\n");
    }
    // 0x7FFFFFFF is the largest size that fits in the int32_t that platfileSize returns.
    disc.sparseFile("DATA/ODD.SR", 0x7FFFFFFF);
    PlatFile* largest = platfileOpen("odd.sr");
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(platfileSize(largest), 0x7FFFFFFF);
    // Opening one large file plus PlatFileSlots - 1 more only succeeds if none of the refused
    // opens kept a slot.
    for (int i = 1; i < PlatFileSlots; ++i)
        EXPECT_NE(platfileOpen("main.sr"), nullptr) << i;
}

TEST_F(PlatFileLayer, OverlongNameIsRefusedWithoutOverflow)
{
    std::string name(300, 'a');
    testing::internal::CaptureStdout();
    EXPECT_EQ(platfileOpen(name.c_str()), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    // The 300-character name is rejected by the length check before any path is printed.
    EXPECT_EQ(out.rfind("platfile: name too long", 0), 0u) << out;
    // The longest name that fits: 13 prefix + name + ";1" + NUL = 256.
    std::string fits(240, 'b');
    testing::internal::CaptureStdout();
    // 13 prefix characters plus 240 plus 2 plus the NUL is exactly 256, so the name passes the
    // length check and fails only because the file is missing.
    EXPECT_EQ(platfileOpen(fits.c_str()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not open cdrom0:\\DATA\\" + std::string(240, 'B') + ";1\n");
}

TEST_F(PlatFileLayer, SynchronousReadAndSeekTrackPosition)
{
    PlatFile* f = platfileOpen("main.sr");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> buffer(200);
    EXPECT_EQ(platfileRead(f, buffer.data(), 50), 50);
    EXPECT_EQ(f->position, 50);
    EXPECT_EQ(0, std::memcmp(buffer.data(), mainBytes.data(), 50));
    // The seek returns the new position, which here is 20 bytes before the end.
    EXPECT_EQ(platfileSeek(f, int(mainBytes.size()) - 20), int(mainBytes.size()) - 20);
    // A read past the end is cut short to the 20 bytes that remain. The read after it returns 0
    // and leaves the position at the end.
    EXPECT_EQ(platfileRead(f, buffer.data(), 200), 20);
    EXPECT_EQ(f->position, int(mainBytes.size()));
    EXPECT_EQ(platfileRead(f, buffer.data(), 200), 0);
    EXPECT_EQ(f->position, int(mainBytes.size()));
}

TEST_F(PlatFileLayer, InvalidHandlesFailCleanly)
{
    PlatFile* open = platfileOpen("main.sr");
    PlatFile* closed = platfileOpen("main.sr");
    ASSERT_TRUE(open && closed);
    // The copy sits at an address outside the slot table, so the layer must reject it even though
    // its fields look open.
    PlatFile foreign = *open;  // a copy of an open slot, not a slot
    platfileClose(closed);
    char byte = 0x5A;
    // Null, a closed slot and a copy each get -1 from every call that returns a count. They report
    // done, and closing or cancelling them must not fail. The byte staying at 0x5A shows nothing
    // was written.
    for (PlatFile* f : {static_cast<PlatFile*>(nullptr), closed, &foreign}) {
        SCOPED_TRACE(f == nullptr ? "null" : f == closed ? "closed" : "foreign");
        EXPECT_EQ(platfileRead(f, &byte, 1), -1);
        EXPECT_EQ(platfileSeek(f, 0), -1);
        EXPECT_EQ(platfileSize(f), -1);
        EXPECT_EQ(platfileReadAsync(f, 0, &byte, 1), -1);
        EXPECT_EQ(platfileReadAsyncDone(f), 1);
        platfileClose(f);
        platfileCancelAsync(f);
    }
    EXPECT_EQ(byte, 0x5A);
}

TEST_F(PlatFileLayer, AsyncReadsCopyTheWantedBytesAfterTheirLatency)
{
    struct Case { int offset, n, latency; };
    const Case cases[] = {
        {2047, 1, 0},     // last byte of sector 0
        {2048, 1, 0},     // first byte of sector 1, skip 0
        {2047, 2049, 1},  // three sectors
        {0, 3 * PlatSectorSize + 100, 2},
        {100, 10, 5},
        {3 * PlatSectorSize + 90, 10, 0},  // the file's last bytes
    };
    PlatFile* f = platfileOpen("main.sr");
    ASSERT_NE(f, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.n << " latency " << c.latency);
        cdSetReadLatency(c.latency);
        // Four guard bytes of 0xEE on each side of the wanted range catch any write outside it.
        std::vector<uint8_t> destination(size_t(c.n) + 8, 0xEE);
        ASSERT_EQ(platfileReadAsync(f, c.offset, destination.data() + 4, c.n), c.n);
        EXPECT_EQ(f->position, c.offset + c.n);
        // skip is the offset within the first sector. For example, an offset of 2047 gives skip
        // 2047, and an offset of 2048 gives 0.
        EXPECT_EQ(f->skip, uint32_t(c.offset % PlatSectorSize));
        // Each poll that finds the read still running uses up one unit of latency, so the busy
        // count equals the latency that was set.
        EXPECT_EQ(pollsUntilDone(f), c.latency);
        EXPECT_EQ(f->pending, 0u);
        EXPECT_EQ(0, std::memcmp(destination.data() + 4, mainBytes.data() + c.offset, size_t(c.n)));
        for (int i : {0, 1, 2, 3})
            EXPECT_EQ(destination[size_t(i)], 0xEE);
        for (size_t i = size_t(c.n) + 4; i < destination.size(); ++i)
            EXPECT_EQ(destination[i], 0xEE);
    }
}

TEST_F(PlatFileLayer, CallbackCompletesWithoutAPollOfTheFile)
{
    cdSetReadLatency(1);
    PlatFile* f = platfileOpen("main.sr");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> destination(16, 0xEE);
    ASSERT_EQ(platfileReadAsync(f, 5000, destination.data(), 16), 16);
    // With latency 1, the first non-blocking sync still reports busy and the read stays pending.
    EXPECT_EQ(sceCdSync(1), 1);
    EXPECT_EQ(f->pending, 1u);
    // The second sync completes the read, and the drive's callback copies the bytes and clears
    // pending without any call that polls the file.
    EXPECT_EQ(sceCdSync(1), 0);  // the drive's completion callback copies
    EXPECT_EQ(f->pending, 0u);
    EXPECT_EQ(0, std::memcmp(destination.data(), mainBytes.data() + 5000, 16));
    EXPECT_EQ(platfileReadAsyncDone(f), 1);
}

TEST_F(PlatFileLayer, CancelledOrFailedReadsLeaveTheDestinationAlone)
{
    PlatFile* f = platfileOpen("main.sr");
    ASSERT_NE(f, nullptr);
    // A good read first leaves real data in the drive's path.
    std::vector<uint8_t> warm(64);
    ASSERT_EQ(platfileReadAsync(f, 0, warm.data(), 64), 64);
    pollsUntilDone(f);

    struct Case { const char* what; CdFault fault; bool cancel; int result; };
    const Case cases[] = {
        {"cancelled", CdFault::None, true, 64},
        {"read error", CdFault::ReadError, false, 64},
        {"refused", CdFault::RefuseRead, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cdSetReadLatency(3);
        cdInjectFault(c.fault);
        std::vector<uint8_t> destination(64, 0xEE);
        testing::internal::CaptureStdout();
        // A cancelled read and a read error are still accepted when requested; only a refused read
        // fails at once and prints a "platfile: " line.
        EXPECT_EQ(platfileReadAsync(f, 0, destination.data(), 64), c.result);
        std::string out = testing::internal::GetCapturedStdout();
        if (c.result < 0) {
            EXPECT_EQ(out.rfind("platfile: ", 0), 0u) << out;
        }
        if (c.cancel)
            platfileCancelAsync(f);
        else
            sceCdSync(0);
        EXPECT_EQ(platfileReadAsyncDone(f), 1);
        EXPECT_EQ(f->pending, 0u);
        EXPECT_EQ(destination, std::vector<uint8_t>(64, 0xEE));
    }
}

TEST_F(PlatFileLayer, NewRequestAbandonsAnotherFilesRead)
{
    cdSetReadLatency(4);
    PlatFile* main = platfileOpen("main.sr");
    PlatFile* other = platfileOpen("other.sr");
    ASSERT_TRUE(main && other);
    std::vector<uint8_t> first(32, 0xEE), second(32, 0xEE);
    ASSERT_EQ(platfileReadAsync(main, 0, first.data(), 32), 32);
    // Starting a read on another file while the first is pending ends the first at once. The first
    // read's destination is never written, and the new read still takes the full latency of 4.
    ASSERT_EQ(platfileReadAsync(other, PlatSectorSize, second.data(), 5), 5);
    EXPECT_EQ(main->pending, 0u) << "the aborted read is over";
    EXPECT_EQ(platfileReadAsyncDone(main), 1);
    EXPECT_EQ(pollsUntilDone(other), 4);
    EXPECT_EQ(first, std::vector<uint8_t>(32, 0xEE));
    EXPECT_EQ(0, std::memcmp(second.data(), otherBytes.data() + PlatSectorSize, 5));
}

TEST_F(PlatFileLayer, ClosingAFileEndsItsRead)
{
    cdSetReadLatency(2);
    PlatFile* f = platfileOpen("main.sr");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> destination(8, 0xEE);
    ASSERT_EQ(platfileReadAsync(f, 0, destination.data(), 8), 8);
    platfileClose(f);
    // Four syncs are more than the latency of 2, so a read that closing failed to end would have
    // completed and copied by now.
    for (int i = 0; i < 4; ++i)
        sceCdSync(1);
    EXPECT_EQ(destination, std::vector<uint8_t>(8, 0xEE));
    EXPECT_EQ(f->pending, 0u);
}

TEST_F(PlatFileLayer, AsyncRequestEdgeValues)
{
    PlatFile* f = platfileOpen("main.sr");
    ASSERT_NE(f, nullptr);
    uint8_t byte = 0xEE;
    // A zero-length request succeeds with 0 and starts no read.
    EXPECT_EQ(platfileReadAsync(f, 0, &byte, 0), 0);
    EXPECT_EQ(platfileReadAsync(f, -1, &byte, 1), -1);
    EXPECT_EQ(platfileReadAsync(f, 0, &byte, -5), -1);
    EXPECT_EQ(platfileReadAsync(f, 0, nullptr, 1), -1);
    // Offset plus length comes to 0x80000000, which does not fit in 31 bits, so the request is
    // refused.
    EXPECT_EQ(platfileReadAsync(f, 0x7FFFFFFF, &byte, 1), -1) << "end beyond 31 bits";
    EXPECT_EQ(platfileReadAsyncDone(f), 1);
    EXPECT_EQ(byte, 0xEE);
}

}  // namespace
