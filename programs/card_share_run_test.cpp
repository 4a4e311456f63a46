// Two programs saving to one card: VESKAL saves changed settings and is
// stopped (SIGSTOP) with its save file written under its temporary name,
// waiting for its check; a second VESKAL saves other settings meanwhile.
// Every line either prints is true: the first one's save is made and is the
// one on the card, the second says its save waited for the other program in
// vain, and neither says anything else about the card.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture_reading.h"
#include "card_save.h"
#include "game_table.h"
#include "menu_catalogue.h"
#include "output_lines.h"
#include "process.h"
#include "settings_block.h"
#include "shell.h"
#include "storage.h"
#include "test_folder.h"

namespace card_share_run_test {
namespace {

namespace fs = std::filesystem;

// From the menu at rest: Vorq's options, its row "Tickets at start" moved
// `rights` times to the right, accepted, and the menus left (Triangle), so
// that the automatic save writes the settings to the card.
std::string changeVorqTickets(int rights)
{
    std::string script = "*60 -\n*2 1:circle\n*4 -\n*2 1:cross\n*4 -\n*2 1:down\n*2 -\n*2 1:down\n*2 -\n*2 1:down\n*2 -\n";
    for (int i = 0; i < rights; ++i)
        script += "*2 1:right\n*4 -\n";
    return script + "*2 1:cross\n*4 -\n*2 1:triangle\n";
}

// The settings block saved after `rights` moves of the row.
std::vector<uint8_t> savedWithTickets(int rights)
{
    ResetMenuCatalogue();
    ResetShellState();
    ResetSettingsBlock();
    const uint8_t before = VorqDefaultSettings[0];
    for (int i = 0; i < rights; ++i)
        VorqDefaultSettings[0] += 1;
    UpdateToSaveBuffer();
    VorqDefaultSettings[0] = before;
    return std::vector<uint8_t>(SaveBuffer, SaveBuffer + kSaveBufferSize);
}

TEST(CardShare, TwoProgramsSavingToOneCardSayOnlyWhatIsTrue)
{
    testsupport::TestFolder folder;
    const fs::path cards = folder / "cards";
    const fs::path saveFolder = cards / "0" / kSaveName;
    const fs::path temporary = saveFolder / (std::string(kSaveName) + ".tmp");
    const std::vector<uint8_t> firstBlock = savedWithTickets(1);
    ASSERT_NE(firstBlock, savedWithTickets(2));

    // The first program's save file is under its temporary name for a few of
    // its fields, well under a millisecond headless: the stop lands there on
    // most tries.
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        fs::remove_all(cards);
        testsupport::formatCard(cards, 0);
        const fs::path one = folder / "first";
        fs::create_directories(one);
        std::ofstream(one / "pads.txt") << changeVorqTickets(1);
        HostChild first = hostStartChild(TAK_BIN_DIR "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"},
                                         capture::headlessOnTheDemoDisc(one, cards, 200));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code ec;
        while (!fs::exists(temporary, ec) && std::chrono::steady_clock::now() < until &&
               !fs::exists(one / "frame.png", ec)) {
        }
        hostSignalChild(first, SIGSTOP);
        if (!hostChildWaitUntilStopped(first) || !fs::exists(temporary) || fs::exists(saveFolder / kSaveName)) {
            hostSignalChild(first, SIGCONT);
            hostFinishChild(first);
            continue;
        }
        caught = true;

        const fs::path two = folder / "second";
        fs::create_directories(two);
        std::ofstream(two / "pads.txt") << changeVorqTickets(2);
        const HostChildResult second = capture::runFromDisc(TAK_BIN_DIR, "VESKAL", two, cards, 200);
        EXPECT_EQ(second.status, 0) << second.output;
        EXPECT_EQ(testsupport::linesStartingWith(second.output, "MemoryCard, "), 1) << second.output;
        EXPECT_NE(second.output.find("MemoryCard, Another program is writing to this card\n"), std::string::npos)
            << second.output;
        EXPECT_TRUE(fs::exists(temporary)) << "the first program's save file is left alone";

        hostSignalChild(first, SIGCONT);
        const HostChildResult firstResult = hostFinishChild(first);
        EXPECT_EQ(firstResult.status, 0) << firstResult.output;
        EXPECT_EQ(testsupport::linesStartingWith(firstResult.output, "MemoryCard, "), 0) << firstResult.output;
        EXPECT_EQ(testsupport::readCardSave(cards, 0, kSaveBufferSize), firstBlock);
        EXPECT_FALSE(fs::exists(temporary));
    }
    ASSERT_TRUE(caught) << "the stop never landed while the save file waited for its check";

    // The next start loads it without a word about the card.
    const fs::path next = folder / "next";
    fs::create_directories(next);
    std::ofstream(next / "pads.txt") << "";
    const HostChildResult start = capture::runFromDisc(TAK_BIN_DIR, "VESKAL", next, cards, 100);
    EXPECT_EQ(start.status, 0);
    EXPECT_EQ(testsupport::linesStartingWith(start.output, "MemoryCard, "), 0) << start.output;
}

}  // namespace
}  // namespace card_share_run_test
