// Two programs saving to one card: the card-saver makes a save and stops
// itself (SIGSTOP) with its save file written under its temporary name,
// waiting for its check; VESKAL saves changed settings meanwhile. Every line
// either prints is true: the first one's save is made and is the one on the
// card, VESKAL says its save waited for the other program in vain, and
// neither says anything else about the card.
#include <gtest/gtest.h>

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

const std::string kSaver = std::string(TAK_BIN_DIR) + "/card-saver";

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
    testsupport::formatCard(cards, 0);
    fs::create_directories(folder / "veskal");
    std::ofstream(folder / "veskal" / "pads.txt") << changeVorqTickets(1);
    HostEnvironment environment = capture::headlessOnTheDemoDisc(folder / "veskal", cards, 200);

    // The first program makes the card's first save and stops itself with
    // its save file written under its temporary name, waiting for its check:
    // step 50 of its card script.
    HostChild first = hostStartChild(kSaver, {"card-saver", "loop", "7", "1", "50"}, environment);
    ASSERT_TRUE(hostChildWaitForOutput(first, "\nstep 50\n", 20)) << first.result.output;
    ASSERT_TRUE(hostChildWaitUntilStopped(first));
    ASSERT_TRUE(fs::exists(temporary));
    ASSERT_FALSE(fs::exists(saveFolder / kSaveName));

    // VESKAL starts (finding no save on the card, not a damaged one) and
    // saves changed settings meanwhile: it waits for the card, then says its
    // save failed, and leaves the other's file alone.
    const HostChildResult second = hostRunChild(TAK_BIN_DIR "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"}, environment);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("Make Dir: "), std::string::npos) << "it began its save all the same";
    EXPECT_EQ(testsupport::linesStartingWith(second.output, "MemoryCard, "), 1) << second.output;
    EXPECT_NE(second.output.find("MemoryCard, Another program is writing to this card\n"), std::string::npos)
        << second.output;
    EXPECT_TRUE(fs::exists(temporary)) << "the first program's save file is left alone";

    // The first program goes on: its save is made, and is the one on the card.
    hostSignalChild(first, SIGCONT);
    const HostChildResult firstResult = hostFinishChild(first);
    EXPECT_EQ(firstResult.status, 0) << firstResult.output;
    EXPECT_NE(firstResult.output.find("saved 7\n"), std::string::npos) << firstResult.output;
    EXPECT_EQ(testsupport::linesStartingWith(firstResult.output, "MemoryCard, "), 0) << firstResult.output;
    EXPECT_FALSE(fs::exists(temporary));
    const HostChildResult check = hostRunChild(kSaver, {"card-saver", "check"}, environment);
    EXPECT_NE(check.output.find("loaded 7\n"), std::string::npos) << check.output;
    EXPECT_EQ(testsupport::linesStartingWith(check.output, "MemoryCard, "), 0) << check.output;

    // With the card free (and that save taken off it), VESKAL's save is made.
    fs::remove_all(saveFolder);
    const HostChildResult again = hostRunChild(TAK_BIN_DIR "/VESKAL", {"cdrom0:\\VESKAL.ELF;1"}, environment);
    EXPECT_EQ(testsupport::linesStartingWith(again.output, "MemoryCard, "), 0) << again.output;
    EXPECT_EQ(testsupport::readCardSave(cards, 0, kSaveBufferSize), savedWithTickets(1));
}

}  // namespace
}  // namespace card_share_run_test
