/*
 * Runs one named subject through a range of seeds while a second thread watches the clock.
 * soakMain finds the subject by argv[1], reads option pairs, then for each seed makes a fresh
 * SoakRandom, powers the subject on and runs its frames. Before each step it publishes the seed,
 * the frame and the start time in the atomics below; the watchdog polls them and ends the process
 * if a step overruns. Power-on is timed too, under frame -1, so a hang there is reported as well.
 */
#include "soak.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

// Whole 8-byte words are copied in host byte order; each tail byte then takes the low byte of its
// own draw, so a size of 10 uses three draws: one for bytes 0 to 7, one each for bytes 8 and 9.
void SoakRandom::fill(uint8_t* bytes, size_t size)
{
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint64_t v = next();
        std::memcpy(bytes + i, &v, 8);
    }
    for (; i < size; ++i)
        bytes[i] = uint8_t(next());
}

namespace {

using Clock = std::chrono::steady_clock;

// What the watchdog reads: the frame now running and when it began.
std::atomic<long> frameStart{0};  // milliseconds since the epoch of Clock; 0 = none
std::atomic<bool> finished{false};
// Set before the watchdog thread starts and never changed afterwards, so it needs no atomic.
const char* subjectName = "";
std::atomic<uint64_t> currentSeed{0};
std::atomic<long> currentFrame{0};

long nowMs()
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

void watch(double frameSeconds)
{
    // Truncated to whole milliseconds: 10 s gives 10000, 0.0005 s gives 0.
    const long bound = long(frameSeconds * 1000);
    while (!finished) {
        // The 50 ms poll means an overrun is reported up to about 50 ms after the bound passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const long start = frameStart;
        if (start != 0 && nowMs() - start > bound) {
            std::printf("soak: %s seed %llu frame %ld did not return within %g s\n", subjectName,
                        (unsigned long long)currentSeed.load(), currentFrame.load(), frameSeconds);
            // std::_Exit does not flush stdio, and it ends the process without waiting for the
            // stuck main thread.
            std::fflush(stdout);
            std::_Exit(1);
        }
    }
}

int usage(const SoakSubject* subjects, size_t count)
{
    std::printf("usage: soak SUBJECT [--seeds N] [--first-seed S] [--frames F] [--frame-seconds T]\n"
                "subjects:");
    for (size_t i = 0; i < count; ++i)
        std::printf(" %s", subjects[i].name);
    std::printf("\n");
    return 2;
}

}  // namespace

int soakMain(int argc, char** argv, const SoakSubject* subjects, size_t count)
{
    if (argc < 2)
        return usage(subjects, count);
    const SoakSubject* subject = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(argv[1], subjects[i].name) == 0)
            subject = &subjects[i];
    if (!subject)
        return usage(subjects, count);
    long seeds = 3, frames = 200;
    uint64_t firstSeed = 1;
    double frameSeconds = 10;
    // Options are read in pairs; an option with no value after it is ignored, and an unknown one
    // prints the usage.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seeds")
            seeds = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--first-seed")
            firstSeed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (option == "--frames")
            frames = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--frame-seconds")
            frameSeconds = std::strtod(argv[i + 1], nullptr);
        else
            return usage(subjects, count);
    }

    subjectName = subject->name;
    std::thread watchdog(watch, frameSeconds);
    long slowest = 0;
    // Seeds are independent, since each one builds its own generator, so --first-seed 7 --seeds 1
    // repeats exactly what seed 7 did in a longer run.
    for (uint64_t seed = firstSeed; seed < firstSeed + uint64_t(seeds); ++seed) {
        currentSeed = seed;
        currentFrame = -1;
        SoakRandom random(seed);
        frameStart = nowMs();
        subject->powerOn(random);
        for (long f = 0; f < frames; ++f) {
            currentFrame = f;
            const long start = nowMs();
            frameStart = start;
            subject->frame(random);
            frameStart = 0;
            // Only frames count towards the slowest time; power-on does not.
            slowest = std::max(slowest, nowMs() - start);
        }
        frameStart = 0;
    }
    // The watchdog sees this flag after its next sleep, so join waits at most about 50 ms.
    finished = true;
    watchdog.join();
    std::printf("soak: %s: %ld seeds from %llu, %ld frames each, slowest frame %ld ms\n", subject->name,
                seeds, (unsigned long long)firstSeed, frames, slowest);
    return 0;
}
