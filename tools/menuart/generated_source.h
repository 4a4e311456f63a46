// Writes binary content (a picture, a font) as a C++ source that the programs
// compile in: byte arrays with their sizes, from string literals, which the
// compiler reads far faster than lists of a million numbers.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace menuart {

// One array of a source: `const uint8_t <symbol>[]` and `const uint32_t <symbol>Size`.
using SourceArray = std::pair<std::string, std::vector<uint8_t>>;

// Writes `path` with `comment` (each line prefixed "// ") and the arrays.
// Returns false when the file cannot be written.
bool writeByteArraySource(const std::string& path, const std::string& comment,
                          const std::vector<SourceArray>& arrays);

// Little-endian stores into a byte vector.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t value);
void put32(std::vector<uint8_t>& out, size_t at, uint32_t value);

}  // namespace menuart
