// GS local memory in a memory file that the next program inherits across
// execv, so that data parked there (the settings block of a hand-off) is still
// there after the exec, as on the console.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gs_internal.h"

namespace {

uint8_t* memory = nullptr;
bool memoryIsMapped = false;  // false: the calloc fallback
bool memoryCameOver = false;  // the memory file of the program before
int memoryFd = -1;

// The descriptor named in the environment, when it is a 4 MB memory file.
int inheritedDescriptor()
{
    const char* value = std::getenv(kGsMemoryVariable);
    if (!value || !*value)
        return -1;
    char* end = nullptr;
    long fd = std::strtol(value, &end, 10);
    struct stat info{};
    if (!end || *end || fd < 0 || fd > 65535 || fstat(int(fd), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size != off_t(kGsMemoryBytes)) {
        std::printf("GS: %s=\"%s\" names no GS memory, starting with fresh memory\n", kGsMemoryVariable,
                    value);
        return -1;
    }
    return int(fd);
}

void unmap()
{
    if (memory && memoryIsMapped)
        munmap(memory, kGsMemoryBytes);
    else
        std::free(memory);
    memory = nullptr;
    memoryIsMapped = false;
}

bool mapDescriptor(int fd)
{
    void* p = mmap(nullptr, kGsMemoryBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED)
        return false;
    memory = static_cast<uint8_t*>(p);
    memoryIsMapped = true;
    return true;
}

// New zeroed memory whose descriptor stays open across execv.
bool createFresh()
{
    int fd = memfd_create("tak-gs-local-memory", 0);
    if (fd < 0 || ftruncate(fd, off_t(kGsMemoryBytes)) != 0 || !mapDescriptor(fd)) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    if (memoryFd >= 0)
        close(memoryFd);
    memoryFd = fd;
    setenv(kGsMemoryVariable, std::to_string(fd).c_str(), 1);
    return true;
}

}  // namespace

void gsMapMemory(bool fresh)
{
    unmap();
    memoryCameOver = false;
    if (!fresh) {
        int fd = inheritedDescriptor();
        if (fd >= 0 && mapDescriptor(fd)) {
            memoryFd = fd;
            memoryCameOver = true;
            return;
        }
    }
    if (!createFresh()) {
        // Without a memory file the memory still works, it just does not
        // survive an exec.
        std::printf("GS: no memory file (%s), GS memory will not survive a program switch\n",
                    std::strerror(errno));
        memory = static_cast<uint8_t*>(std::calloc(1, kGsMemoryBytes));
        unsetenv(kGsMemoryVariable);
        if (!memory) {
            std::printf("GS: out of memory\n");
            std::exit(1);
        }
    }
}

void gsZeroMemory()
{
    uint8_t* m = gsMemory();
    // A hole punched in the memory file reads as zeros and holds no pages.
    if (!memoryIsMapped ||
        fallocate(memoryFd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, off_t(kGsMemoryBytes)) != 0)
        std::memset(m, 0, kGsMemoryBytes);
}

uint8_t* gsMemory()
{
    if (!memory)
        gsMapMemory(false);
    return memory;
}

bool gsMemoryCameOver()
{
    gsMemory();
    return memoryCameOver;
}

uint8_t* gsLocalMemory()
{
    gsDrawPutOff();
    return gsMemory();
}
