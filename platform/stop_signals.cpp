// The stop signals and the output watch (stop_signals.h).
//
// A stop (SIGTERM, SIGINT, SIGHUP) only marks the run as ending: the main
// thread's next field end, or the wait the signal broke (EINTR), takes it to
// hostPowerOff, which lets the run finishers complete and writes the
// captures. Two things could keep that end from coming, and both are dealt
// with here without relying on anything the host may withhold:
// - a write to standard output or standard error that waits (a full pipe
//   whose reader does not read, a pager stopped at a full screen, a terminal
//   held by Ctrl-S, a service's full log socket): once a stop has come, every
//   such wait is broken and its line dropped (stdio drops what a failed
//   write leaves). The open files are the caller's as much as the run's, so
//   nothing about them changes: the waits are broken by a signal,
//   kBreakWaitSignal, which is no stop;
// - a run stuck where nothing breaks its wait: a second stop, once the
//   orderly end is overdue, ends the program at once.
//
// Two means break the waits, so that neither one alone holds the end:
// - the output watch, a thread of its own that sleeps until the first stop,
//   then looks at every thread of the program every kWriteWaitNanoseconds
//   and breaks the waits of those that wait in a write to standard output or
//   standard error. Waits in anything else (a card step's file operations
//   among them) are left alone. It asks /proc, and what /proc says only
//   narrows which waits are broken, for kProcBelievedNanoseconds after the
//   stop. Where it cannot tell what a thread waits in (no /proc, a call file
//   masked or not /proc's own, a thread list that is not this process's, a
//   signal that did not go), it breaks the waits of every thread that
//   prints: the main thread and those that said they print
//   (hostAddPrintingThread);
// - the break timer, armed at the first stop, whose signal goes to the main
//   thread; the handler passes it on to the other threads that print. It
//   fires kProcBelievedNanoseconds after the stop and every
//   kWriteWaitNanoseconds from then on, or every kWriteWaitNanoseconds from
//   the stop where no thread could be started for the watch. So from a
//   second after the stop, every wait of every thread that prints is broken
//   whatever the watch is doing: a file system that never answers, mounted
//   over /proc, can hold the watch in an open for good.
// Where neither a thread nor a timer can be had, one line says so at the
// start.
//
// The signal gets its handler only once the first stop has come: until then
// it keeps what the program started with (by default nothing happens), so one
// sent from outside breaks no write, and a full output pauses the run as it
// pauses any program. It is unblocked at the start whatever mask the run
// inherits, with the stop signals.
#include "stop_signals.h"

#include <dirent.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host.h"
#include "thread_call.h"

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The thread that runs the program: the one whose waits a stop must break.
pthread_t mainThread;
long mainThreadId = 0;

// The stop signal's number once one has arrived, and when (nanoseconds of
// the monotonic clock). Both are read in signal handlers.
volatile std::sig_atomic_t stopSignal = 0;
std::atomic<long long> stopNanoseconds{0};
static_assert(std::atomic<long long>::is_always_lock_free, "read in a signal handler");

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The orderly end takes a few fields and the run finishers' time: a signal
// that comes later than that (the end never came) ends the program at once.
// Within it, a second Ctrl-C must not cut a save in half.
constexpr long long kOrderlyEndNanoseconds = (long long)(kHostFinishSeconds + 3) * 1'000'000'000LL;

bool orderlyEndOverdue()
{
    return stopSignal != 0 && monotonicNanoseconds() - stopNanoseconds.load() > kOrderlyEndNanoseconds;
}

constexpr int kBreakWaitSignal = SIGURG;
constexpr long kWriteWaitNanoseconds = 10'000'000;
constexpr long long kProcBelievedNanoseconds = 1'000'000'000;

// Threads besides the main one that print; 0 for a free place. Read in a
// signal handler.
constexpr int kMostPrintingThreads = 8;
std::atomic<long> printingThreads[kMostPrintingThreads];

// The process whose output watch is set up (a forked copy has none of its
// own yet), and what it has: the watch's thread, the break timer, or both.
std::atomic<pid_t> watchingProcess{0};
std::atomic<bool> watchThreadRuns{false};
std::atomic<bool> breakTimerMade{false};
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

// One round of the watch: breaks the writes to the outputs that /proc shows
// waiting, or, where it cannot tell, every thread that prints.
void breakWaitsOnOutput()
{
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
    // (another PID namespace's /proc, a folder mounted over it): its numbers
    // name no thread here.
    const bool ownList = listed && mainListed && selfListed;
    bool cannotTell = !ownList;
    for (int i = 0; ownList && i < count; ++i) {
        if (tids[i] == self)
            continue;
        const ThreadCall call = threadCall(0, tids[i]);
        if (!call.known)
            cannotTell = cannotTell || threadExists(tids[i]);  // else it has just ended
        else if (isAnOutputWrite(call) && !breakWait(tids[i]))
            cannotTell = true;
    }
    if (cannotTell)
        breakEveryPrintingThread(/*mainToo=*/true);
}

// Its work is done by arriving: the wait it lands in returns EINTR. The
// timer's signal lands on the main thread, and is passed on from here to the
// other threads that print.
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

// The output watch. It runs on while the program ends, so it touches nothing
// that the end takes down (static objects, stdio's streams). Once what /proc
// says is no longer believed, the break timer breaks every wait there is to
// break; without one, the watch does.
void* watchOutput(void*)
{
    while (sem_wait(&stopTaken) != 0) {
    }
    const timespec interval{0, kWriteWaitNanoseconds};
    while (monotonicNanoseconds() - stopNanoseconds.load() < kProcBelievedNanoseconds) {
        breakWaitsOnOutput();
        clock_nanosleep(CLOCK_MONOTONIC, 0, &interval, nullptr);
    }
    if (breakTimerMade)
        return nullptr;
    for (;;) {
        breakEveryPrintingThread(/*mainToo=*/true);
        clock_nanosleep(CLOCK_MONOTONIC, 0, &interval, nullptr);
    }
}

// A timer whose signal goes to the main thread, armed at the first stop.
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
    installBreakWaitHandler();
    if (breakTimerMade) {
        const long long first = watchThreadRuns ? kProcBelievedNanoseconds : kWriteWaitNanoseconds;
        const itimerspec every{{0, kWriteWaitNanoseconds},
                               {time_t(first / 1'000'000'000), long(first % 1'000'000'000)}};
        timer_settime(breakTimer, 0, &every, nullptr);
    }
    if (watchThreadRuns)
        sem_post(&stopTaken);
}

void startOutputWatch()
{
    if (watchingProcess == getpid())
        return;
    // A forked copy: the threads that printed were its parent's, and neither
    // the watch's thread nor the timer came with it.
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
    watchThreadRuns = failed == 0;
    breakTimerMade = makeBreakTimer();
    if (!watchThreadRuns && !breakTimerMade) {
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
    stopNanoseconds = monotonicNanoseconds();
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

}  // namespace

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
void stopSignalsInstall()
{
    mainThread = pthread_self();
    mainThreadId = syscall(SYS_gettid);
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

int stopSignalTaken() { return stopSignal; }

void stopSignalTake(int signal)
{
    if (stopSignal == 0)
        takeStop(signal);
}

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
