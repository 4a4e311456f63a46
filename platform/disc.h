// Disc stand-in: the console's disc is a folder on the host.
#pragma once
#include <cstdint>
#include <string>

// The disc folder: TAK_DISC, else the demo disc built beside the executables.
const std::string& hostDiscRoot();
// Overrides the disc folder (tests, tools).
void hostSetDiscRoot(const std::string& folder);
// One line saying which disc folder is in use, and when it is missing or
// empty, that it is and that TAK_DISC names the disc folder.
std::string hostDescribeDisc();

// Maps a console path ("cdrom0:\A\B.C;1", "\A\B.C", "A/B.C") to an existing
// host file or folder under the disc folder. Each component matches
// case-insensitively and the ";1" version suffix is dropped. A path that would
// leave the disc folder ("..", "." components, empty names) is refused like a
// missing file. Returns false when nothing matches.
bool hostDiscPath(const char* consolePath, std::string& hostPath);

// Opens a host file of the disc folder for reading: only a regular file, or a
// link to one. It is opened without blocking (a FIFO would wait for a writer)
// and then checked, so a name swapped after a look cannot stall the program.
// Returns the descriptor, blocking again, with the file's size in `size`; or
// -ENODEV for anything but a regular file, or another negative errno.
int hostOpenDiscFile(const std::string& hostPath, uint64_t& size);
