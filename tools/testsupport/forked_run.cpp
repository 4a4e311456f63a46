#include "forked_run.h"

#include <fcntl.h>
#include <sched.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>

namespace testsupport {

namespace {

bool writeProcFile(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return ok;
}

// A user namespace in which this process is root, so that it may make the
// namespaces of `kinds` (CLONE_NEWNS, CLONE_NEWPID) as well.
bool becomeRootInOwnNamespace(int kinds)
{
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | kinds) != 0)
        return false;
    writeProcFile("/proc/self/setgroups", "deny");
    return writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// A wait status as a shell gives it: the exit status, or 128 + the signal.
int exitCode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

ForkedResult runForked(const std::function<int()>& body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0)
        return {-1, "runForked: no pipe"};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {-1, "runForked: no fork"};
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        // The stop signals as in a program a shell starts in the foreground,
        // however the test was started (a background job of a shell without
        // job control ignores SIGINT).
        for (int signal : {SIGHUP, SIGINT, SIGTERM})
            std::signal(signal, SIG_DFL);
        const int code = body();
        std::fflush(stdout);
        _exit(code);
    }
    close(fds[1]);
    ForkedResult result{-1, {}};
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            result.output.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = exitCode(status);
    return result;
}

bool enterPrivateMounts()
{
    if (unshare(CLONE_NEWNS) != 0 && !becomeRootInOwnNamespace(CLONE_NEWNS))
        return false;
    // Mounts made here must not reach the namespace the copy came from.
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool mountPrivateTmpfs(const std::string& folder, int kilobytes)
{
    if (!enterPrivateMounts())
        return false;
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool mountUnansweringFileSystem(const std::string& path)
{
    struct stat info{};
    if (stat(path.c_str(), &info) != 0)
        return false;
    const int device = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0)
        return false;
    char options[128];
    std::snprintf(options, sizeof options, "fd=%d,rootmode=%o,user_id=%u,group_id=%u", device,
                  unsigned(info.st_mode & S_IFMT), unsigned(getuid()), unsigned(getgid()));
    if (mount("unanswering", path.c_str(), "fuse", MS_NOSUID | MS_NODEV, options) != 0) {
        close(device);
        return false;
    }
    return true;  // the device stays open, unread, for the copy's life
}

bool refuseNewThreads()
{
    // The flags of clone are its first argument; their low word, where
    // CLONE_THREAD is, comes first on the little-endian machines this runs on.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool hideProc() { return mountPrivateTmpfs("/proc", 64); }

bool programsRunWithoutProc()
{
#ifdef __SANITIZE_ADDRESS__
    return false;
#else
    return runForked([] { return hideProc() && access("/proc/self", F_OK) != 0 ? 0 : 1; }).status == 0;
#endif
}

bool becomeOrdinaryUser()
{
    constexpr uid_t kNobody = 65534;
    return geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

pid_t forkInNewPidNamespace(const std::function<int()>& body)
{
    if (unshare(CLONE_NEWPID) != 0 && !becomeRootInOwnNamespace(CLONE_NEWPID))
        return -1;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const int code = body();
        std::fflush(stdout);
        _exit(code);
    }
    return pid;
}

int waitForChild(pid_t pid, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return exitCode(status);
        if (ended < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(1000);
    }
}

}  // namespace testsupport
