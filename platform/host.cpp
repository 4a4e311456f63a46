#include "host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "disc.h"
#include "kernel.h"
#include "pad.h"
#include "stop_signals.h"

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

// Set by hostDeferStopSignals: this program passes a stop on to the program
// it starts instead of ending the run itself.
bool deferStops = false;

// The first step of a program: its own folder from the path and folder it
// started with, then the stop signals.
void beginStops()
{
    hostProgramFolder();
    stopSignalsInstall();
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
    beginStops();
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
    beginStops();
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
    if (const int signal = stopSignalTaken(); signal != 0) {
        if (!deferStops)
            hostPowerOff(0);
        kill(getpid(), signal);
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
    return stopSignalTaken() != 0 || (limit >= 0 && fieldCount >= limit - kHostLastPictureFields);
}

void hostRequestStop()
{
    stopSignalTake(SIGTERM);
}

void hostEndRunIfStopped()
{
    if (stopSignalTaken() != 0)
        hostPowerOff(0);
}

void hostFieldEnded()
{
    for (HostFieldListener l : fieldListeners())
        l();
    settings();
    ++fieldCount;
    if (stopSignalTaken() != 0 && stopAtField < 0)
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
