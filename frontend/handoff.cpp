/*
 * Carries run state from one program to the next program it executes. launch stops the running
 * services and encodes six values and a check byte as argument strings. It then parks SaveBuffer
 * followed by LastBuffer as one 256x256 8-bit image at the top of GS memory, and executes the
 * target. On the receiving side, ApplyHandoff calls DecodeHandoff, which rejects a short argument
 * list, a mismatched check byte, out-of-range values and games held by some other program. Only an
 * accepted hand-off writes the shell globals and, when from_black is 1, reads the parked image
 * back through the same parkedImage buffer.
 */
#include "handoff.h"

#include <cstdio>
#include <cstring>

#include "card_flows.h"
#include "game_table.h"
#include "gs.h"
#include "kernel.h"
#include "pad.h"
#include "pcm.h"
#include "program.h"
#include "settings_block.h"
#include "shell.h"
#include "storage.h"

namespace {
// Base block of a parked image: it ends just below the top of GS memory.
int parkedBlock(int width, int height) { return (4194300 - width * height) / 256; }

// Transfer buffer of the parked image; 64-byte aligned as the DMA needs.
alignas(64) uint8_t parkedImage[kParkedBytes];

// Both bounds are inclusive.
bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Returns the text of the first check that fails, or null when all pass. DecodeHandoff prints the
// text after "Handoff, ". Games must lie in 0..kGameCount-1, the card port in 0..3, players in
// 1..4, and each flag in 0..1.
const char* rangeFault(const HandoffValues& v) {
  if (!inRange(v.newGame, 0, kGameCount - 1)) return "game outside the table";
  if (!inRange(v.lastGame, 0, kGameCount - 1)) return "last game outside the table";
  if (!inRange(v.memcardLast, 0, 3)) return "card port out of range";
  if (!inRange(v.fromBlack, 0, 1)) return "from-black flag out of range";
  if (!inRange(v.players, 1, 4)) return "players out of range";
  if (!inRange(v.autoSave, 0, 1)) return "auto-save switch out of range";
  return nullptr;
}

// Stops, in this order, storage, sound, the vertical-sync wait, DMA, pads and SIF commands before
// another program is executed.
void shutDownForExec() {
  StorageRelease();
  DirectPCM_Stop();
  sceGsSyncV(0);
  sceDmaReset(1);
  scePadEnd();
  sceSifExitCmd();
}

// The values are encoded from the live globals before anything is parked. The two buffers are
// copied back to back into parkedImage, so together they must fit in kParkedBytes.
void launch(const char* path, const char* moviePath, const char* returnPath) {
  HandoffArguments arguments;
  shutDownForExec();
  EncodeHandoff(CurrentHandoffValues(), moviePath, returnPath, arguments);
  // Only the movie hand-off first writes the live options into SaveBuffer. An ordinary launch
  // parks the block exactly as it stands.
  if (moviePath != nullptr) UpdateToSaveBuffer();
  std::memcpy(parkedImage, SaveBuffer, kSaveBufferSize);
  std::memcpy(parkedImage + kSaveBufferSize, LastBuffer, kSaveBufferSize);
  SendDataToGS(parkedImage, kParkedWidth, kParkedHeight);
  // The argument strings point into the local `arguments`, which stays alive because this call
  // does not return unless the platform refuses it.
  LoadExecPS2(path, arguments.count, arguments.strings);
}
}  // namespace

// The sum is truncated to 8 bits. For {1,1,7,20,2,0}: 31 + 0x2B (43) = 74.
uint8_t HandoffCheckByte(const HandoffValues& v) {
  return static_cast<uint8_t>(v.memcardLast + v.fromBlack + v.lastGame + v.newGame + v.players +
                              v.autoSave + kHandoffAddend);
}

// strings[0] is the seven-byte "Veskal" name, and strings 1 to 7 are one-character strings. A
// value of 0 therefore becomes an empty string, which the receiver still reads as 0. The pointers
// lead into `out` itself, and the two paths are stored as pointers, not copied.
void EncodeHandoff(const HandoffValues& values, const char* moviePath, const char* returnPath,
                   HandoffArguments& out) {
  std::memcpy(out.name, "Veskal", 7);
  const uint8_t bytes[7] = {values.memcardLast, values.fromBlack, values.lastGame, values.newGame,
                            values.players,     values.autoSave,  HandoffCheckByte(values)};
  out.strings[0] = out.name;
  for (int i = 0; i < 7; ++i) {
    out.bytes[i][0] = static_cast<char>(bytes[i]);
    out.bytes[i][1] = '\0';
    out.strings[i + 1] = out.bytes[i];
  }
  out.count = kHandoffStrings;
  // Without a movie, the null at strings[8] also ends the list.
  out.strings[8] = out.strings[9] = nullptr;
  if (moviePath != nullptr) {
    out.strings[8] = const_cast<char*>(moviePath);
    out.strings[9] = const_cast<char*>(returnPath);
    out.count = kMovieHandoffStrings;
  }
}

HandoffVerdict DecodeHandoff(int argc, char** argv, HandoffValues& values) {
  // Nine strings are needed: the receiver's own path, the name (never examined) and the seven
  // bytes from argv[2] on.
  if (argc < 9 || argv == nullptr) return HandoffVerdict::NoHandoff;
  uint8_t bytes[7];
  for (int i = 0; i < 7; ++i) {
    const char* s = argv[i + 2];
    // A null string counts as 0.
    bytes[i] = s != nullptr ? static_cast<uint8_t>(s[0]) : 0;
  }
  const HandoffValues received{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
  int sum = kHandoffAddend;
  // The sum is compared without truncation against the check byte read as signed. With values
  // 0,0,7,100,1,1 the sender sends 152, which reads as -104, while the sum is 152, so the hand-off
  // is rejected.
  for (int i = 0; i < 6; ++i) sum += static_cast<int8_t>(bytes[i]);
  if (sum != static_cast<int8_t>(bytes[6])) {
    std::printf("Handoff, check byte does not match: ignored\n");
    return HandoffVerdict::BadCheck;
  }
  // The values are outside input: a matching check byte does not make them sane.
  if (const char* fault = rangeFault(received)) {
    std::printf("Handoff, %s: ignored\n", fault);
    return HandoffVerdict::OutOfRange;
  }
  // A game held by another program is passed on only to VESKAL, which holds
  // every game it is asked for; any other onward start could bounce between
  // programs for ever.
  const char* holder = elfNames[received.newGame];
  // A null holder means this program emulates the game itself. The VESKAL path is accepted so that
  // a board program can start VESKAL onward. VESKAL asked for game 19, whose holder is WEXLO,
  // gives GameNotHeld.
  if (holder != nullptr && std::strcmp(holder, justELFNames[0]) != 0) {
    std::printf("Handoff, game %d is not held here: ignored\n", received.newGame);
    return HandoffVerdict::GameNotHeld;
  }
  // `values` is written only on acceptance.
  values = received;
  return HandoffVerdict::Accepted;
}

// On any rejection the globals keep their previous values, and nothing is read from GS memory.
HandoffVerdict ApplyHandoff(int argc, char** argv) {
  HandoffValues values{};
  const HandoffVerdict verdict = DecodeHandoff(argc, argv, values);
  if (verdict != HandoffVerdict::Accepted) return verdict;
  from_black = static_cast<int8_t>(values.fromBlack);
  EmulatorLastGame = values.lastGame;
  memcard_last = values.memcardLast;
  newGame = static_cast<int8_t>(values.newGame);
  EmulatorPlayers = values.players;
  EmulatorAutoSave = values.autoSave;
  // The buffers are split in the same order in which launch packed them.
  if (from_black == 1) {
    GetDataFromGS(parkedImage, kParkedWidth, kParkedHeight);
    std::memcpy(SaveBuffer, parkedImage, kSaveBufferSize);
    std::memcpy(LastBuffer, parkedImage + kSaveBufferSize, kSaveBufferSize);
  }
  // Without the memory file of the program before, GS memory is fresh and
  // the block taken from it is blank.
  const char* settings = from_black != 1       ? ""
                         : gsMemoryCameOver() ? ", settings block restored"
                                              : ", no settings block came with it";
  std::printf("Handoff, %s accepted game %d%s\n", thisProgram.name, newGame, settings);
  return verdict;
}

// from_black and newGame are held signed; a newGame of -1 travels as 255, which the receiver's
// range check rejects.
HandoffValues CurrentHandoffValues() {
  return HandoffValues{memcard_last,
                       static_cast<uint8_t>(from_black),
                       static_cast<uint8_t>(EmulatorLastGame),
                       static_cast<uint8_t>(newGame),
                       EmulatorPlayers,
                       EmulatorAutoSave};
}

void LaunchNewELF(const char* path) { launch(path, nullptr, nullptr); }

// The return path is the disc path of the program holding the running game; for thisGame 22 this
// is CRUNDEL. A thisGame outside the table falls back to entry 0.
void LaunchMovieELF(const char* moviePath) {
  const bool known = thisGame >= 0 && thisGame < kProgramTableSize;
  launch(elfNames[kMoviePlayerEntry], moviePath, justELFNames[known ? thisGame : 0]);
}

// FlushCache(0) writes the data cache back so that the DMA transfer sees the buffer. The buffer
// width is given in units of 64 pixels. For 256x256, the base block is (4194300 - 65536) / 256 =
// 16127.
void SendDataToGS(uint8_t* buffer, int width, int height) {
  FlushCache(0);
  sceGsLoadImage image;
  sceGsSetDefLoadImage(&image, parkedBlock(width, height), width / 64, GS_PSMT8, 0, 0, width, height);
  sceGsExecLoadImage(&image, buffer);
  sceGsSyncPath(0, 0);
}

// Uses the same placement as SendDataToGS; the path sync waits until the transfer has filled
// `buffer`.
void GetDataFromGS(uint8_t* buffer, int width, int height) {
  sceGsStoreImage image;
  sceGsSetDefStoreImage(&image, parkedBlock(width, height), width / 64, GS_PSMT8, 0, 0, width, height);
  sceGsExecStoreImage(&image, buffer);
  sceGsSyncPath(0, 0);
}
