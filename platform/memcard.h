// Memory-card stand-in: the card library the front end calls, on host folders.
//
// Each port is a folder under hostCardsRoot(): "0/" and "1/". A missing folder
// is an empty port; a folder holding the marker file ".tak-formatted", or
// anything whose name does not begin with '.' (a save copied from another
// card), is a formatted card; an empty folder, or one holding hidden entries
// only, an unformatted one. Card paths such as "/DIR/FILE"
// map onto files below the port folder, by their exact names. The card holds
// 8 MB in 1 KB clusters: every file takes its size rounded up to whole
// clusters, every directory one cluster.
//
// Commands work like the console's: a call registers a command (0 = accepted,
// negative = refused, for example while another command is outstanding), and
// sceMcSync reports its completion. With mode 1 the poll does not wait: the
// command completes on a later poll (see hostCardSetLatency). With mode 0 the
// poll completes the command at once.
//
// A file opened for writing is written to a hidden partial file beside it
// (".FILE.partial") and renamed into place when it is closed, so a card
// pulled out during a write keeps the previous file. A file whose write,
// flush, sync or close failed, or a write the card had no room for, is never
// renamed into place: its close fails and drops the partial file. Hidden
// names (the marker, partial files) are never listed, but for a file this
// program is writing and has not closed, which lists under its own name as
// an unclosed file until a finished file of that name exists; a partial file
// never stands in for its file.
//
// Several programs may use one card folder at once. The writer holds a lock
// on its partial file (flock) from its creation until it is renamed or
// removed, and the kernel drops the lock when the writer dies. What stands at
// a partial name that no live writer holds is a leftover: a partial file of a
// writer that was killed, a link, a FIFO, a folder. Leftovers are cleared
// when the card is first seen (its first sceMcGetInfo after start or
// insertion), by a new write of the file and by a delete of it: a folder
// holding anything steps aside whole under another hidden name
// (".FILE.partial.asideN"), everything else is removed. A partial file that
// another program is writing stays: a second writer of the same file fails
// its open with McBusy and that program's save fails, so the first one's save
// completes whole (the player saves again once it is done). A whole save
// holds the card besides (hostCardHold), so two programs' saves never mix.
// Space is counted as on a card that rewrites a file in place: a file being
// rewritten takes the larger of its old and new size.
//
// Links: a card has none, and a folder copied from someone else must not make
// the program read or write outside it. The port folder itself may be a link
// (the player's choice) and is followed; below it nothing is: a partial file
// is made only where nothing is, never through a link; a file is read only
// when it is a regular file; a path through a linked folder is not found (a
// listing of one fails with McIoError); a link at a file's name is listed as
// an unclosed empty file, and a write replaces it with a file of the card.
//
// Power cuts: a close syncs the file's data before the rename and the folder
// after it; a rename, a new directory and a close report success only once
// they are on the disk.
#pragma once
#include <cstdint>

// Completed-command numbers reported by sceMcSync.
enum McFunc : int {
    McFuncNone = 0,
    McFuncGetInfo = 1,
    McFuncOpen = 2,
    McFuncClose = 3,
    McFuncSeek = 4,
    McFuncRead = 5,
    McFuncWrite = 6,
    McFuncFlush = 10,
    McFuncMkdir = 11,
    McFuncChdir = 12,
    McFuncGetDir = 13,
    McFuncFormat = 16,
    McFuncDelete = 15,
    McFuncUnformat = 17,
    McFuncRename = 18,
    McFuncAny = -1,  // fault injection: whichever command completes next
};

// Command results (besides counts, descriptors and 0 for success).
enum McResult : int {
    McOk = 0,
    McNewFormattedCard = -1,    // sceMcGetInfo: a card not seen before, formatted
    McUnformatted = -2,         // sceMcGetInfo (new unformatted card), sceMcGetDir, file commands
    McBusy = -3,                // sceMcOpen: another program is writing the file now
    McNotFound = -4,            // missing file or directory; sceMcMkdir: directory exists
    McIoError = -5,             // the card could not read a directory (sceMcGetDir)
    McNoSpace = -8,             // a write that does not fit
    McBadArgument = -9,         // a name the card cannot hold
    McNoCard = -10,             // no card in the port (also after it was pulled out)
    McBadHandle = -11,          // unknown or stale file descriptor
    McNotEmpty = -12,           // deleting a directory that still holds files
};

// sceMcOpen modes.
enum : int { McRead = 1, McWrite = 2, McReadWrite = 3, McCreate = 0x200 };

// Attribute bits of a directory entry.
enum : uint16_t {
    McAttrRead = 0x0001,
    McAttrWrite = 0x0002,
    McAttrExecute = 0x0004,
    McAttrFile = 0x0010,
    McAttrSubdir = 0x0020,
    McAttrClosed = 0x0080,
};

// One directory entry, 64 bytes: size at 16, attribute at 20, name at 32.
struct McDirEntry {
    uint8_t created[8];
    uint8_t modified[8];
    uint32_t fileSizeByte;
    uint16_t attrFile;
    uint16_t reserved1;
    uint32_t reserved2;
    uint32_t reserved3;
    char entryName[32];
};
static_assert(sizeof(McDirEntry) == 64, "directory entries are 64 bytes");

constexpr int McCardClusters = 8192;  // 8 MB in 1 KB clusters
constexpr int McClusterBytes = 1024;

// A card write over a file-size limit fails like one on a full card once the
// program ignores the limit's signal (hostIgnoreFileSizeLimit, host.h).
int sceMcInit();
// Result 0 (card seen before), -1 (new formatted card), -2 (new unformatted
// card) or McNoCard. type 2 = PS2 card, freeClusters, format 1 = formatted.
int sceMcGetInfo(int port, int slot, int* type, int* freeClusters, int* format);
// Result: a descriptor (>= 0) or a McResult.
int sceMcOpen(int port, int slot, const char* name, int mode);
int sceMcClose(int fd);
// Result: bytes read (fewer at the end of the file).
int sceMcRead(int fd, void* buffer, int size);
// Result: bytes written.
int sceMcWrite(int fd, const void* buffer, int size);
int sceMcFlush(int fd);
// Result 0, or McNotFound when the directory exists already.
int sceMcMkdir(int port, int slot, const char* name);
int sceMcChdir(int port, int slot, const char* newDir, char* oldDir);
// name "/DIR/*": lists "." and ".." (subdirectory entries) and the files of
// DIR, at most maxEntries. Result: the number of entries; McNotFound when DIR
// does not exist, McIoError when it is not a directory or cannot be read.
int sceMcGetDir(int port, int slot, const char* name, unsigned mode, int maxEntries,
                McDirEntry* table);
// Deletes a file, or an empty directory.
int sceMcDelete(int port, int slot, const char* name);
// Replaces newName with the file oldName in one step (same directory).
int sceMcRename(int port, int slot, const char* oldName, const char* newName);
int sceMcFormat(int port, int slot);
int sceMcUnformat(int port, int slot);
// mode 1: -1 when no command is outstanding, 0 while it runs, 1 when it has
// completed (command and result filled in). mode 0: waits for completion.
int sceMcSync(int mode, int* command, int* result);

// ---- holding a card (host) ----
// A run of commands that must not interleave with another program's (a whole
// save, from its folder's making to its last check) holds the card first:
// another program's hold of the same card folder then answers McBusy until
// this one is released, or the program holding it ends (the kernel drops
// the hold with it). McOk also when this program holds it already; McNoCard
// without a card. A file system without locks holds nothing back.
int hostCardHold(int port);
// Releases this program's hold of the card in `port`, if any.
void hostCardRelease(int port);

// ---- host controls (tests) ----
// Power-on: no outstanding command, no open files, no holds, no faults,
// latency 1.
void hostCardReset();
// Polls a command stays running before it completes (0 = the next poll).
void hostCardSetLatency(int polls);
// The next `count` polls that find a command outstanding answer -1 and drop
// the command, as a library that lost it.
void hostCardLoseCommands(int count);
// The next completion of `func` (or of any command with McFuncAny) reports
// `result` without touching the card.
void hostCardFailNext(int func, int result);
// Pulls the card out of `port` after `completions` more completed commands
// (0 = now). The folder stays as the card keeps its contents.
void hostCardRemoveAfter(int port, int completions);
void hostCardRemove(int port);
// Puts a pulled card back (it then answers as a new card).
void hostCardInsert(int port);
// Host folder of a port's card.
const char* hostCardFolder(int port);
