// The stop signals and the output watch, for the host's run (host.cpp).
//
// What they promise: SIGTERM, SIGINT or SIGHUP ends the run in order (host.h:
// hostBeginRun) whatever the host withholds or falsifies (/proc, a thread,
// a timer) and whatever the program's output does, and a second stop that
// comes when that end is overdue (8 seconds after the first, the run
// finishers' time and a few fields) ends the program at once. Nothing the
// run shares with its caller (the open files of standard output and error,
// the terminal, the caller's signals) is changed on the way.
#pragma once
#include <csignal>

// The program's first step (hostBeginRun, hostDeferStopSignals): from here
// on a stop signal asks for the orderly end, and the output watch is ready
// to keep a full output from holding it up. Called again in a forked copy,
// it gives the copy a watch of its own.
void stopSignalsInstall();

// The first stop signal of the run, or 0 while none has come.
int stopSignalTaken();

// Takes `signal` as the run's first stop, as if it had come (tests ask for a
// stop this way); nothing happens once a stop has come.
void stopSignalTake(int signal);

// SIGTERM, SIGINT and SIGHUP.
sigset_t stopSignalSet();
