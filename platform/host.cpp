#include "host.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HostSettings {
    bool loaded = false;
    HostVideo video = HostVideo::Headless;
    std::string cards;
    std::string capture;
    std::string pads;
    long passes = -1;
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

long fieldCount = 0;

std::string envOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

}  // namespace

void hostReloadSettings()
{
    HostSettings fresh;
    fresh.loaded = true;

    std::string video = envOr("TAK_VIDEO", "");
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (video == "window")
        fresh.video = HostVideo::Window;
    else if (video == "headless")
        fresh.video = HostVideo::Headless;
    else {
        if (!video.empty())
            std::printf("Host: unknown TAK_VIDEO \"%s\", using %s\n", video.c_str(),
                        display ? "window" : "headless");
        fresh.video = display ? HostVideo::Window : HostVideo::Headless;
    }

    std::string data = envOr("XDG_DATA_HOME", envOr("HOME", ".") + "/.local/share");
    fresh.cards = envOr("TAK_CARDS", data + "/tolven-arcade-keepsakes/cards");
    fresh.capture = envOr("TAK_CAPTURE", "");
    fresh.pads = envOr("TAK_PADS", "");

    std::string passes = envOr("TAK_PASSES", "");
    if (!passes.empty()) {
        char* end = nullptr;
        long n = std::strtol(passes.c_str(), &end, 10);
        if (end && *end == 0 && n >= 0)
            fresh.passes = n;
        else
            std::printf("Host: ignoring malformed TAK_PASSES \"%s\"\n", passes.c_str());
    }

    current = fresh;
}

HostVideo hostVideo() { return settings().video; }
const std::string& hostCardsRoot() { return settings().cards; }
const std::string& hostCaptureDir() { return settings().capture; }
const std::string& hostPadScript() { return settings().pads; }
long hostPassLimit() { return settings().passes; }

void hostAddCaptureWriter(HostCaptureWriter writer)
{
    for (HostCaptureWriter w : captureWriters())
        if (w == writer)
            return;
    captureWriters().push_back(writer);
}

long hostFieldsElapsed() { return fieldCount; }

void hostAddFieldListener(HostFieldListener listener)
{
    for (HostFieldListener l : fieldListeners())
        if (l == listener)
            return;
    fieldListeners().push_back(listener);
}

void hostFieldEnded()
{
    for (HostFieldListener l : fieldListeners())
        l();
    ++fieldCount;
    long limit = hostPassLimit();
    if (limit >= 0 && fieldCount >= limit)
        hostPowerOff(0);
}

void hostPowerOff(int status)
{
    const std::string& dir = hostCaptureDir();
    if (!dir.empty()) {
        mkdir(dir.c_str(), 0755);
        for (HostCaptureWriter w : captureWriters())
            w(dir);
    }
    std::fflush(stdout);
    std::exit(status);
}
