// Running a program of the set as a child process, for end-to-end tests and
// benches: the child gets the given argument strings and extra environment
// variables, its standard output is collected, and its exit status and peak
// resident memory are reported.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct HostChildResult {
  int status;         // exit status, or 128 + signal number
  long peakKilobytes; // peak resident memory of the child (getrusage ru_maxrss)
  double seconds;     // wall-clock time of the run
  std::string output; // what it wrote on standard output
};

using HostEnvironment = std::vector<std::pair<std::string, std::string>>;

// Runs `executable` with arguments `args` (args[0] becomes the child's
// argument 0). Never uses a shell.
HostChildResult hostRunChild(const std::string& executable, const std::vector<std::string>& args,
                             const HostEnvironment& environment);

// A child that runs while the caller goes on (tests that stop a program at a
// moment of their choosing).
struct HostStartedChild {
  int pid = -1;          // -1: the child could not be started
  int output = -1;       // read end of its standard output
  double startSeconds = 0;
  std::string collected; // output read so far
};
HostStartedChild hostStartChild(const std::string& executable, const std::vector<std::string>& args,
                                const HostEnvironment& environment);
// Waits up to `milliseconds` until the collected output contains `text`;
// false when it does not by then or the child closed its output first.
bool hostAwaitChildOutput(HostStartedChild& child, const std::string& text, int milliseconds);
// Kills the child with SIGKILL when `kill` is set, then reads the rest of its
// output and waits for it to end.
HostChildResult hostFinishChild(HostStartedChild& child, bool kill);
