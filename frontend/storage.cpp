#include "storage.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "cd.h"
#include "host.h"
#include "memcard.h"

StorageFile FileList[5];
uint8_t IconSys[kIconSysSize];
void* StaticIcon = nullptr;
void* CopyIcon = nullptr;
void* DeleteIcon = nullptr;
unsigned StaticIconSize = 0;
unsigned CopyIconSize = 0;
unsigned DeleteIconSize = 0;
uint8_t* MC_WorkBuff = nullptr;
int MC_WorkBuffSize = 0;

namespace {

constexpr const char* kTitle = "Tolven Arcade Keepsakes";
constexpr const char* kTempSuffix = ".tmp";
constexpr int kMaxRetries = 10;
constexpr int kDirEntries = 32;

// The save file is written as "<name>.tmp", checked in the listing, and only
// then renamed over the previous save, so a failed save keeps the old one.
// The card is held throughout: another program's save, delete or format
// waits for this one, and its DeleteTemp never takes this one's file.
const int32_t SaveFileScript[] = {
    HoldCard, MakeDir, Sync,
    SelectFile0, CreateFile, Sync, WriteFile, Sync, FlushFile, Sync, CloseFile, Sync,
    SelectFile1, CreateFile, Sync, WriteFile, Sync, FlushFile, Sync, CloseFile, Sync,
    SelectFile2, CreateFile, Sync, WriteFile, Sync, FlushFile, Sync, CloseFile, Sync,
    SelectFile3, CreateFile, Sync, WriteFile, Sync, FlushFile, Sync, CloseFile, Sync,
    SelectFile4, DeleteTemp, Sync, CreateTemp, Sync, WriteFile, Sync, FlushFile, Sync, CloseFile, Sync,
    GetDir, Sync, ValidateTemp, CommitTemp, Sync,
    GetDir, Sync, Validate, EndScript};
const int32_t LoadFileScript[] = {SelectFile4, OpenFile, Sync, ReadFile, Sync,
                                  CloseFile,   Sync,     CheckSum, EndScript};
const int32_t DeleteFileScript[] = {HoldCard, GetDir, Sync, MarkLoop, NextEntry, SelectFile4,
                                    DeleteFile, Sync, Loop, EndScript};
const int32_t FormatCardScript[] = {HoldCard, FormatCard, Sync, EndScript};
const int32_t UnformatCardScript[] = {HoldCard, UnformatCard, Sync, EndScript};

struct ScriptState {
    const int32_t* Script = nullptr;
    int ScriptIndex = 0;
    int ScriptJumpIndex = 0;
    int CurrentPort = 0;
    int NumRetries = kMaxRetries;
    int FileListNum = 0;
    int FileHandle = -1;
    bool FileOpen = false;
    McDirEntry DirFileList[kDirEntries] = {};
    int NumFilesInDir = 0;
    int DirListNum = 0;
    char SearchDir[32] = {};
    void* LoadDataPtr = nullptr;
    int LoadDataSize = 0;
    bool DeletingTemp = false;  // the delete now running may find nothing to delete
    // What the running script did, for a script the end of the run cuts off.
    bool Holding = false;       // it holds the card
    bool HoldWaiting = false;   // another program held it, since HoldWaitSince
    std::chrono::steady_clock::time_point HoldWaitSince;
    bool MadeFolder = false;    // its MakeDir made the save folder
    bool TempCreated = false;   // it created the temporary save file
    bool Committed = false;     // its save file replaced the previous one
    bool WaitForAnswers = false;  // every Sync waits for the card's answer
};

ScriptState s;
unsigned cardChanges[2];

// Paths the card commands receive; they must outlive the registration.
char pathBuffer[160];
char tempName[64];

const char* const kIconNames[4] = {"icon.sys", "static.ico", "copy.ico", "delete.ico"};

// Copies a name, cut to the destination's size and terminated.
void copyName(char* dst, size_t size, const char* src)
{
    size_t n = strnlen(src, size - 1);
    std::memcpy(dst, src, n);
    dst[n] = 0;
}

// A card command registered and waited for at once: its result.
int answerNow(int registration)
{
    int command = 0, result = 0;
    if (registration != 0)
        return registration;
    return sceMcSync(0, &command, &result) == 1 ? result : McNoCard;
}

// The end of a script, done or failed: the card is free for other programs.
void endScript()
{
    if (s.Holding)
        hostCardRelease(s.CurrentPort);
    s.Holding = false;
    s.Script = nullptr;
}

void undoUncommittedSave();

int failScript(const char* message)
{
    if (message)
        std::printf("%s", message);
    // A script that fails with a file open closes it, so failed saves do not
    // use up the card's descriptors.
    if (s.FileOpen) {
        answerNow(sceMcClose(s.FileHandle));
        s.FileOpen = false;
    }
    // A failed save leaves the card as it was before it, while it still
    // holds the card.
    undoUncommittedSave();
    endScript();
    s.ScriptIndex = -1;
    return kStorageFailed;
}

// A registration: accepted advances the script, refused fails it.
int registered(int answer, const char* refusal)
{
    if (answer != 0)
        return failScript(refusal);
    ++s.ScriptIndex;
    return kStorageBusy;
}

uint32_t sumWords(const uint8_t* data, uint32_t words)
{
    uint32_t sum = 0;
    for (uint32_t i = 1; i < words; ++i) {
        uint32_t w;
        std::memcpy(&w, data + 4 * i, 4);
        sum += w;
    }
    return sum;
}

uint32_t totalLength(int size) { return ((uint32_t(size) + 3) & ~3u) + 4; }

bool growWorkBuffer(uint32_t total)
{
    if (uint32_t(MC_WorkBuffSize) >= total)
        return true;
    void* grown = std::realloc(MC_WorkBuff, total);
    if (!grown) {
        std::printf("MemoryCard, Out of memory\n");
        return false;
    }
    MC_WorkBuff = static_cast<uint8_t*>(grown);
    MC_WorkBuffSize = int(total);
    return true;
}

void startScript(const int32_t* script, int port)
{
    s.CurrentPort = port;
    s.NumRetries = kMaxRetries;
    s.Script = script;
    s.ScriptIndex = 0;
    s.DeletingTemp = false;
    s.HoldWaiting = false;
    s.MadeFolder = s.TempCreated = s.Committed = s.WaitForAnswers = false;
}

const char* savePath(const char* file)
{
    std::snprintf(pathBuffer, sizeof pathBuffer, "/%s/%s", kSaveName, file);
    return pathBuffer;
}

// A save that ends before its save file replaced the previous one, failed or
// abandoned, takes back what it made: its temporary save file, and, when it
// made the save folder (a first save), the four icon files and the folder, so
// the card holds no save folder at all. A later save's icon files are the
// previous save's, each replaced whole or not at all: they stay. Deletes that
// fail (the card pulled out, say) are left so, without a line; a command
// outstanding must have been waited for.
void undoUncommittedSave()
{
    if (s.Script != SaveFileScript || s.Committed)
        return;
    const int port = s.CurrentPort;
    if (s.TempCreated)
        answerNow(sceMcDelete(port, 0, savePath(tempName)));
    if (s.MadeFolder) {
        for (const char* name : kIconNames)
            answerNow(sceMcDelete(port, 0, savePath(name)));
        std::snprintf(pathBuffer, sizeof pathBuffer, "/%s", kSaveName);
        answerNow(sceMcDelete(port, 0, pathBuffer));
    }
    s.TempCreated = s.MadeFolder = false;
}

// The first listed entry named `name`, or null.
const McDirEntry* findListed(const char* name)
{
    int n = s.NumFilesInDir < kDirEntries ? s.NumFilesInDir : kDirEntries;
    for (int i = 0; i < n; ++i) {
        char entry[33];
        std::memcpy(entry, s.DirFileList[i].entryName, 32);
        entry[32] = 0;
        if (std::strcmp(entry, name) == 0)
            return &s.DirFileList[i];
    }
    return nullptr;
}

struct SyncJudgement {
    int func;
    const char* message;
};
const SyncJudgement kSyncMessages[] = {
    {McFuncOpen, "MemoryCard, Unable to open file\n"},
    {McFuncClose, "MemoryCard, Unable to close file\n"},
    {McFuncRead, "MemoryCard, Unable to read file\n"},
    {McFuncWrite, "MemoryCard, Unable to write file\n"},
    {McFuncFlush, "MemoryCard, Unable to flush file\n"},
    {McFuncMkdir, "MemoryCard, Unable to create directory\n"},
    {McFuncChdir, "MemoryCard, Unable to change directory\n"},
    {McFuncGetDir, "MemoryCard, Unable to get directory\n"},
    {McFuncDelete, "MemoryCard, Unable to delete file\n"},
    {McFuncFormat, "MemoryCard, Unable to format card\n"},
    {McFuncUnformat, "MemoryCard, Unable to unformat card\n"},
    {McFuncRename, "MemoryCard, Unable to rename file\n"},
};

bool commandSucceeded(int func, int result)
{
    switch (func) {
    case McFuncOpen:
        if (result < 0)
            return false;
        s.FileHandle = result;
        s.FileOpen = true;
        return true;
    case McFuncRead:
    case McFuncWrite:
        return result >= 0 && uint32_t(result) == FileList[s.FileListNum].size;
    case McFuncMkdir:
        s.MadeFolder = s.MadeFolder || result == 0;
        return result == 0 || result == McNotFound;  // the directory exists already
    case McFuncGetDir:
        if (result < 0)
            return false;
        s.NumFilesInDir = result < kDirEntries ? result : kDirEntries;
        return true;
    case McFuncClose:
        s.FileOpen = false;
        return result == 0;
    case McFuncDelete:
        return result == 0 || (s.DeletingTemp && result == McNotFound);
    case McFuncRename:
        s.Committed = s.Committed || result == 0;
        return result == 0;
    default:
        return result == 0;
    }
}

int doSync()
{
    int command = 0, result = 0;
    int answer = sceMcSync(s.WaitForAnswers ? 0 : 1, &command, &result);
    if (answer == -1) {
        if (--s.NumRetries == -1)
            return failScript("MemoryCard, Unregistered error\n");
        --s.ScriptIndex;  // issue the previous operation again
        return kStorageBusy;
    }
    if (answer != 1)
        return kStorageBusy;
    s.NumRetries = kMaxRetries;
    const bool succeeded = commandSucceeded(command, result);
    s.DeletingTemp = false;
    if (succeeded) {
        ++s.ScriptIndex;
        return kStorageBusy;
    }
    for (const SyncJudgement& j : kSyncMessages)
        if (j.func == command)
            return failScript(j.message);
    // A completion the script did not ask for: the card is not usable.
    std::printf("MemoryCard, Unexpected answer %d to command %d\n", result, command);
    return failScript(nullptr);
}

// Another program holding the card is part way through a save of its own:
// this script waits for it a while, then fails, changing nothing.
int doHoldCard()
{
    const int answer = hostCardHold(s.CurrentPort);
    if (answer != McBusy) {
        // Without a card the next command fails with its own line.
        s.Holding = answer == McOk;
        ++s.ScriptIndex;
        return kStorageBusy;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!s.HoldWaiting) {
        s.HoldWaiting = true;
        s.HoldWaitSince = now;
    }
    if (now - s.HoldWaitSince < std::chrono::duration<double>(kStorageHoldWaitSeconds))
        return kStorageBusy;
    return failScript("MemoryCard, Another program is writing to this card\n");
}

int doValidate()
{
    for (int k = 0; k < 5; ++k) {
        const McDirEntry* e = findListed(FileList[k].name);
        if (!e || !(e->attrFile & McAttrClosed))
            return failScript("MemoryCard, Bad data, validation error\n");
    }
    ++s.ScriptIndex;
    return kStorageBusy;
}

// Before the new save replaces the old one: the four icon files and the
// temporary save file are listed, closed, the save at its full size.
int doValidateTemp()
{
    for (int k = 0; k < 4; ++k) {
        const McDirEntry* icon = findListed(FileList[k].name);
        if (!icon || !(icon->attrFile & McAttrClosed) || icon->fileSizeByte != FileList[k].size)
            return failScript("MemoryCard, Bad data, validation error\n");
    }
    const McDirEntry* e = findListed(tempName);
    if (!e || !(e->attrFile & McAttrClosed) || e->fileSizeByte != FileList[4].size)
        return failScript("MemoryCard, Bad data, validation error\n");
    ++s.ScriptIndex;
    return kStorageBusy;
}

int doCheckSum()
{
    uint32_t words = FileList[4].size / 4;
    uint32_t stored;
    std::memcpy(&stored, MC_WorkBuff, 4);
    if (words == 0 || sumWords(MC_WorkBuff, words) != stored)
        return failScript("MemoryCard, Checksum Error, Save file possibly corrupt\n");
    std::memcpy(s.LoadDataPtr, MC_WorkBuff + 4, size_t(s.LoadDataSize));
    ++s.ScriptIndex;
    return kStorageBusy;
}

int doNextEntry()
{
    if (s.DirListNum > s.NumFilesInDir) {
        while (s.Script[s.ScriptIndex] != EndScript)
            ++s.ScriptIndex;
        return kStorageBusy;
    }
    if (s.DirListNum == s.NumFilesInDir) {
        std::snprintf(FileList[4].name, sizeof FileList[4].name, "/%s", s.SearchDir);
        ++s.DirListNum;
        ++s.ScriptIndex;
        return kStorageBusy;
    }
    const McDirEntry& e = s.DirFileList[s.DirListNum];
    ++s.DirListNum;
    if (e.attrFile & McAttrSubdir)
        return kStorageBusy;
    char entry[33];
    std::memcpy(entry, e.entryName, 32);
    entry[32] = 0;
    char path[80];
    std::snprintf(path, sizeof path, "/%s/%s", s.SearchDir, entry);
    copyName(FileList[4].name, sizeof FileList[4].name, path);
    ++s.ScriptIndex;
    return kStorageBusy;
}

int runStep()
{
    int32_t op = s.Script[s.ScriptIndex];
    StorageFile& file = FileList[s.FileListNum];
    const int port = s.CurrentPort;
    switch (op) {
    case MakeDir:
        std::snprintf(pathBuffer, sizeof pathBuffer, "/%s", kSaveName);
        std::printf("Make Dir: %s\n", pathBuffer);
        return registered(sceMcMkdir(port, 0, pathBuffer),
                          "MemoryCard, Unable to register MakeDir command\n");
    case ChangeDir:
        std::snprintf(pathBuffer, sizeof pathBuffer, "/%s", kSaveName);
        std::printf("%s\n", pathBuffer);
        return registered(sceMcChdir(port, 0, pathBuffer, nullptr),
                          "MemoryCard, Unable to register ChangeDir command\n");
    case CreateFile:
    case CreateTemp:
        s.TempCreated = s.TempCreated || op == CreateTemp;
        savePath(op == CreateTemp ? tempName : file.name);
        std::printf("Create File: %s\n", pathBuffer);
        return registered(sceMcOpen(port, 0, pathBuffer, McCreate),
                          "MemoryCard, Unable to register FileOpen command\n");
    case OpenFile:
        savePath(kSaveName);
        std::printf("Open File: %s\n", pathBuffer);
        return registered(sceMcOpen(port, 0, pathBuffer, McRead),
                          "MemoryCard, Unable to register FileOpen command\n");
    case ReadFile:
        return registered(sceMcRead(s.FileHandle, file.data, int(file.size)),
                          "MemoryCard, Unable to register FileRead command\n");
    case WriteFile:
        return registered(sceMcWrite(s.FileHandle, file.data, int(file.size)),
                          "MemoryCard, Unable to register FileWrite command\n");
    case CloseFile:
        return registered(sceMcClose(s.FileHandle),
                          "MemoryCard, Unable to register FileClose command\n");
    case FlushFile:
        return registered(sceMcFlush(s.FileHandle),
                          "MemoryCard, Unable to register FileFlush command\n");
    case Validate:
        return doValidate();
    case ValidateTemp:
        return doValidateTemp();
    case CommitTemp: {
        static char from[96];
        std::snprintf(from, sizeof from, "/%s/%s", kSaveName, tempName);
        savePath(kSaveName);
        return registered(sceMcRename(port, 0, from, pathBuffer),
                          "MemoryCard, Unable to register FileRename command\n");
    }
    case DeleteTemp:
        s.DeletingTemp = true;
        savePath(tempName);
        return registered(sceMcDelete(port, 0, pathBuffer),
                          "MemoryCard, Unable to register FileDelete command\n");
    case CheckSum:
        return doCheckSum();
    case EndScript:
        endScript();
        return kStorageDone;
    case HoldCard:
        return doHoldCard();
    case Sync:
        return doSync();
    case GetDir:
        std::snprintf(pathBuffer, sizeof pathBuffer, "/%s/*", s.SearchDir);
        return registered(sceMcGetDir(port, 0, pathBuffer, 0, kDirEntries, s.DirFileList),
                          "MemoryCard, Unable to register GetDir command\n");
    case NextEntry:
        return doNextEntry();
    case DeleteFile: {
        int answer = sceMcDelete(port, 0, file.name);
        if (answer == 0)
            std::printf("Delete File: %s\n", file.name);
        return registered(answer, "MemoryCard, Unable to register FileDelete command\n");
    }
    case FormatCard:
        return registered(sceMcFormat(port, 0), "MemoryCard, Unable to register FormatCard command\n");
    case UnformatCard:
        return registered(sceMcUnformat(port, 0),
                          "MemoryCard, Unable to register UnformatCard command\n");
    case MarkLoop:
        s.ScriptJumpIndex = s.ScriptIndex;
        ++s.ScriptIndex;
        return kStorageBusy;
    case Loop:
        s.ScriptIndex = s.ScriptJumpIndex;
        return kStorageBusy;
    case SelectFile0:
    case SelectFile1:
    case SelectFile2:
    case SelectFile3:
    case SelectFile4:
        s.FileListNum = op - SelectFile0;
        ++s.ScriptIndex;
        return kStorageBusy;
    default:
        return failScript("MemoryCard, Bad script operation\n");
    }
}

// Start-up resource failures end the program.
[[noreturn]] void stopProgram(const char* message)
{
    std::printf("%s", message);
    std::fflush(stdout);
    hostPowerOff(1);
}

unsigned clustersOf(unsigned bytes) { return (bytes + 1023) / 1024; }

// The save file's temporary name, in tempName.
const char* formTempName()
{
    std::snprintf(tempName, sizeof tempName, "%s%s", kSaveName, kTempSuffix);
    return tempName;
}

bool isLeftoverTemp(const char* entry) { return std::strcmp(entry, formTempName()) == 0; }

// Another program holds the card: it is part way through a save (or a
// delete or a format) of its own.
bool cardHeldElsewhere(int port)
{
    if (s.Holding && s.CurrentPort == port)
        return false;
    const int answer = hostCardHold(port);
    if (answer == McOk)
        hostCardRelease(port);
    return answer == McBusy;
}

// The temporary save file of a save that was cut off (its program killed)
// goes when the card is first seen, unless another program holds the card:
// then it may be that program's save in progress.
void dropLeftoverTemp(int port)
{
    if (s.Script || hostCardHold(port) != McOk)
        return;
    answerNow(sceMcDelete(port, 0, savePath(tempName)));
    hostCardRelease(port);
}

// The end of the run came and the card did not let the script end in time:
// the script is abandoned, leaving the card as it was before it (a cut
// delete cannot be undone, so it is finished instead).
void abandonScript(double seconds)
{
    const char* what = "its last command was waited for";
    if (s.Script == DeleteFileScript) {
        s.WaitForAnswers = true;
        int answer = kStorageBusy;
        for (int steps = 0; answer == kStorageBusy && steps < 10000; ++steps)
            answer = runStep();
        // A failure has said which command failed, in a line of its own.
        what = answer == kStorageDone     ? "the delete was finished"
               : answer == kStorageFailed ? "the delete failed"
                                          : "the delete was left unfinished";
    } else {
        // The command outstanding is waited for, so that nothing is left half
        // done. A file still open for writing is never closed: its partial
        // file never replaces the file, and goes when the card is next seen.
        int command = 0, result = 0;
        if (sceMcSync(0, &command, &result) == 1)
            commandSucceeded(command, result);
        s.FileOpen = false;
        if (s.Script == SaveFileScript) {
            what = s.Committed ? "the save is in place but was not checked"
                               : "the save was abandoned and the card left as it was";
            undoUncommittedSave();
        }
    }
    std::printf("MemoryCard, The run ended before the card finished (no answer within %g seconds): %s\n", seconds,
                what);
    endScript();
}

// The save problem last reported for each port: a problem is reported once,
// not at every status query of the flows.
std::string reportedProblem[2];

void reportSaveProblem(int port, const char* problem)
{
    if (!problem) {
        reportedProblem[port].clear();
        return;
    }
    if (reportedProblem[port] == problem)
        return;
    reportedProblem[port] = problem;
    std::printf("%s", problem);
}

// A line about the save folder of the card in `port`: `lead`, the folder,
// then `what`.
std::string saveFolderLine(int port, const char* lead, const char* what)
{
    std::string line = lead;
    line.append(" ").append(hostCardFolder(port)).append("/").append(kSaveName).append(" ").append(what).append("\n");
    return line;
}

// Index of `entry` among the five files of the save, or -1. The save's files
// go by their exact names: the host's files differ in case, so a stray
// "ICON.SYS" beside the save is not its icon description.
int fileOfSave(const char* entry)
{
    for (int k = 0; k < 4; ++k)
        if (std::strcmp(entry, kIconNames[k]) == 0)
            return k;
    return std::strcmp(entry, kSaveName) == 0 ? 4 : -1;
}

// What a listing of the save folder says about the save: complete, damaged
// (some of the five files), unseen (the listing filled its table, so files
// may lie beyond it), or blocked (`folderAtFile`, a folder where one of its
// files belongs, which no save can replace).
int saveFolderState(int port, int listed, const bool (&present)[5], int count, const char* folderAtFile)
{
    if (listed >= kDirEntries) {
        reportSaveProblem(port, saveFolderLine(port, "MemoryCard, Save folder",
                                               "lists 32 entries, all that a listing holds, so files of the save "
                                               "may be unseen: its save is left alone").c_str());
        return StorageListingFailed;
    }
    if (folderAtFile) {
        char what[128];
        std::snprintf(what, sizeof what, "holds a folder named %s where a file of the save belongs: its save is "
                      "left alone", folderAtFile);
        reportSaveProblem(port, saveFolderLine(port, "MemoryCard, Save folder", what).c_str());
        return StorageListingFailed;
    }
    if (count == 5 || count == 0) {
        reportSaveProblem(port, nullptr);
        return count == 5 ? StorageFilePresent : 0;
    }
    // At most the five names: the line fits.
    char problem[160];
    size_t used = size_t(std::snprintf(problem, sizeof problem, "MemoryCard, Save incomplete, missing"));
    for (int k = 0, named = 0; k < 5; ++k)
        if (!present[k])
            used += size_t(std::snprintf(problem + used, sizeof problem - used, "%s%s", named++ ? ", " : " ",
                                         k < 4 ? kIconNames[k] : kSaveName));
    std::snprintf(problem + used, sizeof problem - used, "\n");
    reportSaveProblem(port, problem);
    return StorageDamagedSave;
}

int unusableCard(const char* message)
{
    // The card answered in a way it never should: report it as a card that
    // cannot be used instead of stopping the program.
    std::printf("%s", message);
    return StorageValidPort | StorageReadOnly | StorageInsufficientSpace;
}

void setFloat(uint8_t* at, float v) { std::memcpy(at, &v, 4); }
void setWord(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }

void buildIconSys()
{
    std::memset(IconSys, 0, sizeof IconSys);
    std::memcpy(IconSys, "PS2D", 4);
    setWord(IconSys + 12, 128);
    for (int corner = 0; corner < 4; ++corner)
        for (int c = 0; c < 3; ++c)
            setWord(IconSys + 16 + corner * 16 + c * 4, 128);
    for (int i = 0; i < 3; ++i)
        setFloat(IconSys + 176 + i * 4, 1.0f);
    AsciiToJis(IconSys + 192, kTitle);
    std::strcpy(reinterpret_cast<char*>(IconSys + 260), "static.ico");
    std::strcpy(reinterpret_cast<char*>(IconSys + 324), "copy.ico");
    std::strcpy(reinterpret_cast<char*>(IconSys + 388), "delete.ico");
}

struct JisSymbol {
    uint8_t ascii;
    uint16_t jis;
};
const JisSymbol kJisSymbols[33] = {
    {32, 0x8140},  {33, 0x8149},  {34, 0x8168},  {35, 0x8194},  {36, 0x8190},  {37, 0x8193},
    {38, 0x8195},  {39, 0x8166},  {40, 0x8169},  {41, 0x816A},  {42, 0x8196},  {43, 0x817B},
    {44, 0x8143},  {45, 0x817C},  {46, 0x8144},  {47, 0x815E},  {58, 0x8146},  {59, 0x8147},
    {60, 0x8171},  {61, 0x8181},  {62, 0x8172},  {63, 0x8148},  {64, 0x8197},  {91, 0x816D},
    {92, 0x818F},  {93, 0x816E},  {94, 0x814F},  {95, 0x8151},  {96, 0x8165},  {123, 0x816F},
    {124, 0x8162}, {125, 0x8170}, {126, 0x8150}};

}  // namespace

int stricmp(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int ca = std::toupper(static_cast<unsigned char>(*a));
        int cb = std::toupper(static_cast<unsigned char>(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int AsciiToJis(uint8_t* dst, const char* src)
{
    std::memset(dst, 0, 64);
    for (int i = 0; src[i] && i < 32; ++i) {
        unsigned c = static_cast<unsigned char>(src[i]);
        unsigned code = 0;
        if (c >= '0' && c <= '9')
            code = 0x824F + (c - '0');
        else if (c >= 'A' && c <= 'Z')
            code = 0x8260 + (c - 'A');
        else if (c >= 'a' && c <= 'z')
            code = 0x8281 + (c - 'a');
        else
            for (const JisSymbol& sym : kJisSymbols)
                if (sym.ascii == c)
                    code = sym.jis;
        if (code == 0)
            stopProgram("AsciiToJis, Bad ASCII code\n");
        dst[2 * i] = uint8_t(code >> 8);
        dst[2 * i + 1] = uint8_t(code);
    }
    return 0;
}

int JisToAscii(char* dst, const uint8_t* src, int dstSize)
{
    if (!dst || dstSize <= 0)
        return -1;
    int out = 0;
    int result = 0;
    for (int i = 0;; i += 2) {
        unsigned code = (unsigned(src[i]) << 8) | src[i + 1];
        char c = 0;
        if (code >= 0x824F && code <= 0x8258)
            c = char('0' + (code - 0x824F));
        else if (code >= 0x8260 && code <= 0x8279)
            c = char('A' + (code - 0x8260));
        else if (code >= 0x8281 && code <= 0x829A)
            c = char('a' + (code - 0x8281));
        else {
            std::printf("Unknown SJIS code, possibly NULL %x,%x,%x\n", code, code & 0xFF, code >> 8);
            if (code == 0)
                break;
            for (const JisSymbol& sym : kJisSymbols)
                if (sym.jis == code)
                    c = char(sym.ascii);
            if (c == 0) {
                std::printf("BAD CODE\n");
                result = -1;
                break;
            }
        }
        if (out + 1 >= dstSize)
            break;
        dst[out++] = c;
    }
    dst[out] = 0;
    return result;
}

int LoadFile(const char* name, void** data, unsigned* size)
{
    *data = nullptr;
    *size = 0;
    char upper[64];
    size_t n = 0;
    for (; name[n] && n < sizeof upper - 1; ++n)
        upper[n] = char(std::toupper(static_cast<unsigned char>(name[n])));
    upper[n] = 0;
    char path[80];
    std::snprintf(path, sizeof path, "cdrom0:\\%s;1", upper);
    std::printf("Loading: %s\n", path);
    // A disc file that is missing, unreadable or too large leaves an empty
    // image: the program goes on, and a save then carries an empty icon.
    // Every failure line names the file.
    int fd = sceOpen(path, SCE_RDONLY);
    if (fd < 0) {
        std::printf("LoadFile, Unable to open file %s%s\n", path, cdOpenRefusal(fd).c_str());
        return -1;
    }
    // The images go onto the card byte for byte: one larger than the whole
    // card could never be saved, and would only cost its size in memory.
    constexpr int kLargestFile = McCardClusters * McClusterBytes;
    int length = sceLseek(fd, 0, SCE_SEEK_END);
    void* buffer = nullptr;
    const char* failure = nullptr;
    std::string detail;
    if (length < 0 || sceLseek(fd, 0, SCE_SEEK_SET) != 0)
        failure = "LoadFile, Unable to read data";
    else if (length > kLargestFile) {
        failure = "LoadFile, Too large for the memory card";
        detail = " (" + std::to_string(length) + " bytes; the card holds " + std::to_string(kLargestFile) + ")";
    } else if (!(buffer = std::malloc(length > 0 ? size_t(length) : 1)))
        failure = "LoadFile, Out of memory";
    else if (length > 0 && sceRead(fd, buffer, length) != length)
        failure = "LoadFile, Unable to read data";
    if (sceClose(fd) < 0 && !failure)
        failure = "sceClose, Unable to close file";
    if (failure) {
        std::printf("%s %s%s\n", failure, path, detail.c_str());
        std::free(buffer);
        return -1;
    }
    *data = buffer;
    *size = unsigned(length);
    return 0;
}

void StorageInit()
{
    switch (int answer = sceMcInit()) {
    case 0: std::printf("Storage system: Initialized\n"); break;
    case -101: std::printf("Storage system: Failed to initialize\n"); break;
    case -120: std::printf("Storage system: MCXSERV.IRX is an old version\n"); break;
    case -121: std::printf("Storage system: MCXMAN.IRX is an old version\n"); break;
    default:
        (void)answer;
        std::printf("Storage system: Unknown return code, assume failed to initialize\n");
        break;
    }
    std::free(StaticIcon);
    std::free(DeleteIcon);
    std::free(CopyIcon);
    LoadFile("Icons\\static.ico", &StaticIcon, &StaticIconSize);
    LoadFile("Icons\\delete.ico", &DeleteIcon, &DeleteIconSize);
    LoadFile("Icons\\copy.ico", &CopyIcon, &CopyIconSize);
    buildIconSys();
    void* const data[4] = {IconSys, StaticIcon, CopyIcon, DeleteIcon};
    const uint32_t sizes[4] = {kIconSysSize, StaticIconSize, CopyIconSize, DeleteIconSize};
    for (int k = 0; k < 4; ++k) {
        copyName(FileList[k].name, sizeof FileList[k].name, kIconNames[k]);
        FileList[k].data = data[k];
        FileList[k].size = sizes[k];
    }
    std::free(MC_WorkBuff);
    MC_WorkBuff = nullptr;
    MC_WorkBuffSize = 0;
    endScript();
    s = ScriptState();
    reportedProblem[0].clear();
    reportedProblem[1].clear();
    // Every end of the run lets a script part way through finish first.
    hostAddRunFinisher(StorageFinish);
    StorageStatus(0, 0);
    StorageStatus(1, 0);
}

void StorageRelease()
{
    // The card is let go only once a script under way (its data in the work
    // buffer) is finished or undone: from here the program no longer uses it.
    if (s.Script)
        StorageFinish(kHostFinishSeconds);
    std::free(MC_WorkBuff);
    MC_WorkBuff = nullptr;
    MC_WorkBuffSize = 0;
}

int StorageStatus(int port, int size)
{
    if (port != 0 && port != 1)
        return 0;
    int needed = 5 + int(clustersOf(StaticIconSize) + clustersOf(CopyIconSize) +
                         clustersOf(DeleteIconSize)) + 1 + int((totalLength(size) + 1023) / 1024);
    int flags = StorageValidPort;
    int type = 0, freeClusters = 0, format = 0, command = 0, result = 0;
    if (sceMcGetInfo(port, 0, &type, &freeClusters, &format) != 0)
        return unusableCard("sceMcGetInfo, Unable to register command\n");
    if (sceMcSync(0, &command, &result) != 1 || command != McFuncGetInfo)
        return unusableCard("sceMcSync, unable to complete command\n");
    if (result != 0) {  // no card, or a card put in since the last look
        ++cardChanges[port];
        reportSaveProblem(port, nullptr);
    }
    const bool firstSight = result == McNewFormattedCard;
    if (result != 0 && result != -1 && result != -2)
        return flags | StorageInsufficientSpace;
    flags |= StorageDevicePresent | StorageAllowsDelete;

    std::snprintf(pathBuffer, sizeof pathBuffer, "/%s/*", kSaveName);
    if (sceMcGetDir(port, 0, pathBuffer, 0, kDirEntries, s.DirFileList) != 0)
        return unusableCard("sceMcGetDir, Unable to register command\n");
    if (sceMcSync(0, &command, &result) != 1 || command != McFuncGetDir)
        return unusableCard("sceMcSync, unable to complete command\n");
    if (result == McUnformatted)
        return flags | StorageInsufficientSpace;
    flags |= StorageFormatted;
    int used = 0, saveClusters = 0;
    if (result == McNotFound) {
        reportSaveProblem(port, nullptr);
    } else if (result < 0) {
        // The save folder is there but cannot be listed: a save may be in
        // it, so the card is neither empty nor writable.
        char why[128];
        if (result == McIoError)
            std::snprintf(why, sizeof why, "cannot be listed (it is a file or a link, or cannot be read): its "
                          "save is left alone");
        else
            std::snprintf(why, sizeof why, "cannot be listed (the card answered %d): its save is left alone",
                          result);
        reportSaveProblem(port,
                          saveFolderLine(port, "sceMcGetDir, Undetermined error code: save folder", why).c_str());
        return flags | StorageListingFailed;
    } else {
        used = 2;
        bool present[5] = {};
        int count = 0;
        char folderAtFile[33] = {};
        int listed = result < kDirEntries ? result : kDirEntries;
        for (int i = 0; i < listed; ++i) {
            char entry[33];
            std::memcpy(entry, s.DirFileList[i].entryName, 32);
            entry[32] = 0;
            const int k = fileOfSave(entry);
            if ((k >= 0 || isLeftoverTemp(entry)) && (s.DirFileList[i].attrFile & McAttrSubdir)) {
                std::memcpy(folderAtFile, entry, sizeof entry);
                continue;
            }
            if (firstSight && isLeftoverTemp(entry))
                dropLeftoverTemp(port);
            // The temporary file of an interrupted save is removed by the
            // next save: its space counts as free.
            if (k >= 0 || isLeftoverTemp(entry))
                saveClusters += int(clustersOf(s.DirFileList[i].fileSizeByte));
            if (k >= 0 && !present[k]) {
                present[k] = true;
                ++count;
            }
        }
        // A first save that another program is making now is no save of
        // this card (nor a damaged one) until it is complete, and its files
        // are in use like any other program's.
        if (count > 0 && count < 5 && !present[4] && cardHeldElsewhere(port))
            count = saveClusters = 0;
        used += saveClusters + (count + 1) / 2;
        flags |= saveFolderState(port, listed, present, count, folderAtFile[0] ? folderAtFile : nullptr);
    }
    if (freeClusters < needed - used)
        flags |= StorageInsufficientSpace;
    return flags;
}

unsigned StorageCardChanges(int port) { return port == 0 || port == 1 ? cardChanges[port] : 0; }

void StorageFinish(double seconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (s.Script && Clock::now() < until) {
        const int index = s.ScriptIndex;
        runStep();
        // A command the card has not answered yet, or a hold another
        // program keeps: the card is given a moment.
        if (s.Script && s.ScriptIndex == index)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (s.Script)
        abandonScript(seconds);
}

int StorageUpdate()
{
    if (!s.Script)
        return kStorageDone;
    return runStep();
}

int StorageSave(int port, const void* data, int size)
{
    if (s.Script)
        return StorageUpdate();
    if (size < 0 || (size > 0 && !data))
        return kStorageFailed;
    uint32_t total = totalLength(size);
    if (!growWorkBuffer(total))
        return kStorageFailed;
    std::memset(MC_WorkBuff, 0, total);
    if (size > 0)
        std::memcpy(MC_WorkBuff + 4, data, size_t(size));
    uint32_t sum = sumWords(MC_WorkBuff, total / 4);
    std::memcpy(MC_WorkBuff, &sum, 4);
    copyName(FileList[4].name, sizeof FileList[4].name, kSaveName);
    FileList[4].data = MC_WorkBuff;
    FileList[4].size = total;
    formTempName();
    startScript(SaveFileScript, port);
    copyName(s.SearchDir, sizeof s.SearchDir, kSaveName);
    return kStorageBusy;
}

int StorageLoad(int port, void* dest, int size)
{
    if (s.Script)
        return StorageUpdate();
    if (size < 0 || !dest)
        return kStorageFailed;
    s.LoadDataSize = size;
    s.LoadDataPtr = dest;
    uint32_t total = totalLength(size);
    if (!growWorkBuffer(total))
        return kStorageFailed;
    std::memset(MC_WorkBuff, 0, total);
    copyName(FileList[4].name, sizeof FileList[4].name, kSaveName);
    FileList[4].data = MC_WorkBuff;
    FileList[4].size = total;
    startScript(LoadFileScript, port);
    return kStorageBusy;
}

int StorageFormatDevice(int port)
{
    if (s.Script)
        return StorageUpdate();
    startScript(FormatCardScript, port);
    return kStorageBusy;
}

int StorageUnformat(int port)
{
    if (s.Script)
        return StorageUpdate();
    startScript(UnformatCardScript, port);
    return kStorageBusy;
}

int StorageDeleteFile(int port, int)
{
    if (s.Script)
        return StorageUpdate();
    s.DirListNum = 0;
    copyName(s.SearchDir, sizeof s.SearchDir, kSaveName);
    startScript(DeleteFileScript, port);
    return kStorageBusy;
}

int StorageGetDirectory(int, const char***, int*, int*) { return kStorageFailed; }

void StorageStatusLog(int flags)
{
    struct Line {
        int bit;
        const char* set;
        const char* clear;
    };
    static const Line lines[] = {
        {1, "Valid port\n", "Invalid port\n"},
        {2, "  Device present\n", "  No device present\n"},
        {4, "  Device formatted\n", "  Device unformatted\n"},
        {8, "  File present on device\n", "  No file present on device\n"},
        {16, "  This device cannot be written too\n", "  This device can be written too\n"},
        {32, "  This device allows other games files to be deleted\n",
         "  This device does not allow other games files to be deleted\n"},
        {64, "  There is not enough space on the device for the save game\n",
         "  There is enough space for the save game\n"},
    };
    std::printf("\n*** STATUS LOG ***\n");
    for (const Line& l : lines)
        std::printf("%s", (flags & l.bit) ? l.set : l.clear);
}

void StorageTest()
{
    std::printf("\n\nTesting Storage System....\n\n");
    StorageStatusLog(StorageStatus(0, 10240));
    static uint8_t buffer[10240];
    int result;
    while ((result = StorageSave(0, buffer, sizeof buffer)) == kStorageBusy)
        hostFieldEnded();
    while ((result = StorageLoad(0, buffer, sizeof buffer)) == kStorageBusy)
        hostFieldEnded();
    std::printf("\nFinished testing Storage System....\n");
    stopProgram("");
}

void ResetStorageState()
{
    // Power-on: a script under way is dropped, not finished.
    endScript();
    s = ScriptState();
    std::free(StaticIcon);
    std::free(CopyIcon);
    std::free(DeleteIcon);
    StaticIcon = CopyIcon = DeleteIcon = nullptr;
    StaticIconSize = CopyIconSize = DeleteIconSize = 0;
    StorageRelease();
    std::memset(FileList, 0, sizeof FileList);
    std::memset(IconSys, 0, sizeof IconSys);
    cardChanges[0] = cardChanges[1] = 0;
    tempName[0] = 0;
    reportedProblem[0].clear();
    reportedProblem[1].clear();
}
