// Memory-card storage: the one save of the system on a console memory card.
//
// A directory "BISLUS-47312xx" holds the icon description "icon.sys", three
// icon images from the disc's ICONS folder and the save file of the same name
// as the directory: a 32-bit checksum (sum of the following words) and the
// settings block, zero-padded to a multiple of four bytes.
//
// All card work except StorageStatus runs as a card script that StorageUpdate
// executes one step a call. A starter (StorageSave, StorageLoad,
// StorageFormatDevice, ...) begins its script and returns 4 when no script
// runs; while one runs, any starter advances the running script. Results:
// 4 busy (call again next frame), 0 done, 1 failed. A save that fails (no
// room, a refused write or close, a failed check) says so in one line and
// takes back what it made: a first save leaves no save folder, a later one
// the previous save, whole. A card pulled out mid-save takes no deletes: a
// first save's files written by then stay on it.
#pragma once
#include <cstdint>

constexpr const char* kSaveName = "BISLUS-47312xx";
constexpr int kIconSysSize = 964;
constexpr int kStorageBusy = 4;
constexpr int kStorageDone = 0;
constexpr int kStorageFailed = 1;

// Status flags of StorageStatus.
enum : int {
    StorageValidPort = 1,
    StorageDevicePresent = 2,
    StorageFormatted = 4,
    StorageFilePresent = 8,
    StorageReadOnly = 16,          // also set for a card that answered unexpectedly
    StorageAllowsDelete = 32,
    StorageInsufficientSpace = 64,
    // The save folder holds some of the five files but not all: a damaged
    // save, kept until the player agrees to replace it.
    StorageDamagedSave = 128,
    // The save folder could not be listed whole (the listing failed, or it
    // filled the 32 entries a listing holds): a save may be there unseen.
    // Also set when a folder stands where one of its files belongs.
    StorageListingFailed = 256,
};

// Operation codes of the card scripts.
enum StorageOp : int32_t {
    MakeDir = 0,
    ChangeDir = 1,
    CreateFile = 2,
    OpenFile = 3,
    ReadFile = 4,
    WriteFile = 5,
    CloseFile = 6,
    Validate = 7,
    CheckSum = 8,
    EndScript = 9,
    Sync = 10,
    GetDir = 11,
    NextEntry = 12,
    FlushFile = 13,
    DeleteFile = 14,
    FormatCard = 15,
    UnformatCard = 16,
    MarkLoop = 17,
    Loop = 18,
    SelectFile0 = 19,
    SelectFile1 = 20,
    SelectFile2 = 21,
    SelectFile3 = 22,
    SelectFile4 = 23,
    // The save file is written under a temporary name first and replaces the
    // previous save only once it is complete and listed at full size.
    CreateTemp = 24,
    ValidateTemp = 25,
    CommitTemp = 26,
    // A temporary save file that an interrupted save left behind is removed
    // before the new one is written (its absence is no failure).
    DeleteTemp = 27,
    // Holds the card (hostCardHold) until the script ends, so that another
    // program's save never mixes with this one; while another program holds
    // it, the step waits up to kStorageHoldWaitSeconds, then fails.
    HoldCard = 28,
};
constexpr double kStorageHoldWaitSeconds = 2.0;

// One file of the save: name, data and size.
struct StorageFile {
    char name[64];
    void* data;
    uint32_t size;
};

extern StorageFile FileList[5];
extern uint8_t IconSys[kIconSysSize];
extern void* StaticIcon;
extern void* CopyIcon;
extern void* DeleteIcon;
extern unsigned StaticIconSize;
extern unsigned CopyIconSize;
extern unsigned DeleteIconSize;
extern uint8_t* MC_WorkBuff;
extern int MC_WorkBuffSize;

void StorageInit();
void StorageRelease();
int StorageStatus(int port, int size);
// How often StorageStatus found no card in `port` or a card new to it (put in
// since it last looked): what was found out about a card holds while this
// count stays the same.
unsigned StorageCardChanges(int port);
int StorageSave(int port, const void* data, int size);
int StorageLoad(int port, void* dest, int size);
int StorageFormatDevice(int port);
int StorageUnformat(int port);
int StorageDeleteFile(int port, int selection);
int StorageUpdate();
// Ends the running card script within `seconds`, as the run ends (a run
// finisher, host.h): it runs to its end at once; one that the card does not
// let end in time is abandoned with one line: a save undoes what it made, as
// a failed one does (a first save leaves no save folder, a later one the
// previous save, whole), a delete deletes the rest, any other waits for the
// card's last answer.
void StorageFinish(double seconds);
int StorageGetDirectory(int port, const char*** names, int* count, int* freeUnits);
void StorageStatusLog(int flags);
void StorageTest();

// Reads a whole disc file ("Icons\static.ico") into a fresh buffer. Returns 0,
// or -1 after its diagnostic line when the file cannot be read or is larger
// than the memory card (the image is then empty: null and size 0).
int LoadFile(const char* name, void** data, unsigned* size);
// ASCII to full-width Shift-JIS, two bytes a character, high byte first; dst
// holds at least 64 bytes; at most 32 characters are converted. A character
// it cannot convert stops the program ("AsciiToJis, Bad ASCII code").
int AsciiToJis(uint8_t* dst, const char* src);
// The reverse; writes a terminated string of at most dstSize bytes. Returns 0,
// or -1 for a code it cannot map.
int JisToAscii(char* dst, const uint8_t* src, int dstSize = 64);
int stricmp(const char* a, const char* b);

// Power-on state of the layer (frees the icons and the work buffer).
void ResetStorageState();
