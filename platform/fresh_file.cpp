/*
 * Creates files only where nothing stands at the name. The fresh variant first removes whatever is
 * there; both then create with O_EXCL and O_NOFOLLOW and wrap the descriptor in a stdio stream.
 */
#include "fresh_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::FILE* hostCreateFreshFile(const char* path, struct stat* made)
{
    // A name that does not exist is fine; any other unlink failure makes nothing.
    if (unlink(path) != 0 && errno != ENOENT)
        return nullptr;
    return hostCreateNewFile(path, made);
}

std::FILE* hostCreateNewFile(const char* path, struct stat* made)
{
    // O_EXCL: a link put back at the name in between fails the open.
    const int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    struct stat info{};
    std::FILE* file = fstat(fd, &info) == 0 ? fdopen(fd, "w+b") : nullptr;
    // When fstat or fdopen fails, the just-made file is closed and removed.
    if (!file) {
        close(fd);
        unlink(path);
        return nullptr;
    }
    // made is written only on success.
    if (made)
        *made = info;
    return file;
}
