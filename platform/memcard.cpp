#include "memcard.h"

#include "fresh_file.h"
#include "host.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPorts = 2;
constexpr int kMaxFiles = 8;
constexpr const char* kMarker = ".tak-formatted";
constexpr const char* kPartialPrefix = ".";
constexpr const char* kPartialSuffix = ".partial";

struct OpenFile {
    bool used = false;
    int port = 0;
    unsigned insertion = 0;  // card insertion the descriptor belongs to
    bool writing = false;
    std::string finalPath;
    std::string partialPath;
    std::FILE* file = nullptr;
    dev_t device = 0;  // the partial file this writer made
    ino_t inode = 0;
    long replaces = 0;  // clusters of the finished file this write replaces
    // A write or flush failed: the file never replaces the finished one, even
    // when a later flush succeeds because the C library dropped what it could
    // not write.
    bool failed = false;
};

struct Port {
    bool pulled = false;
    bool seen = false;
    unsigned insertion = 0;
    int removeAfter = -1;  // completions left before the card is pulled out
    std::string cwd = "/";
    int holdFd = -1;  // the port folder, locked while this program holds the card
};

struct Pending {
    bool active = false;
    int func = McFuncNone;
    int polls = 0;
    std::function<int()> run;
};

struct CardState {
    Port ports[kPorts];
    OpenFile files[kMaxFiles];
    Pending pending;
    int latency = 1;
    int loseCount = 0;
    int failFunc = McFuncNone;
    int failResult = 0;
    bool failArmed = false;
    std::string folderName;
};

CardState state;

bool validPort(int port) { return port >= 0 && port < kPorts; }

fs::path portFolder(int port) { return fs::path(hostCardsRoot()) / std::to_string(port); }

bool cardPresent(int port)
{
    std::error_code ec;
    return validPort(port) && !state.ports[port].pulled && fs::is_directory(portFolder(port), ec);
}

// The marker says a card was formatted. A card that holds anything (a save
// folder copied from another machine's card, say) counts as formatted too:
// an unformatted card holds nothing, and offering to format one that holds a
// save would offer to erase it.
bool cardFormatted(int port)
{
    std::error_code ec;
    const fs::path folder = portFolder(port);
    if (fs::exists(folder / kMarker, ec))
        return true;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (!n.empty() && n[0] != '.')
            return true;
    }
    return false;
}

// Card names: components without separators, not hidden, at most 31 bytes.
bool validComponent(const std::string& c)
{
    if (c.empty() || c.size() > 31 || c == "." || c == ".." || c[0] == '.')
        return false;
    return c.find_first_of("\\:") == std::string::npos;
}

// Splits a card path (absolute, or relative to the port's current directory).
bool splitCardPath(int port, const char* name, std::vector<std::string>& parts, bool allowStar)
{
    parts.clear();
    if (!name || !*name)
        return false;
    std::string path = name;
    if (path[0] != '/')
        path = state.ports[port].cwd + "/" + path;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string c = path.substr(start, slash - start);
        if (!c.empty()) {
            bool star = allowStar && c == "*" && slash == path.size();
            if (!star && !validComponent(c))
                return false;
            parts.push_back(c);
        }
        start = slash + 1;
    }
    return true;
}

fs::path hostPath(int port, const std::vector<std::string>& parts, size_t count)
{
    fs::path p = portFolder(port);
    for (size_t i = 0; i < count; ++i)
        p /= parts[i];
    return p;
}

// The card has no links: a link found on the card (a folder copied from
// someone else may hold one) is never followed, so nothing the program writes
// or reads lands outside the card's folder. The port folder itself may be a
// link, the player's choice, and is followed. What the first `count`
// components of a card path lead to: a link anywhere on the way reads as a
// link.
fs::file_type typeOnCard(int port, const std::vector<std::string>& parts, size_t count)
{
    std::error_code ec;
    fs::path p = portFolder(port);
    if (count == 0)
        return fs::status(p, ec).type();
    for (size_t i = 0; i < count; ++i) {
        p /= parts[i];
        const fs::file_type type = fs::symlink_status(p, ec).type();
        if (type == fs::file_type::symlink || i + 1 == count)
            return type;
        if (type != fs::file_type::directory)
            return fs::file_type::not_found;
    }
    return fs::file_type::not_found;
}

// What is at `p` itself, a link not followed.
fs::file_type entryType(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type();
}

// The folder that holds the file a card path names is there, as a folder.
bool parentOnCard(int port, const std::vector<std::string>& parts)
{
    return typeOnCard(port, parts, parts.size() - 1) == fs::file_type::directory;
}

fs::path partialOf(const fs::path& finalPath)
{
    std::string name = kPartialPrefix;  // appended, not added: g++ 12 warns falsely on string +
    name.append(finalPath.filename().string()).append(kPartialSuffix);
    return finalPath.parent_path() / name;
}

bool isPartialName(const std::string& n)
{
    const size_t pre = std::strlen(kPartialPrefix), suf = std::strlen(kPartialSuffix);
    return n.size() > pre + suf && n.compare(0, pre, kPartialPrefix) == 0 &&
           n.compare(n.size() - suf, suf, kPartialSuffix) == 0;
}

// The finished file a partial file belongs to.
fs::path finishedOf(const fs::path& partial)
{
    const std::string n = partial.filename().string();
    const size_t pre = std::strlen(kPartialPrefix), suf = std::strlen(kPartialSuffix);
    return partial.parent_path() / n.substr(pre, n.size() - pre - suf);
}

// A card keeps what it was told to keep through a power cut: file data and
// folder entries reach the disk before a command reports success.
bool syncFile(std::FILE* file)
{
    return std::fflush(file) == 0 && !std::ferror(file) && fsync(fileno(file)) == 0;
}

bool syncFolder(const fs::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

long clustersOf(uintmax_t bytes) { return long((bytes + McClusterBytes - 1) / McClusterBytes); }

// The descriptor writing to a partial file, or null.
const OpenFile* writerOf(const fs::path& partial)
{
    for (const OpenFile& f : state.files)
        if (f.used && f.writing && fs::path(f.partialPath) == partial)
            return &f;
    return nullptr;
}

// A card overwrites an existing file in place: while it is rewritten the
// file takes the larger of its old and its new size, not both.
long usedClusters(int port)
{
    long used = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(portFolder(port), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == kMarker)
            continue;
        const fs::file_type type = it->symlink_status(ec).type();
        if (type == fs::file_type::directory) {
            used += 1;
        } else if (type == fs::file_type::regular) {
            const long clusters = clustersOf(it->file_size(ec));
            const OpenFile* writer = writerOf(it->path());
            used += writer ? std::max(0L, clusters - writer->replaces) : clusters;
        }
    }
    return used;
}

long freeClusters(int port) { return std::max(0L, McCardClusters - usedClusters(port)); }

// The card state every path command checks first.
int checkCard(int port)
{
    if (!cardPresent(port))
        return McNoCard;
    if (!cardFormatted(port))
        return McUnformatted;
    return McOk;
}

// The card checks and the parsed path every path command starts with.
int resolveCardPath(int port, const std::string& name, std::vector<std::string>& parts)
{
    if (int c = checkCard(port); c != McOk)
        return c;
    if (!splitCardPath(port, name.c_str(), parts, false) || parts.empty())
        return McBadArgument;
    return McOk;
}

int registerCommand(int port, int func, std::function<int()> run)
{
    if (state.pending.active || !validPort(port))
        return -1;
    state.pending.active = true;
    state.pending.func = func;
    state.pending.polls = state.latency;
    state.pending.run = std::move(run);
    return 0;
}

OpenFile* fileOf(int fd)
{
    if (fd < 0 || fd >= kMaxFiles || !state.files[fd].used)
        return nullptr;
    return &state.files[fd];
}

// A descriptor outlives neither a pulled card nor a card put back.
bool fileStale(const OpenFile& f)
{
    const Port& p = state.ports[f.port];
    return p.pulled || p.insertion != f.insertion || !cardPresent(f.port);
}

void dropFile(OpenFile& f)
{
    if (f.file)
        std::fclose(f.file);
    f = OpenFile();
}

void pullCard(int port)
{
    Port& p = state.ports[port];
    p.pulled = true;
    p.seen = false;
    p.removeAfter = -1;
    // Descriptors die with the card; a partial file keeps what was written
    // and is never renamed into place.
    for (OpenFile& f : state.files)
        if (f.used && f.port == port)
            dropFile(f);
}

void countCompletion()
{
    for (int port = 0; port < kPorts; ++port) {
        Port& p = state.ports[port];
        if (p.removeAfter > 0 && --p.removeAfter == 0)
            pullCard(port);
    }
}

// The descriptor and the name still lead to one file: nobody removed or
// replaced the name since the descriptor was opened.
bool nameStillLeadsTo(int fd, const fs::path& name)
{
    struct stat opened{}, named{};
    return fstat(fd, &opened) == 0 && lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// A writer holds a lock on its partial file from its creation until the file
// is renamed or removed; the kernel drops it when the writer dies. Only a
// look at a leftover holds another program's file, for a moment. False where
// the lock is held elsewhere; a file system without locks counts as locked.
bool lockFile(int fd, bool wait)
{
    int r;
    while ((r = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB))) != 0 && errno == EINTR) {
    }
    return r == 0 || errno != EWOULDBLOCK;
}

enum class Leftover { None, Cleared, Busy, Stuck };

// A folder at a partial name is no write's own: an empty one goes, one
// holding anything steps aside whole under a free hidden name, for nothing in
// it is the card's to throw away (should the name be taken meanwhile, the
// rename replaces at most an empty folder).
bool stepAside(const fs::path& partial)
{
    if (rmdir(partial.c_str()) == 0)
        return true;
    for (int n = 1; n <= 99; ++n) {
        const fs::path aside = partial.string() + ".aside" + std::to_string(n);
        if (entryType(aside) == fs::file_type::not_found)
            return rename(partial.c_str(), aside.c_str()) == 0;
    }
    return false;
}

// Clears the card's own hidden partial name of what a writer that is gone
// left there: its partial file, a link, a FIFO, a folder (see stepAside). A
// partial file that another program is writing now (it holds the lock)
// stays: Busy. Nothing is followed through a link.
Leftover clearPartialName(const fs::path& partial)
{
    struct stat info{};
    if (lstat(partial.c_str(), &info) != 0)
        return errno == ENOENT ? Leftover::None : Leftover::Stuck;
    if (S_ISDIR(info.st_mode))
        return stepAside(partial) ? Leftover::Cleared : Leftover::Stuck;
    const int fd = S_ISREG(info.st_mode) ? open(partial.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
    if (S_ISREG(info.st_mode) && fd < 0 && errno == ENOENT)
        return Leftover::None;
    if (fd >= 0) {
        // Held while the name goes, so its writer cannot come back to it.
        const bool leftover = lockFile(fd, false) && nameStillLeadsTo(fd, partial);
        const bool removed = leftover && unlink(partial.c_str()) == 0;
        close(fd);
        return removed ? Leftover::Cleared : leftover ? Leftover::Stuck : Leftover::Busy;
    }
    // Not a regular file, or one that cannot be opened to look at its lock.
    return unlink(partial.c_str()) == 0 ? Leftover::Cleared : Leftover::Stuck;
}

// A partial file made for this write alone: a leftover at its name goes
// first, and the new file is made only where nothing is, never through a
// link. Another program writing the same file keeps its partial file, and
// this write fails (McBusy) so that its save is not spoilt.
int createPartial(const fs::path& partial, OpenFile& f)
{
    // A look at leftovers by another program can take the name between the
    // make and the lock: then the file is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Leftover leftover = clearPartialName(partial);
        if (leftover == Leftover::Busy)
            return McBusy;
        if (leftover == Leftover::Stuck)
            return McNotFound;
        struct stat info{};
        std::FILE* file = hostCreateNewFile(partial.c_str(), &info);
        if (!file && errno == EEXIST)
            continue;
        if (!file)
            return McNotFound;
        if (!lockFile(fileno(file), true) || !nameStillLeadsTo(fileno(file), partial)) {
            std::fclose(file);
            continue;
        }
        f.file = file;
        f.device = info.st_dev;
        f.inode = info.st_ino;
        return McOk;
    }
    return McBusy;
}

// Opens a finished file for reading: a regular file only, never through a
// link, and never waiting on a FIFO or a device. -1 when it cannot.
int openFinished(const fs::path& p)
{
    const int fd = open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Copies the finished file into a new partial file and rewinds it.
bool copyFinished(const fs::path& finalPath, std::FILE* to)
{
    const int fd = openFinished(finalPath);
    if (fd < 0)
        return false;
    char chunk[4096];
    bool ok = true;
    for (ssize_t n; ok && (n = read(fd, chunk, sizeof chunk)) != 0;)
        ok = n > 0 && std::fwrite(chunk, 1, size_t(n), to) == size_t(n);
    close(fd);
    return ok && std::fflush(to) == 0 && std::fseek(to, 0, SEEK_SET) == 0;
}

// The partial file at the writer's name is still the one it made: another
// program writing the same file (two programs saving to one card) may have
// replaced it, and then it is not this writer's to rename or remove.
bool partialIsOwn(const OpenFile& f)
{
    struct stat info{};
    return lstat(f.partialPath.c_str(), &info) == 0 && info.st_dev == f.device && info.st_ino == f.inode;
}

int doOpen(int port, const std::string& name, int mode)
{
    std::vector<std::string> parts;
    if (int c = resolveCardPath(port, name, parts); c != McOk)
        return c;
    std::error_code ec;
    if (!parentOnCard(port, parts))
        return McNotFound;
    fs::path finalPath = hostPath(port, parts, parts.size());
    const fs::file_type type = entryType(finalPath);
    if (type == fs::file_type::directory)
        return McBadArgument;
    // Only a regular file counts as there: a link (or anything else) found
    // at the name is no file of the card, and a write puts a file in its place.
    const bool exists = type == fs::file_type::regular;

    int fd = 0;
    while (fd < kMaxFiles && state.files[fd].used)
        ++fd;
    if (fd == kMaxFiles)
        return -7;

    OpenFile f;
    f.used = true;
    f.port = port;
    f.insertion = state.ports[port].insertion;
    f.finalPath = finalPath.string();
    f.partialPath = partialOf(finalPath).string();
    f.writing = (mode & (McWrite | McCreate)) != 0;
    if (!f.writing) {
        // A partial file never stands in for a missing one.
        const int reading = exists ? openFinished(finalPath) : -1;
        f.file = reading >= 0 ? fdopen(reading, "rb") : nullptr;
        if (reading >= 0 && !f.file)
            close(reading);
    } else {
        if (!exists && !(mode & McCreate))
            return McNotFound;
        if (exists)
            f.replaces = clustersOf(fs::file_size(finalPath, ec));
        if (const int made = createPartial(f.partialPath, f); made != McOk)
            return made;
        if (!(mode & McCreate) && !copyFinished(finalPath, f.file)) {
            unlink(f.partialPath.c_str());  // before the close ends its lock
            std::fclose(f.file);
            f.file = nullptr;
        }
    }
    if (!f.file)
        return McNotFound;
    state.files[fd] = f;
    return fd;
}

int doClose(int fd)
{
    OpenFile* f = fileOf(fd);
    if (!f)
        return McBadHandle;
    if (fileStale(*f)) {
        dropFile(*f);
        return McNoCard;
    }
    bool ok = f->writing ? !f->failed && syncFile(f->file) : true;
    // A copy of the descriptor keeps the partial file's lock until it is
    // renamed or removed.
    const int locked = f->writing ? fcntl(fileno(f->file), F_DUPFD_CLOEXEC, 0) : -1;
    ok = std::fclose(f->file) == 0 && ok;
    f->file = nullptr;
    int result = McOk;
    if (f->writing) {
        std::error_code ec;
        const bool own = partialIsOwn(*f);
        if (ok && own)
            fs::rename(f->partialPath, f->finalPath, ec);
        else if (own)
            fs::remove(f->partialPath, ec);  // the finished file stays as it was
        if (!ok || !own || ec || !syncFolder(fs::path(f->finalPath).parent_path()))
            result = McNoSpace;
    }
    if (locked >= 0)
        close(locked);
    dropFile(*f);
    return result;
}

int doRead(int fd, void* buffer, int size)
{
    OpenFile* f = fileOf(fd);
    if (!f)
        return McBadHandle;
    if (fileStale(*f))
        return McNoCard;
    if (size < 0)
        return McBadArgument;
    if (size == 0)
        return 0;
    return int(std::fread(buffer, 1, size_t(size), f->file));
}

int doWrite(int fd, const void* buffer, int size)
{
    OpenFile* f = fileOf(fd);
    if (!f)
        return McBadHandle;
    if (fileStale(*f))
        return McNoCard;
    if (!f->writing || size < 0)
        return McBadArgument;
    if (f->failed)
        return McNoSpace;
    if (size == 0)
        return 0;
    long pos = std::ftell(f->file);
    std::fseek(f->file, 0, SEEK_END);
    long end = std::ftell(f->file);
    std::fseek(f->file, pos, SEEK_SET);
    long newEnd = std::max(end, pos + long(size));
    const long before = std::max(clustersOf(uintmax_t(end)), f->replaces);
    const long after = std::max(clustersOf(uintmax_t(newEnd)), f->replaces);
    // A write the card has no room for is refused, and the file it was
    // writing is then never put in place of the previous one.
    if (after - before > freeClusters(f->port)) {
        f->failed = true;
        return McNoSpace;
    }
    const size_t written = std::fwrite(buffer, 1, size_t(size), f->file);
    if (written != size_t(size) || std::ferror(f->file))
        f->failed = true;
    return int(written);
}

int doFlush(int fd)
{
    OpenFile* f = fileOf(fd);
    if (!f)
        return McBadHandle;
    if (fileStale(*f))
        return McNoCard;
    if (std::fflush(f->file) != 0 || std::ferror(f->file))
        f->failed = true;
    return f->failed ? McNoSpace : McOk;
}

int doMkdir(int port, const std::string& name)
{
    std::vector<std::string> parts;
    if (int c = resolveCardPath(port, name, parts); c != McOk)
        return c;
    std::error_code ec;
    if (!parentOnCard(port, parts))
        return McNotFound;
    fs::path dir = hostPath(port, parts, parts.size());
    if (entryType(dir) != fs::file_type::not_found)
        return McNotFound;
    if (freeClusters(port) < 1)
        return McNoSpace;
    return fs::create_directory(dir, ec) && !ec && syncFolder(dir.parent_path()) ? McOk : McNoSpace;
}

int doChdir(int port, const std::string& name, char* oldDir)
{
    if (int c = checkCard(port); c != McOk)
        return c;
    std::vector<std::string> parts;
    if (!splitCardPath(port, name.c_str(), parts, false))
        return McBadArgument;
    if (typeOnCard(port, parts, parts.size()) != fs::file_type::directory)
        return McNotFound;
    if (oldDir) {
        std::strncpy(oldDir, state.ports[port].cwd.c_str(), 1023);
        oldDir[1023] = 0;
    }
    std::string cwd;
    for (const std::string& c : parts)
        cwd += "/" + c;
    state.ports[port].cwd = cwd.empty() ? "/" : cwd;
    return McOk;
}

void fillEntry(McDirEntry& e, const std::string& name, uint32_t size, uint16_t attr)
{
    std::memset(&e, 0, sizeof e);
    e.fileSizeByte = size;
    e.attrFile = attr;
    std::strncpy(e.entryName, name.c_str(), sizeof e.entryName - 1);
}

int doGetDir(int port, const std::string& name, int maxEntries, McDirEntry* table)
{
    if (int c = checkCard(port); c != McOk)
        return c;
    std::vector<std::string> parts;
    if (!splitCardPath(port, name.c_str(), parts, true) || parts.empty() || parts.back() != "*")
        return McBadArgument;
    std::error_code ec;
    fs::path dir = hostPath(port, parts, parts.size() - 1);
    // A folder reached through a link is there, but the card does not list it.
    const fs::file_type type = typeOnCard(port, parts, parts.size() - 1);
    if (type != fs::file_type::directory)
        return type == fs::file_type::not_found ? McNotFound : McIoError;

    struct Listed { std::string name; uint32_t size; uint16_t attr; };
    std::vector<Listed> listed;
    const uint16_t rwx = McAttrRead | McAttrWrite | McAttrExecute;
    std::vector<std::string> names;
    // A folder that cannot be read is an error, never an empty listing.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec)
        return McIoError;
    for (const std::string& n : names) {
        const fs::path p = dir / n;
        // Hidden names are the card's own: the marker and partial files. A
        // file this program is writing and has not closed shows as an
        // unclosed file, as on a card; any other partial file (one left by a
        // writer that died, or put there) never stands in for its file.
        if (n[0] == '.') {
            if (isPartialName(n) && writerOf(p) && entryType(finishedOf(p)) == fs::file_type::not_found)
                listed.push_back({finishedOf(p).filename().string(), uint32_t(fs::file_size(p, ec)),
                                  uint16_t(rwx | McAttrFile)});
            continue;
        }
        switch (entryType(p)) {
        case fs::file_type::directory:
            listed.push_back({n, 0, uint16_t(rwx | McAttrSubdir | McAttrClosed)});
            break;
        case fs::file_type::regular:
            listed.push_back({n, uint32_t(std::min<uintmax_t>(fs::file_size(p, ec), UINT32_MAX)),
                              uint16_t(rwx | McAttrFile | McAttrClosed)});
            break;
        default:
            // A link (or a FIFO, a device): an entry the card never closed,
            // with nothing in it.
            listed.push_back({n, 0, uint16_t(rwx | McAttrFile)});
            break;
        }
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
    listed.insert(listed.begin(), {{".", 0, uint16_t(rwx | McAttrSubdir | McAttrClosed)},
                                   {"..", 0, uint16_t(rwx | McAttrSubdir | McAttrClosed)}});
    int count = 0;
    for (const Listed& l : listed) {
        if (count >= maxEntries)
            break;
        fillEntry(table[count++], l.name, l.size, l.attr);
    }
    return count;
}

int doDelete(int port, const std::string& name)
{
    std::vector<std::string> parts;
    if (int c = resolveCardPath(port, name, parts); c != McOk)
        return c;
    if (!parentOnCard(port, parts))
        return McNotFound;
    std::error_code ec;
    fs::path p = hostPath(port, parts, parts.size());
    if (entryType(p) == fs::file_type::directory) {
        for (const auto& entry : fs::directory_iterator(p, ec)) {
            std::string n = entry.path().filename().string();
            if (n.empty() || n[0] != '.')
                return McNotEmpty;
        }
        fs::remove_all(p, ec);
        return ec ? McNotFound : McOk;
    }
    // A link goes itself, never what it names.
    bool finalGone = fs::remove(p, ec);
    bool partialGone = clearPartialName(partialOf(p)) == Leftover::Cleared;
    return finalGone || partialGone ? McOk : McNotFound;
}

int doRename(int port, const std::string& from, const std::string& to)
{
    if (int c = checkCard(port); c != McOk)
        return c;
    std::vector<std::string> a, b;
    if (!splitCardPath(port, from.c_str(), a, false) || !splitCardPath(port, to.c_str(), b, false) ||
        a.empty() || b.empty())
        return McBadArgument;
    std::error_code ec;
    fs::path src = hostPath(port, a, a.size());
    fs::path dst = hostPath(port, b, b.size());
    if (src.parent_path() != dst.parent_path() || entryType(dst) == fs::file_type::directory)
        return McBadArgument;
    if (typeOnCard(port, a, a.size()) != fs::file_type::regular)
        return McNotFound;
    fs::rename(src, dst, ec);
    if (ec)
        return McNotFound;
    return syncFolder(dst.parent_path()) ? McOk : McNoSpace;
}

void clearCard(int port)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(portFolder(port), ec))
        fs::remove_all(entry.path(), ec);
}

int doFormat(int port)
{
    if (!cardPresent(port))
        return McNoCard;
    clearCard(port);
    const int marker = open((portFolder(port) / kMarker).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (marker < 0)
        return McNoCard;
    close(marker);
    state.ports[port].cwd.assign(1, '/');  // a literal here trips a false -Wrestrict in g++ 12
    return McOk;
}

int doUnformat(int port)
{
    if (!cardPresent(port))
        return McNoCard;
    clearCard(port);
    state.ports[port].cwd.assign(1, '/');
    return McOk;
}

// A partial file that no writer holds is what a writer that died before its
// close left behind (the host process was killed): it is never the card's
// content, only takes space, and a card seen for the first time drops it
// (and whatever else stands at a partial name, see clearPartialName). One
// that a writer of this or another program holds stays.
void dropLeftoverPartials(int port)
{
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (auto it = fs::recursive_directory_iterator(portFolder(port), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (isPartialName(p.filename().string()) && !writerOf(p))
            leftovers.push_back(p);
    }
    for (const fs::path& p : leftovers)
        clearPartialName(p);
}

int infoResult(int port, int* type, int* freeCount, int* format)
{
    if (!cardPresent(port))
        return McNoCard;
    if (!state.ports[port].seen)
        dropLeftoverPartials(port);
    bool formatted = cardFormatted(port);
    if (type)
        *type = 2;
    if (freeCount)
        *freeCount = formatted ? int(freeClusters(port)) : 0;
    if (format)
        *format = formatted ? 1 : 0;
    Port& p = state.ports[port];
    if (p.seen)
        return McOk;
    p.seen = true;
    return formatted ? McNewFormattedCard : McUnformatted;
}

int portOfFile(int fd)
{
    OpenFile* f = fileOf(fd);
    return f ? f->port : 0;
}

}  // namespace

int sceMcInit()
{
    return 0;
}

int sceMcGetInfo(int port, int slot, int* type, int* freeCount, int* format)
{
    if (slot != 0)
        return -1;
    return registerCommand(port, McFuncGetInfo,
                           [=] { return infoResult(port, type, freeCount, format); });
}

int sceMcOpen(int port, int slot, const char* name, int mode)
{
    if (slot != 0 || !name)
        return -1;
    std::string n = name;
    return registerCommand(port, McFuncOpen, [=] { return doOpen(port, n, mode); });
}

int sceMcClose(int fd)
{
    return registerCommand(portOfFile(fd), McFuncClose, [=] { return doClose(fd); });
}

int sceMcRead(int fd, void* buffer, int size)
{
    return registerCommand(portOfFile(fd), McFuncRead, [=] { return doRead(fd, buffer, size); });
}

int sceMcWrite(int fd, const void* buffer, int size)
{
    return registerCommand(portOfFile(fd), McFuncWrite, [=] { return doWrite(fd, buffer, size); });
}

int sceMcFlush(int fd)
{
    return registerCommand(portOfFile(fd), McFuncFlush, [=] { return doFlush(fd); });
}

int sceMcMkdir(int port, int slot, const char* name)
{
    if (slot != 0 || !name)
        return -1;
    std::string n = name;
    return registerCommand(port, McFuncMkdir, [=] { return doMkdir(port, n); });
}

int sceMcChdir(int port, int slot, const char* newDir, char* oldDir)
{
    if (slot != 0 || !newDir)
        return -1;
    std::string n = newDir;
    return registerCommand(port, McFuncChdir, [=] { return doChdir(port, n, oldDir); });
}

int sceMcGetDir(int port, int slot, const char* name, unsigned, int maxEntries, McDirEntry* table)
{
    if (slot != 0 || !name || !table || maxEntries < 0)
        return -1;
    std::string n = name;
    return registerCommand(port, McFuncGetDir,
                           [=] { return doGetDir(port, n, maxEntries, table); });
}

int sceMcDelete(int port, int slot, const char* name)
{
    if (slot != 0 || !name)
        return -1;
    std::string n = name;
    return registerCommand(port, McFuncDelete, [=] { return doDelete(port, n); });
}

int sceMcRename(int port, int slot, const char* oldName, const char* newName)
{
    if (slot != 0 || !oldName || !newName)
        return -1;
    std::string a = oldName, b = newName;
    return registerCommand(port, McFuncRename, [=] { return doRename(port, a, b); });
}

int sceMcFormat(int port, int slot)
{
    if (slot != 0)
        return -1;
    return registerCommand(port, McFuncFormat, [=] { return doFormat(port); });
}

int sceMcUnformat(int port, int slot)
{
    if (slot != 0)
        return -1;
    return registerCommand(port, McFuncUnformat, [=] { return doUnformat(port); });
}

int sceMcSync(int mode, int* command, int* result)
{
    Pending& p = state.pending;
    if (!p.active)
        return -1;
    if (state.loseCount > 0) {
        --state.loseCount;
        p = Pending();
        return -1;
    }
    if (mode != 0 && p.polls > 0) {
        --p.polls;
        return 0;
    }
    int func = p.func;
    int r;
    if (state.failArmed && (state.failFunc == McFuncAny || state.failFunc == func)) {
        state.failArmed = false;
        r = state.failResult;
    } else {
        r = p.run();
    }
    p = Pending();
    if (command)
        *command = func;
    if (result)
        *result = r;
    countCompletion();
    return 1;
}

int hostCardHold(int port)
{
    if (!cardPresent(port))
        return McNoCard;
    Port& p = state.ports[port];
    if (p.holdFd >= 0)
        return McOk;
    const fs::path folder = portFolder(port);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return McNoCard;
    // The port folder may be a link, followed: the hold is on the folder it
    // leads to, and only while it still leads there.
    struct stat held{}, named{};
    if (!lockFile(fd, false) || fstat(fd, &held) != 0 || stat(folder.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        close(fd);
        return McBusy;
    }
    p.holdFd = fd;
    return McOk;
}

void hostCardRelease(int port)
{
    if (!validPort(port) || state.ports[port].holdFd < 0)
        return;
    close(state.ports[port].holdFd);
    state.ports[port].holdFd = -1;
}

void hostCardReset()
{
    for (OpenFile& f : state.files)
        dropFile(f);
    for (int port = 0; port < kPorts; ++port)
        hostCardRelease(port);
    for (Port& p : state.ports)
        p = Port();
    state.pending = Pending();
    state.latency = 1;
    state.loseCount = 0;
    state.failArmed = false;
    state.failFunc = McFuncNone;
    state.failResult = 0;
}

void hostCardSetLatency(int polls) { state.latency = std::max(0, polls); }

void hostCardLoseCommands(int count) { state.loseCount = std::max(0, count); }

void hostCardFailNext(int func, int result)
{
    state.failArmed = true;
    state.failFunc = func;
    state.failResult = result;
}

void hostCardRemoveAfter(int port, int completions)
{
    if (!validPort(port))
        return;
    if (completions <= 0)
        pullCard(port);
    else
        state.ports[port].removeAfter = completions;
}

void hostCardRemove(int port) { hostCardRemoveAfter(port, 0); }

void hostCardInsert(int port)
{
    if (!validPort(port))
        return;
    Port& p = state.ports[port];
    p.pulled = false;
    p.seen = false;
    p.removeAfter = -1;
    p.cwd.assign(1, '/');
    ++p.insertion;
}

const char* hostCardFolder(int port)
{
    state.folderName = portFolder(port).string();
    return state.folderName.c_str();
}
