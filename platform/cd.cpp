// CD drive stand-in: sector runs over the files of the disc folder and
// asynchronous reads that complete on a later tick.
#include "cd.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "disc.h"
#include "host.h"

namespace {

// Disc files get runs of sectors after the area a real disc keeps for its
// volume descriptors and directories.
constexpr uint32_t FirstFileSector = 32;

struct SectorRun {
    std::string hostPath;
    uint32_t lsn;
    uint32_t sectors;
};

struct PendingRead {
    uint32_t lsn;
    uint32_t sectors;
    uint8_t* buffer;
    int ticksLeft;
    bool failing;
};

struct Drive {
    std::vector<SectorRun> runs;
    uint32_t nextFreeSector;
    bool busy;
    PendingRead read;
    int error;
    int latency;
    CdFault fault;
    sceCdCBFunc callback;
    bool fieldListenerAdded;
};

// Never destroyed: a game object's destructor may still close a member with
// a read in flight at the program's end, after this unit's objects are gone.
Drive& drive = *new Drive{{}, FirstFileSector, false, {}, SCECdErNO, 0, CdFault::None, nullptr, false};

uint32_t sectorsFor(uint64_t bytes)
{
    uint64_t sectors = (bytes + CdSectorSize - 1) / CdSectorSize;
    return sectors == 0 ? 1 : uint32_t(sectors);
}

const SectorRun* runHolding(uint32_t lsn)
{
    for (const SectorRun& run : drive.runs)
        if (lsn >= run.lsn && lsn - run.lsn < run.sectors)
            return &run;
    return nullptr;
}

// Gives the file a run of sectors (keeping its old one while the file still fits).
uint32_t allotRun(const std::string& hostPath, uint64_t size)
{
    uint32_t needed = sectorsFor(size);
    for (SectorRun& run : drive.runs) {
        if (run.hostPath != hostPath)
            continue;
        if (needed <= run.sectors)
            return run.lsn;
        run.hostPath.clear();  // grown: the old run now belongs to nobody
    }
    drive.runs.push_back({hostPath, drive.nextFreeSector, needed});
    drive.nextFreeSector += needed;
    return drive.runs.back().lsn;
}

// Reads one sector of a run; bytes past the end of the file read as zeros.
bool readRunSector(const SectorRun& run, uint32_t lsn, uint8_t* out)
{
    std::memset(out, 0, CdSectorSize);
    if (run.hostPath.empty())
        return true;
    uint64_t size = 0;
    int fd = hostOpenDiscFile(run.hostPath, size);
    if (fd < 0)
        return false;
    off_t at = off_t(lsn - run.lsn) * CdSectorSize;
    size_t got = 0;
    bool ok = true;
    while (got < size_t(CdSectorSize)) {
        ssize_t n = pread(fd, out + got, CdSectorSize - got, at + off_t(got));
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    close(fd);
    return ok;
}

// Transfers the sectors of the finished read; false on a read error.
bool transferSectors(const PendingRead& read)
{
    if (read.failing || !runHolding(read.lsn))
        return false;
    std::vector<uint8_t> sector(CdSectorSize);
    for (uint32_t i = 0; i < read.sectors; ++i) {
        uint8_t* out = read.buffer + size_t(i) * CdSectorSize;
        const SectorRun* run = runHolding(read.lsn + i);
        if (!run) {
            std::memset(out, 0, CdSectorSize);
            continue;
        }
        if (!readRunSector(*run, read.lsn + i, sector.data()))
            return false;
        std::memcpy(out, sector.data(), CdSectorSize);
    }
    return true;
}

void finishRead()
{
    drive.error = transferSectors(drive.read) ? SCECdErNO : SCECdErREAD;
    drive.busy = false;
    if (drive.callback)
        drive.callback(SCECdFuncRead);
}

// One tick of the drive: a busy read counts down its latency and completes.
void tick()
{
    if (!drive.busy)
        return;
    if (drive.read.ticksLeft > 0) {
        --drive.read.ticksLeft;
        return;
    }
    finishRead();
}

void fillDate(const struct stat& st, uint8_t date[8])
{
    std::tm t{};
    time_t seconds = st.st_mtime;
    gmtime_r(&seconds, &t);
    int year = t.tm_year + 1900;
    date[0] = 0;
    date[1] = uint8_t(t.tm_sec);
    date[2] = uint8_t(t.tm_min);
    date[3] = uint8_t(t.tm_hour);
    date[4] = uint8_t(t.tm_mday);
    date[5] = uint8_t(t.tm_mon + 1);
    date[6] = uint8_t(year & 0xFF);
    date[7] = uint8_t(year >> 8);
}

// Last path component of a console path, with its version suffix.
void fillName(const char* consolePath, char name[16])
{
    const char* base = consolePath;
    for (const char* p = consolePath; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            base = p + 1;
    std::snprintf(name, 16, "%s", base);
}

}  // namespace

int sceCdInit(int)
{
    if (!drive.fieldListenerAdded) {
        drive.fieldListenerAdded = true;
        hostAddFieldListener(tick);
    }
    return 1;
}

int sceCdMmode(int)
{
    return 1;
}

int sceCdDiskReady(int)
{
    struct stat st;
    if (stat(hostDiscRoot().c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return SCECdComplete;
    return SCECdNotReady;
}

int sceCdSearchFile(sceCdlFILE* record, const char* name)
{
    std::string hostPath;
    struct stat st;
    if (!record || !name || !hostDiscPath(name, hostPath) || stat(hostPath.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode) || uint64_t(st.st_size) > 0xFFFFFFFFull)
        return 0;
    *record = {};
    record->lsn = allotRun(hostPath, uint64_t(st.st_size));
    record->size = uint32_t(st.st_size);
    fillName(name, record->name);
    fillDate(st, record->date);
    return 1;
}

int sceCdRead(uint32_t lsn, uint32_t sectors, void* buffer, sceCdRMode*)
{
    if (drive.busy || !buffer || sectors == 0)
        return 0;
    CdFault fault = drive.fault;
    drive.fault = CdFault::None;
    if (fault == CdFault::RefuseRead)
        return 0;
    drive.busy = true;
    drive.read = {lsn, sectors, static_cast<uint8_t*>(buffer), drive.latency,
                  fault == CdFault::ReadError};
    return 1;
}

int sceCdSync(int mode)
{
    if (mode == 0) {
        if (drive.busy)
            finishRead();
        return 0;
    }
    tick();
    return drive.busy ? 1 : 0;
}

sceCdCBFunc sceCdCallback(sceCdCBFunc callback)
{
    sceCdCBFunc previous = drive.callback;
    drive.callback = callback;
    return previous;
}

int sceCdBreak()
{
    if (drive.busy) {
        drive.busy = false;
        drive.error = SCECdErABRT;
    }
    return 1;
}

int sceCdGetError()
{
    return drive.error;
}

void cdSetReadLatency(int ticks)
{
    drive.latency = ticks < 0 ? 0 : ticks;
}

void cdInjectFault(CdFault fault)
{
    drive.fault = fault;
}

void cdResetToPowerOn()
{
    drive.runs.clear();
    drive.nextFreeSector = FirstFileSector;
    drive.busy = false;
    drive.read = {};
    drive.error = SCECdErNO;
    drive.latency = 0;
    drive.fault = CdFault::None;
    drive.callback = nullptr;
    sceFsReset();
}
