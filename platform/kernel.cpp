#include "kernel.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host.h"

namespace {
HostExecInterceptor execInterceptor = nullptr;
KernelCallCounts counts;
std::string rebootImage;
std::vector<std::string> loadedModules;

// Disc program name -> host executable. VEVUD.UDU is VIVUD's own program.
struct ProgramName {
  const char* discName;
  const char* executable;
};
constexpr ProgramName kPrograms[] = {
    {"VESKAL.ELF", "VESKAL"},   {"VEVUD.UDU", "VIVUD"},
    {"TIVVERY.ELF", "TIVVERY"}, {"GRAS.ELF", "GRAS"},     {"HEXW.ELF", "HEXW"},
    {"HOLMG.ELF", "HOLMG"},     {"WUDDLE.ELF", "WUDDLE"}, {"GLEDDO.ELF", "GLEDDO"},
    {"ZOFF.ELF", "ZOFF"},       {"CRUNDEL.ELF", "CRUNDEL"}, {"VORQS.ELF", "VORQS"},
    {"WEXLO.ELF", "WEXLO"},     {"HOMVA.ELF", "HOMVA"},   {"KLOVANE.ELF", "KLOVANE"}};

// `text` as one printable line: bytes outside printable ASCII become \xNN,
// and a text longer than `limit` bytes ends in "..." (a path handed over by
// another program is outside input).
std::string printable(const char* text, size_t limit = 160) {
  std::string line;
  size_t n = 0;
  for (; text[n] != '\0' && n < limit; ++n) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    if (c >= 0x20 && c < 0x7F) {
      line += char(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      line += escaped;
    }
  }
  if (text[n] != '\0') line += "...";
  return line;
}

bool sameIgnoringCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The folder of `path` (up to its last '/'), or "./".
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}
}  // namespace

// The path the program was started by, as the kernel hands it over (whatever
// argv says), with its links resolved against the current folder: it needs
// no /proc. Where that path leads nowhere any more (/dev/fd/N of fexecve, a
// file removed since), /proc/self/exe; where neither serves, the path as it
// stands, made whole against the current folder.
const std::string& hostProgramFolder() {
  static const std::string folder = [] {
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    char resolved[PATH_MAX];
    if (started != nullptr && realpath(started, resolved) != nullptr) return folderOf(resolved);
    const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (n > 0) return folderOf(std::string(resolved, static_cast<size_t>(n)));
    if (started == nullptr) return std::string("./");
    std::string path = started;
    if (!path.empty() && path.front() != '/' && getcwd(resolved, sizeof resolved) != nullptr)
      path = std::string(resolved) + "/" + path;
    return folderOf(path);
  }();
  return folder;
}

bool hostProgramForPath(const char* consolePath, std::string& executable) {
  if (consolePath == nullptr) return false;
  const char* name = consolePath;
  if (std::strncmp(name, "cdrom0:", 7) == 0) name += 7;
  if (*name == '\\' || *name == '/') ++name;
  size_t length = std::strlen(name);
  if (length >= 2 && std::strcmp(name + length - 2, ";1") == 0) length -= 2;
  for (const ProgramName& program : kPrograms) {
    if (std::strlen(program.discName) == length && sameIgnoringCase(name, program.discName, length)) {
      executable = hostProgramFolder() + program.executable;
      return true;
    }
  }
  return false;
}

void hostSetExecInterceptor(HostExecInterceptor interceptor) { execInterceptor = interceptor; }

void LoadExecPS2(const char* path, int argc, char** args) {
  if (execInterceptor != nullptr) {
    execInterceptor(path, argc, args);
    return;
  }
  std::string executable;
  if (!hostProgramForPath(path, executable)) {
    std::printf("LoadExecPS2: no program for %s\n", path ? printable(path).c_str() : "(null)");
    std::fflush(stdout);
    std::_Exit(1);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path));
  for (int i = 0; i < argc; ++i) argv.push_back(args[i]);
  argv.push_back(nullptr);
  hostHandOverRun();
  execv(executable.c_str(), argv.data());
  const int cause = errno;  // before a stop waiting at the execv comes in
  hostHandOverFailed();
  std::printf("LoadExecPS2: cannot execute %s: %s\n", executable.c_str(), std::strerror(cause));
  std::fflush(stdout);
  std::_Exit(1);
}

void FlushCache(int) {}
int DI() { return 1; }
int EI() { return 1; }

void sceSifInitRpc(int) { ++counts.rpcInits; }
void sceSifExitCmd() { ++counts.exitCmds; }
int sceSifRebootIop(const char* image) {
  ++counts.rebootRequests;
  rebootImage = image != nullptr ? image : "";
  return 1;
}
int sceSifSyncIop() { return 1; }
int sceSifLoadModule(const char* path, int, const char*) {
  loadedModules.emplace_back(path != nullptr ? path : "");
  return counts.moduleLoads++;
}

const KernelCallCounts& kernelCallCounts() { return counts; }
const std::string& kernelRebootImage() { return rebootImage; }
const std::vector<std::string>& kernelLoadedModules() { return loadedModules; }
void kernelPowerOn() {
  counts = KernelCallCounts{};
  rebootImage.clear();
  loadedModules.clear();
  execInterceptor = nullptr;
}
