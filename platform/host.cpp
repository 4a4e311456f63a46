#include "host.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "disc.h"
#include "pad.h"

namespace {

constexpr const char* kFieldsRunVariable = "TAK_FIELDS_RUN";
// Larger field counts are refused as malformed (some 500 years of fields).
constexpr long kMaxFields = 1000000000000L;

struct HostSettings {
    bool loaded = false;
    HostVideo video = HostVideo::Headless;
    std::string cards;
    std::string capture;
    std::string pads;
    long passes = -1;
    long fieldsRun = 0;
    bool continuesRun = false;
};

HostSettings current;

HostSettings& settings()
{
    if (!current.loaded)
        hostReloadSettings();
    return current;
}

std::vector<HostCaptureWriter>& captureWriters()
{
    static std::vector<HostCaptureWriter> writers;
    return writers;
}

std::vector<HostFieldListener>& fieldListeners()
{
    static std::vector<HostFieldListener> listeners;
    return listeners;
}

std::vector<HostHandOverListener>& handOverListeners()
{
    static std::vector<HostHandOverListener> listeners;
    return listeners;
}

std::vector<HostRunFinisher>& finisherList()
{
    static std::vector<HostRunFinisher> finishers;
    return finishers;
}

long fieldCount = 0;
bool fieldCountTaken = false;  // the run's count taken over from the environment
long stopAtField = -1;
// The stop signal's number once one has arrived, and when (seconds of the
// monotonic clock).
volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t stopSecond = 0;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::string envOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

bool displayAvailable() { return !envOr("DISPLAY", "").empty() || !envOr("WAYLAND_DISPLAY", "").empty(); }

// A whole number of fields, 0 or more; false for anything else.
bool parseFields(const std::string& text, long& value)
{
    if (text.empty() || text.size() > 13)
        return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n > kMaxFields)
        return false;
    value = n;
    return true;
}

template <typename T>
void addOnce(std::vector<T>& list, T item)
{
    for (T existing : list)
        if (existing == item)
            return;
    list.push_back(item);
}

// The thread that runs the program: the one whose waits a stop must break.
pthread_t mainThread;
// Set by hostDeferStopSignals: this program passes a stop on to the program
// it starts instead of ending the run itself.
bool deferStops = false;
// Standard descriptors whose open file, shared with the caller, a stop made
// non-blocking (restoreSharedOutput makes them blocking again).
volatile std::sig_atomic_t sharedNonBlocking[3] = {};

long monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
    return long(now.tv_sec);
}

// The orderly end takes a few fields and the run finishers' time: a signal
// that comes later than that (the end never came) ends the program at once.
// Within it, a second Ctrl-C must not cut a save in half.
constexpr long kOrderlyEndSeconds = long(kHostFinishSeconds) + 3;

bool orderlyEndOverdue() { return stopSignal != 0 && monotonicSeconds() - stopSecond > kOrderlyEndSeconds; }

// Once a stop is asked for, nothing written to standard output or standard
// error may keep the run from its end: a line that cannot be written at once
// (a full pipe whose reader does not read, a terminal held by Ctrl-S) is
// dropped. The descriptor's open file is shared with the caller (the shell, a
// pager, the terminal), which must not be left non-blocking: the pipe, FIFO or
// terminal is opened anew, non-blocking, in the descriptor's place. Where it
// cannot be (a socket), the shared file is made non-blocking until the
// program ends or hands over (restoreSharedOutput). A regular file never keeps
// a write waiting. Async-signal-safe.
void stopWaitingOnOutput()
{
    for (int fd = STDOUT_FILENO; fd <= STDERR_FILENO; ++fd) {
        struct stat info;
        if (fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISCHR(info.st_mode)))
            continue;
        const int flags = fcntl(fd, F_GETFL);
        if (flags == -1 || (flags & O_NONBLOCK))
            continue;
        char path[] = "/proc/self/fd/0";
        path[sizeof path - 2] = char('0' + fd);
        const int fresh = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fresh >= 0) {
            dup2(fresh, fd);  // the duplicate is kept across execv
            close(fresh);
        } else if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
            sharedNonBlocking[fd] = 1;
        }
    }
}

void restoreSharedOutput()
{
    for (int fd = STDOUT_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (!sharedNonBlocking[fd])
            continue;
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        sharedNonBlocking[fd] = 0;
    }
}

// A thread other than the main one may be waiting in a write as well (the
// movie decoder's lines, its library's): each is sent the stop, which breaks
// that wait. Async-signal-safe: system calls only.
void breakOtherThreadsWaits(int signal)
{
    const int tasks = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tasks < 0)
        return;
    const long self = syscall(SYS_gettid);
    alignas(8) char buffer[2048];
    for (long n; (n = syscall(SYS_getdents64, tasks, buffer, sizeof buffer)) > 0;) {
        // Each entry: inode (8 bytes), offset (8), its length (2), type (1), name.
        for (long at = 0; at + 19 < n;) {
            unsigned short length;
            std::memcpy(&length, buffer + at + 16, sizeof length);
            long tid = 0;
            const char* name = buffer + at + 19;
            for (; *name >= '0' && *name <= '9'; ++name)
                tid = tid * 10 + (*name - '0');
            if (*name == '\0' && tid > 0 && tid != self)
                syscall(SYS_tgkill, getpid(), tid, signal);
            if (length == 0)
                break;
            at += length;
        }
    }
    close(tasks);
}

// The first stop of the run.
void takeStop(int signal)
{
    stopSecond = std::sig_atomic_t(monotonicSeconds());
    stopSignal = signal;
    stopWaitingOnOutput();
}

void onStopSignal(int signal)
{
    if (!pthread_equal(pthread_self(), mainThread)) {
        // The run is ending already: this thread's wait is broken, which is
        // all the signal was sent for. Else it goes on to the main thread,
        // whose wait it must break.
        if (stopSignal == 0 || orderlyEndOverdue())
            pthread_kill(mainThread, signal);
        return;
    }
    if (stopSignal != 0) {
        if (orderlyEndOverdue()) {
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        }
        return;
    }
    takeStop(signal);
    breakOtherThreadsWaits(signal);
}

sigset_t stopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kStopSignals)
        sigaddset(&set, signal);
    return set;
}

// SIGTERM always stops the run in order. SIGINT and SIGHUP do unless they
// were ignored when the program started: a run begun with them ignored (by
// nohup, or as a background job of a shell without job control) keeps them
// ignored to its end, and since execv keeps an ignored signal ignored, every
// program of the run, the stand-ins too, finds them so.
void installStopSignals()
{
    mainThread = pthread_self();
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call that would wait for ever (the open of a FIFO no
    // one writes, a write to a full pipe) returns EINTR instead, and the run
    // goes on to its end.
    action.sa_flags = 0;
    for (int signal : kStopSignals) {
        struct sigaction current{};
        if (signal != SIGTERM && sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
    // A stop that came while the previous program of the run handed over,
    // or while this one was loaded, waited blocked: it arrives now.
    const sigset_t set = stopSignalSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// A closed standard descriptor would be the number the next open() returns:
// the program's lines would land in that file (a capture, a card file).
void keepStandardDescriptorsOpen()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);  // takes the lowest free number: fd
}

void runFinishers()
{
    // A finisher that ends the program itself (a start-up failure) does not
    // start them over.
    static bool running = false;
    if (running)
        return;
    running = true;
    for (HostRunFinisher f : finisherList())
        f(kHostFinishSeconds);
    running = false;
}

// The folder exists (or has just been made) and can be written.
bool makeWritableFolder(const std::string& folder, std::string& why)
{
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        why = "not a folder";
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

void hostReloadSettings()
{
    HostSettings fresh;
    fresh.loaded = true;

    std::string video = envOr("TAK_VIDEO", "");
    fresh.video = video == "window"     ? HostVideo::Window
                  : video == "headless" ? HostVideo::Headless
                  : displayAvailable()  ? HostVideo::Window
                                        : HostVideo::Headless;

    std::string data = envOr("XDG_DATA_HOME", envOr("HOME", ".") + "/.local/share");
    fresh.cards = envOr("TAK_CARDS", data + "/tolven-arcade-keepsakes/cards");
    fresh.capture = envOr("TAK_CAPTURE", "");
    fresh.pads = envOr("TAK_PADS", "");

    long n = 0;
    if (parseFields(envOr("TAK_PASSES", ""), n))
        fresh.passes = n;
    fresh.continuesRun = !envOr(kFieldsRunVariable, "").empty();
    if (parseFields(envOr(kFieldsRunVariable, ""), n))
        fresh.fieldsRun = n;

    current = fresh;
    // Once per process: a program that executes the next one without running
    // a field (the stand-in for the programs outside the set) passes the
    // count on unchanged.
    if (!fieldCountTaken) {
        fieldCountTaken = true;
        fieldCount = fresh.fieldsRun;
    }
}

HostVideo hostVideo() { return settings().video; }
const std::string& hostCardsRoot() { return settings().cards; }
const std::string& hostCaptureDir() { return settings().capture; }
const std::string& hostPadScript() { return settings().pads; }
long hostPassLimit() { return settings().passes; }
bool hostContinuesRun() { return settings().continuesRun; }

bool hostCheckSettings(std::string& problem)
{
    hostReloadSettings();
    long n = 0;
    std::string video = envOr("TAK_VIDEO", "");
    if (!video.empty() && video != "window" && video != "headless") {
        problem = "TAK_VIDEO=\"" + video + "\": expected window or headless";
        return false;
    }
    for (const char* name : {"TAK_PASSES", kFieldsRunVariable}) {
        const char* value = std::getenv(name);
        if (value && *value && !parseFields(value, n)) {
            problem = std::string(name) + "=\"" + value + "\": expected a whole number of fields (0 or more)";
            return false;
        }
    }
    std::string why;
    const std::string& capture = hostCaptureDir();
    if (!capture.empty() && !makeWritableFolder(capture, why)) {
        problem = "TAK_CAPTURE=\"" + capture + "\": cannot write captures there (" + why + ")";
        return false;
    }
    HostPadScript script;
    if (!hostPadScript().empty() && !hostLoadPadScript(hostPadScript(), script, why)) {
        problem = "TAK_PADS=\"" + hostPadScript() + "\": " + why;
        return false;
    }
    return true;
}

void hostIgnoreFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

void hostBeginRun()
{
    // First of all: a stop from here on ends the run in order.
    installStopSignals();
    // Before anything writes or sizes a file: even the lines below go to a
    // standard output that may be a file, or a pipe that was closed.
    hostIgnoreFileSizeLimit();
    std::signal(SIGPIPE, SIG_IGN);
    keepStandardDescriptorsOpen();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string problem;
    if (!hostCheckSettings(problem)) {
        std::fprintf(stderr, "Host: %s\n", problem.c_str());
        std::exit(2);
    }
    if (hostContinuesRun())
        return;
    std::printf("%s\n", hostDescribeDisc().c_str());
    // Headless by default: said once, or a player would wait for a window.
    if (envOr("TAK_VIDEO", "").empty() && hostVideo() == HostVideo::Headless) {
        const long limit = hostPassLimit();
        std::printf("Host: no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless, without "
                    "picture or sound, %s\n",
                    limit >= 0 ? ("for " + std::to_string(limit) + " fields").c_str() : "until stopped (Ctrl-C)");
    }
}

void hostAddCaptureWriter(HostCaptureWriter writer) { addOnce(captureWriters(), writer); }
void hostAddFieldListener(HostFieldListener listener) { addOnce(fieldListeners(), listener); }
void hostAddHandOverListener(HostHandOverListener listener) { addOnce(handOverListeners(), listener); }
void hostAddRunFinisher(HostRunFinisher finisher) { addOnce(finisherList(), finisher); }

void hostDeferStopSignals()
{
    deferStops = true;
    installStopSignals();
}

void hostHandOverRun()
{
    // A stop that came before ends the run here, as the next program would
    // never learn of it (a stand-in passes it on below).
    if (!deferStops)
        hostEndRunIfStopped();
    runFinishers();
    for (HostHandOverListener l : handOverListeners())
        l();
    setenv(kFieldsRunVariable, std::to_string(hostFieldsElapsed()).c_str(), 1);
    std::fflush(stdout);
    // From here a stop waits, blocked: it goes through execv and the next
    // program ends the run in order. One that came while the work above was
    // done ends it here, or is passed on by a stand-in.
    const sigset_t set = stopSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    if (stopSignal != 0) {
        if (!deferStops)
            hostPowerOff(0);
        kill(getpid(), stopSignal);
    }
    restoreSharedOutput();
}

void hostHandOverFailed()
{
    const sigset_t set = stopSignalSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

long hostFieldsElapsed()
{
    settings();  // takes over the run's count
    return fieldCount;
}

bool hostRunEndsSoon()
{
    long limit = hostPassLimit();
    return stopSignal != 0 || (limit >= 0 && fieldCount >= limit - kHostLastPictureFields);
}

void hostRequestStop()
{
    if (stopSignal == 0)
        takeStop(SIGTERM);
}

void hostEndRunIfStopped()
{
    if (stopSignal != 0)
        hostPowerOff(0);
}

void hostFieldEnded()
{
    for (HostFieldListener l : fieldListeners())
        l();
    settings();
    ++fieldCount;
    if (stopSignal != 0 && stopAtField < 0)
        stopAtField = fieldCount + kHostLastPictureFields;
    long limit = hostPassLimit();
    if ((limit >= 0 && fieldCount >= limit) || (stopAtField >= 0 && fieldCount >= stopAtField))
        hostPowerOff(0);
}

void hostPowerOff(int status)
{
    runFinishers();
    const std::string& dir = hostCaptureDir();
    if (!dir.empty()) {
        mkdir(dir.c_str(), 0755);
        for (HostCaptureWriter w : captureWriters())
            w(dir);
    }
    std::fflush(stdout);
    restoreSharedOutput();
    std::exit(status);
}
