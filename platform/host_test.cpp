// The orderly end of a run asked for by SIGTERM or SIGINT, in forked copies
// of the test program: the copy takes the program's signal handling.
#include "host.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "forked_run.h"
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

// A thread other than the main one that waits in a write to a full standard
// output (the movie decoder's line) has that wait broken by a stop, so the
// main thread, waiting for it, goes on to the end of the run. Unbroken, the
// alarm ends the copy instead.
TEST(StopSignal, ItBreaksAnotherThreadsWaitInAWrite)
{
    const testsupport::ForkedResult result = testsupport::runForked([] {
        plainRunSettings();
        hostBeginRun();
        alarm(20);
        int fds[2];
        if (pipe(fds) != 0)
            return 3;
        hostFillOutput(fds[1]);
        dup2(fds[1], STDOUT_FILENO);
        std::atomic<long> writer{0};
        std::thread other([&] {
            writer = gettid();
            return write(STDOUT_FILENO, "decoder\n", 8);
        });
        while (writer == 0 || !threadWaitsInAnOutputWrite(0, writer))
            usleep(1000);
        kill(getpid(), SIGTERM);
        other.join();
        hostEndRunIfStopped();
        return 4;
    });
    EXPECT_EQ(result.status, 0);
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

}  // namespace
