/*
 * Checks how console program paths map to host executables, how intercepted execution returns, and
 * how the IOP start-up calls are counted. The tests that change kernel state begin with
 * kernelPowerOn.
 */
#include "kernel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgramExecution, OnlyProgramsOfTheTableMapToExecutables) {
  struct Case {
    const char* path;
    const char* executable;  // null = refused
  };
  // Lowercase names match because the comparison ignores case; a "..\" component is refused
  // because the whole name after the prefix must equal a disc name.
  const Case kCases[] = {{"cdrom0:\\VESKAL.ELF;1", "VESKAL"},  {"cdrom0:\\VEVUD.UDU;1", "VIVUD"},
                         {"cdrom0:\\tivvery.elf;1", "TIVVERY"}, {"cdrom0:\\KLOVANE.ELF;1", "KLOVANE"},
                         {"cdrom0:\\WEXLO.ELF;1", "WEXLO"},     {"cdrom0:\\HOMVA.ELF;1", "HOMVA"},
                         {"cdrom0:\\SH.ELF;1", nullptr},        {"cdrom0:\\..\\VESKAL.ELF;1", nullptr},
                         // The table names VIVUD only by its own disc name.
                         {"cdrom0:\\VIVUD.ELF;1", nullptr},
                         {"/bin/sh", nullptr},                  {"", nullptr}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    std::string executable;
    const bool found = hostProgramForPath(c.path, executable);
    EXPECT_EQ(found, c.executable != nullptr);
    if (found) {
      // A found program resolves to the running executable's folder followed by its table name.
      EXPECT_EQ(executable, hostProgramFolder() + c.executable);
    }
  }
}

TEST(ProgramExecution, InterceptedExecutionReturnsWithTheStrings) {
  kernelPowerOn();
  // The lambda captures nothing so that it converts to a function pointer, so it reports what it
  // saw through statics.
  static std::string seenPath;
  static int seenCount;
  hostSetExecInterceptor([](const char* path, int argc, char**) {
    seenPath = path;
    seenCount = argc;
  });
  char one[] = "Veskal";
  char* args[] = {one};
  LoadExecPS2("cdrom0:\\GRAS.ELF;1", 1, args);
  EXPECT_EQ(seenPath, "cdrom0:\\GRAS.ELF;1");
  EXPECT_EQ(seenCount, 1);
  // Powering on again clears the interceptor, so a later LoadExecPS2 calls execv and does not
  // return.
  kernelPowerOn();
}

TEST(IopStartUp, RebootAndModuleLoadsSucceedAtOnce) {
  kernelPowerOn();
  EXPECT_EQ(sceSifRebootIop("cdrom0:\\MODULES\\IOPRP271.IMG;1"), 1);
  EXPECT_EQ(sceSifSyncIop(), 1);
  EXPECT_GE(sceSifLoadModule("cdrom0:\\MODULES\\MEM2MB.IRX;1", 0, nullptr), 0);
  // One load since kernelPowerOn gives a count of 1, and that load's id is 0.
  EXPECT_EQ(kernelCallCounts().moduleLoads, 1);
  EXPECT_EQ(kernelCallCounts().rebootRequests, 1);
}

}  // namespace
