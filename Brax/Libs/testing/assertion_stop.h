// Death tests of the framework's assertion stop: the statement must end the
// program with status 1 after printing exactly
//   assertion "<expression>" failed: file "<source>", line <line>
// (the line goes to standard output; the test sends it to standard error,
// where the death test reads it). A line of -1 accepts any line number.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace asserttest {

// The assertion's line as a POSIX extended regular expression: a whole line.
inline std::string assertionLine(const std::string& expression, const std::string& source, int line) {
  const std::string text = "assertion \"" + expression + "\" failed: file \"" + source + "\", line ";
  std::string pattern = "(^|\n)";
  for (char c : text) {
    if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + (line < 0 ? std::string("[0-9]+") : std::to_string(line)) + "\n";
}

}  // namespace asserttest

#define EXPECT_ASSERTION_STOP(statement, expression, source, line)         \
  EXPECT_EXIT(                                                             \
      {                                                                    \
        std::fflush(stdout);                                               \
        std::freopen("/dev/stderr", "w", stdout);                          \
        statement;                                                         \
      },                                                                   \
      ::testing::ExitedWithCode(1), ::asserttest::assertionLine(expression, source, line))
