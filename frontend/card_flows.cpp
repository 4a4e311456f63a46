#include "card_flows.h"

#include <cstdio>
#include <cstring>

#include "menu_catalogue.h"
#include "menu_items.h"
#include "settings_block.h"
#include "shell.h"
#include "storage.h"

const char SlotNames[] =
    "MEMORY CARD slot 1\0MEMORY CARD slot 2\0MEMORY CARD slot 3\0MEMORY CARD slot 4";
int slot[4];
const char* PresentFiles[4] = {"", "", "", ""};
int32_t total_present = 0;
uint8_t memcard_item = 0;
uint8_t memcard_file = 0;
uint8_t memcard_last = 0;
int32_t memcard_mode = 0;
int32_t autosave_activity = 0;
int32_t autosave_held = 0;
char FreeSpace[1000];

namespace {

constexpr int kPorts = 4;
constexpr int kBlockSize = kSaveBufferSize;
const char kNotInserted[] = "_nMemory card (PS2) is not inserted into %s.";
const char kInsufficientSpace[] =
    "_nThere is insufficient space on the memory card (PS2) in %s.  At least 16KB is needed to "
    "save this game data.";
const char kFormatting[] =
    "_nFormatting Memory card (PS2) in %s.  Do not remove memory card (PS2), reset or switch "
    "off the console.";

// Name of port p: the (p + 1)-th of the NUL-separated slot names.
const char* slotName(int port)
{
    const char* name = SlotNames;
    for (int p = 0; p < port && p < kPorts - 1; ++p)
        name += std::strlen(name) + 1;
    return name;
}

void listCard(int& n, int port)
{
    slot[n] = port;
    PresentFiles[n] = slotName(port);
    ++n;
}

void clearUnlisted(int n)
{
    for (int i = n; i < kPorts; ++i)
        PresentFiles[i] = "";
}

// A save the card holds, complete or not, or one it cannot list: a load is
// tried, and a save over it is checked first.
constexpr int kSomeSave = StorageFilePresent | StorageDamagedSave | StorageListingFailed;

// The card that the overwrite check, and the question after it, are about:
// its port and the card layer's change count when it was looked at.
int checkedPort = -1;
unsigned checkedChanges = 0;

void rememberCheckedCard()
{
    checkedPort = memcard_file;
    checkedChanges = StorageCardChanges(memcard_file);
}

// A card that was looked at (none before the first check) and then taken out,
// exchanged or put into another port.
bool checkedCardChanged()
{
    return checkedPort >= 0 && (checkedPort != memcard_file || checkedChanges != StorageCardChanges(memcard_file));
}

// The listed entry whose port was last used, or -1.
int entryOfLastPort(int n)
{
    for (int i = 0; i < n; ++i)
        if (slot[i] == memcard_last)
            return i;
    return -1;
}

}  // namespace

void SetFreeSpace(const char* format)
{
    std::snprintf(FreeSpace, sizeof FreeSpace, format, slotName(memcard_file));
}

void StartLoad()
{
    int n = 0;
    int lastWithCard = 0;  // port + 1 of the last port holding a card; 0 = none
    bool usable = false;
    for (int port = 0; port < kPorts; ++port) {
        int status = StorageStatus(port, kBlockSize);
        if (status & StorageDevicePresent) {
            lastWithCard = port + 1;
            if (!(status & StorageFormatted) || !(status & StorageInsufficientSpace))
                usable = true;
        }
        if (status & kSomeSave)
            listCard(n, port);
    }
    total_present = n;
    memcard_item = 0;
    if (n == 0) {
        memcard_file = 0;
        if (!autosave_activity) {
            SetupMenu(NoFilesToLoad);
        } else if (lastWithCard == 0) {
            SetFreeSpace(kNotInserted);
            EmulatorAutoSave = 0;
            SetupMenu(StartNoSave);
        } else if (usable) {
            // A card that can take a save came in under the no-card question
            // (its No retries this load): the load is over, and so is the
            // question, as after a finished automatic load.
            if (menumode)
                SetupMenu(MainOptions);
        } else {
            memcard_file = uint8_t(lastWithCard - 1);
            SetFreeSpace(kInsufficientSpace);
            EmulatorAutoSave = 0;
            SetupMenu(StartNoSave);
        }
        return;
    }
    if (n == 1) {
        memcard_file = uint8_t(slot[0]);
        memcard_mode = 1;
        SetupMenu(Loading);
        return;
    }
    clearUnlisted(n);
    int last = entryOfLastPort(n);
    if (last >= 0) {
        memcard_item = uint8_t(last);
        memcard_file = uint8_t(slot[last]);
    }
    SetupMenu(autosave_activity ? SelectAutoLoad : SelectLoad);
}

void StartSave()
{
    UpdateToSaveBuffer();
    int n = 0;
    for (int port = 0; port < kPorts; ++port)
        if (StorageStatus(port, kBlockSize) & StorageDevicePresent)
            listCard(n, port);
    total_present = n;
    memcard_item = 0;
    if (n == 0) {
        memcard_file = uint8_t(slot[0]);
        if (autosave_activity) {
            SetFreeSpace(kNotInserted);
            SetupMenu(AutoSaveFailed);
        } else {
            SetupMenu(NoStorageDevices);
        }
        return;
    }
    if (n == 1) {
        memcard_file = uint8_t(slot[0]);
        TryToSave();
        return;
    }
    clearUnlisted(n);
    int last = entryOfLastPort(n);
    if (autosave_activity) {
        if (last >= 0) {
            memcard_item = uint8_t(last);
            memcard_file = uint8_t(slot[last]);
            TryToSave();
        } else {
            SetupMenu(SelectAutoSave);
        }
        return;
    }
    memcard_item = uint8_t(last >= 0 ? last : 0);
    memcard_file = uint8_t(slot[memcard_item]);
    SetupMenu(SelectSave);
}

void TryToSave()
{
    int previous = memcard_mode;
    memcard_mode = 0;
    // The chooser's entry comes from a menu variable: keep it on a listed card.
    int entry = memcard_item < total_present && memcard_item < kPorts ? memcard_item : 0;
    memcard_file = uint8_t(slot[entry]);
    int status = StorageStatus(memcard_file, kBlockSize);
    // The check, and Yes to the question after it, hold for the card they
    // were about: on a card put in since, the checks start again.
    if (previous == 4 && checkedCardChanged())
        previous = 0;
    if (!(status & StorageDevicePresent)) {
        SetFreeSpace(kNotInserted);
        SetupMenu(Removed);
        return;
    }
    if (!(status & StorageFormatted)) {
        SetupMenu(FormatConfirm);
        return;
    }
    // Where the save folder cannot be listed whole nothing is written: the
    // save may be there unseen, and the save's own check could not find it.
    if (status & StorageListingFailed) {
        SetupMenu(SaveError);
        return;
    }
    if (status & (StorageFilePresent | StorageDamagedSave)) {
        if (previous != 4) {
            rememberCheckedCard();
            SetupMenu(OverwriteCheck);
            memcard_mode = 4;
            return;
        }
        if (std::memcmp(StoredBuffer, LastBuffer, kBlockSize) != 0) {
            SetupMenu(ReplaceConfirm);
            return;
        }
    }
    if (!(status & StorageFilePresent) && (status & StorageInsufficientSpace)) {
        SetFreeSpace(kInsufficientSpace);
        SetupMenu(NoStorageSpace);
        return;
    }
    memcard_mode = 2;
    SetupMenu(Saving);
}

void SaveCheckFailed()
{
    if (!(StorageStatus(memcard_file, kBlockSize) & StorageDevicePresent)) {
        SetFreeSpace(kNotInserted);
        SetupMenu(Removed);
        return;
    }
    std::printf("Menu, the save in %s could not be read: it is kept unless you agree to replace it\n",
                slotName(memcard_file));
    autosave_held = 1;
    SetupMenu(ReplaceConfirm);
}

void StartFormat()
{
    int status = StorageStatus(memcard_file, kBlockSize);
    if ((status & StorageDevicePresent) && !(status & StorageFormatted)) {
        SetFreeSpace(kFormatting);
        memcard_mode = 3;
        SetupMenu(Formatting);
    } else {
        SetFreeSpace(kNotInserted);
        SetupMenu(Removed);
    }
}

void ResetCardFlows()
{
    std::memset(slot, 0, sizeof slot);
    for (const char*& p : PresentFiles)
        p = "";
    total_present = 0;
    memcard_item = 0;
    memcard_file = 0;
    memcard_last = 0;
    memcard_mode = 0;
    autosave_activity = 0;
    autosave_held = 0;
    checkedPort = -1;
    checkedChanges = 0;
    std::memset(FreeSpace, 0, sizeof FreeSpace);
}
