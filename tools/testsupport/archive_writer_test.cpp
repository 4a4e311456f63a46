/*
 * Checks ArchiveWriter's output by parsing it back the way a reader would: numbers with strtoul,
 * the name after the separator, and each member at base plus its offset. numbersAt reports where
 * its parsing stopped, which is how each test finds a record's name or the end of the header. The
 * tests cover the placement of header, records and members, and agreement between Layout, record()
 * and build(). They also cover the record-size and name checks, and an archive with no members.
 */
#include "archive_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using testsupport::ArchiveWriter;
using testsupport::bytesOf;

// The range must lie inside bytes. Callers take at and n from the archive's own header and
// records.
std::string textOf(const std::vector<uint8_t>& bytes, size_t at, size_t n)
{
    return std::string(bytes.begin() + long(at), bytes.begin() + long(at + n));
}

// Reads the numbers of a header or record with strtoul.
std::vector<unsigned long> numbersAt(const std::vector<uint8_t>& bytes, size_t at, int count,
                                     size_t* end)
{
    // At most 256 bytes are copied. strtoul skips the leading spaces of right-aligned records and
    // stops at the first non-digit, leaving p on the next space or line feed.
    std::string text = textOf(bytes, at, std::min<size_t>(256, bytes.size() - at));
    std::vector<unsigned long> numbers;
    char* p = text.data();
    for (int i = 0; i < count; ++i)
        numbers.push_back(std::strtoul(p, &p, 10));
    *end = at + size_t(p - text.data());
    return numbers;
}

TEST(ArchiveWriter, LaysOutHeaderRecordsAndMembers)
{
    ArchiveWriter writer;
    writer.add("first.dat", "ABCDE").add("second.wav", bytesOf("xyz"), 22050, 1, -2);
    std::vector<uint8_t> bytes = writer.build();

    size_t end = 0;
    // The header holds count, record size and base. The index begins one byte past the last
    // number, after the line feed.
    auto header = numbersAt(bytes, 0, 3, &end);
    ASSERT_EQ(header[0], 2u);
    const size_t recordSize = header[1], base = header[2], indexStart = end + 1;
    EXPECT_EQ(base, indexStart + 2 * recordSize) << "members start right after the index";
    // The 8 bytes are the 5 bytes of first.dat plus the 3 bytes of second.wav.
    EXPECT_EQ(bytes.size(), base + 8);

    struct Expect { const char* name; unsigned long offset, size, p1, p2, p3; const char* data; };
    // The -2 given as param3 reads back as 0xFFFFFFFE because the writer prints parameters as
    // uint32_t.
    const Expect expects[] = {{"first.dat", 0, 5, 0, 0, 0, "ABCDE"},
                              {"second.wav", 5, 3, 22050, 1, 0xFFFFFFFEul, "xyz"}};
    for (size_t i = 0; i < 2; ++i) {
        const Expect& e = expects[i];
        SCOPED_TRACE(e.name);
        const size_t record = indexStart + i * recordSize;
        auto fields = numbersAt(bytes, record, 5, &end);
        EXPECT_EQ(fields, (std::vector<unsigned long>{e.offset, e.size, e.p1, e.p2, e.p3}));
        const size_t nameAt = end + 1;
        // nameAt - record is the name's column within its record.
        EXPECT_GE(nameAt - record, 24u) << "the name starts at byte 24 or later";
        EXPECT_EQ(textOf(bytes, nameAt, std::strlen(e.name) + 1), std::string(e.name) + ' ');
        EXPECT_LE(nameAt + std::strlen(e.name) + 1, record + recordSize);
        EXPECT_EQ(textOf(bytes, base + e.offset, e.size), e.data);
    }
}

// The layout names where each part went, and one record rendered alone is
// the record build() wrote, so a record can be rewritten in place.
TEST(ArchiveWriter, LayoutAndSingleRecordsMatchTheBuild)
{
    ArchiveWriter writer;
    writer.add("first.dat", "ABCDE").add("second.wav", bytesOf("xyz"), 22050, 1, -2);
    ArchiveWriter::Layout layout;
    // A record size of 60 is larger than these records need, so their padding is exercised too.
    const std::vector<uint8_t> bytes = writer.build(60, &layout);
    EXPECT_EQ(layout.recordSize, 60u);
    EXPECT_EQ(layout.base, layout.indexStart + 2 * 60);
    ASSERT_EQ(layout.offsets, (std::vector<uint64_t>{0, 5}));
    for (size_t i = 0; i < 2; ++i) {
        const testsupport::ArchiveMember& m = writer.members()[i];
        EXPECT_EQ(textOf(bytes, layout.indexStart + i * 60, 60),
                  ArchiveWriter::record(m, layout.offsets[i], m.bytes.size(), 60));
        EXPECT_EQ(textOf(bytes, layout.base + layout.offsets[i], m.bytes.size()),
                  textOf(m.bytes, 0, m.bytes.size()));
    }
    // 20 bytes cannot hold second.wav's record, whose name alone starts at column 24 or later.
    EXPECT_THROW(ArchiveWriter::record(writer.members()[1], 0, 3, 20), std::invalid_argument);
}

TEST(ArchiveWriter, RecordSizeAndNamesAreChecked)
{
    ArchiveWriter writer;
    writer.add("a", "1");
    // The record for "a" needs 27 bytes: 23 for the padded numbers, the separator, "a", a space
    // and the line feed. So 10 throws and 64 is accepted.
    EXPECT_THROW(writer.build(10), std::invalid_argument);
    std::vector<uint8_t> wide = writer.build(64);
    size_t end = 0;
    EXPECT_EQ(numbersAt(wide, 0, 3, &end)[1], 64u);
    EXPECT_THROW(writer.add("two words", "x"), std::invalid_argument);
    EXPECT_THROW(writer.add("", "x"), std::invalid_argument);
}

TEST(ArchiveWriter, EmptyArchiveHasAHeaderOnly)
{
    // With no records, base equals the header's length, which is the whole archive.
    std::vector<uint8_t> bytes = ArchiveWriter().build();
    size_t end = 0;
    auto header = numbersAt(bytes, 0, 3, &end);
    EXPECT_EQ(header[0], 0u);
    EXPECT_EQ(header[2], bytes.size());
    EXPECT_EQ(end + 1, bytes.size());
}

}  // namespace
