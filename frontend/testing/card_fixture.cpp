/*
 * A test fixture for memory card storage: each test gets a fresh temporary folder holding per-port
 * card directories and a disc with three icon files, and the host is pointed at them before the
 * shell, CD, card, storage, menu, flow and settings state is reset and storage is started again.
 * The game table's option areas are put back to their compiled bytes in the same step. Helpers
 * then shape card contents, capture folder trees for comparison and drive storage calls by polling
 * until they stop reporting busy.
 */
#include "card_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "card_flows.h"
#include "cd.h"
#include "disc.h"
#include "game_table.h"
#include "host.h"
#include "memcard.h"
#include "menu_catalogue.h"
#include "menu_items.h"
#include "settings_block.h"
#include "shell.h"
#include "storage.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

// Byte i is seed + 7·i, truncated to 8 bits, so seed 1 gives 1, 8, 15, … and wraps past 255; each
// seed gives different file contents.
std::vector<uint8_t> pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = uint8_t(seed + i * 7);
    return v;
}

// The game table's option columns as compiled, taken before any test runs.
struct OptionSnapshot {
    struct Area {
        void* live;
        size_t size;
        std::vector<uint8_t> compiled;
    };
    std::vector<Area> areas;

    // Difficulty entries that are null are skipped; each other one is copied for kGameSettingsSize
    // bytes.
    OptionSnapshot()
    {
        const std::pair<void*, size_t> live[] = {
            {DefaultLives, sizeof DefaultLives},     {DefaultLetters, sizeof DefaultLetters},
            {GameEmulatorPlayers, sizeof GameEmulatorPlayers}, {MaxPlayers, sizeof MaxPlayers},
            {DefaultVivud, sizeof DefaultVivud},     {DefaultVivud2, sizeof DefaultVivud2}};
        for (const auto& [p, n] : live)
            add(p, n);
        for (uint8_t* settings : DefaultDifficulty)
            if (settings)
                add(settings, kGameSettingsSize);
    }
    void add(void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        areas.push_back({p, n, std::vector<uint8_t>(b, b + n)});
    }
    // Copies the compiled bytes back over the live areas, undoing any change an earlier test made
    // to the options.
    void restore() const
    {
        for (const Area& a : areas)
            std::memcpy(a.live, a.compiled.data(), a.size);
    }
};
// A namespace-scope object, so its copies are taken during static initialization.
const OptionSnapshot compiledOptions;

}  // namespace

const std::vector<uint8_t> kStaticIcon = pattern(1500, 1);
const std::vector<uint8_t> kCopyIcon = pattern(700, 2);
const std::vector<uint8_t> kDeleteIcon = pattern(2049, 3);

void CardFixture::SetUp()
{
    root = testsupport::processTempPath(testsupport::currentTestName());
    // Clears what an earlier failed run of the same test left behind, since TearDown keeps the
    // folder on failure.
    fs::remove_all(root);
    cards = root / "cards";
    disc = root / "disc";
    fs::create_directories(cards);
    fs::create_directories(disc / "ICONS");
    writeFile(disc / "ICONS" / "STATIC.ICO", kStaticIcon);
    writeFile(disc / "ICONS" / "COPY.ICO", kCopyIcon);
    writeFile(disc / "ICONS" / "DELETE.ICO", kDeleteIcon);
    ::setenv("TAK_CARDS", cards.c_str(), 1);
    // Runs after TAK_CARDS is set so the reloaded host settings take up this test's card folder.
    hostReloadSettings();
    hostSetDiscRoot(disc.string());

    ResetShellState();
    compiledOptions.restore();
    cdResetToPowerOn();
    hostCardReset();
    ResetStorageState();
    ResetMenuCatalogue();
    ResetMenuItems();
    ResetCardFlows();
    ResetSettingsBlock();
    // Storage is started only after all the resets above have run.
    StorageInit();
    // Card commands complete on the poll after the next one, so the busy
    // paths of every script run.
    hostCardSetLatency(1);
}

void CardFixture::TearDown()
{
    hostCardReset();
    ResetStorageState();
    // On failure the folder stays on disk with the card files as the test left them.
    if (!HasFailure())
        fs::remove_all(root);
}

void CardFixture::insertFormatted(int port)
{
    fs::create_directories(cards / std::to_string(port));
    // The empty .tak-formatted marker is what sets a formatted card apart from insertUnformatted's
    // bare folder.
    std::ofstream(cards / std::to_string(port) / ".tak-formatted");
}

void CardFixture::insertUnformatted(int port) { fs::create_directories(cards / std::to_string(port)); }

void CardFixture::removeCardFolder(int port) { fs::remove_all(cards / std::to_string(port)); }

void CardFixture::fillCard(int port, int freeClusters)
{
    fs::path filler = cards / std::to_string(port) / "FILLER";
    std::ofstream(filler).close();
    // The filler is emptied first so its old size is not counted as used space when the free count
    // is read.
    fs::resize_file(filler, 0);
    // What the card holds already, then the filler takes the rest.
    int type = 0, free = 0, format = 0, cmd = 0, result = 0;
    sceMcGetInfo(port, 0, &type, &free, &format);
    // Waits for the info command to finish, after which free holds the card's free cluster count.
    sceMcSync(0, &cmd, &result);
    // Sizes the filler so freeClusters remain: with 100 free and freeClusters 10, the filler takes
    // 90 × McClusterBytes.
    fs::resize_file(filler, uintmax_t(free - freeClusters) * McClusterBytes);
}

fs::path CardFixture::saveDir(int port) const { return cards / std::to_string(port) / kSaveName; }

std::vector<uint8_t> CardFixture::readFile(const fs::path& p) const
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CardFixture::writeFile(const fs::path& p, const std::vector<uint8_t>& bytes) const
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

CardFixture::Snapshot CardFixture::snapshot(const fs::path& folder) const
{
    Snapshot files;
    // Keys are paths relative to folder; directories get a trailing slash and no bytes, so empty
    // directories still show up.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory())
            files[name + "/"] = {};
        else
            files[name] = readFile(entry.path());
    }
    return files;
}

std::string CardFixture::describe(const Snapshot& files)
{
    std::string text;
    for (const auto& [name, bytes] : files)
        text += name + " (" + std::to_string(bytes.size()) + " bytes)\n";
    return text;
}

int CardFixture::runUntilDone(const std::function<int()>& step, int limit)
{
    int r = kStorageBusy;
    // Stops at the first result that is not busy; if limit runs out, kStorageBusy is returned, and
    // with a limit of 0 step is never called.
    for (int i = 0; i < limit && r == kStorageBusy; ++i)
        r = step();
    return r;
}

int CardFixture::saveBlock(int port, const uint8_t* block)
{
    return runUntilDone([&] { return StorageSave(port, block, kSaveBufferSize); });
}

bool CardFixture::saveAllButTheSaveFile(int port, const uint8_t* block)
{
    // A save that fails takes back what it made: the state is made by hand,
    // a whole save whose save file goes back to its temporary name.
    ::testing::internal::CaptureStdout();
    // Output printed during the save is captured and thrown away.
    const int result = saveBlock(port, block);
    ::testing::internal::GetCapturedStdout();
    const fs::path temp = saveDir(port) / (std::string(kSaveName) + ".tmp");
    std::error_code ec;
    if (result == kStorageDone)
        fs::rename(saveDir(port) / kSaveName, temp, ec);
    // True only when the save succeeded, the rename raised no error and only the temporary name is
    // left.
    return result == kStorageDone && !ec && fs::exists(temp) && !fs::exists(saveDir(port) / kSaveName);
}

int CardFixture::loadBlock(int port, uint8_t* block)
{
    // Polls the load the same way saveBlock polls the save.
    return runUntilDone([&] { return StorageLoad(port, block, kSaveBufferSize); });
}
