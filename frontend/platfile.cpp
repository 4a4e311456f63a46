// CD file layer: five file slots, synchronous reads through the file layer
// and one asynchronous sector read at a time through a bounce buffer.
#include "platfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int PathBufferSize = 256;
constexpr size_t BounceAlignment = 64;

PlatFile slots[PlatFileSlots];
PlatFile* outstanding = nullptr;   // the slot whose read the drive is serving
void* bounce = nullptr;            // its bounce buffer
bool initialised = false;

bool isOpenSlot(const PlatFile* f)
{
    for (const PlatFile& slot : slots)
        if (f == &slot)
            return slot.descriptor >= 0;
    return false;
}

void freeBounce()
{
    std::free(bounce);
    bounce = nullptr;
}

// Ends the outstanding request. The bytes are copied only when the drive
// finished the read without error: after an abort or a failed read the
// bounce buffer holds nothing the caller asked for.
void completeRequest()
{
    PlatFile* f = outstanding;
    if (!f)
        return;
    outstanding = nullptr;
    if (bounce && sceCdGetError() == SCECdErNO)
        std::memcpy(f->destination, static_cast<uint8_t*>(bounce) + f->skip, f->length);
    f->pending = 0;
    freeBounce();
}

// Builds "cdrom0:\DATA\<NAME>;1"; false when it does not fit the buffer.
bool buildPath(const char* name, char (&path)[PathBufferSize])
{
    int n = std::snprintf(path, sizeof path, "cdrom0:\\DATA\\%s;1", name);
    if (n < 0 || n >= PathBufferSize)
        return false;
    for (char* p = path + 13; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = char(*p - 'a' + 'A');
    return true;
}

}  // namespace

void platfileInit()
{
    if (initialised)
        return;
    initialised = true;
    for (PlatFile& slot : slots)
        slot = PlatFile{-1, 0, {}, 0, 0, nullptr, 0};
    outstanding = nullptr;
    bounce = nullptr;
    sceCdCallback(readCallback);
}

PlatFile* platfileOpen(const char* name)
{
    platfileInit();
    if (!name)
        return nullptr;
    char path[PathBufferSize];
    if (!buildPath(name, path)) {
        std::printf("platfile: name too long: %.40s...\n", name);
        return nullptr;
    }
    PlatFile* f = nullptr;
    for (PlatFile& slot : slots) {
        if (slot.descriptor < 0) {
            f = &slot;
            break;
        }
    }
    int fd = f ? sceOpen(path, SCE_RDONLY) : -1;
    if (fd < 0) {
        std::printf("Could not open %s%s\n", path, f ? cdOpenRefusal(fd).c_str() : "");
        return nullptr;
    }
    sceCdlFILE record;
    if (!sceCdSearchFile(&record, path + 7)) {
        std::printf("sceCdSearchFile() failed (0x%x)!\n", unsigned(sceCdGetError()));
        sceClose(fd);
        return nullptr;
    }
    *f = PlatFile{fd, 0, record, 0, 0, nullptr, 0};
    return f;
}

int platfileRead(PlatFile* f, void* buffer, int n)
{
    platfileInit();
    if (!isOpenSlot(f))
        return -1;
    int result = sceRead(f->descriptor, buffer, n);
    if (result > 0)
        f->position += result;
    return result;
}

int platfileSeek(PlatFile* f, int offset)
{
    platfileInit();
    if (!isOpenSlot(f))
        return -1;
    int result = sceLseek(f->descriptor, offset, SCE_SEEK_SET);
    if (result >= 0)
        f->position = offset;
    return result;
}

int32_t platfileSize(PlatFile* f)
{
    platfileInit();
    if (!isOpenSlot(f) || f->record.size > 0x7FFFFFFFu)
        return -1;
    return int32_t(f->record.size);
}

void platfileClose(PlatFile* f)
{
    platfileInit();
    if (!isOpenSlot(f))
        return;
    // The drive must not write into a request of a file that is gone.
    if (f->pending)
        platfileCancelAsync(f);
    sceClose(f->descriptor);
    f->descriptor = -1;
}

int platfileReadAsync(PlatFile* f, int offset, void* destination, int n)
{
    platfileInit();
    if (!isOpenSlot(f) || offset < 0 || n < 0 || (n > 0 && !destination) ||
        int64_t(offset) + n > 0x7FFFFFFF)
        return -1;
    platfileCancelAsync(f);
    // A request of another file cannot survive the abort either.
    if (outstanding) {
        sceCdSync(0);
        completeRequest();
    }
    if (n == 0)
        return 0;
    uint32_t firstSector = uint32_t(offset) / PlatSectorSize;
    uint32_t lastSector = uint32_t((int64_t(offset) + n - 1) / PlatSectorSize);
    uint32_t sectors = lastSector - firstSector + 1;
    freeBounce();
    bounce = std::aligned_alloc(BounceAlignment, size_t(sectors) * PlatSectorSize);
    if (!bounce)
        return -1;
    sceCdRMode mode = {5, SCECdSpinNom, SCECdSecS2048, 0};
    if (!sceCdRead(f->record.lsn + firstSector, sectors, bounce, &mode)) {
        std::printf("platfile: sector read of %s could not be started\n", f->record.name);
        freeBounce();
        return -1;
    }
    f->destination = destination;
    f->length = uint32_t(n);
    f->skip = uint32_t(offset) % PlatSectorSize;
    f->pending = 1;
    outstanding = f;
    // The position follows the bytes read; adding n to it instead would
    // overflow after enough streamed reads.
    f->position = offset + n;
    return n;
}

int platfileReadAsyncDone(PlatFile* f)
{
    platfileInit();
    if (!isOpenSlot(f) || !f->pending)
        return 1;
    if (sceCdSync(1) != 0)
        return 0;
    if (outstanding == f)
        completeRequest();
    f->pending = 0;
    return 1;
}

void platfileCancelAsync(PlatFile* f)
{
    platfileInit();
    sceCdBreak();
    if (!f)
        return;
    while (!platfileReadAsyncDone(f))
        sceCdSync(0);
}

void readCallback(int reason)
{
    if (reason == SCECdFuncRead && outstanding)
        completeRequest();
}

void platfileResetToPowerOn()
{
    if (initialised) {
        for (PlatFile& slot : slots)
            if (slot.descriptor >= 0)
                sceClose(slot.descriptor);
        freeBounce();
    }
    outstanding = nullptr;
    initialised = false;
}
