// Builds a disc folder: the files and folders a program finds on its disc.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class ArchiveWriter;

// A Unix socket file at `target`, which no one can open (std::runtime_error
// when it cannot be made).
void makeSocket(const std::filesystem::path& target);

// Disc entries that the file layer refuses to open: what is not a regular
// file, and (sparse) files too large for its signed 32-bit sizes.
enum class Unreadable { Folder, Fifo, Socket, LinkToDevZero, LinkToDevNull, Sparse2GiB, Sparse4GiB };
struct UnreadableEntry {
    Unreadable kind;
    const char* what;
    const char* reason;  // how the refusal line ends
};
extern const UnreadableEntry kUnreadableEntries[7];

class DiscBuilder {
public:
    // Creates the folder (and its parents) when missing.
    explicit DiscBuilder(std::filesystem::path root);
    virtual ~DiscBuilder() = default;
    DiscBuilder(const DiscBuilder&) = delete;
    DiscBuilder& operator=(const DiscBuilder&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // `relative` uses '/' between components, e.g. "ICONS" or "DATA/MAIN.SR".
    void folder(const std::string& relative);
    void file(const std::string& relative, const std::vector<uint8_t>& bytes);
    // Writes the archive as DATA/<NAME> with the name upper-cased, as the
    // disc stores it.
    void archive(const std::string& name, const ArchiveWriter& writer);
    void archive(const std::string& name, const std::vector<uint8_t>& bytes);
    // Puts the unreadable entry at `relative`, in place of what was there.
    void unreadable(const std::string& relative, Unreadable kind);
    // A file of `bytes` zeros that takes no room on the host's disc.
    void sparseFile(const std::string& relative, uint64_t bytes);

private:
    std::filesystem::path root_;
};

// Fixture file content: byte i differs from its neighbours and from the byte
// at the same place in other 2048-byte sectors and in other seeds' patterns.
std::vector<uint8_t> patternBytes(size_t size, uint8_t seed);

// The bytes of a file (a capture, a save); empty when it cannot be read.
std::vector<uint8_t> fileBytes(const std::filesystem::path& path);

// Every file under `folder` (its path relative to the folder) with its bytes,
// and every folder with none: to tell that nothing was written there.
std::map<std::string, std::vector<uint8_t>> folderContents(const std::filesystem::path& folder);

// A disc in a fresh temporary folder, removed with everything in it when the
// object goes away.
class TempDisc : public DiscBuilder {
public:
    TempDisc();
    ~TempDisc() override;
    // The folder as a string, for hostSetDiscRoot.
    std::string path() const { return root().string(); }
};

}  // namespace testsupport
