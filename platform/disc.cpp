/*
 * Maps console paths to files under a host folder that stands for the disc; the folder comes from
 * TAK_DISC or lies beside the program folder. A path is first split into components, refusing ".",
 * ".." and colons after the device prefix. Each component is then looked up case-insensitively in
 * the folder reached so far. Files are opened without blocking, checked to be regular and switched
 * back to blocking.
 */
#include "disc.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "kernel.h"

namespace {

std::string& discRoot()
{
    // Empty means no folder chosen yet: hostDiscRoot fills it on first use, and setting an empty
    // folder makes the next call choose the default again.
    static std::string root;
    return root;
}

std::string defaultDiscRoot()
{
    if (const char* env = std::getenv("TAK_DISC"); env && *env)
        return env;
    return hostProgramFolder() + "../demo-disc";
}

// Splits a console path into its components; false when one is unsafe.
bool splitConsolePath(const char* path, std::vector<std::string>& parts)
{
    // The device prefix is skipped only at the very start; a colon anywhere later refuses the
    // path.
    if (std::strncmp(path, "cdrom0:", 7) == 0)
        path += 7;
    std::string current;
    // Empty components from a leading or doubled separator are skipped. "." and ".." refuse the
    // whole path, so "cdrom0:\DATA\..\VESKAL" fails as soon as ".." ends.
    auto flush = [&]() {
        if (current.empty())
            return true;
        if (current == "." || current == "..")
            return false;
        parts.push_back(current);
        current.clear();
        return true;
    };
    for (const char* p = path; *p; ++p) {
        char c = *p;
        if (c == '\\' || c == '/') {
            if (!flush())
                return false;
        } else if (c == ';') {
            // Everything from ';' on is ignored: "MAIN.SR;1" gives "MAIN.SR".
            break;  // version suffix
        } else if (c == ':') {
            return false;
        } else {
            current.push_back(c);
        }
    }
    // A path with no components, such as "cdrom0:\", is refused.
    return flush() && !parts.empty();
}

// Returns the first entry in listing order that matches case-insensitively, with the spelling
// found on disk. If two entries differ only in case, the listing order decides which one is taken.
bool findEntry(const std::string& dir, const std::string& name, std::string& found)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return false;
    bool ok = false;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

}  // namespace

const std::string& hostDiscRoot()
{
    if (discRoot().empty())
        discRoot() = defaultDiscRoot();
    return discRoot();
}

void hostSetDiscRoot(const std::string& folder)
{
    discRoot() = folder;
}

std::string hostDescribeDisc()
{
    std::error_code ec;
    // Normalising shows the folder without ".." steps. Errors go to ec, and a folder that cannot
    // be checked is reported as missing.
    const std::string folder = std::filesystem::path(hostDiscRoot()).lexically_normal().string();
    if (!std::filesystem::is_directory(folder, ec))
        return "Disc: folder " + folder + " is missing; set TAK_DISC to a disc folder";
    if (std::filesystem::is_empty(folder, ec))
        return "Disc: folder " + folder + " is empty; set TAK_DISC to a disc folder";
    return "Disc: folder " + folder;
}

bool hostDiscPath(const char* consolePath, std::string& hostPath)
{
    std::vector<std::string> parts;
    if (!consolePath || !splitConsolePath(consolePath, parts))
        return false;
    // Each component is looked up under the spelling already found, so the result uses the names
    // on disk. hostPath is written only on success.
    std::string path = hostDiscRoot();
    for (const std::string& part : parts) {
        std::string entry;
        if (!findEntry(path, part, entry))
            return false;
        path += '/';
        path += entry;
    }
    hostPath = path;
    return true;
}

int hostOpenDiscFile(const std::string& hostPath, uint64_t& size)
{
    struct stat st;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A socket cannot be opened at all (ENXIO): it is no regular file either.
        const int why = errno;
        return stat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? -ENODEV : -why;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -ENODEV;
    }
    // Reads on the returned descriptor block again.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    size = uint64_t(st.st_size);
    return fd;
}
