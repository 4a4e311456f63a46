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

// Runs `executable` with arguments `args` (args[0] becomes the child's
// argument 0). Never uses a shell.
HostChildResult hostRunChild(const std::string& executable, const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& environment);
