/*
 * Builds resource archive images in memory: a text header giving the record count, record size and
 * base offset, then one fixed-size text record per member, then the members' bytes in the order
 * they were added. add() checks names and collects members. build() renders every record first to
 * learn the smallest record size that fits, then settles the header by repeating until the base it
 * prints equals its own length plus the index. record() renders one record alone with the same
 * text build() writes. writeSparse() uses build()'s Layout to overwrite the last records in place
 * and to extend the file past its written bytes.
 */
#include "archive_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Where the reader expects the name at the earliest.
constexpr size_t NameColumn = 24;

// "offset size p1 p2 p3" right-aligned so the separator lands just before
// the name column.
std::string numbersOf(uint64_t offset, uint64_t size, const ArchiveMember& m)
{
    // Parameters are printed as uint32_t, so -2 appears as 4294967294.
    std::string text = std::to_string(offset) + ' ' + std::to_string(size) + ' ' +
                       std::to_string(uint32_t(m.param1)) + ' ' +
                       std::to_string(uint32_t(m.param2)) + ' ' +
                       std::to_string(uint32_t(m.param3));
    // Padding to 23 characters puts the separator at column 23 and the name at column 24. Longer
    // text is left as it is, which pushes the name later.
    if (text.size() < NameColumn - 1)
        text.insert(0, NameColumn - 1 - text.size(), ' ');
    return text;
}

}  // namespace

ArchiveWriter& ArchiveWriter::add(std::string name, std::vector<uint8_t> bytes, int32_t param1,
                                  int32_t param2, int32_t param3)
{
    // The pattern is built with an explicit length of 5 so the embedded NUL counts as a forbidden
    // character. A space is what ends the name inside a record, so no whitespace may appear within
    // it.
    if (name.empty() ||
        name.find_first_of(std::string(" \t\r\n\0", 5)) != std::string::npos)
        throw std::invalid_argument("archive member names need a character and no whitespace");
    members_.push_back({std::move(name), std::move(bytes), param1, param2, param3});
    return *this;
}

ArchiveWriter& ArchiveWriter::add(std::string name, std::string_view text)
{
    return add(std::move(name), bytesOf(text));
}

std::string ArchiveWriter::record(const ArchiveMember& member, uint64_t offset, uint64_t size, size_t recordSize)
{
    // numbers, separator, name, ending space; a line feed closes the record
    std::string text = numbersOf(offset, size, member) + ' ' + member.name + ' ';
    // The text plus the closing line feed must fit: a 35-character text needs a recordSize of at
    // least 36.
    if (text.size() + 1 > recordSize)
        throw std::invalid_argument("archive record size too small for its records");
    text.resize(recordSize - 1, ' ');
    return text + '\n';
}

std::vector<uint8_t> ArchiveWriter::build(int recordSize, Layout* layout) const
{
    std::vector<std::string> records;
    std::vector<uint64_t> offsets;
    uint64_t offset = 0;
    // Starting at 1 gives an empty archive a record size of 1, room for the line feed alone.
    size_t needed = 1;
    for (const ArchiveMember& m : members_) {
        records.push_back(numbersOf(offset, m.bytes.size(), m) + ' ' + m.name + ' ');
        // Each record needs its text plus one byte for the line feed, and the largest one decides
        // the automatic size.
        needed = std::max(needed, records.back().size() + 1);
        offsets.push_back(offset);
        offset += m.bytes.size();
    }
    if (recordSize != 0 && size_t(recordSize) < needed)
        throw std::invalid_argument("archive record size too small for its records");
    const size_t size = recordSize != 0 ? size_t(recordSize) : needed;

    // The header's length depends on the digits of the base offset it names.
    const uint64_t indexBytes = uint64_t(records.size()) * size;
    std::string header;
    uint64_t base = 0;
    // The header's length depends on the base it prints, so this searches for a fixed point. For
    // two 48-byte records, indexBytes is 96. With base 0 the header "2 48 0\n" is 7 bytes, so base
    // becomes 103. Then "2 48 103\n" is 9 bytes, so base becomes 105. Then "2 48 105\n" is 9 bytes
    // and 9 + 96 = 105, so the loop stops.
    for (;;) {
        header = std::to_string(records.size()) + ' ' + std::to_string(size) + ' ' +
                 std::to_string(base) + '\n';
        if (header.size() + indexBytes == base)
            break;
        base = header.size() + indexBytes;
    }

    // indexStart is the header's length because the records follow it directly.
    if (layout)
        *layout = Layout{header.size(), base, size, std::move(offsets)};
    std::vector<uint8_t> out(header.begin(), header.end());
    for (std::string& r : records) {
        // Padding to size - 1 and then adding the line feed makes every record exactly size bytes.
        r.resize(size - 1, ' ');
        r.push_back('\n');
        out.insert(out.end(), r.begin(), r.end());
    }
    for (const ArchiveMember& m : members_)
        out.insert(out.end(), m.bytes.begin(), m.bytes.end());
    return out;
}

void ArchiveWriter::writeSparse(const std::filesystem::path& file, size_t huge, uint32_t claimed,
                                const std::vector<uint8_t>& head) const
{
    if (huge > members_.size())
        throw std::invalid_argument("more huge members than members");
    // Room for a size of ten digits beside the record's other numbers.
    constexpr int kRecordSize = 64;
    // A fixed record size of 64 keeps each record the same length whatever numbers are rewritten
    // below, so the overwrites shift nothing.
    Layout layout;
    std::vector<uint8_t> bytes = build(kRecordSize, &layout);
    // With the huge members holding no bytes, this is the total size of the other members, which
    // is where the shared region starts.
    const uint64_t region = bytes.size() - layout.base;
    // Each of the last huge records is rewritten to point at the same offset with the claimed
    // size, so they all overlap.
    for (size_t i = members_.size() - huge; i < members_.size(); ++i) {
        const std::string text = record(members_[i], region, claimed, layout.recordSize);
        std::copy(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(layout.indexStart + i * layout.recordSize));
    }
    // head follows the members directly, so it forms the start of the shared region.
    bytes.insert(bytes.end(), head.begin(), head.end());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Extending the file to base + region + claimed leaves everything after head unwritten, so it
    // reads as zeros.
    std::filesystem::resize_file(file, layout.base + region + claimed);
}

std::vector<uint8_t> bytesOf(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace testsupport
