// Files the host writes beside things a player controls (a capture folder,
// a card folder): each is made new, so that a link planted at its name (to a
// file outside the folder) is replaced, never written through.
#pragma once
#include <cstdio>

struct stat;

// A new, empty file at `path`, open for reading and writing: whatever stands
// at the name (an earlier file, a symbolic or hard link, a FIFO) is removed
// first, and the file is made only where nothing is, never through a link.
// `made`, when given, receives the new file's status (its device and inode
// tell it apart from anything put at its name later). nullptr, with nothing
// made, when it cannot be.
std::FILE* hostCreateFreshFile(const char* path, struct stat* made = nullptr);

// The same where nothing stands at `path`: nothing is removed, and a name
// already taken fails it with errno EEXIST.
std::FILE* hostCreateNewFile(const char* path, struct stat* made = nullptr);
