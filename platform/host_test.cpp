// The orderly end of a run asked for by SIGTERM or SIGINT, in forked copies
// of the test program: the copy takes the program's signal handling.
#include "host.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "disc_builder.h"
#include "forked_run.h"
#include "kernel.h"
#include "process.h"
#include "test_folder.h"
#include "thread_call.h"

namespace {

// The settings of a headless run without limit or capture.
void plainRunSettings()
{
    setenv("TAK_VIDEO", "headless", 1);
    for (const char* name : {"TAK_PASSES", "TAK_CAPTURE", "TAK_PADS", "TAK_FIELDS_RUN"})
        unsetenv(name);
    hostReloadSettings();
}

// A stop asked for just before a hand-off ends the run there, with status 0,
// as the next program would never learn of it; without one the hand-off
// goes on.
TEST(StopSignal, AStopAskedForEndsTheRunInPlaceOfTheHandOff)
{
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        const testsupport::ForkedResult result = testsupport::runForked([stop] {
            plainRunSettings();
            if (stop)
                hostRequestStop();
            hostHandOverRun();
            return 7;
        });
        EXPECT_EQ(result.status, stop ? 0 : 7);
    }
}

// A stop that comes while a hand-off finishes its work (here, SIGTERM sent
// during a run finisher) ends the run there, in order, in place of the
// hand-off. A program outside the set passes it on instead: it waits, pending,
// for the program it starts.
TEST(StopSignal, AStopDuringTheHandOffsWorkEndsTheRunThereOrIsPassedOn)
{
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "a program outside the set" : "a program of the set");
        const testsupport::ForkedResult result = testsupport::runForked([outside] {
            plainRunSettings();
            if (outside)
                hostDeferStopSignals();
            else
                hostBeginRun();
            hostAddRunFinisher([](double) { kill(getpid(), SIGTERM); });
            hostHandOverRun();
            sigset_t pending;
            sigpending(&pending);
            return sigismember(&pending, SIGTERM) ? 7 : 3;
        });
        EXPECT_EQ(result.status, outside ? 7 : 0) << result.output;
    }
}

// What the program can learn of its threads: everything, or nothing (an
// empty file system in place of /proc, as in a bare container).
enum class ProcSeen { Whole, None };

constexpr int kNotOnThisSystem = 5;  // a forked copy's code: the system allows what the case needs nowhere

// A thread other than the main one that waits in a write to a full standard
// output (the movie decoder's line) has that wait broken by a stop, so the
// main thread, waiting for it, goes on to the end of the run. Without /proc
// the program knows it by its own word (hostAddPrintingThread), and breaks
// its waits whatever they are. Unbroken, the alarm ends the copy instead.
TEST(StopSignal, ItBreaksAnotherThreadsWaitInAWrite)
{
    for (ProcSeen seen : {ProcSeen::Whole, ProcSeen::None}) {
        SCOPED_TRACE(seen == ProcSeen::Whole ? "with /proc" : "without /proc");
        const testsupport::ForkedResult result = testsupport::runForked([seen] {
            plainRunSettings();
            if (seen == ProcSeen::None && !testsupport::hideProc())
                return kNotOnThisSystem;
            hostBeginRun();
            alarm(20);
            int fds[2];
            std::string why;
            if (pipe(fds) != 0 || !hostFillOutput(fds[1], why)) {
                std::printf("%s\n", why.c_str());
                return 3;
            }
            dup2(fds[1], STDOUT_FILENO);
            std::atomic<long> writer{0};
            std::atomic<int> written{0}, cause{0};
            std::thread other([&] {
                hostAddPrintingThread();
                writer = gettid();
                written = int(write(STDOUT_FILENO, "decoder\n", 8));
                cause = errno;
                hostRemovePrintingThread();
            });
            // Without /proc it cannot be seen to wait: a moment is enough.
            while (writer == 0 || (seen == ProcSeen::Whole && !threadWaitsInAnOutputWrite(0, writer)))
                usleep(1000);
            usleep(20'000);
            kill(getpid(), SIGTERM);
            other.join();
            if (written != -1 || cause != EINTR)
                return 6;
            // Ended without the exit handlers, which the leak checker of a
            // sanitizer build would run without /proc.
            return hostRunEndsSoon() ? 0 : 4;
        });
        if (result.status == kNotOnThisSystem) {
            std::printf("(this system lets the test mount nothing over /proc: left out)\n");
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.output;
    }
}

// What the output watch can read of the program's threads.
enum class ThreadsSeen {
    WithProc,
    WithoutProc,            // an empty file system in place of /proc
    CallFilesEmpty,         // each thread's call file reads empty (/dev/null over it)
    CallFilesUnopenable,    // no thread's call file can be opened (a socket over it)
    CallFilesFifo,          // a FIFO over them: its open, or a read once it has a writer, would wait
    CallFilesPlainText,     // a plain file over them that says "running"
    CallFilesOfAnotherThread,  // /proc's own file, but another thread's: untrue of them
    EmptyThreadList,        // an empty file system over the list of threads
    OtherPidNamespace,      // a PID namespace's first process, with its parent's /proc
    UnansweringThreadList,  // a file system that never answers over the list of threads
    UnansweringCallFile,    // one over the main thread's call file
    NoThreadForTheWatch,    // the user may start no more processes or threads
    ThreadsRefused,         // the system refuses new threads (clone3 refused with EPERM)
};

// Binds `source` over the call file of every thread of this process, in a
// mount namespace the copy entered while it had one thread. False when that
// did not change what the main thread's file says.
bool maskCallFiles(const std::string& source)
{
    const ThreadCall before = threadCall(0, gettid());  // "running"
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    bool masked = true;
    while (const dirent* entry = readdir(tasks)) {
        const std::string path = std::string("/proc/self/task/") + entry->d_name + "/syscall";
        if (entry->d_name[0] != '.' && mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            masked = false;
    }
    closedir(tasks);
    const ThreadCall after = threadCall(0, gettid());
    return masked && before.known && (!after.known || after.call != before.call);
}

// A thread that waits in pause() for good, every signal blocked; its id.
long startIdleThread()
{
    std::atomic<long> id{0};
    std::thread idle([&] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        id = gettid();
        for (;;)
            pause();
    });
    idle.detach();
    while (id == 0 || threadCall(0, id).call != SYS_pause)
        usleep(1000);
    return id;
}

// After a stop, every write that waits on a full standard output is broken
// in moments, one line after another, so that the run's last lines cannot
// keep it from its end, and none of those breaks counts as a stop or ends
// anything. So it is whatever /proc tells or withholds: without it, with each
// thread's call file masked (by a file that reads nothing, cannot be opened,
// would make its reader wait, or tells an untrue call), with an empty list of
// threads or another PID namespace's list, with a file system that never
// answers (the watch itself waits for good: its timer breaks the waits from a
// second after the stop); and so it is where no thread can be started for the
// watch, and whatever signals the program started with blocked. A copy does
// each where the system lets it.
TEST(StopSignal, AfterAStopEveryWriteThatWaitsIsBroken)
{
    struct Case {
        const char* name;
        ThreadsSeen seen;
        bool everySignalBlocked;
    };
    const Case kCases[] = {
        {"with /proc", ThreadsSeen::WithProc, false},
        {"without /proc", ThreadsSeen::WithoutProc, false},
        {"call files that read empty", ThreadsSeen::CallFilesEmpty, false},
        {"call files that cannot be opened", ThreadsSeen::CallFilesUnopenable, false},
        {"a FIFO over the call files", ThreadsSeen::CallFilesFifo, false},
        {"a plain file over the call files", ThreadsSeen::CallFilesPlainText, false},
        {"another thread's call file over them", ThreadsSeen::CallFilesOfAnotherThread, false},
        {"an empty list of threads", ThreadsSeen::EmptyThreadList, false},
        {"another PID namespace's /proc", ThreadsSeen::OtherPidNamespace, false},
        {"a file system that never answers over the list of threads", ThreadsSeen::UnansweringThreadList, false},
        {"a file system that never answers over the main thread's call file", ThreadsSeen::UnansweringCallFile,
         false},
        {"no thread for the watch", ThreadsSeen::NoThreadForTheWatch, false},
        {"threads refused by the system", ThreadsSeen::ThreadsRefused, false},
        {"every signal blocked at the start", ThreadsSeen::WithProc, true},
        {"every signal blocked, call files that read empty", ThreadsSeen::CallFilesEmpty, true},
    };
    testsupport::TestFolder folder;
    const std::filesystem::path unopenable = folder / "socket";
    testsupport::makeSocket(unopenable);
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    const std::string running = (folder / "running").string();
    std::ofstream(running) << "running\n";
    chmod(folder.string().c_str(), 0755);  // reached as nobody too
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto run = [&] {
            plainRunSettings();
            int fds[2];
            std::string why;
            if (pipe(fds) != 0 || !hostFillOutput(fds[1], why)) {
                std::printf("%s\n", why.c_str());
                return 3;
            }
            if (c.everySignalBlocked) {
                sigset_t all;
                sigfillset(&all);
                sigdelset(&all, SIGALRM);  // the copy's own bound
                sigprocmask(SIG_BLOCK, &all, nullptr);
            }
            std::string mask;
            switch (c.seen) {
            case ThreadsSeen::WithoutProc:
                if (!testsupport::hideProc())
                    return kNotOnThisSystem;
                break;
            case ThreadsSeen::CallFilesEmpty: mask = "/dev/null"; break;
            case ThreadsSeen::CallFilesUnopenable: mask = unopenable.string(); break;
            case ThreadsSeen::CallFilesFifo: mask = fifo; break;
            case ThreadsSeen::CallFilesPlainText: mask = running; break;
            case ThreadsSeen::NoThreadForTheWatch: {
                const rlimit one{1, 1};
                if (!testsupport::becomeOrdinaryUser() || setrlimit(RLIMIT_NPROC, &one) != 0)
                    return kNotOnThisSystem;
                break;
            }
            case ThreadsSeen::ThreadsRefused:
                if (!testsupport::refuseNewThreads())
                    return kNotOnThisSystem;
                break;
            default: break;
            }
            const bool privateMounts = !mask.empty() || c.seen == ThreadsSeen::CallFilesOfAnotherThread ||
                                       c.seen == ThreadsSeen::EmptyThreadList ||
                                       c.seen == ThreadsSeen::UnansweringThreadList ||
                                       c.seen == ThreadsSeen::UnansweringCallFile;
            if (privateMounts && !testsupport::enterPrivateMounts())
                return kNotOnThisSystem;
            if (c.seen == ThreadsSeen::CallFilesOfAnotherThread)
                mask = "/proc/self/task/" + std::to_string(startIdleThread()) + "/syscall";
            hostBeginRun();
            alarm(20);
            // The watch's thread has begun: its call file is masked too.
            if (!mask.empty() && !maskCallFiles(mask))
                return kNotOnThisSystem;
            if (c.seen == ThreadsSeen::EmptyThreadList &&
                mount("tmpfs", "/proc/self/task", "tmpfs", 0, "size=64k") != 0)
                return kNotOnThisSystem;
            // Whatever opens anything there waits for good from now on: the
            // watch, and anything of the copy's own.
            if (c.seen == ThreadsSeen::UnansweringThreadList &&
                !testsupport::mountUnansweringFileSystem("/proc/self/task"))
                return kNotOnThisSystem;
            if (c.seen == ThreadsSeen::UnansweringCallFile &&
                !testsupport::mountUnansweringFileSystem("/proc/self/task/" + std::to_string(gettid()) + "/syscall"))
                return kNotOnThisSystem;
            if (c.seen == ThreadsSeen::NoThreadForTheWatch || c.seen == ThreadsSeen::ThreadsRefused) {
                // The limit must hold for the copy as it did for the watch.
                pthread_t probe;
                if (pthread_create(&probe, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0)
                    return kNotOnThisSystem;
            }
            dup2(fds[1], STDOUT_FILENO);
            kill(getpid(), SIGTERM);
            for (int line = 0; line < 5; ++line)
                if (write(STDOUT_FILENO, "line\n", 5) != -1 || errno != EINTR)
                    return 3;
            // Ended without the exit handlers, which the leak checker of a
            // sanitizer build would run without /proc.
            return hostRunEndsSoon() ? 0 : 4;
        };
        const testsupport::ForkedResult result = testsupport::runForked([&] {
            if (c.seen != ThreadsSeen::OtherPidNamespace)
                return run();
            const pid_t first = testsupport::forkInNewPidNamespace(run);
            return first < 0 ? kNotOnThisSystem : testsupport::waitForChild(first, 30);
        });
        if (result.status == kNotOnThisSystem) {
            std::printf("(this system does not let the test set this up: %s)\n", c.name);
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.output;
    }
}

// A second stop that comes once the orderly end is overdue (a run stuck
// where nothing breaks its wait), 8 seconds after the first, ends the program
// at once, with the status of that signal: by the signal itself, or, as a PID
// namespace's first process (a container's), which the kernel keeps from a
// signal at its default, with status 128 + the signal. A second stop within
// the bound changes nothing. The first stop comes just after a whole second
// of the clock and the overdue one 8.25 s later: a bound counted in whole
// seconds would still be 8 seconds off.
TEST(StopSignal, AnOverdueSecondStopEndsTheProgramAtOnce)
{
    const testsupport::ForkedResult result = testsupport::runForked([] {
        int ready[2];
        if (pipe(ready) != 0)
            return 3;
        // A run whose orderly end never comes.
        const auto stuck = [&] {
            plainRunSettings();
            hostBeginRun();
            if (write(ready[1], "r", 1) != 1)
                return 3;
            for (;;)
                pause();
        };
        std::vector<std::pair<const char*, pid_t>> runs;
        if (const pid_t plain = fork(); plain == 0)
            _exit(stuck());
        else
            runs.emplace_back("a process", plain);
        if (const pid_t first = testsupport::forkInNewPidNamespace(stuck); first > 0)
            runs.emplace_back("a PID namespace's first process", first);
        else
            std::printf("(this system allows no PID namespace: that case is left out)\n");
        char byte;
        for (size_t started = 0; started < runs.size();)
            if (read(ready[0], &byte, 1) == 1)
                ++started;
        const auto stopEach = [&] {
            for (const auto& run : runs)
                kill(run.second, SIGTERM);
        };
        timespec firstStop{};
        clock_gettime(CLOCK_MONOTONIC, &firstStop);
        firstStop = {firstStop.tv_sec + 1, 20'000'000};
        const auto sleepUntil = [&](long long nanosecondsAfter) {
            const long long at = firstStop.tv_nsec + nanosecondsAfter;
            const timespec until{firstStop.tv_sec + time_t(at / 1'000'000'000), long(at % 1'000'000'000)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
            }
        };
        sleepUntil(0);
        stopEach();
        sleepUntil(7'500'000'000);
        stopEach();
        sleepUntil(7'800'000'000);
        int failures = 0;
        for (const auto& run : runs) {
            int status = 0;
            if (waitpid(run.second, &status, WNOHANG) != 0) {
                std::printf("%s: ended by a second stop within the bound\n", run.first);
                ++failures;
            }
        }
        sleepUntil(8'250'000'000);
        stopEach();
        for (const auto& run : runs) {
            const int status = testsupport::waitForChild(run.second, 5);
            std::printf("%s: status %d\n", run.first, status);
            failures += status == 128 + SIGTERM ? 0 : 1;
        }
        return failures == 0 ? 0 : 6;
    });
    EXPECT_EQ(result.status, 0) << result.output;
}

// A stop signal that another thread catches (the movie decoder, the window's
// sound) still breaks the main thread's wait: here an open of a FIFO that no
// one writes, which the other thread signals once the main thread sleeps in
// it. Unbroken, the alarm ends the copy instead.
TEST(StopSignal, CaughtByAnotherThreadItBreaksTheMainThreadsWait)
{
    testsupport::TestFolder folder;
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const testsupport::ForkedResult result = testsupport::runForked([&] {
            plainRunSettings();
            hostBeginRun();
            alarm(20);
            const long mainThread = gettid();
            std::thread other([&] {
                while (threadCall(0, mainThread).call != SYS_openat)
                    usleep(1000);
                pthread_kill(pthread_self(), signal);
            });
            other.detach();
            if (open(fifo.c_str(), O_RDONLY) >= 0)
                return 3;
            hostEndRunIfStopped();
            return 4;
        });
        EXPECT_EQ(result.status, 0) << result.output;
    }
}

// A socket that stands in for the caller's own (a service's log, a parent's
// socketpair): a forked copy writes its lines into `shared`, which it
// inherits, so the test holds the very open file the copy writes to and sees
// its flags; it reads the lines from `reader`.
struct CallersSocket {
    int reader = -1, shared = -1;
    CallersSocket()
    {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
            reader = ends[0];
            shared = ends[1];
        }
    }
    ~CallersSocket()
    {
        close(reader);
        close(shared);
    }
    // Runs `body` in a forked copy, with plain run settings, whose standard
    // output and standard error are the socket.
    testsupport::ForkedResult run(const std::function<int()>& body) const
    {
        return testsupport::runForked([&] {
            plainRunSettings();
            dup2(shared, STDOUT_FILENO);
            dup2(shared, STDERR_FILENO);
            return body();
        });
    }
    // What has been written to it so far.
    std::string lines() const
    {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = recv(reader, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            text.append(buffer, size_t(n));
        return text;
    }
};

// The stop signals blocked and SIGTERM waiting: as a stop that came while the
// previous program handed over, or as one that comes while this one hands
// over, once it has blocked them.
void aStopPending()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    raise(SIGTERM);
}

// The hand-off's arguments for an execv that fails whatever the file: one
// argument longer than the system takes.
std::string tooLongAnArgument() { return std::string(200 * 1024, 'a'); }

// A hand-off to VESKAL whose execv fails with a stop waiting: the program
// ends with status 1 and a line naming the cause.
void aHandOffThatFailsWithAStopWaiting()
{
    aStopPending();
    std::string argument = tooLongAnArgument();
    char* args[] = {argument.data()};
    LoadExecPS2("cdrom0:\\VESKAL.ELF;1", 1, args);
}

// No end of a run changes the flags of the open file it shares with its
// caller, here a socket, which cannot be opened anew: not a stop that comes as
// the run ends on its own once the captures are written (in an exit handler,
// the last thing before the end), nor one waiting at a hand-off whose execv
// fails or at a start whose settings are refused (the two ends that skip the
// orderly end), nor a SIGKILL inside the orderly end.
TEST(StopSignal, NoEndOfTheRunChangesTheOutputItSharesWithItsCaller)
{
    struct End {
        const char* name;
        std::function<int()> end;
        int status;
    };
    const End ends[] = {
        {"a stop once the captures are written",
         [] {
             hostBeginRun();
             std::atexit([] { raise(SIGTERM); });
             hostPowerOff(0);
             return 3;
         },
         0},
        {"a failed hand-off, a stop waiting at its execv",
         [] {
             hostBeginRun();
             aHandOffThatFailsWithAStopWaiting();
             return 3;
         },
         1},
        {"a settings error, a stop waiting at the start",
         [] {
             aStopPending();
             setenv("TAK_PASSES", "abc", 1);
             hostBeginRun();
             return 3;
         },
         2},
        {"a SIGKILL inside the orderly end",
         [] {
             hostBeginRun();
             raise(SIGTERM);
             raise(SIGKILL);
             return 3;
         },
         128 + SIGKILL},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.name);
        const CallersSocket socket;
        ASSERT_GE(socket.shared, 0);
        const int before = fcntl(socket.shared, F_GETFL);
        const testsupport::ForkedResult result = socket.run(e.end);
        EXPECT_EQ(result.status, e.status) << socket.lines();
        EXPECT_EQ(fcntl(socket.shared, F_GETFL), before) << "O_NONBLOCK is " << O_NONBLOCK;
    }
}

// The stop handler leaves errno as it found it, so a line that names the
// cause of a failed call names that call's own even when a stop comes in
// between (here the handler finds its output a socket). A hand-off whose
// execv fails with a stop waiting names execv's cause.
TEST(StopSignal, TheStopHandlerKeepsErrno)
{
    const CallersSocket first;
    ASSERT_GE(first.shared, 0);
    const testsupport::ForkedResult kept = first.run([] {
        hostBeginRun();
        errno = EDOM;
        raise(SIGTERM);
        return errno == EDOM ? 0 : 3;
    });
    EXPECT_EQ(kept.status, 0);

    // execv's own cause for the hand-off below (an argument too long, or a
    // program not built).
    const testsupport::ForkedResult cause = testsupport::runForked([] {
        std::string executable, argument = tooLongAnArgument();
        hostProgramForPath("cdrom0:\\VESKAL.ELF;1", executable);
        char* argv[] = {argument.data(), nullptr};
        execv(executable.c_str(), argv);
        std::printf("%s", std::strerror(errno));
        return 0;
    });
    ASSERT_FALSE(cause.output.empty());
    const CallersSocket socket;
    ASSERT_GE(socket.shared, 0);
    const testsupport::ForkedResult handOff = socket.run([] {
        hostBeginRun();
        aHandOffThatFailsWithAStopWaiting();
        return 3;
    });
    EXPECT_EQ(handOff.status, 1);
    const std::string lines = socket.lines();
    EXPECT_NE(lines.find("VESKAL: " + cause.output + "\n"), std::string::npos) << lines;
}

// The test harness fills an output through the descriptor it holds, so it
// fills one it may not open anew (a pipe of mode 0, whose owner the copy is
// not, as a program run as another user finds its caller's pipe) and leaves
// the open file's flags as they were; an output it cannot fill (a plain
// file) it says so, so that a test's set-up fails there and not later on a
// false cause.
TEST(ProcessHarness, ItFillsAnOutputItMayNotOpenAnewOrSaysWhyNot)
{
    for (bool socketOutput : {false, true}) {
        SCOPED_TRACE(socketOutput ? "a socket" : "a pipe");
        const testsupport::ForkedResult result = testsupport::runForked([socketOutput] {
            int ends[2];
            if ((socketOutput ? socketpair(AF_UNIX, SOCK_STREAM, 0, ends) : pipe(ends)) != 0 || fchmod(ends[1], 0) != 0)
                return 3;
            // As an ordinary user, whatever user runs the test.
            if (!testsupport::becomeOrdinaryUser())
                return 4;
            const int flags = fcntl(ends[1], F_GETFL);
            std::string why;
            if (!hostFillOutput(ends[1], why)) {
                std::printf("%s", why.c_str());
                return 5;
            }
            int held = 0;
            ioctl(ends[0], FIONREAD, &held);
            std::printf("%d bytes held", held);
            const bool full = socketOutput ? send(ends[1], "\n", 1, MSG_DONTWAIT) == -1 && errno == EAGAIN
                                           : held >= 16 * 4096;  // a pipe's 16 pages
            return fcntl(ends[1], F_GETFL) == flags && full ? 0 : 6;
        });
        EXPECT_EQ(result.status, 0) << result.output;
    }

    testsupport::TestFolder folder;
    const int file = open((folder / "plain").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    std::string why;
    EXPECT_FALSE(hostFillOutput(file, why));
    EXPECT_NE(why.find("not a pipe, FIFO or socket"), std::string::npos) << why;
    close(file);
}

}  // namespace
