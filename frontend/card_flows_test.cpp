// Load, save and format flows over the host card: the dialog, step and port
// each card state leads to, then the steps run through the storage layer.
#include "card_flows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "card_fixture.h"
#include "game_table.h"
#include "memcard.h"
#include "menu_catalogue.h"
#include "menu_items.h"
#include "settings_block.h"
#include "shell.h"
#include "storage.h"

namespace {

// Damaged: a save whose icon.sys is gone. Unlisted: a file where the save
// folder belongs, so the folder cannot be listed. Copied: a save on a card
// folder without the formatted marker, as copied from another machine's card.
// Blocked: a save whose icon.sys is a folder, which no save can replace.
enum class Card { None, Unformatted, Empty, Full, Saved, SavedFull, Damaged, Unlisted, Copied, Blocked };

const char* const kNotInserted1 = "_nMemory card (PS2) is not inserted into MEMORY CARD slot 1.";
const char* const kNoRoom2 =
    "_nThere is insufficient space on the memory card (PS2) in MEMORY CARD slot 2.  At least "
    "16KB is needed to save this game data.";
const char* const kNoRoom1 =
    "_nThere is insufficient space on the memory card (PS2) in MEMORY CARD slot 1.  At least "
    "16KB is needed to save this game data.";

struct FlowCase {
    const char* name;
    Card port0, port1;
    int last;          // memcard_last
    int automatic;     // autosave_activity
    MenuItem* dialog;  // installed afterwards (null = none)
    int mode;
    int file;
    int item;
    int autoSave;
    const char* message;  // FreeSpace, or null when not checked
};

class CardFlowsTest : public CardFixture {
public:
    void prepare(int port, Card card)
    {
        removeCardFolder(port);
        switch (card) {
        case Card::None: break;
        case Card::Unformatted: insertUnformatted(port); break;
        case Card::Empty: insertFormatted(port); break;
        case Card::Full: insertFormatted(port); fillCard(port, 10); break;
        case Card::Saved:
        case Card::SavedFull:
        case Card::Damaged:
        case Card::Copied:
        case Card::Blocked: {
            insertFormatted(port);
            std::vector<uint8_t> other(kSaveBufferSize, uint8_t(0x40 + port));
            EXPECT_EQ(saveBlock(port, other.data()), kStorageDone);
            if (card == Card::SavedFull)
                fillCard(port, 0);
            if (card == Card::Damaged)
                std::filesystem::remove(saveDir(port) / "icon.sys");
            if (card == Card::Copied)
                std::filesystem::remove(cards / std::to_string(port) / ".tak-formatted");
            if (card == Card::Blocked) {
                std::filesystem::remove(saveDir(port) / "icon.sys");
                std::filesystem::create_directories(saveDir(port) / "icon.sys" / "sub");
            }
            break;
        }
        case Card::Unlisted:
            insertFormatted(port);
            writeFile(saveDir(port), {1, 2, 3});
            break;
        }
    }

    // The menu handler's step for memcard_mode, run until it ends.
    int runStep()
    {
        int r = kStorageBusy;
        for (int i = 0; i < 100000 && r == kStorageBusy; ++i) {
            switch (memcard_mode) {
            case 1: r = StorageLoad(memcard_file, SaveBuffer, kSaveBufferSize); break;
            case 2: r = StorageSave(memcard_file, SaveBuffer, kSaveBufferSize); break;
            case 3: r = StorageFormatDevice(memcard_file); break;
            case 4: r = StorageLoad(memcard_file, StoredBuffer, kSaveBufferSize); break;
            default: return -1;
            }
        }
        memcard_mode = 0;
        return r;
    }

    template <size_t N>
    void runFlowCases(const FlowCase (&cases)[N], void (*flow)());
};


void checkOutcome(const FlowCase& c)
{
    EXPECT_EQ(menumode, c.dialog) << (menumode ? menumode[0].text : "none");
    EXPECT_EQ(memcard_mode, c.mode);
    EXPECT_EQ(memcard_file, c.file);
    EXPECT_EQ(memcard_item, c.item);
    EXPECT_EQ(EmulatorAutoSave, c.autoSave);
    if (c.message) {
        EXPECT_STREQ(FreeSpace, c.message);
    }
}

template <size_t N>
void CardFlowsTest::runFlowCases(const FlowCase (&cases)[N], void (*flow)())
{
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(0, c.port0);
        prepare(1, c.port1);
        menumode = nullptr;
        memcard_mode = 0;
        memcard_file = 0;
        std::memset(slot, 0, sizeof slot);
        memcard_last = uint8_t(c.last);
        autosave_activity = c.automatic;
        EmulatorAutoSave = 1;
        ::testing::internal::CaptureStdout();
        flow();
        ::testing::internal::GetCapturedStdout();
        checkOutcome(c);
    }
}


TEST_F(CardFlowsTest, StartLoadByCardState)
{
    const FlowCase cases[] = {
        {"manual, no card", Card::None, Card::None, 0, 0, NoFilesToLoad, 0, 0, 0, 1, nullptr},
        {"manual, unformatted", Card::Unformatted, Card::None, 0, 0, NoFilesToLoad, 0, 0, 0, 1, nullptr},
        {"manual, empty", Card::Empty, Card::None, 0, 0, NoFilesToLoad, 0, 0, 0, 1, nullptr},
        {"manual, full", Card::Full, Card::Full, 0, 0, NoFilesToLoad, 0, 0, 0, 1, nullptr},
        {"manual, one save", Card::None, Card::Saved, 0, 0, Loading, 1, 1, 0, 1, nullptr},
        {"manual, two saves, last 1", Card::Saved, Card::Saved, 1, 0, SelectLoad, 0, 1, 1, 1, nullptr},
        {"manual, two saves, last 0", Card::Saved, Card::Saved, 0, 0, SelectLoad, 0, 0, 0, 1, nullptr},
        {"auto, no card", Card::None, Card::None, 0, 1, StartNoSave, 0, 0, 0, 0, kNotInserted1},
        {"auto, empty with room", Card::Empty, Card::None, 0, 1, nullptr, 0, 0, 0, 1, nullptr},
        {"auto, unformatted", Card::None, Card::Unformatted, 0, 1, nullptr, 0, 0, 0, 1, nullptr},
        {"auto, only card full", Card::None, Card::Full, 0, 1, StartNoSave, 0, 1, 0, 0, kNoRoom2},
        {"auto, full and empty", Card::Full, Card::Empty, 0, 1, nullptr, 0, 0, 0, 1, nullptr},
        {"auto, one save", Card::Saved, Card::None, 0, 1, Loading, 1, 0, 0, 1, nullptr},
        {"auto, save on a full card", Card::SavedFull, Card::None, 0, 1, Loading, 1, 0, 0, 1, nullptr},
        {"auto, two saves", Card::Saved, Card::Saved, 1, 1, SelectAutoLoad, 0, 1, 1, 1, nullptr},
        {"auto, two saves, last neither", Card::Saved, Card::Saved, 3, 1, SelectAutoLoad, 0, 0, 0, 1, nullptr},
        // A save that is damaged or cannot be listed is loaded (or its load
        // fails with the load error): never taken for no save at all.
        {"manual, damaged save", Card::Damaged, Card::None, 0, 0, Loading, 1, 0, 0, 1, nullptr},
        {"auto, damaged save", Card::None, Card::Damaged, 0, 1, Loading, 1, 1, 0, 1, nullptr},
        {"auto, save folder unlisted", Card::Unlisted, Card::None, 0, 1, Loading, 1, 0, 0, 1, nullptr},
        {"manual, a folder where a file of the save belongs", Card::None, Card::Blocked, 0, 0, Loading, 1, 1, 0, 1,
         nullptr},
        {"auto, damaged and complete saves", Card::Damaged, Card::Saved, 1, 1, SelectAutoLoad, 0, 1, 1, 1, nullptr},
        // A card that holds a save is formatted, marker or not: its save is
        // loaded, never offered for formatting.
        {"manual, save copied without the marker", Card::Copied, Card::None, 0, 0, Loading, 1, 0, 0, 1, nullptr},
        {"auto, save copied without the marker", Card::None, Card::Copied, 0, 1, Loading, 1, 1, 0, 1, nullptr},
    };
    runFlowCases(cases, StartLoad);
}

TEST_F(CardFlowsTest, StartSaveByCardState)
{
    const FlowCase cases[] = {
        {"manual, no card", Card::None, Card::None, 0, 0, NoStorageDevices, 0, 0, 0, 1, nullptr},
        {"manual, empty", Card::None, Card::Empty, 0, 0, Saving, 2, 1, 0, 1, nullptr},
        {"manual, unformatted", Card::Unformatted, Card::None, 0, 0, FormatConfirm, 0, 0, 0, 1, nullptr},
        {"manual, full", Card::Full, Card::None, 0, 0, NoStorageSpace, 0, 0, 0, 1, kNoRoom1},
        {"manual, save present", Card::Saved, Card::None, 0, 0, OverwriteCheck, 4, 0, 0, 1, nullptr},
        {"manual, save on a full card", Card::SavedFull, Card::None, 0, 0, OverwriteCheck, 4, 0, 0, 1, nullptr},
        {"manual, two cards, last 1", Card::Empty, Card::Empty, 1, 0, SelectSave, 0, 1, 1, 1, nullptr},
        {"manual, two cards, last 3", Card::Empty, Card::Saved, 3, 0, SelectSave, 0, 0, 0, 1, nullptr},
        {"auto, no card", Card::None, Card::None, 0, 1, AutoSaveFailed, 0, 0, 0, 1, kNotInserted1},
        {"auto, two cards, last 1", Card::Empty, Card::Empty, 1, 1, Saving, 2, 1, 1, 1, nullptr},
        {"auto, two cards, last neither", Card::Empty, Card::Empty, 2, 1, SelectAutoSave, 0, 0, 0, 1, nullptr},
        {"auto, unformatted", Card::Unformatted, Card::None, 0, 1, FormatConfirm, 0, 0, 0, 1, nullptr},
        {"auto, full", Card::None, Card::Full, 0, 1, NoStorageSpace, 0, 1, 0, 1, kNoRoom2},
        {"auto, save present", Card::None, Card::Saved, 0, 1, OverwriteCheck, 4, 1, 0, 1, nullptr},
        {"auto, two cards, last 1 holds a save", Card::Empty, Card::Saved, 1, 1, OverwriteCheck, 4, 1, 1, 1, nullptr},
        // A damaged save is checked like a complete one before it is replaced;
        // where the save folder cannot be listed nothing is written.
        {"manual, damaged save", Card::Damaged, Card::None, 0, 0, OverwriteCheck, 4, 0, 0, 1, nullptr},
        {"auto, damaged save", Card::None, Card::Damaged, 0, 1, OverwriteCheck, 4, 1, 0, 1, nullptr},
        {"manual, save folder unlisted", Card::Unlisted, Card::None, 0, 0, SaveError, 0, 0, 0, 1, nullptr},
        {"auto, save folder unlisted", Card::None, Card::Unlisted, 0, 1, SaveError, 0, 1, 0, 1, nullptr},
        {"manual, a folder where a file of the save belongs", Card::Blocked, Card::None, 0, 0, SaveError, 0, 0, 0, 1,
         nullptr},
        {"auto, a folder where a file of the save belongs", Card::None, Card::Blocked, 0, 1, SaveError, 0, 1, 0, 1,
         nullptr},
        {"manual, save copied without the marker", Card::Copied, Card::None, 0, 0, OverwriteCheck, 4, 0, 0, 1, nullptr},
        {"auto, save copied without the marker", Card::None, Card::Copied, 0, 1, OverwriteCheck, 4, 1, 0, 1, nullptr},
    };
    runFlowCases(cases, StartSave);
    EXPECT_EQ(SaveBuffer[12288], 'g') << "the live settings went into the block";
}

// What a scan lists: the ports in port order with their slot names; past two
// or more listed cards the rest of the chooser's names are empty.
TEST_F(CardFlowsTest, ScansListCardsInPortOrder)
{
    struct ListCase {
        const char* name;
        Card port0, port1;
        void (*flow)();
        int total;
        int ports[2];  // the listed ports, in order
    };
    const ListCase cases[] = {
        {"load, saves in both", Card::Saved, Card::Saved, StartLoad, 2, {0, 1}},
        {"load, save in port 1 only", Card::Empty, Card::Saved, StartLoad, 1, {1}},
        {"load, no save", Card::Empty, Card::Unformatted, StartLoad, 0, {}},
        {"save, two cards", Card::Unformatted, Card::Full, StartSave, 2, {0, 1}},
        {"save, card in port 1", Card::None, Card::Empty, StartSave, 1, {1}},
    };
    const char* const names[2] = {"MEMORY CARD slot 1", "MEMORY CARD slot 2"};
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(0, c.port0);
        prepare(1, c.port1);
        for (const char*& p : PresentFiles)
            p = "stale";
        ::testing::internal::CaptureStdout();
        c.flow();
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(total_present, c.total);
        for (int i = 0; i < c.total; ++i) {
            EXPECT_EQ(slot[i], c.ports[i]) << i;
            EXPECT_STREQ(PresentFiles[i], names[c.ports[i]]) << i;
        }
        if (c.total > 1) {
            for (int i = c.total; i < 4; ++i)
                EXPECT_STREQ(PresentFiles[i], "") << i;
        }
    }
}

TEST_F(CardFlowsTest, OverwriteOnlyAfterConfirmation)
{
    prepare(0, Card::Saved);  // holds a block different from LastBuffer
    UpdateToSaveBuffer();
    std::memcpy(LastBuffer, SaveBuffer, kSaveBufferSize);
    StartSave();
    ASSERT_EQ(menumode, OverwriteCheck);
    ASSERT_EQ(memcard_mode, 4);
    EXPECT_EQ(runStep(), kStorageDone);
    memcard_mode = 4;  // TryToSave reads the mode of the check just finished
    TryToSave();
    EXPECT_EQ(menumode, ReplaceConfirm);
    EXPECT_EQ(memcard_mode, 0);
    // "Yes": the check now finds the two equal and saves.
    std::memcpy(StoredBuffer, LastBuffer, kSaveBufferSize);
    memcard_mode = 4;
    TryToSave();
    EXPECT_EQ(menumode, Saving);
    ASSERT_EQ(memcard_mode, 2);
    EXPECT_EQ(runStep(), kStorageDone);
    std::vector<uint8_t> back(kSaveBufferSize);
    ASSERT_EQ(loadBlock(0, back.data()), kStorageDone);
    EXPECT_EQ(std::memcmp(back.data(), SaveBuffer, kSaveBufferSize), 0);
}

TEST_F(CardFlowsTest, SaveOverTheLastSavedBlockNeedsNoQuestion)
{
    prepare(0, Card::Empty);
    UpdateToSaveBuffer();
    ASSERT_EQ(saveBlock(0, SaveBuffer), kStorageDone);
    std::memcpy(LastBuffer, SaveBuffer, kSaveBufferSize);
    StartSave();
    ASSERT_EQ(memcard_mode, 4);
    EXPECT_EQ(runStep(), kStorageDone);
    memcard_mode = 4;
    TryToSave();
    EXPECT_EQ(menumode, Saving);
    EXPECT_EQ(memcard_mode, 2);
}

TEST_F(CardFlowsTest, FormatThenSave)
{
    prepare(0, Card::Unformatted);
    StartSave();
    ASSERT_EQ(menumode, FormatConfirm);
    StartFormat();
    EXPECT_EQ(menumode, Formatting);
    EXPECT_EQ(memcard_mode, 3);
    EXPECT_STREQ(FreeSpace,
                 "_nFormatting Memory card (PS2) in MEMORY CARD slot 1.  Do not remove memory card "
                 "(PS2), reset or switch off the console.");
    EXPECT_EQ(runStep(), kStorageDone);
    TryToSave();
    EXPECT_EQ(menumode, Saving);
    EXPECT_EQ(memcard_mode, 2);
    EXPECT_EQ(runStep(), kStorageDone);
    EXPECT_EQ(StorageStatus(0, kSaveBufferSize), 47);

    // Formatting a card that was taken out, or that is formatted, is refused.
    StartFormat();
    EXPECT_EQ(menumode, Removed);
    EXPECT_EQ(memcard_mode, 0);
    EXPECT_STREQ(FreeSpace, kNotInserted1);
}

TEST_F(CardFlowsTest, AutomaticLoadRestoresTheSettings)
{
    prepare(1, Card::Empty);
    DefaultLives[3] = 7;
    EmulatorVolume = 4;
    UpdateToSaveBuffer();
    ASSERT_EQ(saveBlock(1, SaveBuffer), kStorageDone);
    DefaultLives[3] = 2;
    EmulatorVolume = 9;
    std::memset(SaveBuffer, 0, kSaveBufferSize);
    autosave_activity = 1;
    StartLoad();
    ASSERT_EQ(menumode, Loading);
    ASSERT_EQ(memcard_mode, 1);
    EXPECT_EQ(memcard_file, 1);
    EXPECT_EQ(runStep(), kStorageDone);
    UpdateFromSaveBuffer();
    EXPECT_EQ(DefaultLives[3], 7);
    EXPECT_EQ(EmulatorVolume, 4);
}

TEST_F(CardFlowsTest, FaultsDuringTheSteps)
{
    prepare(0, Card::Empty);
    UpdateToSaveBuffer();
    std::vector<uint8_t> first(SaveBuffer, SaveBuffer + kSaveBufferSize);
    ASSERT_EQ(saveBlock(0, first.data()), kStorageDone);
    DefaultLives[0] = 9;
    UpdateToSaveBuffer();
    std::memcpy(LastBuffer, first.data(), kSaveBufferSize);
    std::memcpy(StoredBuffer, first.data(), kSaveBufferSize);

    // Lost commands up to the limit are issued again: the save goes through.
    memcard_mode = 4;
    memcard_item = 0;
    TryToSave();
    ASSERT_EQ(memcard_mode, 2);
    hostCardLoseCommands(10);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runStep(), kStorageDone);
    ::testing::internal::GetCapturedStdout();

    // An error result ends the step with a failure and keeps the last save.
    std::vector<uint8_t> second(SaveBuffer, SaveBuffer + kSaveBufferSize);
    DefaultLives[0] = 5;
    UpdateToSaveBuffer();
    memcard_mode = 2;
    hostCardFailNext(McFuncWrite, McNoSpace);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runStep(), kStorageFailed);
    ::testing::internal::GetCapturedStdout();
    std::vector<uint8_t> back(kSaveBufferSize);
    ASSERT_EQ(loadBlock(0, back.data()), kStorageDone);
    EXPECT_EQ(back, second);

    // The card pulled out during a save: the step fails, the flows then see no card.
    memcard_mode = 2;
    hostCardRemoveAfter(0, 20);  // after the flush of the new save file
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runStep(), kStorageFailed);
    ::testing::internal::GetCapturedStdout();
    StartSave();
    EXPECT_EQ(menumode, NoStorageDevices);
    hostCardInsert(0);
    ASSERT_EQ(loadBlock(0, back.data()), kStorageDone);
    EXPECT_EQ(back, second) << "the previous save survived";

    // A listing that answers nonsense once is not an absent card, and nothing
    // stops: the save step lists the card again and finds the save to check.
    hostCardFailNext(McFuncGetDir, -77);
    ::testing::internal::CaptureStdout();
    StartSave();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(menumode, OverwriteCheck);
    EXPECT_EQ(memcard_mode, 4);
}

TEST_F(CardFlowsTest, SlotNamesAndChooserBounds)
{
    memcard_file = 1;
    SetFreeSpace("[%s]");
    EXPECT_STREQ(FreeSpace, "[MEMORY CARD slot 2]");
    memcard_file = 3;
    SetFreeSpace("[%s]");
    EXPECT_STREQ(FreeSpace, "[MEMORY CARD slot 4]");
    memcard_file = 200;  // never past the fourth name
    SetFreeSpace("[%s]");
    EXPECT_STREQ(FreeSpace, "[MEMORY CARD slot 4]");

    // A chooser entry past the listed cards falls back to the first entry.
    prepare(1, Card::Empty);
    StartSave();
    ASSERT_EQ(total_present, 1);
    memcard_item = 3;
    TryToSave();
    EXPECT_EQ(memcard_file, 1);
    EXPECT_EQ(menumode, Saving);
}

}  // namespace
