// Per-instruction case files of the interpreters' case runners: one JSON
// object per line, kept plain ("ADD.b.json") or gzip-compressed
// ("ADD.b.json.gz"). zlib reads both forms the same way; simdjson parses each
// line.
#pragma once

#include <simdjson.h>

#include <filesystem>
#include <string>
#include <vector>

namespace casefile {

// The case files of `folder` (".json" and ".json.gz"), sorted by name; empty
// when the folder holds none or cannot be read.
std::vector<std::filesystem::path> listCaseFiles(const std::filesystem::path& folder);

// A case file's name without ".json" or ".json.gz": "cb 46" for "cb 46.json.gz".
std::string caseFileStem(const std::filesystem::path& file);

// One line of a case file: its number (from 1) and the parsed object, valid
// until the next line is read. `error` is set when the line is not JSON.
struct CaseLine {
    int number = 0;
    simdjson::dom::element value;
    std::string error;
};

// Reads a case file line by line, skipping blank lines.
class CaseReader {
public:
    explicit CaseReader(const std::filesystem::path& file);
    ~CaseReader();
    CaseReader(const CaseReader&) = delete;
    CaseReader& operator=(const CaseReader&) = delete;

    // False when the file could not be opened (see readError).
    bool opened() const { return file_ != nullptr; }
    // Fills `line` with the next non-blank line and returns true; false at
    // the end of the file or when the file cannot be read further (a damaged
    // compressed file): readError() then says why.
    bool next(CaseLine& line);
    const std::string& readError() const { return readError_; }

private:
    bool fill();

    void* file_ = nullptr;  // gzFile
    std::string pending_;
    size_t start_ = 0;
    bool ended_ = false;
    int number_ = 0;
    std::string readError_;
    std::vector<char> padded_;
    simdjson::dom::parser parser_;
};

// Number members of an object; false when the member is missing or is not
// an integer in range.
bool integer(simdjson::dom::element object, const char* key, long long& out);
bool integer(simdjson::dom::element value, long long& out);

}  // namespace casefile
