/*
 * Tests fload and fsave against a temporary disc holding a three-member archive. It also tests
 * closeArchiveMember while another member's asynchronous read is outstanding, and
 * fload_from_memory against a fixed four-entry table. Both fixtures reset the modules to power-on
 * state before and after each test.
 */
#include "SimpleIO.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive.h"
#include "assertion_stop.h"
#include "archive_writer.h"
#include "cd.h"
#include "disc.h"
#include "disc_builder.h"
#include "platfile.h"

namespace {

using testsupport::ArchiveWriter;
using testsupport::patternBytes;

class FileLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        cdResetToPowerOn();
        platfileResetToPowerOn();
        archiveResetToPowerOn();
        simpleioResetToPowerOn();
        hostSetDiscRoot(disc.path());
        disc.archive("Tivvery.sr", ArchiveWriter()
                                       .add("fixedcpu.Tiv", patternBytes(4096, 1))
                                       .add("EEROM.Tiv", patternBytes(100, 2))
                                       .add("big.Tiv", patternBytes(50000, 3)));
        // bin_init must give 3 for this archive; a fatal failure in SetUp skips the test body.
        ASSERT_EQ(bin_init("Tivvery.sr"), 3);
    }
    void TearDown() override
    {
        simpleioResetToPowerOn();
        archiveResetToPowerOn();
        platfileResetToPowerOn();
        cdResetToPowerOn();
    }
    testsupport::TempDisc disc;
};

TEST_F(FileLoading, FloadSucceedsOnlyWhenTheWholeSizeArrives)
{
    struct Case {
        const char* name;
        int size;
        int musthave;
        int result;
        size_t bytesIn;  // bytes of the member that reach the buffer
        const char* line;
    };
    const Case cases[] = {
        {"fixedcpu.Tiv", 4096, 1, 1, 4096, ""},
        {"..\\ROMS\\fixedcpu.Tiv", 1000, 1, 1, 1000, ""},
        {"EEROM.Tiv", 128, 0, 0, 100, "SimpleIO: fload, EEROM.Tiv gave 100 of 128 bytes\n"},
        {"missing.Tiv", 64, 0, 0, 0, ""},
        {"missing.Tiv", 64, 1, 0, 0, "SimpleIO: fload, no member missing.Tiv\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four extra bytes beyond size, all 0xEE, so any write past size or past the bytes that
        // arrived shows as a changed byte.
        std::vector<uint8_t> buffer(size_t(c.size) + 4, 0xEE);
        testing::internal::CaptureStdout();
        EXPECT_EQ(fload(c.name, buffer.data(), c.size, c.musthave), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        // Only the EEROM cases use pattern 2. The missing cases have bytesIn 0, so the pattern
        // chosen for them is never compared.
        const std::vector<uint8_t> member =
            std::string(c.name).find("EEROM") != std::string::npos ? patternBytes(100, 2)
                                                                    : patternBytes(4096, 1);
        for (size_t i = 0; i < buffer.size(); ++i) {
            if (i < c.bytesIn) {
                ASSERT_EQ(buffer[i], member[i]) << i;
            } else {
                ASSERT_EQ(buffer[i], 0xEE) << i;
            }
        }
    }
    // After every case each archive handle must be free again, which shows that closeArchiveMember
    // ran, the short read included.
    for (int h = 0; h < ArchiveHandles; ++h)
        EXPECT_EQ(BinGetHandle(h)->offset, ArchiveHandleFree) << "handle " << h << " left open";
}

// fsave writes nothing anywhere: not into the disc folder (its archive
// unchanged), not into the working folder.
TEST_F(FileLoading, FsaveWritesNothing)
{
    testsupport::TempDisc work;
    const auto discBefore = testsupport::folderContents(disc.root());
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(work.root());
    const uint8_t bytes[4] = {1, 2, 3, 4};
    for (const char* name : {"EEROM.Tiv", "fixedcpu.Tiv", "new.Tiv", "cdrom0:\\DATA\\EEROM.TIV;1"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fsave(name, bytes, 4), 0);
    }
    std::filesystem::current_path(was);
    // The work folder must stay empty and the disc folder's listing unchanged.
    EXPECT_EQ(testsupport::folderContents(work.root()).size(), 0u);
    EXPECT_EQ(testsupport::folderContents(disc.root()), discBefore);
}

// Closing a member through the framework lets the archive's outstanding
// asynchronous read finish instead of abandoning it.
TEST_F(FileLoading, ClosingAMemberKeepsAnotherMembersReadGoing)
{
    // A nonzero read latency keeps the asynchronous read outstanding while fload opens, reads and
    // closes fixedcpu.Tiv.
    cdSetReadLatency(3);
    const int streamed = bin_open("big.Tiv");
    ASSERT_GE(streamed, 0);
    std::vector<uint8_t> piece(32768, 0xEE);
    ASSERT_EQ(bin_read_async(streamed, piece.data(), 32768), 32768);
    std::vector<uint8_t> rom(4096);
    EXPECT_EQ(fload("fixedcpu.Tiv", rom.data(), 4096, 1), 1);
    // Wait until the read completes. The piece must then match the first 32768 bytes of big.Tiv,
    // which shows that fload's close did not cancel it.
    while (!bin_read_async_done(streamed)) {
    }
    const std::vector<uint8_t> big = patternBytes(50000, 3);
    EXPECT_EQ(piece, std::vector<uint8_t>(big.begin(), big.begin() + 32768));
    EXPECT_EQ(closeArchiveMember(streamed), 0);
    // A negative handle is refused with -1.
    EXPECT_EQ(closeArchiveMember(-1), -1);
}

class MemoryLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        simpleioResetToPowerOn();
        // sources is a member array, so the registered pointer stays valid for the whole test.
        set_fload_source(sources, 4);
    }
    void TearDown() override { simpleioResetToPowerOn(); }

    static constexpr uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr uint8_t four[4] = {9, 10, 11, 12};
    static constexpr uint8_t other[8] = {20, 21, 22, 23, 24, 25, 26, 27};
    // Two entries share the name "fixedcpu" to show that the first one wins; "gfx" has a length
    // but no data.
    const FloadSource sources[4] = {
        {"fixedcpu", eight, 8}, {"EEROM", four, 4}, {"fixedcpu", other, 8}, {"gfx", nullptr, 8}};
};

TEST_F(MemoryLoading, CopiesNoMoreThanTheEntryHolds)
{
    struct Case {
        const char* name;
        int size;
        int result;
        std::vector<uint8_t> expect;  // the buffer of 10 bytes afterwards
    };
    const uint8_t E = 0xEE;
    // An exact size gives 1. A smaller size copies that many bytes and gives 0, and a larger one
    // copies the entry's 4 and gives 0. "eerom" finds nothing because names match
    // case-sensitively, and null data copies nothing.
    const Case cases[] = {
        {"fixedcpu", 8, 1, {1, 2, 3, 4, 5, 6, 7, 8, E, E}},
        {"fixedcpu", 6, 0, {1, 2, 3, 4, 5, 6, E, E, E, E}},
        {"EEROM", 10, 0, {9, 10, 11, 12, E, E, E, E, E, E}},
        {"eerom", 4, 0, {E, E, E, E, E, E, E, E, E, E}},
        {"gfx", 8, 0, {E, E, E, E, E, E, E, E, E, E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.size);
        std::vector<uint8_t> buffer(10, E);
        EXPECT_EQ(fload_from_memory(c.name, buffer.data(), c.size, 0), c.result);
        EXPECT_EQ(buffer, c.expect);
    }
}

TEST_F(MemoryLoading, MissingEntryThatMustExistStops)
{
    uint8_t buffer[4];
    // The stop must carry the same expression, file and line that fload_from_memory passes to
    // dfAssertFailed.
    EXPECT_ASSERTION_STOP(fload_from_memory("sound", buffer, 4, 1), "musthave == false", "Brax/Libs/SimpleIO", 45);
}

}  // namespace
