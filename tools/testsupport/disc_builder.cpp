/*
 * Builds disc folders on the host for tests: DiscBuilder writes files and folders under its root,
 * making missing parent folders first, stores archives under DATA with upper-cased names and puts
 * in entries the file layer refuses, while free helpers make fixture bytes and read files and
 * folders back. TempDisc gives the builder a freshly made folder with a random name under the
 * temporary directory, and removes it with everything in it when destroyed.
 */
#include "disc_builder.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#include "archive_writer.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Only ASCII a to z change; every other byte, UTF-8 sequences included, is kept as it is.
std::string upperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

fs::path freshTempFolder()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    // create_directory returns false when the name already exists, so a clash draws a new random
    // number; after 100 clashes the folder is given up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("tak-disc-" + std::to_string(random()));
        if (fs::create_directory(candidate))
            return candidate;
    }
    throw std::runtime_error("no free temporary disc folder");
}

}  // namespace

// A socket's name holds some hundred bytes, less than a test folder's path
// may take, so it is bound by its name alone from inside its folder.
void makeSocket(const fs::path& target)
{
    const std::string name = target.filename().string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    // The current folder is kept open so that fchdir can return to it whether or not the chdir or
    // bind succeeded.
    const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    // The && chain stops at the first failure: a name too long for sun_path is refused before any
    // chdir, and bind runs only inside the target's parent folder, where the bare name resolves.
    const bool made = here >= 0 && s >= 0 && name.size() < sizeof address.sun_path &&
                      chdir(target.parent_path().c_str()) == 0 &&
                      bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const bool back = here >= 0 && fchdir(here) == 0;
    for (int fd : {s, here})
        if (fd >= 0)
            close(fd);
    if (!made || !back)
        throw std::runtime_error("cannot make the socket " + target.string());
}

const UnreadableEntry kUnreadableEntries[7] = {
    {Unreadable::Folder, "a folder", " (not a regular file)"},
    {Unreadable::Fifo, "a FIFO", " (not a regular file)"},
    {Unreadable::Socket, "a socket", " (not a regular file)"},
    {Unreadable::LinkToDevZero, "a link to /dev/zero", " (not a regular file)"},
    {Unreadable::LinkToDevNull, "a link to /dev/null", " (not a regular file)"},
    {Unreadable::Sparse2GiB, "2 GiB", " (too large for the file layer)"},
    {Unreadable::Sparse4GiB, "4 GiB", " (too large for the file layer)"},
};

DiscBuilder::DiscBuilder(fs::path root) : root_(std::move(root))
{
    fs::create_directories(root_);
}

void DiscBuilder::folder(const std::string& relative)
{
    fs::create_directories(root_ / relative);
}

void DiscBuilder::file(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    fs::path target = root_ / relative;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + target.string());
}

void DiscBuilder::archive(const std::string& name, const ArchiveWriter& writer)
{
    archive(name, writer.build());
}

void DiscBuilder::archive(const std::string& name, const std::vector<uint8_t>& bytes)
{
    file("DATA/" + upperCase(name), bytes);
}

void DiscBuilder::unreadable(const std::string& relative, Unreadable kind)
{
    fs::path target = root_ / relative;
    fs::create_directories(target.parent_path());
    // Clearing the path first lets each kind be made fresh over a file, folder or link left by an
    // earlier call.
    fs::remove_all(target);
    switch (kind) {
    case Unreadable::Folder: fs::create_directory(target); break;
    case Unreadable::Fifo:
        if (mkfifo(target.c_str(), 0644) != 0)
            throw std::runtime_error("cannot make the FIFO " + target.string());
        break;
    case Unreadable::Socket: makeSocket(target); break;
    case Unreadable::LinkToDevZero: fs::create_symlink("/dev/zero", target); break;
    case Unreadable::LinkToDevNull: fs::create_symlink("/dev/null", target); break;
    // 2^31 bytes is one past the largest signed 32-bit value; 2^32 has all of its low 32 bits
    // zero.
    case Unreadable::Sparse2GiB: sparseFile(relative, uint64_t(1) << 31); break;
    case Unreadable::Sparse4GiB: sparseFile(relative, uint64_t(1) << 32); break;
    }
}

void DiscBuilder::sparseFile(const std::string& relative, uint64_t bytes)
{
    fs::remove(root_ / relative);  // a link's target stays as it is
    file(relative, {});
    // Growing an empty file with resize_file leaves a hole, so the size is set without writing the
    // zeros.
    fs::resize_file(root_ / relative, bytes);
}

std::vector<uint8_t> patternBytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + i / 2048 * 31 + seed);
    return bytes;
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, std::vector<uint8_t>> folderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::vector<uint8_t>> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        // Folders, and any entry that is not a regular file, map to an empty vector, just as an
        // empty file does.
        contents[relative] = entry.is_regular_file() ? fileBytes(entry.path()) : std::vector<uint8_t>{};
    }
    return contents;
}

TempDisc::TempDisc() : DiscBuilder(freshTempFolder()) {}

TempDisc::~TempDisc()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(root(), ignored);
}

}  // namespace testsupport
