// The system call a thread of a process is in, as /proc/<pid>/task/<tid>/syscall
// tells it: for tests that wait until a program waits in a call, and for the
// host's watch over writes that wait once a stop has come.
#pragma once

struct ThreadCall {
    // False when its call file could not be opened, is not a plain file of
    // /proc itself (something mounted over it), or told nothing it can read
    // (a file masked in a sandbox, a thread that is gone).
    bool known = false;
    long call = -1;                   // the system call's number; -1: in none (running)
    unsigned long firstArgument = 0;  // a descriptor, for a write
};

// `pid` 0 is this process.
ThreadCall threadCall(long pid, long tid);

// True when the call is a write (write or writev) to standard output or
// standard error.
bool isAnOutputWrite(const ThreadCall& call);

// True when the thread waits in such a write.
bool threadWaitsInAnOutputWrite(long pid, long tid);
