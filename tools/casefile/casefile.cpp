/*
 * Reads the case files through zlib's gz calls, which take plain and gzip files alike, and keeps
 * the raw text in `pending_`, with `start_` marking the first unread byte. `next()` looks for a
 * line break and, until one turns up, calls `fill()` to add 16 KiB chunks. It then copies the line
 * into a padded buffer and parses it with simdjson. `listCaseFiles` and `caseFileStem` pick files
 * by the same two suffixes.
 */
#include "casefile.h"

#include <zlib.h>

#include <algorithm>

namespace casefile {

namespace {

constexpr size_t kChunkBytes = 1 << 14;

bool hasSuffix(const std::string& name, const std::string& suffix)
{
    // Strictly longer, so a file named just ".json" is no case file and a stem is never empty.
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string caseFileStem(const std::filesystem::path& file)
{
    std::string name = file.filename().string();
    for (const char* suffix : {".json.gz", ".json"})
        if (hasSuffix(name, suffix))
            return name.substr(0, name.size() - std::char_traits<char>::length(suffix));
    return name;
}

std::vector<std::filesystem::path> listCaseFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overloads never throw: a missing folder sets `ec` and the loop does not run.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && (hasSuffix(name, ".json") || hasSuffix(name, ".json.gz")))
            files.push_back(it->path());
    }
    // A failure partway through gives an empty list rather than a partial one.
    if (ec)
        files.clear();
    std::sort(files.begin(), files.end());
    return files;
}

CaseReader::CaseReader(const std::filesystem::path& file)
{
    // On failure `file_` stays null, so `opened()` is false and `next()` returns false with this
    // reason.
    gzFile f = gzopen(file.c_str(), "rb");
    if (!f) {
        readError_ = "cannot open " + file.string();
        return;
    }
    file_ = f;
}

CaseReader::~CaseReader()
{
    if (file_)
        gzclose(static_cast<gzFile>(file_));
}

// Appends the next chunk of the file to `pending_`; false at the end or on
// a read error.
bool CaseReader::fill()
{
    if (ended_ || !file_)
        return false;
    // Drops the lines already handed out before appending, so `pending_` holds only the unread
    // tail.
    if (start_ > 0) {
        pending_.erase(0, start_);
        start_ = 0;
    }
    char chunk[kChunkBytes];
    const int n = gzread(static_cast<gzFile>(file_), chunk, sizeof chunk);
    if (n > 0) {
        pending_.append(chunk, size_t(n));
        return true;
    }
    ended_ = true;
    int code = Z_OK;
    const char* message = gzerror(static_cast<gzFile>(file_), &code);
    // A read returning zero still counts as damage when gzerror reports a code other than Z_OK or
    // Z_STREAM_END.
    if (n < 0 || (code != Z_OK && code != Z_STREAM_END))
        readError_ = std::string("damaged file: ") + (message ? message : "read error");
    return false;
}

bool CaseReader::next(CaseLine& line)
{
    for (;;) {
        size_t end = pending_.find('\n', start_);
        while (end == std::string::npos) {
            // Measured from `start_`, because `fill()` moves the unread text to offset 0; the
            // search then resumes after the bytes already scanned instead of rescanning a long
            // line.
            const size_t searched = pending_.size() - start_;
            if (!fill()) {
                // After a read error, any partial last line is dropped.
                if (pending_.size() == start_ || !readError_.empty())
                    return false;
                end = pending_.size();  // a last line without a line break
                break;
            }
            end = pending_.find('\n', start_ + searched);
        }
        const size_t begin = start_;
        // The `min` keeps `start_` at the end for a last line with no break.
        start_ = std::min(end + 1, pending_.size());
        // Counted before blank lines are skipped, so numbers match the file's lines.
        ++number_;
        const size_t length = end - begin;
        const char* text = pending_.data() + begin;
        if (std::all_of(text, text + length, [](char c) { return c == ' ' || c == '\t' || c == '\r'; }))
            continue;
        // simdjson reads up to SIMDJSON_PADDING bytes past the text.
        if (padded_.size() < length + simdjson::SIMDJSON_PADDING)
            padded_.resize(length + simdjson::SIMDJSON_PADDING);
        std::copy(text, text + length, padded_.begin());
        line.number = number_;
        line.error.clear();
        // With no reallocation, because `padded_` already carries the padding; `line.value` points
        // into `parser_`'s document.
        const simdjson::error_code code = parser_.parse(padded_.data(), length, false).get(line.value);
        if (code != simdjson::SUCCESS)
            line.error = simdjson::error_message(code);
        else if (!line.value.is_object())
            line.error = "not an object";
        return true;
    }
}

bool integer(simdjson::dom::element value, long long& out)
{
    int64_t v = 0;
    // Fails for floating values and for integers beyond int64's range.
    if (value.get_int64().get(v) != simdjson::SUCCESS)
        return false;
    out = v;
    return true;
}

bool integer(simdjson::dom::element object, const char* key, long long& out)
{
    simdjson::dom::element value;
    return object[key].get(value) == simdjson::SUCCESS && integer(value, out);
}

}  // namespace casefile
