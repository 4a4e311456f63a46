// Resource archives (".sr"): one archive of the disc's DATA folder is current
// at a time; its members are read through small integer handles.
//
// File format (unsigned decimal ASCII numbers, whitespace = space, tab, CR, LF):
//   header   N R B   record count, record size, base offset of the members,
//                    all within the first 256 bytes; the one byte right after
//                    the last digit of B, whatever it is, is skipped
//   index    N records of R bytes: offset size p1 p2 p3, one separator byte,
//            the name ending at the first space inside the record, filler
//   members  member i at file offset B + offset, for size bytes
//
// The index is checked as a whole before the archive becomes current. A file
// whose start is not the three header numbers is not an archive; counts that
// overflow, an index of more than 65536 records or 16 MiB, a name that runs
// out of its record, or a member of some bytes that lies in the header or
// index (a base with a digit damaged reads short) or past the end of the file
// make it damaged. Either rejects the archive with one line, the only line
// about it: its members then fail to open without lines of their own
// (ArchiveProblem says why).
#pragma once
#include <cstdint>

struct PlatFile;

// One index record in memory.
struct ArchiveRecord {
    uint32_t offset;      // absolute file offset of the member
    int32_t size;         // bytes
    const char* name;     // NUL-terminated, inside the archive's name store
    int32_t param1, param2, param3;  // sound parameters (0 where none)
};

constexpr int ArchiveHandles = 512;
constexpr uint32_t ArchiveHandleFree = 0xFFFFFFFFu;

// One open member.
struct ArchiveHandle {
    uint32_t offset;      // absolute file offset; ArchiveHandleFree = handle free
    int32_t size;
    int32_t position;     // 0 .. size
    int32_t record;       // index of the member's record in its archive's table
    uint32_t archive;     // which bin_init made the record table it indexes
};

// Makes `name` current; N, or -1 when it cannot be opened or is malformed
// (then no archive is current).
int bin_init(const char* name);
// Handle of the first member whose name matches `name` (its directory part
// ignored, case ignored, `name` may be a prefix of the member's name; a
// member's name shorter than `name` never matches), or -1.
int bin_open(const char* name);
// Reads up to n bytes at the handle's position; returns the bytes really
// read (0 at the end) or -1 for an invalid handle or a failed read.
int bin_read(int h, void* buffer, int n);
// Zero-fills the clipped count at buffer and starts reading it; returns the
// count, or -1 for an invalid handle or a read that could not be started.
int bin_read_async(int h, void* buffer, int n);
// Whether the archive's outstanding asynchronous read is finished.
int bin_read_async_done(int h);
// mode 1 sets the position, any other mode adds to it; clamped to 0 .. size.
// -1 for an invalid handle.
int bin_lseek(int h, int offset, int mode);
// Member size, or -1 for an invalid handle.
int bin_size(int h);
// Stores the member's sound parameters; 1, or 0 (zeros stored) for an
// invalid handle or one whose archive is no longer current.
int bin_sound_stat(int h, int* p1, int* p2, int* p3);
// Cancels the outstanding asynchronous read and frees the handle; 0, or -1
// for an invalid handle.
int bin_close(int h);
// Always null: members are never held in memory.
void* bin_pointer(int h);

// Parses one number (optional whitespace, then digits; wraps modulo 2^32);
// stores the characters consumed.
uint32_t getint(const char* text, int* consumed);
// Case-insensitive comparison that reports a match as soon as either name ends.
int samename(const char* a, const char* b);
int my_islower(int c);
int my_toupper(int c);
// Table entry of handle h, or null when h is out of range.
ArchiveHandle* BinGetHandle(int h);

// Why the last bin_init failed, as its line put it ("is not an archive", "is
// damaged", "cannot be opened"); null when it did not fail (an archive is
// current, or none was asked for).
const char* ArchiveProblem();
// Whether a member `path` found missing gets a line of its own: only while
// an archive is current (otherwise bin_init's line has said why nothing is
// there), and for a path with a directory part only the first miss in that
// directory since the archive became current (a missing sample folder is one
// line, not one per sample).
bool ArchiveReportMissingMember(const char* path);

// Power-on state for tests: no archive, every handle free.
void archiveResetToPowerOn();
