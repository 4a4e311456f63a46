// Writes resource archives (".sr") for tests and for the demo disc.
//
// The header is "N R B\n"; every record right-aligns its five numbers so the
// name starts at byte 24 or later, ends the name with a space and pads the
// record with spaces up to a final line feed. Members follow the index in the
// order they were added.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ArchiveMember {
    std::string name;
    std::vector<uint8_t> bytes;
    int32_t param1 = 0, param2 = 0, param3 = 0;
};

class ArchiveWriter {
public:
    // Names must be non-empty and free of whitespace (throws std::invalid_argument).
    ArchiveWriter& add(std::string name, std::vector<uint8_t> bytes, int32_t param1 = 0,
                       int32_t param2 = 0, int32_t param3 = 0);
    ArchiveWriter& add(std::string name, std::string_view text);

    // Where build() put the parts of the archive: record i at indexStart +
    // i x recordSize, member i at base + offsets[i].
    struct Layout {
        uint64_t indexStart = 0, base = 0;
        size_t recordSize = 0;
        std::vector<uint64_t> offsets;
    };

    // The archive's bytes. recordSize 0 picks the smallest size that fits
    // every record; a smaller explicit size throws std::invalid_argument.
    // `layout`, when given, receives where the parts went.
    std::vector<uint8_t> build(int recordSize = 0, Layout* layout = nullptr) const;

    // The index record of `member` with `size` bytes at `offset` from the
    // base, `recordSize` bytes long (std::invalid_argument when it does not
    // fit): for rewriting one record of an archive in place.
    static std::string record(const ArchiveMember& member, uint64_t offset, uint64_t size, size_t recordSize);

    // Writes the archive to `file` with its last `huge` members (added empty)
    // each claiming `claimed` bytes: all of them one region after the other
    // members that starts with `head` and is a hole after it, so the file is
    // sparse and takes little disc whatever it claims.
    void writeSparse(const std::filesystem::path& file, size_t huge, uint32_t claimed,
                     const std::vector<uint8_t>& head) const;

    const std::vector<ArchiveMember>& members() const { return members_; }

private:
    std::vector<ArchiveMember> members_;
};

// Bytes of a text, for fixtures.
std::vector<uint8_t> bytesOf(std::string_view text);

}  // namespace testsupport
