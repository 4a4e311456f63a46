// Host settings and the end of a run.
//
// The console has no command line for the host's needs (argv carries the
// hand-off between programs), so host configuration comes from environment
// variables, which survive execv:
//   TAK_DISC     disc folder                 (disc.h)
//   TAK_CARDS    memory-card folder          default $XDG_DATA_HOME/tolven-arcade-keepsakes/cards
//   TAK_VIDEO    "window" or "headless"      default window when a display exists
//   TAK_PASSES   end with status 0 after this many fields
//   TAK_CAPTURE  folder receiving frame.png and sound.wav at the end
//   TAK_PADS     pad script for headless runs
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

// Re-reads the environment (tests change it between cases).
void hostReloadSettings();

// A capture writer is called once when the run ends through hostPowerOff or
// the field limit, with the capture folder (only when TAK_CAPTURE is set).
using HostCaptureWriter = void (*)(const std::string& folder);
void hostAddCaptureWriter(HostCaptureWriter writer);

// A field listener runs at the end of every displayed field (headless sound
// advances its play position there, so runs are deterministic).
using HostFieldListener = void (*)();
void hostAddFieldListener(HostFieldListener listener);

// Called once per displayed field by the vertical-sync stand-in. After
// TAK_PASSES fields it writes the captures and ends the program with status 0.
void hostFieldEnded();
long hostFieldsElapsed();

// Ends the program the way the console's power switch does: captures are
// written, then the process exits with `status`.
[[noreturn]] void hostPowerOff(int status);
