// CD file layer: the files of the disc's DATA folder, read synchronously
// through the platform's file layer or asynchronously as whole 2048-byte
// sectors read by the CD drive into a bounce buffer, from which the
// completion step copies the wanted bytes. Its one client is the archive
// layer (archive.h).
//
// At most one asynchronous read is outstanding in the whole layer; a new
// request or a cancel aborts the drive's current command first. A read that
// is cancelled or fails leaves the destination untouched.
#pragma once
#include <cstdint>

#include "cd.h"

constexpr int PlatFileSlots = 5;
constexpr int PlatSectorSize = 2048;

// One open file. A handle is a pointer to a slot; null means no file.
struct PlatFile {
    int32_t descriptor;   // platform file descriptor; negative = slot free
    int32_t position;     // after the last read or seek (an async read sets it to its end)
    sceCdlFILE record;    // first sector, size, name and date from the disc search
    uint32_t pending;     // 1 while an asynchronous read of this file is outstanding
    uint32_t length;      // bytes wanted by the outstanding read
    void* destination;    // where the completion step copies them
    uint32_t skip;        // offset of the wanted bytes inside the first sector
};

// The first call frees every slot and registers readCallback with the drive.
void platfileInit();
// Opens "cdrom0:\DATA\<NAME>;1" (name upper-cased); null when it cannot.
PlatFile* platfileOpen(const char* name);
// Bytes read, or the platform's value below 1 for an error or the end;
// -1 for an invalid handle.
int platfileRead(PlatFile* f, void* buffer, int n);
// Seeks from the start; the platform's result, or -1 for an invalid handle.
int platfileSeek(PlatFile* f, int offset);
// File size from the disc record; -1 for an invalid handle.
int32_t platfileSize(PlatFile* f);
void platfileClose(PlatFile* f);
// Starts reading n bytes at offset into destination; returns n, 0 when n is
// 0, -1 for an invalid handle or request, a failed allocation or a read the
// drive refused.
int platfileReadAsync(PlatFile* f, int offset, void* destination, int n);
// 1 when f is null, has no outstanding read, or its read has just finished
// (the completion step runs first); 0 while it is still running.
int platfileReadAsyncDone(PlatFile* f);
// Aborts the drive's current command and, for a non-null f, waits until
// its read is finished (without copying anything).
void platfileCancelAsync(PlatFile* f);
// Completion step, registered as the drive's callback; acts only for
// reason 1 while a request is outstanding.
void readCallback(int reason);

// Power-on state for tests: every slot closed, no request, not initialised.
void platfileResetToPowerOn();
