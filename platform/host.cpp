#include "host.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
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

void onStopSignal(int signal)
{
    // Caught by another thread (the movie decoder, the window's sound), it
    // goes on to the main thread, whose wait it must break.
    if (!pthread_equal(pthread_self(), mainThread)) {
        pthread_kill(mainThread, signal);
        return;
    }
    if (stopSignal != 0) {
        if (monotonicSeconds() - stopSecond > kOrderlyEndSeconds) {
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        }
        return;
    }
    stopSecond = std::sig_atomic_t(monotonicSeconds());
    stopSignal = signal;
}

sigset_t stopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kStopSignals)
        sigaddset(&set, signal);
    return set;
}

void installStopSignals()
{
    mainThread = pthread_self();
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call that would wait for ever (the open of a FIFO no
    // one writes) returns EINTR instead, and the run goes on to its end.
    action.sa_flags = 0;
    for (int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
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
    const sigset_t set = stopSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void hostHandOverRun()
{
    // A stop from now on waits for the next program, which ends the run in
    // order; one that came before ends it here, as the next program would
    // never learn of it.
    hostDeferStopSignals();
    hostEndRunIfStopped();
    runFinishers();
    for (HostHandOverListener l : handOverListeners())
        l();
    setenv(kFieldsRunVariable, std::to_string(hostFieldsElapsed()).c_str(), 1);
    std::fflush(stdout);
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
    stopSecond = std::sig_atomic_t(monotonicSeconds());
    stopSignal = SIGTERM;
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
