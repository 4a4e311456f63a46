// Memory-card folders for end-to-end runs: a formatted card in a port's
// folder, and the save the programs write (directory "BISLUS-47312xx" with
// the icon description, three icons and the save file: a checksum word, the
// sum of the payload's 32-bit words, then the payload padded to 4 bytes).
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// <cards>/<port>/ with the stand-in's formatted marker.
void formatCard(const std::filesystem::path& cards, int port);
// The save file holding `payload`: checksum word, payload, zero padding.
std::vector<uint8_t> cardSaveFile(const std::vector<uint8_t>& payload);
// Puts a complete save holding `payload` on the card in `port` (formatting it).
void writeCardSave(const std::filesystem::path& cards, int port, const std::vector<uint8_t>& payload);
// The payload of the save on the card in `port`; empty when there is none or
// its checksum does not match.
std::vector<uint8_t> readCardSave(const std::filesystem::path& cards, int port, size_t payloadSize);

}  // namespace testsupport
