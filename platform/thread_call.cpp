#include "thread_call.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Appends `n` in decimal at `at`; returns the end.
char* appendNumber(char* at, long n)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

char* appendText(char* at, const char* text)
{
    while (*text)
        *at++ = *text++;
    return at;
}

}  // namespace

ThreadCall threadCall(long pid, long tid)
{
    ThreadCall result;
    char path[80];
    char* at = appendText(path, "/proc/");
    at = pid == 0 ? appendText(at, "self") : appendNumber(at, pid);
    at = appendNumber(appendText(at, "/task/"), tid);
    *appendText(at, "/syscall") = '\0';
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return result;
    // "<number> 0x<first argument> ...", or "running", or "-1 ..." for a
    // thread that waits outside any call.
    char text[64];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0)
        return result;
    text[n] = '\0';
    const char* c = text;
    long call = 0;
    if (*c < '0' || *c > '9')
        return result;
    for (; *c >= '0' && *c <= '9'; ++c)
        call = call * 10 + (*c - '0');
    if (c[0] != ' ' || c[1] != '0' || c[2] != 'x')
        return result;
    unsigned long argument = 0;
    for (c += 3;; ++c) {
        const int digit = *c >= '0' && *c <= '9' ? *c - '0' : *c >= 'a' && *c <= 'f' ? *c - 'a' + 10 : -1;
        if (digit < 0)
            break;
        argument = argument * 16 + unsigned(digit);
    }
    result.call = call;
    result.firstArgument = argument;
    return result;
}

bool threadWaitsInAnOutputWrite(long pid, long tid)
{
    const ThreadCall now = threadCall(pid, tid);
    return (now.call == SYS_write || now.call == SYS_writev) &&
           (now.firstArgument == STDOUT_FILENO || now.firstArgument == STDERR_FILENO);
}
