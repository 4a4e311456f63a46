#include "process.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reads what is available; false at the end of the output or on an error.
bool readSome(HostStartedChild& child) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(child.output, buffer, sizeof buffer);
    if (n > 0) {
      child.collected.append(buffer, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

HostStartedChild hostStartChild(const std::string& executable, const std::vector<std::string>& args,
                                const HostEnvironment& environment) {
  HostStartedChild started;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return started;
  started.startSeconds = now();
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return started;
  }
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  started.pid = child;
  started.output = pipeEnds[0];
  return started;
}

bool hostAwaitChildOutput(HostStartedChild& child, const std::string& text, int milliseconds) {
  const double deadline = now() + milliseconds / 1000.0;
  while (child.collected.find(text) == std::string::npos) {
    const double left = deadline - now();
    if (child.output < 0 || left <= 0) return false;
    pollfd waiting{child.output, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left * 1000) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (!readSome(child)) return child.collected.find(text) != std::string::npos;
  }
  return true;
}

HostChildResult hostFinishChild(HostStartedChild& child, bool killIt) {
  HostChildResult result{-1, 0, 0.0, {}};
  if (child.pid < 0) return result;
  if (killIt) kill(child.pid, SIGKILL);
  while (readSome(child)) {
  }
  close(child.output);
  child.output = -1;
  int status = 0;
  rusage usage{};
  while (wait4(child.pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  child.pid = -1;
  result.seconds = now() - child.startSeconds;
  result.peakKilobytes = usage.ru_maxrss;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.output = std::move(child.collected);
  return result;
}

HostChildResult hostRunChild(const std::string& executable, const std::vector<std::string>& args,
                             const HostEnvironment& environment) {
  HostStartedChild child = hostStartChild(executable, args, environment);
  return hostFinishChild(child, false);
}
