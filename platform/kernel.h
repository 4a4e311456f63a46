// EE kernel and SIF stand-ins: program execution with arguments, cache flush,
// interrupt control, the SIF RPC and command layers, IOP reboot and module
// loading.
//
// Program execution: "cdrom0:\NAME.ELF;1" runs the executable NAME from the
// folder of the running executable with execv (never a shell). Only the
// programs of the set and the three programs outside it that the program table
// names are accepted; "cdrom0:\VEVUD.UDU;1" is VIVUD's own program. The new
// program gets the console path as its argument 0 and `args` after it. A path
// that names no program, or an exec that fails, prints one line and ends the
// program with status 1 (the line shows a path's bytes outside printable
// ASCII as \xNN and cuts a long path short). The run carries on in the new program (host.h:
// hostHandOverRun).
//
// On the host the IOP reboot and every module load succeed at once; no
// MODULES folder is needed.
#pragma once
#include <string>
#include <vector>

// Executes another program; does not return (see hostSetExecInterceptor).
void LoadExecPS2(const char* path, int argc, char** args);

// The host executable a console program path runs; false when the path names
// no program of the set.
bool hostProgramForPath(const char* consolePath, std::string& executable);
// Folder holding the running executable (with a trailing '/'), worked out
// from the path the program was started by, whatever the current folder and
// with or without /proc. The first call (hostBeginRun's) fixes it for the run.
const std::string& hostProgramFolder();

// Tests intercept program execution: while an interceptor is set,
// LoadExecPS2 calls it instead of execv and then returns to its caller.
using HostExecInterceptor = void (*)(const char* path, int argc, char** args);
void hostSetExecInterceptor(HostExecInterceptor interceptor);

void FlushCache(int mode);
int DI();
int EI();

void sceSifInitRpc(int mode);
void sceSifExitCmd();
// Returns 1 when the reboot request was accepted.
int sceSifRebootIop(const char* image);
// Returns 1 once the IOP reports the reboot complete.
int sceSifSyncIop();
// Returns a module id >= 0, or a negative error.
int sceSifLoadModule(const char* path, int argumentBytes, const char* arguments);

// Counts of the calls above since power-on, for tests of the start-up order.
struct KernelCallCounts {
  int rebootRequests;
  int moduleLoads;
  int rpcInits;
  int exitCmds;
};
const KernelCallCounts& kernelCallCounts();
// The image of the last IOP reboot and the modules loaded since power-on, in
// order, for tests of the start-up sequence.
const std::string& kernelRebootImage();
const std::vector<std::string>& kernelLoadedModules();
void kernelPowerOn();
