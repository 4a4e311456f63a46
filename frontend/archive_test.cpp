/*
 * Tests of the archive layer through its public calls, on a temporary disc whose DATA folder
 * receives archives built by the test writer. Each test starts and ends with the CD, file and
 * archive layers reset to power-on, so no handle, current archive or missed-folder list carries
 * over between tests. The fixture writes main.sr with five members and other.sr with one. Tests
 * open members by name and tell which member a handle reads by its size and content pattern.
 * Malformed archives are checked by the single line bin_init prints and by the reason
 * ArchiveProblem returns.
 */
#include "archive.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "disc.h"
#include "disc_builder.h"
#include "platfile.h"

namespace {

using testsupport::ArchiveWriter;
using testsupport::TempDisc;
using testsupport::patternBytes;

// One member of main.sr: its name, its size, the seed that makes its content pattern unlike the
// others', and the three sound parameters its record carries.
struct Member {
    const char* name;
    size_t size;
    uint8_t seed;
    int32_t p1, p2, p3;
};

// Index order matters for the prefix match: "frane.snd" before "frane2.dat".
const Member kMembers[] = {
    {"PLINSET.DAT", 5000, 1, 0, 0, 0},
    {"plinset.snd", 2048, 2, 0, 0, 0},
    {"frane.snd", 10, 3, 0, 0, 0},
    {"frane2.dat", 3000, 4, 0, 0, 0},
    {"boom.wav", 700, 5, 22050, 1, -5},
};

class Archives : public ::testing::Test {
protected:
    // Each layer is reset before any archive is written, so a test never sees handles or a current
    // archive left by an earlier one. TearDown resets them again in the reverse order.
    void SetUp() override
    {
        cdResetToPowerOn();
        platfileResetToPowerOn();
        archiveResetToPowerOn();
        hostSetDiscRoot(disc.path());
        ArchiveWriter writer;
        for (const Member& m : kMembers)
            writer.add(m.name, patternBytes(m.size, m.seed), m.p1, m.p2, m.p3);
        // Records are written in kMembers order, so record i is kMembers[i]. The prefix cases rely
        // on that, because bin_open takes the lowest record number among the names that match.
        disc.archive("main.sr", writer);
        disc.archive("other.sr", ArchiveWriter().add("only.bin", patternBytes(64, 9)));
    }
    void TearDown() override
    {
        archiveResetToPowerOn();
        platfileResetToPowerOn();
        cdResetToPowerOn();
    }

    // bin_init that expects no output.
    int init(const char* name)
    {
        // Any line from bin_init fails the test, whether it is the file layer's open failure or
        // reportFault's line.
        testing::internal::CaptureStdout();
        int n = bin_init(name);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        return n;
    }

    // Which member a handle reads, by size and content; -1 when none.
    int memberOf(int h)
    {
        // A failed open maps to -1 so it compares equal to an expected "no member". -2 is reserved
        // for a handle whose bytes match no member.
        if (h < 0)
            return -1;
        std::vector<uint8_t> bytes(size_t(bin_size(h)));
        // Mode 1 rewinds to 0, so the whole member is read whatever earlier reads did to the
        // position.
        bin_lseek(h, 0, 1);
        EXPECT_EQ(bin_read(h, bytes.data(), int(bytes.size())), int(bytes.size()));
        for (int i = 0; i < int(std::size(kMembers)); ++i)
            if (bytes == patternBytes(kMembers[i].size, kMembers[i].seed))
                return i;
        return -2;
    }

    TempDisc disc;
};

TEST_F(Archives, InitReturnsTheRecordCount)
{
    EXPECT_EQ(init("main.sr"), int(std::size(kMembers)));
    // The expected open-failure line below comes from the file layer, not from the archive.
    // bin_init adds no line of its own and only records "cannot be opened".
    EXPECT_EQ(init("OTHER.SR"), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(bin_init("missing.sr"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open cdrom0:\\DATA\\MISSING.SR;1\n");
    // bin_init calls closeArchive before trying the new file, so a failure leaves resfile null and
    // nothing can be opened.
    EXPECT_EQ(bin_open("only.bin"), -1) << "a failed init leaves no archive current";
    EXPECT_STREQ(ArchiveProblem(), "cannot be opened");
    EXPECT_EQ(init("main.sr"), int(std::size(kMembers)));
    // A successful init clears problem, because closeArchive resets it before the file is opened.
    EXPECT_EQ(ArchiveProblem(), nullptr);
    EXPECT_EQ(bin_init(nullptr), -1);
    EXPECT_EQ(ArchiveProblem(), nullptr) << "no archive asked for: nothing failed";
}

// Members found missing: each one without a directory part gets its line;
// of those in a directory only the first since the archive became current.
TEST_F(Archives, MissingMembersAreReportedOncePerDirectory)
{
    // With no archive current, resfile is null and every path is refused.
    EXPECT_FALSE(ArchiveReportMissingMember("a.rom")) << "no archive: its own line said it all";
    ASSERT_EQ(init("main.sr"), 5);
    struct Case { const char* path; bool reported; };
    // Paths with no directory part are reported on every miss. Directory keys are compared as raw
    // strings, so "Holmgard/" and "Holmgard\\" count as two folders.
    const Case cases[] = {
        {"a.rom", true},
        {"a.rom", true},
        {"b.rom", true},
        {"..\\Sound\\Holmgard\\H001.wav", true},
        {"..\\Sound\\Holmgard\\H002.wav", false},
        {"..\\Sound\\Gleddo\\H002.wav", true},
        {"..\\Sound\\Holmgard/H003.wav", true},  // another spelling, another directory
        {"..\\Sound\\Holmgard\\H004.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ArchiveReportMissingMember(c.path), c.reported);
    }
    // Making an archive current runs closeArchive, which empties foldersMissed.
    ASSERT_EQ(init("other.sr"), 1);
    EXPECT_TRUE(ArchiveReportMissingMember("..\\Sound\\Holmgard\\H002.wav")) << "a new archive, a new count";
}

TEST_F(Archives, OpenMatchesPrefixCaseAndIgnoresDirectories)
{
    struct Case { const char* request; int member; };
    // "plin" matches both PLINSET.DAT (0) and PLINSET.SND (1), and the smaller number wins.
    // "frane.sndbackup" fails because strncmp over 15 bytes reaches the shorter name's NUL.
    // "boom.wav/" leaves an empty member name after memberName, and an empty name answers nothing.
    const Case cases[] = {
        {"plinset.dat", 0},
        {"Plinset.Dat", 0},
        {"PLINSET.SND", 1},
        {"plin", 0},              // a prefix of an earlier record's name
        {"frane", 2},
        {"FRANE2", 3},
        {"roms\\frane2.dat", 3},
        {"a/b\\c/boom.wav", 4},
        // A record's name never answers for a longer request, however the
        // request goes on; nor does any record answer for no name at all.
        {"frane.sndbackup", -1},
        {"boom.wav2", -1},
        {"boom.wav/", -1},
        {"", -1},
        {"zzz", -1},
        {"frane3.dat", -1},
    };
    ASSERT_EQ(init("main.sr"), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        int h = bin_open(c.request);
        EXPECT_EQ(memberOf(h), c.member);
        // Each handle is closed so every case starts from the lowest free entry.
        if (h >= 0) {
            EXPECT_EQ(bin_close(h), 0);
        }
    }
}

// Of the records that answer a request, the first in the index does, wherever
// its name sorts among theirs; of two records of one name, the first.
TEST_F(Archives, TheFirstRecordThatAnswersIsOpened)
{
    // Upper-cased, the names sort A.WAV, B.WAV(1), B.WAV(2), B_LATE.WAV(0), since '.' is below
    // '_'. So "b" matches records 1, 2 and 0 and opens record 0, which sorts last. "b.wav." lands
    // at B_LATE.WAV, which fails the prefix test.
    disc.archive("order.sr", ArchiveWriter()
                                 .add("b_late.wav", patternBytes(16, 1))
                                 .add("B.WAV", patternBytes(16, 2))
                                 .add("b.wav", patternBytes(16, 3))
                                 .add("a.wav", patternBytes(16, 4)));
    ASSERT_EQ(init("order.sr"), 4);
    struct Case { const char* request; int member; };
    const Case cases[] = {{"b", 0}, {"B.wav", 1}, {"b_", 0}, {"a", 3}, {"b.wav.", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        int h = bin_open(c.request);
        int member = -1;
        if (h >= 0) {
            std::vector<uint8_t> bytes(16);
            EXPECT_EQ(bin_read(h, bytes.data(), 16), 16);
            // Member i was written with seed i+1.
            for (int i = 0; i < 4; ++i)
                if (bytes == patternBytes(16, uint8_t(i + 1)))
                    member = i;
            EXPECT_EQ(bin_close(h), 0);
        }
        EXPECT_EQ(member, c.member);
    }
}

TEST_F(Archives, ReadsClipAtTheMemberEnd)
{
    ASSERT_EQ(init("main.sr"), 5);
    int h = bin_open("frane.snd");
    ASSERT_GE(h, 0);
    const std::vector<uint8_t> expect = patternBytes(10, 3);
    uint8_t buffer[32];
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(bin_size(h), 10);
    // Each count is min(n, size - position): 4, then min(32, 6) = 6, then 0 at the end. A negative
    // n also gives 0 without reading.
    EXPECT_EQ(bin_read(h, buffer, 4), 4);
    EXPECT_EQ(0, std::memcmp(buffer, expect.data(), 4));
    EXPECT_EQ(bin_read(h, buffer, 32), 6);
    EXPECT_EQ(0, std::memcmp(buffer, expect.data() + 4, 6));
    EXPECT_EQ(buffer[6], 0xEE) << "nothing past the member";
    // Mode 2 adds 0, so the call simply reports the position.
    EXPECT_EQ(bin_lseek(h, 0, 2), 10);
    EXPECT_EQ(bin_read(h, buffer, 32), 0);
    EXPECT_EQ(bin_read(h, buffer, -3), 0);
}

TEST_F(Archives, SeekClampsToTheMember)
{
    struct Case { int start, offset, mode, result; };
    // Mode 1 sets the position and any other mode adds. The sum is taken in 64 bits before
    // clamping, so 5 + INT_MAX clamps to 3000 instead of wrapping negative. For example, 4 - 10 =
    // -6 clamps to 0.
    const Case cases[] = {
        {4, -10, 2, 0},
        {0, 3000 + 100, 1, 3000},
        {0, 3, 1, 3},
        {3, 2, 2, 5},
        {3, 2, 7, 5},           // any mode but 1 adds
        {5, INT_MAX, 2, 3000},  // no overflow on the way
        {5, INT_MIN, 2, 0},
        {0, -1, 1, 0},
    };
    ASSERT_EQ(init("main.sr"), 5);
    int h = bin_open("frane2.dat");
    ASSERT_GE(h, 0);
    const std::vector<uint8_t> expect = patternBytes(3000, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.offset << " " << c.mode);
        // Every case first sets its start with mode 1.
        ASSERT_EQ(bin_lseek(h, c.start, 1), c.start);
        EXPECT_EQ(bin_lseek(h, c.offset, c.mode), c.result);
        uint8_t byte = 0;
        // At 3000 a read returns 0, so a byte is read only below the end.
        if (c.result < 3000) {
            EXPECT_EQ(bin_read(h, &byte, 1), 1);
            EXPECT_EQ(byte, expect[size_t(c.result)]);
        }
    }
}

TEST_F(Archives, AsyncReadZeroFillsTheClippedCountThenFills)
{
    cdSetReadLatency(2);
    ASSERT_EQ(init("main.sr"), 5);
    int h = bin_open("plinset.dat");
    ASSERT_GE(h, 0);
    const std::vector<uint8_t> expect = patternBytes(5000, 1);
    // With 6 bytes left, the count is clipped to 6. bin_read_async zeroes only those 6 bytes
    // before starting the read, and the other 14 keep 0xEE.
    ASSERT_EQ(bin_lseek(h, 4994, 1), 4994);
    std::vector<uint8_t> buffer(20, 0xEE);
    EXPECT_EQ(bin_read_async(h, buffer.data(), 20), 6);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
    for (size_t i = 6; i < 20; ++i)
        EXPECT_EQ(buffer[i], 0xEE) << i;
    // The position moves by the count when the read starts, so it is already 5000 before the data
    // arrives.
    EXPECT_EQ(bin_lseek(h, 0, 2), 5000);
    // With a latency of 2, the test expects two polls to report unfinished and the third finished.
    EXPECT_EQ(bin_read_async_done(h), 0);
    EXPECT_EQ(bin_read_async_done(h), 0);
    EXPECT_EQ(bin_read_async_done(h), 1);
    EXPECT_EQ(0, std::memcmp(buffer.data(), expect.data() + 4994, 6));
    EXPECT_EQ(buffer[6], 0xEE);
    // At the end the count is 0, and bin_read_async returns before touching the buffer.
    EXPECT_EQ(bin_read_async(h, buffer.data(), 20), 0) << "nothing left";
}

TEST_F(Archives, CloseCancelsTheReadAndKeepsTheZeros)
{
    cdSetReadLatency(3);
    ASSERT_EQ(init("main.sr"), 5);
    int h = bin_open("plinset.snd");
    ASSERT_GE(h, 0);
    std::vector<uint8_t> buffer(100, 0xEE);
    EXPECT_EQ(bin_read_async(h, buffer.data(), 100), 100);
    // bin_close cancels the archive's outstanding read through platfileCancelAsync. After that the
    // buffer keeps only the zeros written when the read started.
    EXPECT_EQ(bin_close(h), 0);
    EXPECT_EQ(bin_read_async_done(h), 1);
    for (int i = 0; i < 5; ++i)
        sceCdSync(1);
    EXPECT_EQ(buffer, std::vector<uint8_t>(100, 0));
}

// One asynchronous read at a time for the archive: what another handle does
// while a read is under way decides whether that read still delivers.
TEST_F(Archives, AnotherHandlesAsyncReadOrCloseAbandonsTheRunningRead)
{
    // The asynchronous read and its cancel act on the archive's one file, not on a handle. A
    // second asynchronous read abandons the first, and closing any handle cancels whatever is
    // running. A synchronous read leaves it running.
    struct Case {
        const char* what;
        int (*interrupt)(int other, uint8_t* buffer);
        bool firstDelivers;
        bool otherDelivers;
    };
    const Case cases[] = {
        {"asynchronous read of another member",
         [](int other, uint8_t* buffer) { return bin_read_async(other, buffer, 50); }, false,
         true},
        {"another member closed", [](int other, uint8_t*) { return bin_close(other); }, false, false},
        {"synchronous read of another member",
         [](int other, uint8_t* buffer) { return bin_read(other, buffer, 50); }, true, true},
    };
    ASSERT_EQ(init("main.sr"), 5);
    const std::vector<uint8_t> first = patternBytes(5000, 1), second = patternBytes(3000, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cdSetReadLatency(3);
        int h = bin_open("plinset.dat");
        int other = bin_open("frane2.dat");
        ASSERT_GE(h, 0);
        ASSERT_GE(other, 0);
        ASSERT_EQ(bin_lseek(h, 2000, 1), 2000);
        std::vector<uint8_t> a(100, 0xEE), b(50, 0xEE);
        ASSERT_EQ(bin_read_async(h, a.data(), 100), 100);
        // bin_close returns 0 and the reads return their counts, so every interrupt succeeds with
        // a value of 0 or more.
        EXPECT_GE(c.interrupt(other, b.data()), 0);
        int polls = 0;
        // The bound of 100 polls keeps a read that never finishes from hanging the test.
        while (!bin_read_async_done(h) && ++polls < 100) {
        }
        EXPECT_EQ(bin_lseek(h, 0, 2), 2100) << "the position moved on either way";
        if (c.firstDelivers) {
            EXPECT_EQ(0, std::memcmp(a.data(), first.data() + 2000, 100));
        } else {
            EXPECT_EQ(a, std::vector<uint8_t>(100, 0)) << "abandoned: the zeros stay";
        }
        if (c.otherDelivers) {
            EXPECT_EQ(0, std::memcmp(b.data(), second.data(), 50));
        }
        // Both handles are freed so the next case gets the same two entries again.
        bin_close(h);
        bin_close(other);
    }
}

TEST_F(Archives, FailedAsyncStartIsNotReportedAsSuccess)
{
    ASSERT_EQ(init("main.sr"), 5);
    int h = bin_open("boom.wav");
    ASSERT_GE(h, 0);
    cdInjectFault(CdFault::RefuseRead);
    std::vector<uint8_t> buffer(16, 0xEE);
    testing::internal::CaptureStdout();
    // platfileReadAsync fails after the buffer was zeroed but before the position is advanced. The
    // captured output, whatever the file layer printed, is discarded.
    EXPECT_EQ(bin_read_async(h, buffer.data(), 16), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(bin_lseek(h, 0, 2), 0) << "the position did not move";
    // No read is outstanding, so the test expects done.
    EXPECT_EQ(bin_read_async_done(h), 1);
}

TEST_F(Archives, ReadReturnsWhatWasReallyRead)
{
    ASSERT_EQ(init("main.sr"), 5);
    int h = bin_open("boom.wav");  // the last member
    ASSERT_GE(h, 0);
    // The disc file loses its last 300 bytes after the index was read.
    auto path = disc.root() / "DATA" / "MAIN.SR";
    // The index was already checked at init, so only the read notices. boom.wav is the last
    // member: 700 bytes less 300 cut leaves 400.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 300);
    std::vector<uint8_t> buffer(700);
    testing::internal::CaptureStdout();
    // bin_read prints the short-read line, advances the position by the 400 bytes actually read,
    // and returns 400.
    EXPECT_EQ(bin_read(h, buffer.data(), 700), 400);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("archive: short read", 0), 0u) << out;
    EXPECT_EQ(bin_lseek(h, 0, 2), 400);
    EXPECT_EQ(0, std::memcmp(buffer.data(), patternBytes(700, 5).data(), 400));
}

TEST_F(Archives, SoundParametersComeFromTheRecord)
{
    ASSERT_EQ(init("main.sr"), 5);
    int h = bin_open("boom.wav");
    int p1 = 7, p2 = 7, p3 = 7;
    // p1..p3 come from the last three numbers of the record, so boom.wav gives 22050, 1 and -5.
    EXPECT_EQ(bin_sound_stat(h, &p1, &p2, &p3), 1);
    EXPECT_EQ(p1, 22050);
    EXPECT_EQ(p2, 1);
    EXPECT_EQ(p3, -5);
    int q = bin_open("frane.snd");
    EXPECT_EQ(bin_sound_stat(q, &p1, &p2, &p3), 1);
    EXPECT_EQ(p1 | p2 | p3, 0);
    EXPECT_EQ(bin_pointer(h), nullptr);
    // After another archive became current the record is gone.
    ASSERT_EQ(init("other.sr"), 1);
    p1 = p2 = p3 = 7;
    EXPECT_EQ(bin_sound_stat(h, &p1, &p2, &p3), 0);
    EXPECT_EQ(p1 | p2 | p3, 0);
}

TEST_F(Archives, HandleTableHas512Entries)
{
    ASSERT_EQ(init("main.sr"), 5);
    std::vector<int> handles;
    for (int i = 0; i < ArchiveHandles; ++i) {
        // bin_open takes the lowest free entry, so the handles come out as 0 to 511 in order, and
        // the 513th open finds none free.
        handles.push_back(bin_open("frane.snd"));
        ASSERT_EQ(handles.back(), i);
    }
    EXPECT_EQ(bin_open("frane.snd"), -1);
    EXPECT_EQ(bin_close(100), 0);
    // Freeing entry 100 makes it the lowest free entry, and the size 700 shows it now reads
    // boom.wav.
    EXPECT_EQ(bin_open("boom.wav"), 100);
    EXPECT_EQ(bin_size(100), 700);
}

TEST_F(Archives, InvalidHandlesFailCleanly)
{
    ASSERT_EQ(init("main.sr"), 5);
    int closed = bin_open("boom.wav");
    ASSERT_EQ(bin_close(closed), 0);
    uint8_t byte = 0xEE;
    // A closed handle's offset is ArchiveHandleFree. Entry 511 is in range but was never opened,
    // while 512 and INT_MAX are out of range. bin_read_async returns -1 before its memset, so byte
    // keeps 0xEE.
    for (int h : {-1, closed, 511, 512, INT_MAX}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(bin_read(h, &byte, 1), -1);
        EXPECT_EQ(bin_read_async(h, &byte, 1), -1);
        EXPECT_EQ(bin_lseek(h, 5, 1), -1);
        EXPECT_EQ(bin_size(h), -1);
        EXPECT_EQ(bin_close(h), -1);
        int p = 7;
        // bin_sound_stat stores zeros even for an invalid handle.
        EXPECT_EQ(bin_sound_stat(h, &p, &p, &p), 0);
        EXPECT_EQ(p, 0);
    }
    EXPECT_EQ(byte, 0xEE);
    // BinGetHandle checks only the range, so entry 0 is returned although it is free.
    EXPECT_EQ(BinGetHandle(512), nullptr);
    ASSERT_NE(BinGetHandle(0), nullptr);
    EXPECT_EQ(BinGetHandle(0)->offset, ArchiveHandleFree);
}

TEST_F(Archives, NoArchiveMeansNoMembers)
{
    EXPECT_EQ(bin_open("plinset.dat"), -1);
    // With no archive current, the test expects the done poll to report finished.
    EXPECT_EQ(bin_read_async_done(0), 1);
    ASSERT_EQ(init("main.sr"), 5);
    testing::internal::CaptureStdout();
    // The failed init has already closed main.sr, so its members no longer open.
    EXPECT_EQ(bin_init("no-such-file"), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(bin_open("plinset.dat"), -1);
}

// One index record: the five numbers right-aligned in 23 columns, a
// separator, the name, and padding up to `size` with the line end last.
std::string record(const std::string& numbers, const std::string& name, size_t size,
                   const std::string& lineEnd = "\n")
{
    // For "0 4 0 0 0" (9 characters), 14 spaces pad the numbers to 23, the separator brings the
    // length to 24, "a.bin" brings it to 29, padding reaches 39, and "\n" makes 40. The parser
    // consumes 23 characters, the name starts at 24, and the first space after it ends the name at
    // length 5.
    std::string r = std::string(23 - std::min<size_t>(23, numbers.size()), ' ') + numbers + ' ' + name;
    r.resize(size - lineEnd.size(), ' ');
    return r + lineEnd;
}

// An archive of a.bin ("abcd") and b.bin ("ef") in 40-byte records, its
// header "2 40 B" ended by `headerEnd`, each record by `lineEnd`. The index
// starts one byte after B, so a second byte of the header's end leads the
// first record and every record's last byte leads the next.
std::string twoMembers(const std::string& headerEnd, const std::string& lineEnd = "\n")
{
    const std::string index = record("0 4 0 0 0", "a.bin", 40, lineEnd) + record("4 2 0 0 0", "b.bin", 40, lineEnd);
    const std::string start = "2 40 ";
    // With headerEnd "\n" the base is 5 + 2 + 1 + 80 = 88, and the header "2 40 88" parses to 7
    // characters. The index then spans 8..88, so the members start exactly at 88.
    const size_t base = start.size() + 2 + headerEnd.size() + index.size();  // two digits
    return start + std::to_string(base) + headerEnd + index + "abcdef";
}

// An archive written by our writer with one digit of its three-digit base
// turned into the letter x.
std::string baseDigitDamaged(size_t digit)
{
    std::vector<uint8_t> bytes =
        ArchiveWriter().add("a.bin", "abcd").add("b.bin", "ef").add("c.bin", "ghi").build(150);
    const std::string text(bytes.begin(), bytes.end());
    // The three characters before the header's first line feed are the base. The check below
    // confirms that the header really starts "3 150 ".
    const size_t base = text.find('\n') - 3;
    EXPECT_EQ(text.substr(0, base), "3 150 ");
    // A non-digit in the base's first position leaves no third number. Elsewhere it shortens the
    // base and shifts which bytes the index starts with.
    return text.substr(0, base + digit) + 'x' + text.substr(base + digit + 1);
}

// A file that does not start with the three header numbers is not an
// archive; an archive whose index does not fit the file, or whose members
// lie in its header or index (as they do when a digit of the base is
// damaged), is damaged. Either is one line, and no member of it opens. Any
// byte after the base is the header's separator: those archives read whole.
TEST_F(Archives, MalformedArchivesAreRejected)
{
    const std::string r40 = record("0 4 0 0 0", "a.bin", 40), rb40 = record("4 2 0 0 0", "b.bin", 40);
    const std::string notAnArchive = "is not an archive (", damaged = "is damaged (";
    const std::string reads = "";  // the archive reads: a.bin is "abcd", b.bin "ef"
    std::string garbage(5000, '\0');
    // Every byte is 0x80 or above, so none is whitespace or a digit.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char(0x80 + (i * 37) % 101);
    struct Case { const char* what; std::string bytes; std::string line; };
    const Case cases[] = {
        {"empty file", "", notAnArchive + "an empty file)"},
        {"seven bytes of text", "RIFF\x10\0\0", notAnArchive + "no record count, record size and base at its start)"},
        {"garbage", garbage, notAnArchive + "no record count, record size and base at its start)"},
        {"only a count", "0000000", notAnArchive + "no record count, record size and base at its start)"},
        {"two numbers", "1 40\n", notAnArchive + "no record count, record size and base at its start)"},
        {"header count overflows", "4294967296 40 100\n", notAnArchive + "header numbers overflow)"},
        {"header never ends", std::string(300, ' '), notAnArchive + "no record count, record size and base at its start)"},
        {"header digits to the end", "1 1 " + std::string(249, ' ') + "777", notAnArchive + "header does not end within its first 256 bytes)"},
        {"separator line feed", twoMembers("\n"), reads},
        {"separator CR of a CR LF header", twoMembers("\r\n"), reads},
        {"separator space", twoMembers(" "), reads},
        {"separator space before a line feed", twoMembers(" \n"), reads},
        {"separator tab", twoMembers("\t"), reads},
        {"separator NUL", twoMembers(std::string(1, '\0')), reads},
        {"separator letter", twoMembers("x"), reads},
        {"CR LF line ends throughout", twoMembers("\r\n", "\r\n"), reads},
        {"stray byte in the base's last digit", "2 40 8x\n" + r40 + rb40 + "abcdef", damaged + "record 0: member lies inside the header or index)"},
        {"base's first digit damaged", baseDigitDamaged(0), notAnArchive + "no record count, record size and base at its start)"},
        {"base's middle digit damaged", baseDigitDamaged(1), damaged + "record 1: member lies inside the header or index)"},
        {"base's last digit damaged", baseDigitDamaged(2), damaged + "record 0: member lies inside the header or index)"},
        {"seven bytes of header", "1 30 0\n", damaged + "index runs past the end of the file)"},
        {"index larger than the file", "100000 100000 5\n", damaged + "index runs past the end of the file)"},
        {"index past end", "2 40 91\n" + r40, damaged + "index runs past the end of the file)"},
        {"zero record size", "1 0 5\nxxxx", damaged + "records of size 0)"},
        {"name without ending space", "1 30 37\n" + std::string(23, ' ') + " abcdef", damaged + "record 0: name runs outside its record)"},
        {"numbers fill the record", "1 24 31\n" + std::string(20, ' ') + "1234", damaged + "record 0: name runs outside its record)"},
        {"empty name", "1 40 48\n" + record("0 0 0 0 0", "", 40), damaged + "record 0: empty name)"},
        {"record number overflows", "1 40 48\n" + record("0 99999999999 0 0 0", "a", 40), damaged + "record 0: record numbers overflow)"},
        {"member past the end", "1 40 48\n" + record("0 5 0 0 0", "a.bin", 40) + "abcd", damaged + "record 0: member lies past the end of the file)"},
        {"member offset past the end", "2 40 88\n" + r40 + record("3 2 0 0 0", "b.bin", 40) + "abcd", damaged + "record 1: member lies past the end of the file)"},
        {"base past the end", "1 40 4000000000\n" + record("0 0 0 0 0", "a.bin", 40), damaged + "record 0: member lies past the end of the file)"},
        {"size beyond 31 bits", "1 40 48\n" + record("0 3000000000 0 0 0", "a.bin", 40), damaged + "record 0: member lies past the end of the file)"},
        {"member's first byte the index's last", "2 40 87\n" + r40 + rb40 + "abcdef", damaged + "record 0: member lies inside the header or index)"},
        {"empty member in the header", "3 40 8\n" + record("119 4 0 0 0", "a.bin", 40) + record("123 2 0 0 0", "b.bin", 40) + record("0 0 0 0 0", "c.bin", 40) + "abcdef", reads},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        disc.archive("bad.sr", std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        if (c.line == reads) {
            // At least 2, since the last reading case has three records.
            ASSERT_GE(init("bad.sr"), 2);
            EXPECT_EQ(ArchiveProblem(), nullptr);
            for (const auto& [name, text] : {std::pair{"a.bin", "abcd"}, std::pair{"b.bin", "ef"}}) {
                const int h = bin_open(name);
                char bytes[8] = {};
                EXPECT_EQ(bin_read(h, bytes, 8), int(std::strlen(text))) << name;
                EXPECT_STREQ(bytes, text) << name;
                bin_close(h);
            }
            continue;
        }
        testing::internal::CaptureStdout();
        EXPECT_EQ(bin_init("bad.sr"), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "archive: bad.sr " + c.line + "\n");
        const std::string problem = ArchiveProblem() ? ArchiveProblem() : "(no problem)";
        // ArchiveProblem returns the kind text, which begins every expected line.
        EXPECT_EQ(c.line.rfind(problem, 0), 0u) << problem;
        testing::internal::CaptureStdout();
        EXPECT_EQ(bin_open("a.bin"), -1);
        // After the failure no archive is current, so a missing member gets no line.
        EXPECT_FALSE(ArchiveReportMissingMember("Sound\\a.bin"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

// An index larger than any archive's is refused before anything of it is
// read or allocated, whatever the file holds: here sparse files long enough
// for the index their header claims, all zeros past the header.
TEST_F(Archives, AnIndexLargerThanAnyArchivesIsRefused)
{
    const std::string tooLarge = "is damaged (index too large: ";
    const std::string limits = "; at most 65536 records, 16777216 bytes)";
    struct Case { std::string header; uint64_t fileSize; std::string line; };
    // The past-the-end check comes first, so each file is made long enough for its claimed index.
    // The limits then reject it: 4096 × 4097 = 16781312 bytes, and a single record of 16777217
    // bytes is one byte over.
    const Case cases[] = {
        {"300000000 1 16\n", 300000100, tooLarge + "300000000 records of 1 bytes" + limits},
        {"2147483000 1 0\n", 0x7FFFFFFF, tooLarge + "2147483000 records of 1 bytes" + limits},
        {"65537 3 0\n", 300000, tooLarge + "65537 records of 3 bytes" + limits},
        {"4096 4097 0\n", 16781400, tooLarge + "4096 records of 4097 bytes" + limits},
        {"1 16777217 0\n", 16777300, tooLarge + "1 records of 16777217 bytes" + limits},
        // At the limits the index is read, and its zeros hold no name.
        {"65536 256 0\n", 16777300, "is damaged (record 0: name runs outside its record)"},
        {"1 16777216 0\n", 16777300, "is damaged (record 0: name runs outside its record)"},
    };
    const std::filesystem::path file = disc.root() / "DATA" / "HUGE.SR";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        disc.archive("huge.sr", testsupport::bytesOf(c.header));
        // Extending the file adds zeros past the header, so only the header's claimed size is real
        // data.
        std::filesystem::resize_file(file, c.fileSize);
        testing::internal::CaptureStdout();
        EXPECT_EQ(bin_init("huge.sr"), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "archive: huge.sr " + c.line + "\n");
    }
}

}  // namespace
