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

TEST(SaveKilled, EveryKillLeavesThePreviousOrTheNewSaveIntact)
{
    testsupport::TempDisc disc;
    disc.file("ICONS/STATIC.ICO", testsupport::patternBytes(1500, 1));
    disc.file("ICONS/COPY.ICO", testsupport::patternBytes(700, 2));
    disc.file("ICONS/DELETE.ICO", testsupport::patternBytes(2049, 3));
    const fs::path cards = disc.root() / "cards";
    disc.file("cards/0/.tak-formatted", {});
    const HostEnvironment environment = {{"TAK_DISC", disc.path()}, {"TAK_CARDS", cards.string()}};
    const std::vector<std::string> kFiles = {"BISLUS-47312xx", "copy.ico", "delete.ico", "icon.sys",
                                             "static.ico"};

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

}  // namespace
