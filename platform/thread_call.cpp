#include "thread_call.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

ThreadCall threadCall(long pid, long tid)
{
    ThreadCall result;
    char path[80];
    if (pid == 0)
        std::snprintf(path, sizeof path, "/proc/self/task/%ld/syscall", tid);
    else
        std::snprintf(path, sizeof path, "/proc/%ld/task/%ld/syscall", pid, tid);
    // No stream of stdio's: the host's watch reads this while the program
    // ends, stdio's end included.
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return result;
    char text[64];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0)
        return result;
    text[n] = '\0';
    // "<number> 0x<first argument> ...", or "running", or "-1 ..." for a
    // thread that waits outside any call.
    if (std::strncmp(text, "running", 7) == 0) {
        result.known = true;
        return result;
    }
    long call = -1;
    unsigned long argument = 0;
    const int fields = std::sscanf(text, "%ld 0x%lx", &call, &argument);
    if (fields >= 1 && call == -1) {
        result.known = true;
    } else if (fields == 2 && call >= 0) {
        result.known = true;
        result.call = call;
        result.firstArgument = argument;
    }
    return result;
}

bool isAnOutputWrite(const ThreadCall& call)
{
    return (call.call == SYS_write || call.call == SYS_writev) &&
           (call.firstArgument == STDOUT_FILENO || call.firstArgument == STDERR_FILENO);
}

bool threadWaitsInAnOutputWrite(long pid, long tid) { return isAnOutputWrite(threadCall(pid, tid)); }
