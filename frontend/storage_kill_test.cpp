// Saves that survive a killed process: a helper saves generations of a
// recognisable settings block in a loop and is killed at random moments;
// after each kill the card holds the last confirmed save or the one in
// flight, intact, the next start loads it, and its first save leaves no
// temporary file behind. TAK_SAVE_KILLS sets the number of kills (the long
// run makes 50).
#include <gtest/gtest.h>


#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "disc_builder.h"
#include "output_lines.h"
#include "process.h"
#include "storage.h"

namespace fs = std::filesystem;

namespace {

const std::string kSaver = std::string(TAK_BIN_DIR) + "/card-saver";

// The largest N of the "<word> N" lines in `output`, or -1.
long lastNumber(const std::string& output, const std::string& word)
{
    long last = -1;
    std::istringstream lines(output);
    const std::string prefix = word + " ";
    for (std::string line; std::getline(lines, line);) {
        if (line.size() <= prefix.size() || line.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = line.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") == std::string::npos)
            last = std::max(last, std::stol(digits));
    }
    return last;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kFiles = {"BISLUS-47312xx", "copy.ico", "delete.ico", "icon.sys", "static.ico"};

// A disc with the icons and a formatted card in port 0, for the saver.
struct SaverDisc {
    testsupport::TempDisc disc;
    fs::path cards = disc.root() / "cards";
    HostEnvironment environment = {{"TAK_DISC", disc.path()}, {"TAK_CARDS", cards.string()}};

    SaverDisc()
    {
        disc.file("ICONS/STATIC.ICO", testsupport::patternBytes(1500, 1));
        disc.file("ICONS/COPY.ICO", testsupport::patternBytes(700, 2));
        disc.file("ICONS/DELETE.ICO", testsupport::patternBytes(2049, 3));
        disc.file("cards/0/.tak-formatted", {});
    }
};

TEST(SaveKilled, EveryKillLeavesThePreviousOrTheNewSaveIntact)
{
    const SaverDisc saverDisc;
    const fs::path& cards = saverDisc.cards;
    const HostEnvironment& environment = saverDisc.environment;

    HostChildResult first = hostRunChild(kSaver, {"card-saver", "loop", "0", "1"}, environment);
    ASSERT_EQ(first.status, 0) << first.output;
    long next = 1;

    // A kill lands after a random step of the card script (two saves' worth),
    // at a random moment before or during the next one.
    std::mt19937 random(20);
    std::uniform_int_distribution<int> step(1, 140);
    std::uniform_int_distribution<int> moment(0, 600);  // microseconds
    const char* asked = std::getenv("TAK_SAVE_KILLS");
    const int kills = asked ? std::atoi(asked) : 12;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        HostChild saver = hostStartChild(kSaver, {"card-saver", "loop", std::to_string(next)}, environment);
        const std::string after = "\nstep " + std::to_string(step(random)) + "\n";
        ASSERT_TRUE(hostChildWaitForOutput(saver, after, 20));
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        hostSignalChild(saver, SIGKILL);
        const HostChildResult killed = hostFinishChild(saver);
        ASSERT_EQ(killed.status, 128 + 9) << killed.output;
        const long confirmed = std::max(lastNumber(killed.output, "saved"), next - 1);

        const HostChildResult start = hostRunChild(kSaver, {"card-saver", "check"}, environment);
        ASSERT_EQ(start.status, 0) << start.output;
        const long loaded = lastNumber(start.output, "loaded");
        EXPECT_TRUE(loaded == confirmed || loaded == confirmed + 1)
            << "loaded " << loaded << ", last confirmed " << confirmed;
        EXPECT_EQ(lastNumber(start.output, "saved"), loaded + 1);
        EXPECT_EQ(namesIn(cards / "0" / kSaveName), kFiles);
        EXPECT_EQ(namesIn(cards / "0"), (std::vector<std::string>{".tak-formatted", kSaveName}));
        next = loaded + 2;
    }
}

// A program that starts, or saves, while another is part way through its
// save leaves the other's files alone, and the other's save completes whole.
// The second save meanwhile waits for the card the first holds, then fails
// with one line and spoils nothing. The first saver stops itself after a step
// of its script: one with icon.sys written but not closed, one with the save
// file, one with the save file written whole under its temporary name and
// waiting for its check (once taken by the second save's clearing of
// leftovers, or by its own save file renamed over it).
TEST(SaveInProgress, AnotherProgramLeavesItAlone)
{
    const SaverDisc saverDisc;
    const fs::path saveFolder = saverDisc.cards / "0" / kSaveName;
    const HostEnvironment& environment = saverDisc.environment;
    ASSERT_EQ(hostRunChild(kSaver, {"card-saver", "loop", "1", "1"}, environment).status, 0);

    struct Case {
        const char* name;
        const char* stopAfter;  // the step
        const char* partial;    // the file being written then, or waiting
        std::vector<std::string> other;
        int otherStatus;
        const char* otherLine;  // its one line, or null for none
    };
    const std::vector<std::string> look = {"card-saver", "look"}, save = {"card-saver", "loop", "100", "1"};
    const char* held = "MemoryCard, Another program is writing to this card\n";
    const Case cases[] = {
        {"a start during icon.sys", "8", ".icon.sys.partial", look, 0, nullptr},
        {"a start during the save file", "46", ".BISLUS-47312xx.tmp.partial", look, 0, nullptr},
        {"a start with the save file waiting for its check", "50", "BISLUS-47312xx.tmp", look, 0, nullptr},
        {"a save during icon.sys", "8", ".icon.sys.partial", save, 1, held},
        {"a save during the save file", "46", ".BISLUS-47312xx.tmp.partial", save, 1, held},
        {"a save with the save file waiting for its check", "50", "BISLUS-47312xx.tmp", save, 1, held},
    };
    long generation = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = "saved " + std::to_string(generation) + "\n";
        HostChild saver =
            hostStartChild(kSaver, {"card-saver", "loop", std::to_string(generation), "1", c.stopAfter}, environment);
        const bool reached = hostChildWaitForOutput(saver, "\nstep " + std::string(c.stopAfter) + "\n", 20);
        const bool stopped = reached && hostChildWaitUntilStopped(saver);
        EXPECT_TRUE(stopped) << saver.result.output;
        EXPECT_TRUE(fs::is_regular_file(saveFolder / c.partial)) << "the step writes " << c.partial;
        if (stopped) {
            const HostChildResult other = hostRunChild(kSaver, c.other, environment);
            EXPECT_EQ(other.status, c.otherStatus) << other.output;
            EXPECT_EQ(testsupport::linesStartingWith(other.output, "MemoryCard, "), c.otherLine ? 1 : 0) << other.output;
            if (c.otherLine) {
                EXPECT_NE(other.output.find(c.otherLine), std::string::npos) << other.output;
            }
        }
        hostSignalChild(saver, stopped ? SIGCONT : SIGKILL);
        const HostChildResult first = hostFinishChild(saver);
        EXPECT_EQ(first.status, 0) << first.output;
        EXPECT_NE(first.output.find(saved), std::string::npos) << first.output;

        const HostChildResult check = hostRunChild(kSaver, {"card-saver", "check"}, environment);
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_EQ(lastNumber(check.output, "loaded"), generation) << check.output;
        EXPECT_EQ(namesIn(saveFolder), kFiles);
        generation += 2;
    }
}

// A program that starts while another makes the card's first save finds the
// card without a save (a formatted, empty card), not a damaged one: it says
// nothing, and the first save completes whole. The first saver stops itself
// with three icons in place, then with all four and the save file waiting
// for its check.
TEST(SaveInProgress, AFirstSaveInProgressIsNoDamagedSave)
{
    const SaverDisc saverDisc;
    const fs::path saveFolder = saverDisc.cards / "0" / kSaveName;
    const HostEnvironment& environment = saverDisc.environment;
    const int emptyCard = StorageValidPort | StorageDevicePresent | StorageFormatted | StorageAllowsDelete;
    for (const char* stopAfter : {"30", "50"}) {
        SCOPED_TRACE(stopAfter);
        fs::remove_all(saveFolder);
        HostChild saver = hostStartChild(kSaver, {"card-saver", "loop", "7", "1", stopAfter}, environment);
        const bool stopped = hostChildWaitForOutput(saver, "\nstep " + std::string(stopAfter) + "\n", 20) &&
                             hostChildWaitUntilStopped(saver);
        EXPECT_TRUE(stopped) << saver.result.output;
        EXPECT_TRUE(fs::is_regular_file(saveFolder / "icon.sys"));
        if (stopped) {
            const HostChildResult look = hostRunChild(kSaver, {"card-saver", "look"}, environment);
            EXPECT_EQ(look.status, 0);
            EXPECT_NE(look.output.find("status " + std::to_string(emptyCard) + "\n"), std::string::npos)
                << look.output;
            EXPECT_EQ(testsupport::linesStartingWith(look.output, "MemoryCard, "), 0) << look.output;
        }
        hostSignalChild(saver, stopped ? SIGCONT : SIGKILL);
        const HostChildResult first = hostFinishChild(saver);
        EXPECT_EQ(first.status, 0) << first.output;
        const HostChildResult check = hostRunChild(kSaver, {"card-saver", "check"}, environment);
        EXPECT_EQ(lastNumber(check.output, "loaded"), 7) << check.output;
    }
}

// Two programs saving to one card at the same moment, again and again: each
// save holds the card, so the other's waits for it, and neither takes the
// other's files. Every save of both is made and says so, and the card ends
// with the last save of one of them, whole.
TEST(SaveInProgress, TwoProgramsSavingAtOnceEachMakeTheirOwn)
{
    const SaverDisc saverDisc;
    const HostEnvironment& environment = saverDisc.environment;
    constexpr int kSaves = 15;
    HostChild first = hostStartChild(kSaver, {"card-saver", "loop", "1000", std::to_string(kSaves)}, environment);
    HostChild second = hostStartChild(kSaver, {"card-saver", "loop", "2000", std::to_string(kSaves)}, environment);
    const HostChildResult one = hostFinishChild(first), two = hostFinishChild(second);
    for (const HostChildResult* saver : {&one, &two}) {
        EXPECT_EQ(saver->status, 0) << saver->output;
        EXPECT_EQ(testsupport::linesStartingWith(saver->output, "MemoryCard, "), 0) << saver->output;
    }
    EXPECT_EQ(lastNumber(one.output, "saved"), 1000 + kSaves - 1) << one.output;
    EXPECT_EQ(lastNumber(two.output, "saved"), 2000 + kSaves - 1) << two.output;

    const HostChildResult check = hostRunChild(kSaver, {"card-saver", "check"}, environment);
    EXPECT_EQ(check.status, 0) << check.output;
    const long loaded = lastNumber(check.output, "loaded");
    EXPECT_TRUE(loaded == 1000 + kSaves - 1 || loaded == 2000 + kSaves - 1) << check.output;
    EXPECT_EQ(namesIn(saverDisc.cards / "0" / kSaveName), kFiles);
}

}  // namespace
