/*
 * Maps a name to a per-process path under the system temporary folder; keptFile makes the running
 * test's folder, which a TestFolder without `what` wipes when it is built.
 */
#include "test_folder.h"

#include <unistd.h>

namespace testsupport {

std::filesystem::path processTempPath(const std::string& name)
{
    std::string safe = name;
    // For example, "A.b/1" becomes "A.b_1".
    for (char& c : safe)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            c = '_';
    return std::filesystem::temp_directory_path() / ("tak-" + safe + "-" + std::to_string(::getpid()));
}

std::filesystem::path keptFile(const std::string& name)
{
    const std::filesystem::path folder = processTempPath(currentTestName());
    std::filesystem::create_directories(folder);
    return folder / name;
}

}  // namespace testsupport
