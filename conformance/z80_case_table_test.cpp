// Tests of the case runner's exclusion table.
#include "z80_case_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Wraps exclusionCovers for the real table rows and fails the test if any row reports a read error
// for the given stem.
bool covers(const CaseExclusion& row, const char* stem) {
    std::string error;
    bool result = exclusionCovers(row, stem, error);
    EXPECT_EQ(error, "") << stem;
    return result;
}

// stem() is applied twice so "cb 46.json.gz" becomes "cb 46". A missing folder sets ec and leaves
// the list empty, which the next test rejects.
std::vector<std::string> caseStems() {
    std::vector<std::string> stems;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::string(TAK_TESTDATA) + "/z80", ec))
        if (e.path().extension() == ".gz") stems.push_back(e.path().stem().stem().string());
    return stems;
}

// Each row must parse against every stem, carry a reason longer than ten characters and cover at
// least one existing case file, so no row sits in the table without effect.
TEST(Z80CaseTable, EveryRowIsReadableHasAReasonAndCoversACaseFile) {
    std::vector<std::string> stems = caseStems();
    ASSERT_FALSE(stems.empty());
    for (size_t i = 0; i < kCaseExclusionCount; ++i) {
        const CaseExclusion& row = kCaseExclusions[i];
        SCOPED_TRACE(row.reason);
        EXPECT_GT(std::string(row.reason).size(), 10u);
        bool any = false;
        for (const std::string& stem : stems) {
            std::string error;
            any |= exclusionCovers(row, stem, error);
            ASSERT_EQ(error, "");
        }
        EXPECT_TRUE(any);
    }
}

TEST(Z80CaseTable, RowsCoverExactlyTheirFiles) {
    struct Expect {
        const char* stem;
        const char* reasonStart;
        bool covered;
    };
    const Expect cases[] = {
        {"cb 46", "BIT leaves", true},
        {"cb 86", "BIT leaves", false},
        {"dd cb __ 46", "BIT leaves", true},
        {"fd cb __ 7e", "BIT leaves", true},
        {"dd cb __ 47", "DD/FD CB with a register", true},
        {"dd cb __ 06", "DD/FD CB with a register", false},
        {"fd cb __ fc", "DD/FD CB with a register", true},
        {"76", "HALT", true},
        {"dd 76", "HALT", true},
        {"ed 76", "HALT", false},
        {"ed b0", "LDIR and LDDR", true},
        {"ed b1", "LDIR and LDDR", false},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.stem);
        bool any = false;
        // Rows are chosen by the start of their reason, so both "BIT leaves" rows are tried. "cb
        // 86" is covered by neither, since 0x86 lies outside 40-7f and "cb" matches no "dd cb __"
        // prefix.
        for (size_t i = 0; i < kCaseExclusionCount; ++i)
            if (std::string(kCaseExclusions[i].reason).rfind(e.reasonStart, 0) == 0)
                any |= covers(kCaseExclusions[i], e.stem);
        EXPECT_EQ(any, e.covered);
    }
}

// Each row is malformed in a different token form, and "cb 46" reaches the bad part of each; the
// pattern row only fails at its last character, because 0x46 matches the first seven.
TEST(Z80CaseTable, BadRowsAreReported) {
    const CaseExclusion bad[] = {
        {"cb", "4g", 0, 0xFF, 0xFF, CaseCondition::Always, "a byte that is not hex"},
        {"cb", "01---11x", 0, 0xFF, 0xFF, CaseCondition::Always, "a pattern with a bad character"},
        {"cb", "40-zz", 0, 0xFF, 0xFF, CaseCondition::Always, "a range that is not hex"},
    };
    for (const CaseExclusion& row : bad) {
        SCOPED_TRACE(row.reason);
        std::string error;
        exclusionCovers(row, "cb 46", error);
        EXPECT_NE(error, "");
    }
}

}  // namespace
