// Resource archives: the index of the current archive in a typed table, and
// 512 member handles reading through the CD file layer.
#include "archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platfile.h"

namespace {

constexpr int HeaderBytes = 256;
// Far above any real archive's index (a few hundred records of some 40
// bytes), yet an index at both limits costs only some 35 MB while it loads.
constexpr unsigned MaxIndexRecords = 65536;
constexpr unsigned MaxIndexBytes = 16u << 20;

PlatFile* resfile = nullptr;            // the current archive's file
int resnumrec = 0;                      // N
int resrecsize = 0;                     // R
std::vector<ArchiveRecord> resindex;    // the index, one typed entry per record
std::vector<char> resnames;             // the records' names, NUL-terminated
std::vector<char> resupper;             // the same with a-z in upper case
std::vector<uint32_t> byName;           // record numbers in the order of their upper-case names
uint32_t archiveSerial = 0;             // counts bin_init calls
ArchiveHandle handles[ArchiveHandles];
bool handlesReady = false;

constexpr const char* kCannotBeOpened = "cannot be opened";
const char* problem = nullptr;           // why the last bin_init failed; null when it did not
std::vector<std::string> foldersMissed;  // folders of the current archive with a member missing

struct Number {
    uint32_t value;    // modulo 2^32
    bool overflow;     // the digits did not fit 32 bits
    int consumed;      // whitespace and digits
    int digits;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Parses optional whitespace and digits, never looking past `limit` bytes.
Number parseNumber(const char* text, int limit)
{
    Number number = {0, false, 0, 0};
    int i = 0;
    while (i < limit && isSpace(text[i]))
        ++i;
    const int first = i;
    while (i < limit && text[i] >= '0' && text[i] <= '9') {
        uint64_t next = uint64_t(number.value) * 10 + uint64_t(text[i] - '0');
        number.overflow |= next > 0xFFFFFFFFull;
        number.value = uint32_t(next);
        ++i;
    }
    number.consumed = i;
    number.digits = i - first;
    return number;
}

constexpr int kOverflow = -1;
constexpr int kNoDigits = -2;

// Parses `count` numbers in a row; the characters consumed, kOverflow when
// one overflows, or kNoDigits when `needDigits` and one has no digit.
int parseNumbers(const char* text, int limit, uint32_t* values, int count, bool needDigits)
{
    int at = 0;
    for (int i = 0; i < count; ++i) {
        Number number = parseNumber(text + at, limit - at);
        if (number.overflow)
            return kOverflow;
        if (needDigits && number.digits == 0)
            return kNoDigits;
        values[i] = number.value;
        at += number.consumed;
    }
    return at;
}

void ensureHandles()
{
    if (handlesReady)
        return;
    handlesReady = true;
    for (ArchiveHandle& handle : handles)
        handle = ArchiveHandle{ArchiveHandleFree, 0, 0, -1, 0};
}

ArchiveHandle* openHandle(int h)
{
    ensureHandles();
    if (h < 0 || h >= ArchiveHandles || handles[h].offset == ArchiveHandleFree)
        return nullptr;
    return &handles[h];
}

template <typename T>
void release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

void closeArchive()
{
    platfileClose(resfile);
    resfile = nullptr;
    // Given back, not kept for the next archive: a large index would
    // otherwise stay on while the next one is read.
    release(resindex);
    release(resnames);
    release(resupper);
    release(byName);
    resnumrec = 0;
    resrecsize = 0;
    ++archiveSerial;
    problem = nullptr;
    foldersMissed.clear();
}

// The parsed index of an archive before it becomes current.
struct ParsedIndex {
    int count = 0;
    int recordSize = 0;
    std::vector<ArchiveRecord> records;
    std::vector<size_t> nameOffsets;
    std::vector<char> names;
};

// Why an archive could not be read: a header that is not one of an archive
// (the file is something else), or an index that does not fit the file.
struct IndexFault {
    const char* reason = nullptr;  // null: the index is good
    bool notAnArchive = false;
    int record = -1;               // the record at fault, or -1
};

IndexFault headerFault(const char* reason) { return IndexFault{reason, true, -1}; }
IndexFault indexFault(const char* reason, int record = -1) { return IndexFault{reason, false, record}; }

// Reads and checks the header and index of `f`.
IndexFault readIndex(PlatFile* f, ParsedIndex& out)
{
    char header[HeaderBytes];
    int got = platfileRead(f, header, HeaderBytes);
    if (got < 1)
        return headerFault("an empty file");
    uint32_t fields[3];
    const int at = parseNumbers(header, got, fields, 3, true);
    if (at == kNoDigits)
        return headerFault("no record count, record size and base at its start");
    if (at == kOverflow)
        return headerFault("header numbers overflow");
    if (at >= got)
        return headerFault("header does not end within its first 256 bytes");
    // The one byte after the base is skipped, whatever it is: a line feed,
    // the CR of a CR LF ending (the LF then leads the first record, as each
    // record's line end leads the next), a space or anything else.
    const uint64_t count = fields[0], recordSize = fields[1], base = fields[2];
    const uint64_t indexStart = uint64_t(at) + 1, indexEnd = indexStart + count * recordSize;
    const int32_t fileSize = platfileSize(f);
    if (count > 0 && recordSize == 0)
        return indexFault("records of size 0");
    if (fileSize < 0 || indexEnd > uint64_t(fileSize))
        return indexFault("index runs past the end of the file");
    // A sparse file can be as long as any header claims: nothing is taken
    // for an index beyond what any real archive holds.
    if (count > MaxIndexRecords || count * recordSize > MaxIndexBytes) {
        static char tooLarge[128];  // read by reportFault, before the next bin_init
        std::snprintf(tooLarge, sizeof tooLarge,
                      "index too large: %llu records of %llu bytes; at most %u records, %u bytes",
                      static_cast<unsigned long long>(count), static_cast<unsigned long long>(recordSize),
                      MaxIndexRecords, MaxIndexBytes);
        return indexFault(tooLarge);
    }

    std::vector<char> raw(size_t(count * recordSize));
    if (!raw.empty()) {
        if (platfileSeek(f, int(indexStart)) < 0 ||
            platfileRead(f, raw.data(), int(raw.size())) != int(raw.size()))
            return indexFault("short read of the index");
    }

    out.count = int(count);
    out.recordSize = int(recordSize);
    out.records.reserve(size_t(count));
    out.nameOffsets.reserve(size_t(count));
    out.names.reserve(raw.size());  // the names are shorter than their records
    for (uint64_t i = 0; i < count; ++i) {
        const int index = int(i);
        const char* record = raw.data() + i * recordSize;
        const int limit = int(recordSize);
        uint32_t values[5];
        const int pos = parseNumbers(record, limit, values, 5, false);
        if (pos < 0)
            return indexFault("record numbers overflow", index);
        const int nameStart = pos + 1;
        const void* space = nameStart < limit
            ? std::memchr(record + nameStart, ' ', size_t(limit - nameStart)) : nullptr;
        if (!space)
            return indexFault("name runs outside its record", index);
        const size_t nameLength = size_t(static_cast<const char*>(space) - (record + nameStart));
        if (nameLength == 0)
            return indexFault("empty name", index);
        const uint64_t memberStart = base + values[0];
        if (values[1] > 0x7FFFFFFFu || memberStart + values[1] > uint64_t(fileSize))
            return indexFault("member lies past the end of the file", index);
        // Where a digit of the base was damaged into another byte, the base
        // reads short and the members land in the header or the index.
        if (values[1] > 0 && memberStart < indexEnd)
            return indexFault("member lies inside the header or index", index);
        out.records.push_back(ArchiveRecord{uint32_t(memberStart), int32_t(values[1]), nullptr,
                                            int32_t(values[2]), int32_t(values[3]),
                                            int32_t(values[4])});
        out.nameOffsets.push_back(out.names.size());
        out.names.insert(out.names.end(), record + nameStart, record + nameStart + nameLength);
        out.names.push_back('\0');
    }
    return IndexFault{};
}

// The one line that tells why archive `name` cannot be read.
const char* reportFault(const char* name, const IndexFault& fault)
{
    const char* kind = fault.notAnArchive ? "is not an archive" : "is damaged";
    if (fault.record >= 0)
        std::printf("archive: %s %s (record %d: %s)\n", name, kind, fault.record, fault.reason);
    else
        std::printf("archive: %s %s (%s)\n", name, kind, fault.reason);
    return kind;
}

// `path` without its directory part (up to the last backslash or slash).
const char* memberName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            base = p + 1;
    return base;
}

// `name` with a-z in upper case, as samename compares names.
std::string upperCase(const char* name)
{
    std::string upper(name);
    for (char& c : upper)
        if (my_islower(c))
            c = char(my_toupper(c));
    return upper;
}

// The upper-case name of record i.
const char* upperName(uint32_t i)
{
    return resupper.data() + (resindex[i].name - resnames.data());
}

// The records sorted by upper-case name (ties by number), so that the
// records whose names start with a request lie together.
void sortNames()
{
    resupper = resnames;
    for (char& c : resupper)
        if (my_islower(c))
            c = char(my_toupper(c));
    byName.resize(resindex.size());
    for (uint32_t i = 0; i < byName.size(); ++i)
        byName[i] = i;
    std::sort(byName.begin(), byName.end(), [](uint32_t a, uint32_t b) {
        const int order = std::strcmp(upperName(a), upperName(b));
        return order != 0 ? order < 0 : a < b;
    });
}

// The first record that answers a request for `name`, -1 when none does. A
// record answers when the names match (samename) and its name is at least
// as long as the request: a request may name a member by a prefix of its
// name, but a record whose name is shorter (a damaged record "1" for
// "100.wav") or a request with no name at all answers nothing.
int recordAnswering(const char* name)
{
    if (!*name)
        return -1;
    const std::string key = upperCase(name);
    auto at = std::lower_bound(byName.begin(), byName.end(), key,
                               [](uint32_t i, const std::string& k) { return std::strcmp(upperName(i), k.c_str()) < 0; });
    int first = -1;
    for (; at != byName.end() && std::strncmp(upperName(*at), key.c_str(), key.size()) == 0; ++at)
        if (first < 0 || int(*at) < first)
            first = int(*at);
    return first;
}

// The entry of handle h (null when it is not open) and the count a read of
// n bytes gets at its position.
ArchiveHandle* readRequest(int h, int n, int& count)
{
    ArchiveHandle* handle = openHandle(h);
    int left = handle ? handle->size - handle->position : 0;
    count = n <= 0 || left <= 0 ? 0 : n < left ? n : left;
    return handle;
}

// File offset of the handle's position, or -1 when it does not fit the file layer.
int filePosition(const ArchiveHandle& handle)
{
    int64_t at = int64_t(handle.offset) + handle.position;
    return at > 0x7FFFFFFF ? -1 : int(at);
}

}  // namespace

int bin_init(const char* name)
{
    closeArchive();
    if (!name)
        return -1;
    PlatFile* f = platfileOpen(name);
    if (!f) {
        problem = kCannotBeOpened;  // the file layer's line named the path
        return -1;
    }
    ParsedIndex parsed;
    const IndexFault fault = readIndex(f, parsed);
    if (fault.reason) {
        problem = reportFault(name, fault);
        platfileClose(f);
        return -1;
    }
    resfile = f;
    resnumrec = parsed.count;
    resrecsize = parsed.recordSize;
    resnames = std::move(parsed.names);
    resindex = std::move(parsed.records);
    for (size_t i = 0; i < resindex.size(); ++i)
        resindex[i].name = resnames.data() + parsed.nameOffsets[i];
    sortNames();
    return resnumrec;
}

int bin_open(const char* name)
{
    ensureHandles();
    if (!resfile || !name)
        return -1;
    const int i = recordAnswering(memberName(name));
    if (i < 0)
        return -1;
    for (int h = 0; h < ArchiveHandles; ++h) {
        if (handles[h].offset != ArchiveHandleFree)
            continue;
        handles[h] = ArchiveHandle{resindex[size_t(i)].offset, resindex[size_t(i)].size, 0, i, archiveSerial};
        return h;
    }
    return -1;
}

int bin_read(int h, void* buffer, int n)
{
    int count = 0;
    ArchiveHandle* handle = readRequest(h, n, count);
    if (!handle || count == 0)
        return handle ? 0 : -1;
    int at = filePosition(*handle);
    if (!resfile || !buffer || at < 0 || platfileSeek(resfile, at) < 0)
        return -1;
    int got = platfileRead(resfile, buffer, count);
    if (got < count)
        std::printf("archive: short read of handle %d (%d of %d bytes)\n", h, got < 0 ? 0 : got,
                    count);
    if (got < 0)
        return -1;
    handle->position += got;
    return got;
}

int bin_read_async(int h, void* buffer, int n)
{
    int count = 0;
    ArchiveHandle* handle = readRequest(h, n, count);
    if (!handle || count == 0)
        return handle ? 0 : -1;
    if (!buffer)
        return -1;
    std::memset(buffer, 0, size_t(count));
    int at = filePosition(*handle);
    if (!resfile || at < 0 || platfileReadAsync(resfile, at, buffer, count) < 0)
        return -1;
    handle->position += count;
    return count;
}

int bin_read_async_done(int)
{
    return platfileReadAsyncDone(resfile);
}

int bin_lseek(int h, int offset, int mode)
{
    ArchiveHandle* handle = openHandle(h);
    if (!handle)
        return -1;
    int64_t position = mode == 1 ? int64_t(offset) : int64_t(handle->position) + offset;
    if (position < 0)
        position = 0;
    if (position > handle->size)
        position = handle->size;
    handle->position = int32_t(position);
    return handle->position;
}

int bin_size(int h)
{
    ArchiveHandle* handle = openHandle(h);
    return handle ? handle->size : -1;
}

int bin_sound_stat(int h, int* p1, int* p2, int* p3)
{
    ArchiveHandle* handle = openHandle(h);
    const ArchiveRecord* record = nullptr;
    if (handle && handle->archive == archiveSerial && handle->record >= 0 &&
        size_t(handle->record) < resindex.size())
        record = &resindex[size_t(handle->record)];
    if (p1)
        *p1 = record ? record->param1 : 0;
    if (p2)
        *p2 = record ? record->param2 : 0;
    if (p3)
        *p3 = record ? record->param3 : 0;
    return record ? 1 : 0;
}

int bin_close(int h)
{
    ArchiveHandle* handle = openHandle(h);
    if (!handle)
        return -1;
    platfileCancelAsync(resfile);
    handle->offset = ArchiveHandleFree;
    return 0;
}

void* bin_pointer(int)
{
    return nullptr;
}

uint32_t getint(const char* text, int* consumed)
{
    // The text ends at its NUL, which is neither whitespace nor a digit.
    Number number = parseNumber(text, 0x7FFFFFFF);
    if (consumed)
        *consumed = number.consumed;
    return number.value;
}

int my_islower(int c)
{
    return c >= 'a' && c <= 'z';
}

int my_toupper(int c)
{
    return c - 32;
}

int samename(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        int ca = my_islower(*a) ? my_toupper(*a) : *a;
        int cb = my_islower(*b) ? my_toupper(*b) : *b;
        if (ca != cb)
            return 0;
    }
    return 1;
}

ArchiveHandle* BinGetHandle(int h)
{
    ensureHandles();
    return h >= 0 && h < ArchiveHandles ? &handles[h] : nullptr;
}

const char* ArchiveProblem()
{
    return problem;
}

bool ArchiveReportMissingMember(const char* path)
{
    if (!resfile || !path)
        return false;
    const std::string folder(path, size_t(memberName(path) - path));
    if (folder.empty())
        return true;
    for (const std::string& missed : foldersMissed)
        if (missed == folder)
            return false;
    foldersMissed.push_back(folder);
    return true;
}

void archiveResetToPowerOn()
{
    closeArchive();
    archiveSerial = 0;
    handlesReady = false;
    ensureHandles();
}
