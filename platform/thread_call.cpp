#include "thread_call.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Reads a decimal number at `text`, a '-' before it allowed; false when
// there is none or it overflows. `text` is left after it.
bool readDecimal(const char*& text, long& value)
{
    const char* c = text;
    const bool negative = *c == '-';
    if (negative)
        ++c;
    if (*c < '0' || *c > '9')
        return false;
    long n = 0;
    for (; *c >= '0' && *c <= '9'; ++c) {
        const int digit = *c - '0';
        if (n > (LONG_MAX - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    value = negative ? -n : n;
    text = c;
    return true;
}

// Reads " 0x<hex>" at `text`; false when it is not there or overflows.
bool readHexArgument(const char* text, unsigned long& value)
{
    if (std::strncmp(text, " 0x", 3) != 0)
        return false;
    const char* c = text + 3;
    unsigned long n = 0;
    int digits = 0;
    for (;; ++c, ++digits) {
        int digit;
        if (*c >= '0' && *c <= '9')
            digit = *c - '0';
        else if (*c >= 'a' && *c <= 'f')
            digit = *c - 'a' + 10;
        else
            break;
        if (n >> (sizeof n * 8 - 4))
            return false;
        n = n * 16 + unsigned(digit);
    }
    value = n;
    return digits > 0;
}

}  // namespace

ThreadCall threadCall(long pid, long tid)
{
    ThreadCall result;
    char path[80];
    if (pid == 0)
        std::snprintf(path, sizeof path, "/proc/self/task/%ld/syscall", tid);
    else
        std::snprintf(path, sizeof path, "/proc/%ld/task/%ld/syscall", pid, tid);
    // No stream of stdio's: the host's watch reads this while the program
    // ends, stdio's end included. A FIFO mounted over the file makes no one
    // wait here, and only a plain file of /proc itself tells the truth. The
    // open can still wait for good where a file system that never answers is
    // mounted over the file or a folder above it: the watch's timer breaks
    // the waits from a second after the stop all the same.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return result;
    struct stat info{};
    struct statfs system{};
    char text[64];
    ssize_t n = -1;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fstatfs(fd, &system) == 0 &&
        system.f_type == PROC_SUPER_MAGIC)
        n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0)
        return result;
    text[n] = '\0';
    // "<number> 0x<first argument> ...", or "running", or "-1 0x<stack> ..."
    // for a thread that waits outside any call.
    if (std::strncmp(text, "running", 7) == 0) {
        result.known = true;
        return result;
    }
    const char* at = text;
    long call = 0;
    unsigned long argument = 0;
    if (!readDecimal(at, call) || !readHexArgument(at, argument))
        return result;
    if (call == -1) {
        result.known = true;
    } else if (call >= 0) {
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
