// Folders for what tests write. Every test writes into a folder of its own
// under the system's temporary folder, named after the test and the process,
// so that two copies of the suite (or two test programs of one build) never
// share a path; the folder goes when its test has passed and stays, for a
// look, when it failed (or always, while TAK_KEEP_CAPTURES is set).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// <temporary folder>/tak-<name>-<process id>, `name` with every character
// but letters, digits, '.', '-' and '_' turned into '_'. Nothing is made.
std::filesystem::path processTempPath(const std::string& name);

// The running GoogleTest case's name as "<suite>.<test>" ("" outside a case).
inline std::string currentTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() : std::string();
}

// Where the running test keeps `name` for a look (a picture that differs
// from its recorded hash): in the test's own folder, made now and left in
// place.
std::filesystem::path keptFile(const std::string& name);

// A fresh, empty folder for the running test (`what` tells apart several
// folders of one test); removed at the end unless the test has failed.
class TestFolder {
public:
    explicit TestFolder(const std::string& what = "")
        : path_(processTempPath(currentTestName() + (what.empty() ? "" : "-" + what)))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder()
    {
        std::error_code ignored;
        if (!::testing::Test::HasFailure() && !std::getenv("TAK_KEEP_CAPTURES"))
            std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
