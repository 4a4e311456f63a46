// Running a program of the set as a child process, for end-to-end tests and
// benches: the child gets the given argument strings and extra environment
// variables, its standard output and standard error are collected, and its
// exit status and peak resident memory are reported.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct HostChildResult {
  int status;          // exit status, or 128 + signal number
  long peakKilobytes;  // peak resident memory of the child (getrusage ru_maxrss)
  double seconds;      // wall-clock time of the run
  std::string output;  // what it wrote on standard output
  std::string errors;  // what it wrote on standard error
};

using HostEnvironment = std::vector<std::pair<std::string, std::string>>;

// A child that is running: started by hostStartChild, ended by hostFinishChild.
struct HostChild {
  int pid = -1;
  // The test's ends, which it reads.
  int outputPipe = -1, errorPipe = -1;
  // With HostChildStart::keepChildEnds, the child's own ends of its standard
  // output and standard error: the same open files, whose flags the test may
  // look at (hostFinishChild closes them).
  int childOutput = -1, childErrors = -1;
  double startSeconds = 0;
  // Why it was not started (pid -1).
  std::string problem;
  HostChildResult result{-1, 0, 0.0, {}, {}};
};

// How a child starts besides its arguments and environment.
struct HostChildStart {
  // Ignored from its first instruction, as nohup ignores SIGHUP and a shell
  // without job control SIGINT in a background job.
  std::vector<int> ignoredSignals;
  // Blocked from its first instruction, as a caller that takes its own
  // signals through signalfd may leave them blocked for its children. Else
  // the child starts with no signal blocked.
  std::vector<int> blockedSignals;
  // Its standard output and standard error are full already: the child waits
  // in its first write until the test reads them. When they cannot be filled
  // the child is not started (HostChild::problem says why).
  bool fullOutput = false;
  // Its standard output and standard error are sockets (a service's log, a
  // parent's socketpair), not pipes.
  bool socketOutput = false;
  // Its pipes are ones it may not open anew through /proc/self/fd, as a
  // program run as another user may not open its caller's: their mode is
  // 0, and a child started as root has no CAP_DAC_OVERRIDE.
  bool outputCannotBeOpenedAnew = false;
  // The test keeps the child's ends (HostChild::childOutput, childErrors).
  bool keepChildEnds = false;
  // The folder it starts in (a relative `executable` is found from there);
  // empty: the test's own.
  std::string folder;
  // Called in the child just before the program starts, to change what the
  // program will find (a mount namespace of its own, say). A child whose call
  // returns false, or whose folder cannot be entered, ends with status 126 and
  // a line on its standard error.
  bool (*prepare)() = nullptr;
};

// Starts `executable` with arguments `args` (args[0] becomes the child's
// argument 0). Never uses a shell. On failure the child's pid is -1.
HostChild hostStartChild(const std::string& executable, const std::vector<std::string>& args,
                         const HostEnvironment& environment, const HostChildStart& start = {});
// Fills the pipe, FIFO or socket that `fd` writes to with line feeds, to the
// brim: the next write waits until its reader reads. The open file of `fd`
// keeps its flags, and nothing is opened anew. False, with the reason in
// `why`, when it could not be filled.
bool hostFillOutput(int fd, std::string& why);
// The same for the child's standard output and standard error (opened anew
// through /proc where the test keeps no end of them).
bool hostFillChildOutput(const HostChild& child, std::string& why);
// True when the child's main thread is waiting in a write to its standard
// output or standard error (thread_call.h tells, for any thread).
bool hostChildWaitsInAWrite(const HostChild& child);
// Waits up to `seconds` for the child to end without reading its output (it
// stays as full as it is); true when it has ended. hostFinishChild collects
// it after.
bool hostChildWaitForEnd(const HostChild& child, double seconds);
// Collects output until standard output holds `text` (true) or the child has
// closed it or `seconds` have passed (false).
bool hostChildWaitForOutput(HostChild& child, const std::string& text, double seconds);
// Sends `signal` to the child.
void hostSignalChild(const HostChild& child, int signal);
// Waits until the child has stopped (true: SIGSTOP, say) or ended (false),
// and leaves either for hostFinishChild to collect.
bool hostChildWaitUntilStopped(const HostChild& child);
// Collects the rest of the output and waits for the child to end.
HostChildResult hostFinishChild(HostChild& child);
// The same, but a child that has not ended after `seconds` is killed
// (status 128 + SIGKILL), so that a test of a run that should end never hangs.
HostChildResult hostFinishChildWithin(HostChild& child, double seconds);

// Starts the child and waits for it to end.
HostChildResult hostRunChild(const std::string& executable, const std::vector<std::string>& args,
                             const HostEnvironment& environment);
