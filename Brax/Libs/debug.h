// Assertions and the log object of the board programs' framework.
//
// A broken invariant stops the program with one line on the debug console,
// "assertion \"<expression>\" failed: file \"<source>\", line <n>", and ends it
// with a non-zero status. Faults in outside input (disc members, saves) never
// reach an assertion: they are checked where they are read.
#pragma once

[[noreturn]] void dfAssertFailed(const char* expression, const char* file, int line);

#define BRAX_ASSERT(expression) \
    ((expression) ? static_cast<void>(0) : dfAssertFailed(#expression, __FILE__, __LINE__))

// Stops the program through the assertion stop with the expression "false".
[[noreturn]] void dfDebugBreak();

// The framework's log: accepts messages and keeps none.
class CLogFile {
public:
    void Print(const char*, ...) {}
};
extern CLogFile LogFile;
