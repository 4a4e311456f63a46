// The orderly end of a run asked for by SIGTERM or SIGINT, in forked copies
// of the test program: the copy takes the program's signal handling.
#include "host.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "forked_run.h"
#include "test_folder.h"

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
            const std::string mainCall = "/proc/self/task/" + std::to_string(gettid()) + "/syscall";
            std::thread other([&] {
                for (std::string call; call != std::to_string(SYS_openat); usleep(1000))
                    std::ifstream(mainCall) >> call;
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
