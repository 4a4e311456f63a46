/*
 * Creates and reads memory-card save folders on disc for tests. formatCard makes a port's folder
 * with a marker file. writeCardSave adds the save directory with its icon files and the save file
 * that cardSaveFile builds. readCardSave reads the payload back after checking the checksum. The
 * save file is a little-endian 32-bit checksum followed by the payload zero-padded to a multiple
 * of 4, and payloadSum computes the same sum for both writing and reading.
 */
#include "card_save.h"

#include <fstream>
#include <iterator>

namespace testsupport {

namespace {

constexpr const char* kSaveName = "BISLUS-47312xx";

// Summing starts at offset 4 to skip the checksum word itself. A trailing partial word is not
// counted, and the sum wraps modulo 2^32.
uint32_t payloadSum(const std::vector<uint8_t>& file)
{
    uint32_t sum = 0;
    for (size_t at = 4; at + 4 <= file.size(); at += 4)
        sum += uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
               uint32_t(file[at + 3]) << 24;
    return sum;
}

void write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

}  // namespace

void formatCard(const std::filesystem::path& cards, int port)
{
    const std::filesystem::path folder = cards / std::to_string(port);
    std::filesystem::create_directories(folder);
    // Constructing the stream creates the empty marker file.
    std::ofstream(folder / ".tak-formatted");
}

void writeCardSave(const std::filesystem::path& cards, int port, const std::vector<uint8_t>& payload)
{
    formatCard(cards, port);
    const std::filesystem::path dir = cards / std::to_string(port) / kSaveName;
    std::filesystem::create_directories(dir);
    write(dir / "icon.sys", std::vector<uint8_t>(964, 0));
    for (const char* icon : {"static.ico", "copy.ico", "delete.ico"})
        write(dir / icon, std::vector<uint8_t>(64, 1));
    write(dir / kSaveName, cardSaveFile(payload));
}

std::vector<uint8_t> cardSaveFile(const std::vector<uint8_t>& payload)
{
    // The payload is rounded up to a multiple of 4, then 4 bytes are added for the checksum: a
    // 5-byte payload gives 8 + 4 = 12 bytes.
    std::vector<uint8_t> file(((payload.size() + 3) & ~size_t(3)) + 4, 0);
    for (size_t i = 0; i < payload.size(); ++i)
        file[4 + i] = payload[i];
    const uint32_t sum = payloadSum(file);
    for (int i = 0; i < 4; ++i)
        file[size_t(i)] = uint8_t(sum >> (8 * i));
    return file;
}

std::vector<uint8_t> readCardSave(const std::filesystem::path& cards, int port, size_t payloadSize)
{
    std::ifstream in(cards / std::to_string(port) / kSaveName / kSaveName, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    // A file too short for the requested payload plus its checksum gives an empty result. A
    // missing file reads as empty and ends here as well.
    if (file.size() < payloadSize + 4)
        return {};
    const uint32_t stored = uint32_t(file[0]) | uint32_t(file[1]) << 8 | uint32_t(file[2]) << 16 |
                            uint32_t(file[3]) << 24;
    // The sum covers every word after the checksum, padding included, so a caller may ask for
    // fewer bytes than were stored.
    if (stored != payloadSum(file))
        return {};
    return std::vector<uint8_t>(file.begin() + 4, file.begin() + 4 + std::ptrdiff_t(payloadSize));
}

}  // namespace testsupport
