// Lines of what a program or a test printed.
#pragma once
#include <sstream>
#include <string>

namespace testsupport {

// How many lines of `output` begin with `prefix`.
inline int linesStartingWith(const std::string& output, const std::string& prefix)
{
    int count = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        count += line.compare(0, prefix.size(), prefix) == 0;
    return count;
}

}  // namespace testsupport
