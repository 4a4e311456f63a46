/*
 * Loads whole images from the archive, or from an in-memory table that set_fload_source registers
 * in dataSource and dataSourceLen until simpleioResetToPowerOn clears it. Archive members are
 * closed only after any outstanding asynchronous read has finished.
 */
#include "SimpleIO.h"

#include <cstdio>
#include <cstring>

#include "archive.h"
#include "debug.h"

namespace {

const FloadSource* dataSource = nullptr;
int dataSourceLen = 0;
// Upper bound on polls of bin_read_async_done before the member is closed anyway.
constexpr int kReadCompletionPolls = 1 << 20;

}  // namespace

int closeArchiveMember(int handle)
{
    if (handle < 0)
        return -1;
    // bin_close would abandon the archive's outstanding read (a stream's
    // refill): let it finish first. The bound only guards against a drive
    // that never completes.
    for (int polls = 0; polls < kReadCompletionPolls && !bin_read_async_done(handle); ++polls) {
    }
    return bin_close(handle);
}

int fload(const char* name, void* buffer, int size, int musthave)
{
    if (!name || !buffer || size < 0)
        return 0;
    const int h = bin_open(name);
    if (h < 0) {
        if (musthave && ArchiveReportMissingMember(name))
            std::printf("SimpleIO: fload, no member %s\n", name);
        return 0;
    }
    const int got = bin_read(h, buffer, size);
    // Closed before the size check, so a short read also releases its handle.
    closeArchiveMember(h);
    if (got != size) {
        std::printf("SimpleIO: fload, %s gave %d of %d bytes\n", name, got < 0 ? 0 : got, size);
        return 0;
    }
    return 1;
}

int fsave(const char*, const void*, int)
{
    return 0;
}

void set_fload_source(const FloadSource* entries, int count)
{
    dataSource = entries;
    dataSourceLen = entries && count > 0 ? count : 0;
}

int fload_from_memory(const char* name, void* buffer, int size, int musthave)
{
    if (name && buffer && size >= 0) {
        for (int i = 0; i < dataSourceLen; ++i) {
            const FloadSource& entry = dataSource[i];
            if (!entry.name || std::strcmp(entry.name, name) != 0)
                continue;
            // The smaller of entry length and size: an entry of 4 bytes asked for 10 copies 4,
            // then returns 0 because the lengths differ.
            const uint32_t copy = entry.length < uint32_t(size) ? entry.length : uint32_t(size);
            if (entry.data && copy)
                std::memcpy(buffer, entry.data, copy);
            return entry.data && entry.length == uint32_t(size) ? 1 : 0;
        }
    }
    // Reached for any name with no entry, and also for a null name or buffer or a negative size.
    if (musthave)
        dfAssertFailed("musthave == false", "Brax/Libs/SimpleIO", 45);
    return 0;
}

void simpleioResetToPowerOn()
{
    dataSource = nullptr;
    dataSourceLen = 0;
}
