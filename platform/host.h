// Host settings, the start and the end of a run.
//
// The console has no command line for the host's needs (argv carries the
// hand-off between programs), so host configuration comes from environment
// variables, which survive execv:
//   TAK_DISC     disc folder                 (disc.h)
//   TAK_CARDS    memory-card folder          default $XDG_DATA_HOME/tolven-arcade-keepsakes/cards
//   TAK_VIDEO    "window" or "headless"      default window when a display exists
//   TAK_PASSES   end with status 0 once this many fields have run
//   TAK_CAPTURE  folder receiving frame.png and sound.wav
//   TAK_PADS     pad script for headless runs
//
// A run is one program, or a chain of programs that execute each other (the
// player choosing a game another program holds). The chain counts its fields
// as one: a program that executes another puts the fields run so far into
// TAK_FIELDS_RUN, and the next program carries on counting from there. So
// TAK_PASSES bounds the whole chain, the pad script carries on where the
// previous program left it, and sound.wav holds the sound of every program.
#pragma once
#include <string>

enum class HostVideo { Window, Headless };

HostVideo hostVideo();
const std::string& hostCardsRoot();
// Empty when no capture was asked for.
const std::string& hostCaptureDir();
// Empty when no pad script was given.
const std::string& hostPadScript();
// Negative when the run has no field limit.
long hostPassLimit();
// True when this program was executed by another one of the same run
// (TAK_FIELDS_RUN is set).
bool hostContinuesRun();

// Re-reads the environment (tests change it between cases). A value that
// cannot be understood keeps its default here; hostBeginRun rejects it.
void hostReloadSettings();

// Checks every TAK_ setting: false, with one line saying which and why in
// `problem`, when one cannot be understood (an unknown TAK_VIDEO, a TAK_PASSES
// or TAK_FIELDS_RUN that is not a whole number of fields, a capture folder
// that cannot be made, a pad script that cannot be read or has a bad line).
bool hostCheckSettings(std::string& problem);

// The start of a program of the set, its first statement: turns SIGTERM,
// SIGINT and SIGHUP into an orderly end of the run (and takes the one that a
// previous program of the run deferred, see hostHandOverRun), but leaves
// SIGINT and SIGHUP ignored when the run began with them ignored (nohup, a
// background job of a shell without job control), ignores SIGXFSZ
// (hostIgnoreFileSizeLimit) and SIGPIPE (a closed standard output costs the
// run its lines, nothing else), gives a closed standard descriptor /dev/null
// (so no file the program opens takes its number and receives its lines),
// makes standard output line-buffered, checks the settings (a bad one ends
// the program with status 2 and its line on standard error), takes over the
// field count of the run, and (in the first program of a run) says which
// disc folder is in use.
//
// From the first stop on, a write to standard output or standard error that
// waits (a full pipe that no one reads, a terminal held by Ctrl-S, a full
// socket) is broken within 10 ms (within a second where /proc tells untrue
// things or never answers) and its line dropped, so that the run ends in
// order whatever its output does and whichever thread writes; the open files,
// which the run shares with its caller, are never changed (stop_signals.h).
// Until a stop, a full output pauses the run as it pauses any program. The
// program's own folder is worked out here, once (kernel.h:
// hostProgramFolder).
void hostBeginRun();

// A thread other than the main one that writes to standard output or standard
// error (the movie decoder, the window's sound) says so when it starts, and
// again before it ends: after a stop, where the output watch cannot tell what
// the program's threads wait in, it breaks the waits of these threads as well
// as the main thread's.
void hostAddPrintingThread();
void hostRemovePrintingThread();

// For the programs outside the set, which hand straight on: takes stop
// signals as hostBeginRun does, but a stop ends nothing here: it goes through
// execv to the next program of the run, which ends the run in order.
void hostDeferStopSignals();

// Under a file-size limit (ulimit -f) a file that would grow past it ends the
// program with SIGXFSZ, silently. Ignored, the write or resize fails with
// EFBIG instead and its file takes its fallback with a line of its own (GS
// memory without its memory file, a capture that could not be written, a
// card that refuses the save). Called first by every program, the stand-in
// for the programs outside the set included.
void hostIgnoreFileSizeLimit();

// A capture writer is called once when the run ends through hostPowerOff or
// the field limit, with the capture folder (only when TAK_CAPTURE is set).
using HostCaptureWriter = void (*)(const std::string& folder);
void hostAddCaptureWriter(HostCaptureWriter writer);

// A hand-over listener is called just before this program executes the next
// one of the run (what it streams must be complete on disk by then).
using HostHandOverListener = void (*)();
void hostAddHandOverListener(HostHandOverListener listener);
// Called by program execution before execv: finishes what must not be cut
// (the run finishers), runs the hand-over listeners and puts the field count
// into the environment for the next program. A stop asked for before or
// during that work ends the run here (hostPowerOff; in a program outside the
// set it is passed on); one that comes later waits, blocked, for the next
// program (hostBeginRun).
void hostHandOverRun();
// An execv that failed after hostHandOverRun: stops are taken again, so the
// line saying why cannot wait on a full output.
void hostHandOverFailed();

// Work that an end of the run must never cut in half, such as a memory-card
// script part way through a save. Every end of a run (hostPowerOff: a stop,
// the field limit, the window's close) and every hand-over first calls the
// finishers with the seconds they have: a finisher completes its work within
// them, or abandons it, says so in one line and leaves things as they were
// before it began (or, where nothing can be undone, as the work would have
// left them). It never waits for the player.
using HostRunFinisher = void (*)(double seconds);
void hostAddRunFinisher(HostRunFinisher finisher);
constexpr double kHostFinishSeconds = 5.0;

// A field listener runs at the end of every displayed field (headless sound
// advances its play position there, so runs are deterministic).
using HostFieldListener = void (*)();
void hostAddFieldListener(HostFieldListener listener);

// Called once per displayed field by the vertical-sync stand-in. Ends the
// program with status 0 once TAK_PASSES fields have run, and a few fields
// after a stop was asked for (SIGTERM, SIGINT, SIGHUP), so that the picture
// the capture keeps is a whole one.
void hostFieldEnded();
// Fields run so far in this run (counting those of the programs before).
long hostFieldsElapsed();
// Fields that a run draws before its end so that its last picture is whole:
// the double buffer shows a frame one field after it is drawn, and a picture
// is two fields.
constexpr long kHostLastPictureFields = 8;
// True when the run ends within kHostLastPictureFields fields: a limit is
// near or a stop was asked for.
bool hostRunEndsSoon();
// Tests: asks for an orderly stop as SIGTERM does (but for sending it on to
// the program's other threads).
void hostRequestStop();
// Ends the run at once, captures written and status 0, when a stop was asked
// for: for a wait that a stop signal broke (EINTR), which no field end follows.
void hostEndRunIfStopped();

// Ends the program the way the console's power switch does: the run
// finishers complete their work, captures are written, then the process
// exits with `status`.
[[noreturn]] void hostPowerOff(int status);
