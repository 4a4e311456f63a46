// The settings block with its option area, as a program loads it. The first
// input byte picks the way in: 0 the decoded block as it arrives from another
// program, 1 a save file on the card whose checksum matches, 2 the raw save
// file as the card holds it. A loaded block must leave every stored option at
// a value its row allows, and the block the program writes back must load to
// the same values.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "card_save.h"
#include "disc.h"
#include "disc_builder.h"
#include "fuzz_target.h"
#include "game_table.h"
#include "host.h"
#include "memcard.h"
#include "menu_catalogue.h"
#include "menu_items.h"
#include "settings_block.h"
#include "storage.h"

namespace {

testsupport::TempDisc& disc()
{
    static testsupport::TempDisc folder;
    return folder;
}

template <typename Visit>
void forEachStoredRow(Visit visit)
{
    for (int g = 0; g < 26; ++g)
        for (MenuItem* table : {GameOptions[g], ControllerMenus[g]})
            for (int i = 0; table && i < kMaxMenuRows && table[i].text; ++i)
                if (MenuRowStored(table[i]))
                    visit(table[i]);
}

std::vector<int32_t> storedValues()
{
    std::vector<int32_t> values;
    forEachStoredRow([&](const MenuItem& row) { values.push_back(ReadMenuVariable(row)); });
    return values;
}

// The option variables as compiled, put back before each input.
void restoreCompiledOptions()
{
    static const std::vector<int32_t> compiled = storedValues();
    size_t i = 0;
    forEachStoredRow([&](const MenuItem& row) { WriteMenuVariable(row, compiled[i++]); });
}

// Loads the save file of card port 0 into SaveBuffer as a program start does;
// false when the card layer rejects it.
bool loadFromCard()
{
    hostCardReset();
    ResetStorageState();
    StorageInit();
    StorageStatus(0, kSaveBufferSize);
    int result = StorageLoad(0, SaveBuffer, kSaveBufferSize);
    for (int steps = 0; result == kStorageBusy; ++steps) {
        FuzzCheck(steps < 1000, "a card load finishes");
        result = StorageUpdate();
    }
    return result == kStorageDone;
}

void putOnCard(int mode, const uint8_t* data, size_t size)
{
    const std::filesystem::path cards = disc().root() / "cards";
    const std::vector<uint8_t> bytes(data, data + size);
    if (mode == 1) {
        testsupport::writeCardSave(cards, 0, bytes);
    } else {
        testsupport::writeCardSave(cards, 0, {});
        disc().file("cards/0/" + std::string(kSaveName) + "/" + kSaveName, bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool hostReady = [] {
        hostSetDiscRoot(disc().path());
        setenv("TAK_CARDS", (disc().root() / "cards").c_str(), 1);
        hostReloadSettings();
        return true;
    }();
    (void)hostReady;
    ResetMenuCatalogue();
    ResetSettingsBlock();
    restoreCompiledOptions();

    FuzzBytes input(data, size);
    const int mode = input.byte() % 3;
    if (mode == 0) {
        std::memcpy(SaveBuffer, input.rest(), std::min(input.left(), size_t(kSaveBufferSize)));
    } else {
        putOnCard(mode, input.rest(), input.left());
        if (!loadFromCard())
            return 0;
    }
    const bool marked = SaveBuffer[kMarkerOffset] == kSaveMarker;
    UpdateFromSaveBuffer();
    if (!marked) {
        FuzzCheck(std::all_of(SaveBuffer, SaveBuffer + kSaveBufferSize, [](uint8_t b) { return b == 0; }),
                  "a block without its marker is cleared");
        return 0;
    }
    forEachStoredRow([](const MenuItem& row) {
        FuzzCheck(MenuValueAllowed(row, ReadMenuVariable(row)), "a loaded option takes an allowed value");
    });
    static uint8_t scores[kSaveBufferSize];
    for (int g = 0; g < 26; ++g)
        GetSavedScores(g, scores, SaveScoreSize[g]);

    const std::vector<int32_t> loaded = storedValues();
    UpdateToSaveBuffer();
    UpdateFromSaveBuffer();
    FuzzCheck(storedValues() == loaded, "the block written back loads to the same values");
    return 0;
}

void fuzzSeeds(FuzzSeeds& seeds)
{
    ResetMenuCatalogue();
    ResetSettingsBlock();
    UpdateToSaveBuffer();
    static const uint8_t kScores[64] = {1, 2, 3, 'A', 'B', 'C', 0x99, 0x12};
    PutSavedScores(0, kScores, sizeof kScores);
    PutSavedScores(20, kScores, sizeof kScores);
    for (uint8_t mode = 0; mode < 3; ++mode) {
        const std::vector<uint8_t> block(SaveBuffer, SaveBuffer + kSaveBufferSize);
        const std::vector<uint8_t> payload = mode == 2 ? testsupport::cardSaveFile(block) : block;
        std::vector<uint8_t> bytes{mode};
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        seeds.add("block-" + std::to_string(mode), std::move(bytes));
    }
}
