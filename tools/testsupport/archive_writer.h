// Writes resource archives (".sr") for tests and for the demo disc.
//
// The header is "N R B\n"; every record right-aligns its five numbers so the
// name starts at byte 24 or later, ends the name with a space and pads the
// record with spaces up to a final line feed. Members follow the index in the
// order they were added.
#pragma once
#include <cstdint>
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

    // The archive's bytes. recordSize 0 picks the smallest size that fits
    // every record; a smaller explicit size throws std::invalid_argument.
    std::vector<uint8_t> build(int recordSize = 0) const;

    const std::vector<ArchiveMember>& members() const { return members_; }

private:
    std::vector<ArchiveMember> members_;
};

// Bytes of a text, for fixtures.
std::vector<uint8_t> bytesOf(std::string_view text);

}  // namespace testsupport
