// Stand-in for the programs the program table names but that are not part of
// the set: WEXLO and HOMVA (board programs) and the movie player KLOVANE. It
// accepts the hand-off arguments (8, or 10 for a movie), leaves the settings
// block parked in GS memory untouched and hands the same values back: to
// VESKAL, or for a movie to the return path it was given.
#include <csignal>
#include <cstdio>

#include "host.h"
#include "kernel.h"

namespace {
constexpr const char* kVeskal = "cdrom0:\\VESKAL.ELF;1";
}

int main(int argc, char** argv) {
  // A stop goes on to the program this one starts, which ends the run in
  // order: the stand-in itself has nothing to end. Signals the run began
  // with ignored stay ignored through it.
  hostDeferStopSignals();
  // A program of the set passes the ignored signals on through execv; started
  // by hand, the stand-in must ignore them itself before it prints.
  hostIgnoreFileSizeLimit();
  std::signal(SIGPIPE, SIG_IGN);
  // argv[0] is the console path a hand-off gives ("cdrom0:\\WEXLO.ELF;1"),
  // or the host's path when started by hand; the hand-off strings follow it.
  if (argc == 9) {
    LoadExecPS2(kVeskal, 8, argv + 1);
  } else if (argc == 11) {
    LoadExecPS2(argv[10], 8, argv + 1);
  } else {
    std::printf("Outside program, %d hand-off strings (8 or 10 expected): back to VESKAL\n",
                argc - 1);
    LoadExecPS2(kVeskal, 0, nullptr);
  }
  return 1;
}
