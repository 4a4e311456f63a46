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
#include <cstdio>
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

// Sends line feeds on the socket `fd` until its next send would wait: whole
// pages first, then single bytes into what room the last page left.
// MSG_DONTWAIT keeps the open file as it is.
bool fillSocket(int fd, std::string& why) {
  const std::string lines(4096, '\n');
  for (size_t chunk : {lines.size(), size_t(1)})
    for (;;) {
      if (send(fd, lines.data(), chunk, MSG_DONTWAIT | MSG_NOSIGNAL) >= 0 || errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      why = std::string("send: ") + std::strerror(errno);
      return false;
    }
  return true;
}

// Moves pages of line feeds into the pipe or FIFO `fd` until no slot is left
// for another write. splice's own non-blocking flag does it through `fd`
// itself: the open file keeps its flags and nothing is opened anew, so it
// fills a pipe of mode 0 or of another user as well.
bool fillPipe(int fd, std::string& why) {
  int source[2];
  if (pipe2(source, O_NONBLOCK | O_CLOEXEC) != 0) {
    why = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  const std::string page(4096, '\n');
  bool filled = false;
  for (;;) {
    // The source always holds a page (it may hold more), so EAGAIN below can
    // only mean that `fd` is full.
    if (write(source[1], page.data(), page.size()) < 0 && errno != EAGAIN) {
      why = std::string("write: ") + std::strerror(errno);
      break;
    }
    if (splice(source[0], nullptr, fd, nullptr, page.size(), SPLICE_F_NONBLOCK) >= 0 || errno == EINTR) continue;
    if (errno == EAGAIN) filled = true;
    else why = std::string("splice: ") + std::strerror(errno);
    break;
  }
  close(source[0]);
  close(source[1]);
  return filled;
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
  if (!outputPair(start.socketOutput, out)) {
    child.problem = std::string("no pipe or socket for its output: ") + std::strerror(errno);
    return child;
  }
  if (!outputPair(start.socketOutput, err)) {
    child.problem = std::string("no pipe or socket for its output: ") + std::strerror(errno);
    close(out[0]);
    close(out[1]);
    return child;
  }
  if (start.outputCannotBeOpenedAnew)
    for (int fd : {out[1], err[1]}) fchmod(fd, 0);
  if (start.fullOutput)
    for (int fd : {out[1], err[1]})
      if (!hostFillOutput(fd, child.problem)) {
        for (int end : {out[0], out[1], err[0], err[1]}) close(end);
        return child;
      }
  child.startSeconds = now();
  const pid_t pid = fork();
  if (pid < 0) {
    child.problem = std::string("fork: ") + std::strerror(errno);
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
    sigset_t mask;
    sigemptyset(&mask);
    for (int signal : start.blockedSignals) sigaddset(&mask, signal);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    for (int signal : start.ignoredSignals) std::signal(signal, SIG_IGN);
    // Root opens any file whatever its mode: without this capability (it is
    // gone from the bounding set, so the program starts without it) it is
    // held to the mode like another user.
    if (start.outputCannotBeOpenedAnew && geteuid() == 0) prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    if (!start.folder.empty() && chdir(start.folder.c_str()) != 0) {
      std::fprintf(stderr, "cannot start in %s: %s\n", start.folder.c_str(), std::strerror(errno));
      _exit(126);
    }
    if (start.prepare != nullptr && !start.prepare()) {
      std::fprintf(stderr, "the child's preparation failed\n");
      _exit(126);
    }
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

bool hostFillOutput(int fd, std::string& why) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    why = "descriptor " + std::to_string(fd) + ": " + std::strerror(errno);
    return false;
  }
  bool filled = false;
  if (S_ISSOCK(info.st_mode))
    filled = fillSocket(fd, why);
  else if (S_ISFIFO(info.st_mode))
    filled = fillPipe(fd, why);
  else
    why = "not a pipe, FIFO or socket";
  // What a writer waits on, told apart from the way it was filled.
  pollfd room{fd, POLLOUT, 0};
  if (filled && poll(&room, 1, 0) != 0) {
    filled = false;
    why = "it still takes writes";
  }
  if (!filled) why = "cannot fill descriptor " + std::to_string(fd) + ": " + why;
  return filled;
}

bool hostFillChildOutput(const HostChild& child, std::string& why) {
  const int kept[] = {child.childOutput, child.childErrors};
  for (int fd : {1, 2}) {
    if (kept[fd - 1] >= 0) {
      if (!hostFillOutput(kept[fd - 1], why)) return false;
      continue;
    }
    // The test holds no end of it: it is opened anew, non-blocking, which
    // changes no one else's open file.
    const std::string path = "/proc/" + std::to_string(child.pid) + "/fd/" + std::to_string(fd);
    const int own = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0) {
      why = "cannot open " + path + " to fill it: " + std::strerror(errno);
      return false;
    }
    const bool filled = hostFillOutput(own, why);
    close(own);
    if (!filled) return false;
  }
  return true;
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
