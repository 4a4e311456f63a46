// The case-file reader of the interpreters' runners: plain and compressed
// files read alike, blank lines skipped with line numbers kept, a line that
// is not JSON and a damaged compressed file each reported.
#include "casefile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "test_folder.h"

namespace {

namespace fs = std::filesystem;

class CaseFileTest : public ::testing::Test {
protected:
    fs::path plain(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    fs::path compressed(const std::string& name, const std::string& text, size_t keepBytes = std::string::npos)
    {
        const fs::path whole = folder / (name + ".whole");
        gzFile f = gzopen(whole.c_str(), "wb9");
        gzwrite(f, text.data(), unsigned(text.size()));
        gzclose(f);
        std::ifstream in(whole, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        fs::remove(whole);
        std::ofstream(folder / name, std::ios::binary) << bytes.substr(0, keepBytes);
        return folder / name;
    }

    // "number:pc" for every case line, "number:!" for a line that is not JSON,
    // then "error" when the file ended with a read error.
    static std::vector<std::string> readAll(const fs::path& file)
    {
        std::vector<std::string> seen;
        casefile::CaseReader reader(file);
        casefile::CaseLine line;
        while (reader.next(line)) {
            long long pc = -1;
            if (line.error.empty())
                casefile::integer(line.value["initial"].value_unsafe(), "pc", pc);
            seen.push_back(std::to_string(line.number) + ":" + (line.error.empty() ? std::to_string(pc) : "!"));
        }
        if (!reader.readError().empty())
            seen.push_back("error");
        return seen;
    }

    testsupport::TestFolder folder;
};

TEST_F(CaseFileTest, PlainAndCompressedFilesReadAlike)
{
    // A long line crosses the reader's chunk boundary; the last line has no
    // line break.
    const std::string longName(100000, 'x');
    const std::string text = "{\"initial\":{\"pc\":1}}\n\n  \r\n{\"name\":\"" + longName +
                             "\",\"initial\":{\"pc\":65535}}\n{\"initial\":{\"pc\":2}}";
    const std::vector<std::string> expected = {"1:1", "4:65535", "5:2"};
    EXPECT_EQ(readAll(plain("A.json", text)), expected);
    EXPECT_EQ(readAll(compressed("A.json.gz", text)), expected);
}

TEST_F(CaseFileTest, BadLinesAndDamagedFilesAreReported)
{
    struct Case {
        const char* what;
        fs::path file;
        std::vector<std::string> expected;
    };
    const std::string twoLines = "{\"initial\":{\"pc\":7}}\n{\"initial\":{\"pc\":8}}\n";
    const Case cases[] = {
        {"not JSON, then a case", plain("B.json", "{\"initial\":\n[1,2]\n{\"initial\":{\"pc\":3}}\n"),
         {"1:!", "2:!", "3:3"}},
        {"cut short", compressed("C.json.gz", twoLines, 20), {"error"}},
        {"missing", folder / "none.json.gz", {"error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readAll(c.file), c.expected);
    }
    EXPECT_FALSE(casefile::CaseReader(folder / "none.json.gz").opened());
}

TEST_F(CaseFileTest, ListsCaseFilesByNameWithTheirStems)
{
    plain("cb 46.json", "");
    compressed("00.json.gz", "");
    plain("LICENSE", "");
    plain("notes.json.txt", "");
    const std::vector<fs::path> files = casefile::listCaseFiles(folder);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(casefile::caseFileStem(files[0]), "00");
    EXPECT_EQ(casefile::caseFileStem(files[1]), "cb 46");
    EXPECT_TRUE(casefile::listCaseFiles(folder / "missing").empty());
}

}  // namespace
