#include "host.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "disc.h"
#include "kernel.h"
#include "pad.h"
#include "thread_call.h"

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
long mainThreadId = 0;
// Set by hostDeferStopSignals: this program passes a stop on to the program
// it starts instead of ending the run itself.
bool deferStops = false;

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
// error may keep the run from its end: a write that waits (a full pipe whose
// reader does not read, a pager stopped at a full screen, a terminal held by
// Ctrl-S, a service's full log socket) is broken within kWriteWaitNanoseconds
// and its line dropped (stdio drops what a failed write leaves). The open
// files are the caller's as much as the run's (the shell's terminal, its
// pipe, the log socket), so nothing about them changes: the output watch, a
// thread of its own that sleeps until the first stop, looks at every thread
// of the program at that pace and sends kBreakWaitSignal to each one that
// waits in a write to standard output or standard error. Waits in anything
// else (a card step's file operations among them) are left alone, and the
// signal is no stop.
//
// What /proc says only narrows which waits are broken, and only for
// kProcBelievedNanoseconds after the stop. Where the watch cannot tell what a
// thread waits in (no /proc, a call file masked or not /proc's own, a thread
// list that is not this process's, a signal that did not go), and on every
// round once that time is over, it breaks the waits of every thread that
// prints, whatever they are: the main thread and those that said they print
// (hostAddPrintingThread). Where no thread can be started for the watch, a
// timer does that from the first stop: its signal goes to the main thread,
// whose handler passes it on.
//
// The signal gets its handler only once the first stop has come: until then
// it keeps what the program started with (by default nothing happens), so one
// sent from outside breaks no write, and a full output pauses the run as it
// pauses any program. It is unblocked at the start whatever mask the run
// inherits, with the stop signals.
constexpr int kBreakWaitSignal = SIGURG;
constexpr long kWriteWaitNanoseconds = 10'000'000;
constexpr long kProcBelievedNanoseconds = 1'000'000'000;

// Threads besides the main one that print; 0 for a free place. Read in a
// signal handler.
constexpr int kMostPrintingThreads = 8;
std::atomic<long> printingThreads[kMostPrintingThreads];

enum class WatchKind { None, Thread, Timer };
// The process whose output watch is running (a forked copy has none), and
// what it is.
std::atomic<pid_t> watchingProcess{0};
std::atomic<WatchKind> watchKind{WatchKind::None};
sem_t stopTaken;
timer_t breakTimer;

long ownThreadId() { return syscall(SYS_gettid); }

// Sends kBreakWaitSignal to thread `tid` of this process; false when it did
// not go.
bool breakWait(long tid) { return syscall(SYS_tgkill, getpid(), tid, kBreakWaitSignal) == 0; }

// True when `tid` is a thread of this process.
bool threadExists(long tid) { return syscall(SYS_tgkill, getpid(), tid, 0) == 0; }

// Breaks whatever the threads that print wait in: the main thread (unless
// the signal landed there already) and the others that said they print.
void breakEveryPrintingThread(bool mainToo)
{
    if (mainToo)
        breakWait(mainThreadId);
    for (const std::atomic<long>& slot : printingThreads)
        if (const long tid = slot.load(); tid > 0)
            breakWait(tid);
}

// The threads /proc/self/task lists, into `tids`; false when it cannot be
// read or lists more than fit.
constexpr int kMostListedThreads = 256;
bool listThreads(long (&tids)[kMostListedThreads], int& count)
{
    count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    bool complete = true;
    while (const dirent* entry = readdir(tasks)) {
        long tid = 0;
        for (const char* c = entry->d_name; *c >= '0' && *c <= '9' && tid < 1'000'000'000L; ++c)
            tid = tid * 10 + (*c - '0');
        if (tid <= 0)
            continue;  // "." and ".."
        if (count == kMostListedThreads) {
            complete = false;
            break;
        }
        tids[count++] = tid;
    }
    closedir(tasks);
    return complete;
}

// One round of the watch. `believeProc`: what /proc says may narrow the
// round to the writes that wait.
void breakWaitsOnOutput(bool believeProc)
{
    bool cannotTell = true;
    if (believeProc) {
        long tids[kMostListedThreads];
        int count = 0;
        const long self = ownThreadId();
        bool mainListed = false, selfListed = false;
        const bool listed = listThreads(tids, count);
        for (int i = 0; i < count; ++i) {
            mainListed = mainListed || tids[i] == mainThreadId;
            selfListed = selfListed || tids[i] == self;
        }
        // A list without this thread and the main one is not this process's
        // (another PID namespace's /proc, a folder mounted over it): its
        // numbers name no thread here.
        const bool ownList = listed && mainListed && selfListed;
        cannotTell = !ownList;
        for (int i = 0; ownList && i < count; ++i) {
            if (tids[i] == self)
                continue;
            const ThreadCall call = threadCall(0, tids[i]);
            if (!call.known)
                cannotTell = cannotTell || threadExists(tids[i]);  // else it has just ended
            else if (isAnOutputWrite(call) && !breakWait(tids[i]))
                cannotTell = true;
        }
    }
    if (cannotTell)
        breakEveryPrintingThread(/*mainToo=*/true);
}

// Its work is done by arriving: the wait it lands in returns EINTR. The
// timer's signal (no thread for the watch) lands on the main thread, and is
// passed on from here to the other threads that print.
void onBreakWait(int, siginfo_t* info, void*)
{
    if (info && info->si_code == SI_TIMER) {
        const int savedErrno = errno;  // the interrupted call's EINTR
        breakEveryPrintingThread(/*mainToo=*/false);
        errno = savedErrno;
    }
}

void installBreakWaitHandler()
{
    struct sigaction breakWait{};
    breakWait.sa_sigaction = onBreakWait;
    sigemptyset(&breakWait.sa_mask);
    breakWait.sa_flags = SA_SIGINFO;  // no SA_RESTART: the write returns
    sigaction(kBreakWaitSignal, &breakWait, nullptr);
}

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The output watch. It runs on while the program ends, so it touches nothing
// that the end takes down (static objects, stdio's streams).
void* watchOutput(void*)
{
    while (sem_wait(&stopTaken) != 0) {
    }
    installBreakWaitHandler();
    const long long stopTime = monotonicNanoseconds();
    const timespec interval{0, kWriteWaitNanoseconds};
    for (;;) {
        breakWaitsOnOutput(monotonicNanoseconds() - stopTime < kProcBelievedNanoseconds);
        clock_nanosleep(CLOCK_MONOTONIC, 0, &interval, nullptr);
    }
    return nullptr;
}

// Where no thread can be started for the watch (a limit on the user's
// processes, say): a timer whose signal goes to the main thread, armed at the
// first stop.
bool makeBreakTimer()
{
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = kBreakWaitSignal;
    event._sigev_un._tid = pid_t(mainThreadId);
    return timer_create(CLOCK_MONOTONIC, &event, &breakTimer) == 0;
}

// From the first stop on; safe in a signal handler.
void wakeOutputWatch()
{
    if (watchKind == WatchKind::Thread) {
        sem_post(&stopTaken);
    } else if (watchKind == WatchKind::Timer) {
        installBreakWaitHandler();
        const itimerspec every{{0, kWriteWaitNanoseconds}, {0, kWriteWaitNanoseconds}};
        timer_settime(breakTimer, 0, &every, nullptr);
    }
}

void startOutputWatch()
{
    if (watchingProcess == getpid())
        return;
    // A forked copy: the threads that printed were its parent's.
    for (std::atomic<long>& slot : printingThreads)
        slot = 0;
    sem_init(&stopTaken, 0, 0);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // No signal lands on it: the stops go to the threads that wait.
    sigset_t all;
    sigfillset(&all);
    pthread_attr_setsigmask_np(&attributes, &all);
    pthread_t watch;
    const int failed = pthread_create(&watch, &attributes, watchOutput, nullptr);
    pthread_attr_destroy(&attributes);
    if (failed == 0) {
        watchKind = WatchKind::Thread;
    } else if (makeBreakTimer()) {
        watchKind = WatchKind::Timer;
    } else {
        std::fprintf(stderr, "Host: cannot start the output watch (%s): after a stop, a full output can keep "
                             "the run waiting\n", std::strerror(failed));
        return;
    }
    watchingProcess = getpid();
    // A stop that came as the watch started (takeStop found none) wakes it.
    if (stopSignal != 0)
        wakeOutputWatch();
}

// The first stop of the run.
void takeStop(int signal)
{
    stopSecond = std::sig_atomic_t(monotonicSeconds());
    stopSignal = signal;
    if (watchingProcess == getpid())
        wakeOutputWatch();
}

// A stop that came when the orderly end was overdue: the signal ends the
// program at once. Where it cannot (a PID namespace's first process, whose
// signals at their default the kernel drops), the status says which signal
// ended it, as a shell would.
[[noreturn]] void endAtOnce(int signal)
{
    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // it is blocked while its handler runs
    raise(signal);
    _exit(128 + signal);
}

void onStopSignal(int signal)
{
    const int savedErrno = errno;  // the line after a failed call names its cause
    if (!pthread_equal(pthread_self(), mainThread)) {
        // The run is ending already: this thread's wait is broken, which is
        // all the signal was sent for. Else it goes on to the main thread,
        // whose wait it must break.
        if (stopSignal == 0 || orderlyEndOverdue())
            pthread_kill(mainThread, signal);
    } else if (stopSignal != 0) {
        if (orderlyEndOverdue())
            endAtOnce(signal);
    } else {
        takeStop(signal);
    }
    errno = savedErrno;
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
    mainThreadId = syscall(SYS_gettid);
    hostProgramFolder();  // from the path and folder the program started with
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
    startOutputWatch();
    // A stop that came while the previous program of the run handed over,
    // or while this one was loaded, waited blocked: it arrives now. The
    // watch's signal must reach this thread too, whatever mask the run was
    // started with.
    sigset_t set = stopSignalSet();
    sigaddset(&set, kBreakWaitSignal);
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

void hostAddPrintingThread()
{
    const long self = ownThreadId();
    for (std::atomic<long>& slot : printingThreads) {
        long free = 0;
        if (slot.load() == self || slot.compare_exchange_strong(free, self))
            return;
    }
}

void hostRemovePrintingThread()
{
    const long self = ownThreadId();
    for (std::atomic<long>& slot : printingThreads) {
        long expected = self;
        slot.compare_exchange_strong(expected, 0);
    }
}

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
    std::exit(status);
}
