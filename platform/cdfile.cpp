// Disc file layer stand-in: console file descriptors over host files of the
// disc folder. Descriptors index a table of our own, so a bad descriptor
// can never reach a host file the program did not open.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "cd.h"
#include "disc.h"
#include "host.h"

namespace {

// Each slot holds the host descriptor plus one, so the zero-initialised table starts with every
// slot free and host descriptor 0 is stored as 1.
int hostFiles[SceFileDescriptors] = {};  // host descriptor + 1; 0 = free

// Turns a console descriptor back into its host descriptor; a negative, too large or free
// descriptor gives -1, which every caller maps to -EBADF.
int hostFileOf(int fd)
{
    if (fd < 0 || fd >= SceFileDescriptors || hostFiles[fd] == 0)
        return -1;
    return hostFiles[fd] - 1;
}

}  // namespace

// Returns the lowest free slot: with slots 0 and 1 taken, a successful open returns 2. A free slot
// is found before the host file is opened, so a full table never leaves a host file open.
int sceOpen(const char* name, int flags)
{
    if ((flags & SCE_RDWR) != SCE_RDONLY)
        return -EROFS;
    std::string hostPath;
    if (!name || !hostDiscPath(name, hostPath))
        return -ENOENT;
    int slot = 0;
    while (slot < SceFileDescriptors && hostFiles[slot] != 0)
        ++slot;
    if (slot == SceFileDescriptors)
        return -EMFILE;
    uint64_t size = 0;
    int host = hostOpenDiscFile(hostPath, size);
    if (host < 0)
        return host;
    // Positions are returned as int, so a file past INT32_MAX bytes is refused. Closing the host
    // descriptor first keeps the slot free.
    if (size > uint64_t(INT32_MAX)) {
        close(host);
        return -EFBIG;
    }
    hostFiles[slot] = host + 1;
    return slot;
}

// Turns a sceOpen result into a suffix for a message. A missing file or a non-negative result
// gives an empty suffix; any other error gives the strerror text in parentheses.
std::string cdOpenRefusal(int sceOpenResult)
{
    switch (sceOpenResult) {
    case -ENODEV: return " (not a regular file)";
    case -EFBIG: return " (too large for the file layer)";
    case -ENOENT: return "";
    default: return sceOpenResult < 0 ? std::string(" (cannot be read: ") + std::strerror(-sceOpenResult) + ")" : "";
    }
}

// A host read can return fewer bytes than asked, so it loops until n bytes are in or the file
// ends. An error after some bytes returns the count, so those bytes are not lost.
int sceRead(int fd, void* buffer, int n)
{
    int host = hostFileOf(fd);
    if (host < 0)
        return -EBADF;
    if (n < 0 || (!buffer && n > 0))
        return -EINVAL;
    int got = 0;
    while (got < n) {
        ssize_t r = read(host, static_cast<char*>(buffer) + got, size_t(n - got));
        if (r < 0) {
            // An interrupted read calls hostEndRunIfStopped and then retries.
            if (errno == EINTR) {
                hostEndRunIfStopped();
                continue;
            }
            return got > 0 ? got : -errno;
        }
        // End of file: the short count is returned, or 0 when already at the end.
        if (r == 0)
            break;
        got += int(r);
    }
    return got;
}

int sceLseek(int fd, int offset, int whence)
{
    int host = hostFileOf(fd);
    if (host < 0)
        return -EBADF;
    // Any whence other than the three console values gives -EINVAL before the host file is
    // touched.
    int hostWhence = whence == SCE_SEEK_SET ? SEEK_SET : whence == SCE_SEEK_CUR ? SEEK_CUR
                   : whence == SCE_SEEK_END ? SEEK_END : -1;
    if (hostWhence < 0)
        return -EINVAL;
    off_t at = lseek(host, off_t(offset), hostWhence);
    if (at < 0)
        return -errno;
    if (at > 0x7FFFFFFF)
        return -EOVERFLOW;
    return int(at);
}

// Freeing the slot lets the next sceOpen reuse this descriptor.
int sceClose(int fd)
{
    int host = hostFileOf(fd);
    if (host < 0)
        return -EBADF;
    close(host);
    hostFiles[fd] = 0;
    return 0;
}

int sceFsReset()
{
    // Free slots give -EBADF from sceClose, which is ignored here.
    for (int fd = 0; fd < SceFileDescriptors; ++fd)
        sceClose(fd);
    return 0;
}
