// CD drive and disc file layer stand-ins.
//
// The disc is a folder (disc.h). Two ways in, as on the console:
//  - the file layer (sceOpen/sceRead/sceLseek/sceClose) reads disc files
//    synchronously by console path ("cdrom0:\DATA\MAIN.SR;1");
//  - the CD library finds a file's first sector (sceCdSearchFile) and reads
//    whole 2048-byte sectors asynchronously (sceCdRead). A read completes on a
//    later poll (sceCdSync(1)) or field end, after a latency that tests set
//    with cdSetReadLatency (0 = the next poll completes it); the completion
//    callback registered with sceCdCallback runs at that moment. Data reaches
//    the caller's buffer only when the read completes without error.
//
// Each disc file searched for gets a run of sectors of its own, allotted in
// the order files are first searched for; sectors outside every run read as
// zeros when they follow a file's run, and fail when the read starts there.
#pragma once
#include <cstdint>
#include <string>

constexpr int CdSectorSize = 2048;

// The CD library's file record.
struct sceCdlFILE {
    uint32_t lsn;       // first sector
    uint32_t size;      // bytes
    char name[16];      // file name with its version suffix, NUL-terminated
    uint8_t date[8];    // 0, seconds, minutes, hours, day, month, year (2 bytes LE)
};

// Read mode of sceCdRead.
struct sceCdRMode {
    uint8_t trycount;
    uint8_t spindlctrl;
    uint8_t datapattern;
    uint8_t pad;
};

enum : uint8_t { SCECdSpinMax = 0, SCECdSpinNom = 1 };
enum : uint8_t { SCECdSecS2048 = 0 };

// sceCdDiskReady results.
enum { SCECdComplete = 2, SCECdNotReady = 6 };
// Media type for sceCdMmode.
enum { SCECdCD = 1, SCECdDVD = 2 };
// Error codes of sceCdGetError.
enum { SCECdErNO = 0x00, SCECdErABRT = 0x01, SCECdErREAD = 0x30 };
// Reasons passed to the completion callback.
enum { SCECdFuncRead = 1 };

using sceCdCBFunc = void (*)(int reason);

int sceCdInit(int mode);
int sceCdMmode(int media);
// mode 0 blocks until ready, 1 only asks. SCECdComplete when the disc folder exists.
int sceCdDiskReady(int mode);
// Fills `record` for the disc file at `name` ("\DATA\MAIN.SR;1"); 1 on success, 0 when missing.
int sceCdSearchFile(sceCdlFILE* record, const char* name);
// Starts reading `sectors` sectors from sector `lsn` into `buffer`; 1 when
// started, 0 when the drive is busy or the read is refused.
int sceCdRead(uint32_t lsn, uint32_t sectors, void* buffer, sceCdRMode* mode);
// mode 0 waits until the drive is idle and returns 0; mode 1 polls: 1 while
// busy, 0 when idle. A poll advances the drive by one tick.
int sceCdSync(int mode);
// Registers the completion callback; returns the previous one.
sceCdCBFunc sceCdCallback(sceCdCBFunc callback);
// Aborts the current command: its data is not transferred, the callback does
// not run, and sceCdGetError reports SCECdErABRT. 1 always.
int sceCdBreak();
// Error of the last finished command (SCECdErNO when it succeeded).
int sceCdGetError();

// File layer. Only reading is supported: the disc is read-only.
enum { SCE_RDONLY = 0x0001, SCE_WRONLY = 0x0002, SCE_RDWR = 0x0003 };
enum { SCE_SEEK_SET = 0, SCE_SEEK_CUR = 1, SCE_SEEK_END = 2 };
constexpr int SceFileDescriptors = 32;

// Returns a descriptor (>= 0) or a negative error, without blocking:
// -ENOENT for a missing file, -ENODEV for a name that is not a regular file (a
// folder, a device, a FIFO), -EFBIG for a file of 2^31 bytes or more (the
// layer's offsets and sizes are signed 32-bit, so it could not be read whole),
// another errno for a file that cannot be read.
int sceOpen(const char* name, int flags);
// Why sceOpen refused, to follow the caller's "could not open" line and path:
// " (not a regular file)", " (too large for the file layer)" or " (cannot be
// read: <why>)"; empty for a missing file, which the line says all about.
std::string cdOpenRefusal(int sceOpenResult);
// Bytes read (0 at the end) or a negative error.
int sceRead(int fd, void* buffer, int n);
// New position or a negative error.
int sceLseek(int fd, int offset, int whence);
int sceClose(int fd);
// Closes every descriptor.
int sceFsReset();

// Test controls.
// Ticks (polls or field ends) a read stays busy before its completing tick.
void cdSetReadLatency(int ticks);
enum class CdFault { None, RefuseRead, ReadError };
// The next sceCdRead is refused (returns 0) or completes with SCECdErREAD.
void cdInjectFault(CdFault fault);
// Power-on: drive idle, no callback, latency 0, no fault, sector runs
// forgotten, every descriptor closed.
void cdResetToPowerOn();
