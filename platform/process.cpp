#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstring>

#include "thread_call.h"

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reads what is ready on the child's pipes, waiting up to `milliseconds`;
// false once both are closed.
bool collect(HostChild& child, int milliseconds) {
  pollfd fds[2] = {{child.outputPipe, POLLIN, 0}, {child.errorPipe, POLLIN, 0}};
  std::string* into[2] = {&child.result.output, &child.result.errors};
  int* ends[2] = {&child.outputPipe, &child.errorPipe};
  if (child.outputPipe < 0 && child.errorPipe < 0) return false;
  const int ready = poll(fds, 2, milliseconds);
  if (ready < 0 && errno != EINTR) return false;
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[4096];
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      into[i]->append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(fds[i].fd);
      *ends[i] = -1;
    }
  }
  return child.outputPipe >= 0 || child.errorPipe >= 0;
}

// Writes line feeds into `fd` until its next write would wait: whole pages
// first, then single bytes into what room the last page keeps. A socket is
// sent to without waiting; any other descriptor must be non-blocking.
void fillToTheBrim(int fd, bool socket) {
  const std::string lines(4096, '\n');
  for (size_t chunk : {lines.size(), size_t(1)})
    for (;;) {
      const ssize_t n = socket ? send(fd, lines.data(), chunk, MSG_DONTWAIT | MSG_NOSIGNAL)
                               : write(fd, lines.data(), chunk);
      if (n < 0 && errno != EINTR) break;
    }
}

// Fills the pipe or FIFO at `path` (a /proc/<pid>/fd entry of its write
// end), opened anew non-blocking so that no one else's open file changes.
void fillPipe(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  fillToTheBrim(fd, false);
  close(fd);
}

bool isSocket(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

// A pair for one of the child's outputs: [0] the test's end, [1] the child's.
bool outputPair(bool socket, int ends[2]) {
  return socket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0 : pipe2(ends, O_CLOEXEC) == 0;
}

// Kept, the child's ends would keep its outputs open after its end.
void closeChildEnds(HostChild& child) {
  for (int* end : {&child.childOutput, &child.childErrors}) {
    if (*end >= 0) close(*end);
    *end = -1;
  }
}

}  // namespace

HostChild hostStartChild(const std::string& executable, const std::vector<std::string>& args,
                         const HostEnvironment& environment, const HostChildStart& start) {
  HostChild child;
  int out[2], err[2];
  if (!outputPair(start.socketOutput, out)) return child;
  if (!outputPair(start.socketOutput, err)) {
    close(out[0]);
    close(out[1]);
    return child;
  }
  if (start.outputCannotBeOpenedAnew)
    for (int fd : {out[1], err[1]}) fchmod(fd, 0);
  if (start.fullOutput)
    for (int fd : {out[1], err[1]}) hostFillOutput(fd);
  child.startSeconds = now();
  const pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    return child;
  }
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    // As a shell starts a program in the foreground, however the test was
    // started (a background job of a shell without job control ignores
    // SIGINT): only the signals the test names are ignored.
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal : start.ignoredSignals) std::signal(signal, SIG_IGN);
    // Root opens any file whatever its mode: without this capability (it is
    // gone from the bounding set, so the program starts without it) it is
    // held to the mode like another user.
    if (start.outputCannotBeOpenedAnew && geteuid() == 0) prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }
  if (start.keepChildEnds) {
    child.childOutput = out[1];
    child.childErrors = err[1];
  } else {
    close(out[1]);
    close(err[1]);
  }
  child.pid = pid;
  child.outputPipe = out[0];
  child.errorPipe = err[0];
  return child;
}

bool hostChildWaitForOutput(HostChild& child, const std::string& text, double seconds) {
  const double until = now() + seconds;
  while (child.result.output.find(text) == std::string::npos) {
    const double left = until - now();
    if (left <= 0 || !collect(child, int(left * 1000) + 1)) return child.result.output.find(text) != std::string::npos;
  }
  return true;
}

void hostFillOutput(int fd) {
  if (isSocket(fd))
    fillToTheBrim(fd, true);
  else
    fillPipe("/proc/self/fd/" + std::to_string(fd));
}

void hostFillChildOutput(const HostChild& child) {
  const int kept[] = {child.childOutput, child.childErrors};
  for (int fd : {1, 2}) {
    if (kept[fd - 1] >= 0)
      hostFillOutput(kept[fd - 1]);
    else
      fillPipe("/proc/" + std::to_string(child.pid) + "/fd/" + std::to_string(fd));
  }
}

bool hostChildWaitsInAWrite(const HostChild& child) { return threadWaitsInAnOutputWrite(child.pid, child.pid); }

bool hostChildWaitForEnd(const HostChild& child, double seconds) {
  const double until = now() + seconds;
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, id_t(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child.pid)
      return true;
    if (now() >= until) return false;
    usleep(1000);
  }
}

void hostSignalChild(const HostChild& child, int signal) {
  if (child.pid > 0) kill(child.pid, signal);
}

bool hostChildWaitUntilStopped(const HostChild& child) {
  siginfo_t info{};
  while (waitid(P_PID, id_t(child.pid), &info, WSTOPPED | WEXITED | WNOWAIT) != 0)
    if (errno != EINTR) return false;
  return info.si_code == CLD_STOPPED;
}

HostChildResult hostFinishChild(HostChild& child) {
  closeChildEnds(child);
  if (child.pid <= 0) return child.result;
  while (collect(child, -1)) {
  }
  int status = 0;
  rusage usage{};
  while (wait4(child.pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  child.pid = -1;
  child.result.seconds = now() - child.startSeconds;
  child.result.peakKilobytes = usage.ru_maxrss;
  child.result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return child.result;
}

HostChildResult hostFinishChildWithin(HostChild& child, double seconds) {
  closeChildEnds(child);
  const double until = now() + seconds;
  while (now() < until && collect(child, int((until - now()) * 1000) + 1)) {
  }
  // Its output closes when it ends; one still open means it is still running.
  if (child.outputPipe >= 0 || child.errorPipe >= 0) hostSignalChild(child, SIGKILL);
  return hostFinishChild(child);
}

HostChildResult hostRunChild(const std::string& executable, const std::vector<std::string>& args,
                             const HostEnvironment& environment) {
  HostChild child = hostStartChild(executable, args, environment);
  return hostFinishChild(child);
}
