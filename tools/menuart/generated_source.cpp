#include "generated_source.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace menuart {

namespace {

void writeArray(std::ostringstream& out, const SourceArray& array)
{
    const auto& [symbol, bytes] = array;
    // The literal's terminating NUL needs one more element than the content.
    out << "\nextern const uint8_t " << symbol << "[];\n";
    out << "extern const uint32_t " << symbol << "Size;\n";
    out << "alignas(64) const uint8_t " << symbol << "[" << bytes.size() + 1 << "] =\n";
    constexpr size_t kPerLine = 64;
    for (size_t i = 0; i < bytes.size(); i += kPerLine) {
        out << "    \"";
        for (size_t k = i; k < bytes.size() && k < i + kPerLine; ++k) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", bytes[k]);
            out << escape;
        }
        out << "\"\n";
    }
    if (bytes.empty())
        out << "    \"\"\n";
    out << "    ;\n";
    out << "const uint32_t " << symbol << "Size = " << bytes.size() << ";\n";
}

}  // namespace

bool writeByteArraySource(const std::string& path, const std::string& comment,
                          const std::vector<SourceArray>& arrays)
{
    std::ostringstream out;
    std::istringstream lines(comment);
    for (std::string line; std::getline(lines, line);)
        out << (line.empty() ? "//" : "// " + line) << "\n";
    out << "// Generated at build time; do not edit.\n";
    out << "#include <cstdint>\n";
    for (const SourceArray& array : arrays)
        writeArray(out, array);
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    return bool(file);
}

void put16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

}  // namespace menuart
