// Part of a test run in a forked copy of the test process: the copy may
// change what would otherwise stay with the whole process (resource limits,
// a mount in a mount namespace of its own), and when it is killed the test
// run goes on and sees how it ended.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

namespace testsupport {

struct ForkedResult {
    int status;          // the body's return value, or 128 + the signal that ended it
    std::string output;  // what the copy wrote on standard output
};

// Runs `body` in a forked copy of this process and waits for it.
ForkedResult runForked(const std::function<int()>& body);

// In a forked copy only, while it has a single thread: moves the copy into a
// mount namespace of its own (and a user namespace of its own when not run as
// root), so that what it mounts goes with it. False when the system allows
// neither.
bool enterPrivateMounts();

// In a forked copy only: mounts a tmpfs of `kilobytes` on `folder`, in a
// namespace of its own (enterPrivateMounts). False when the system allows
// neither.
bool mountPrivateTmpfs(const std::string& folder, int kilobytes);

// In a forked copy, or a child about to start a program, while it has a
// single thread: an empty file system over /proc, in a mount namespace of its
// own (enterPrivateMounts), as in a bare container. False when the system
// allows it nowhere.
bool hideProc();
// True when a program of this build can be started with /proc hidden
// (hideProc as its preparation): the system allows it, and this is no
// sanitizer build, whose runtime reads its options and makes its leak check
// through /proc.
bool programsRunWithoutProc();

// In a forked copy only, in a mount namespace of its own
// (enterPrivateMounts): mounts at `path`, a folder or a file, a file system
// that never answers: the kernel's FUSE device opened and never read, so
// that whatever opens anything there waits until the copy ends. False when
// the system allows it nowhere (no FUSE device, or one this user may not
// open or mount).
bool mountUnansweringFileSystem(const std::string& path);

// In a forked copy, or a child about to start a program: from here on the
// system refuses every new thread, as some container profiles do (clone3
// refused with EPERM, and so is a clone that would make a thread); new
// processes may still be made. False where no such filter can be set.
bool refuseNewThreads();

// In a forked copy only: root becomes an ordinary user (nobody), whom a limit
// on processes or a file's mode holds back where root goes past; anyone else
// stays who they are. False when root cannot.
bool becomeOrdinaryUser();

// In a forked copy only, while it has a single thread: forks `body` as the
// first process of a PID namespace of its own (in a user namespace of its own
// when not run as root). It keeps the /proc it had, the namespace's parent's,
// as `unshare -pf` without --mount-proc leaves it. Returns the child's
// process id as this copy knows it, or -1 when the system allows no such
// namespace.
pid_t forkInNewPidNamespace(const std::function<int()>& body);

// Waits up to `seconds` for child `pid` of this process to end: its status
// as runForked gives it, or -1 when it had not ended (it is killed then).
int waitForChild(pid_t pid, double seconds);

}  // namespace testsupport
