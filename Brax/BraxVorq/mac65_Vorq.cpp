/*
 * Models the sound board's command protocol. write() either starts a new command, resetting the
 * reply counter and forwarding the byte to the sample player, or, once the game has read the first
 * reply, stores the byte as the next argument. read() returns the reply sequence of the current
 * command, advancing count by one per byte. Credits, options and latched stick values live in the
 * single object m65, while the statistics slot and the high-score tables it reads and fills belong
 * to the high-score code.
 */
#include "mac65_Vorq.h"

#include <cstdlib>

namespace vorq {

mac65_Vorq m65;

namespace {
bool freePlay() { return statistics[kFreePlaySlot] >= kFreePlay; }

// Arguments each command takes (0: none).
int argumentCount(int32_t command) {
  switch (command) {
    case 10: case 12: case 26: return 1;
    case 14: return 2;
    case 15: return 6;
    case 16: return 5;
    default: return 0;
  }
}
}  // namespace

// Every field returns to its default initializer, and the links are cleared to null as well.
void mac65_Vorq::powerOn() { *this = mac65_Vorq{}; }

// Options, statistics and the high-score tables survive a reset; only the command and credit state
// go.
void mac65_Vorq::reset(uint8_t) {
  command = kNoCommand;
  credits = 0;
  creditsPerGame = 0;
}

void mac65_Vorq::addCredit() {
  if (credits < kMaxCredits) ++credits;
}

void mac65_Vorq::write(uint8_t byte) {
  const int args = argumentCount(command);
  // Arguments are accepted only after the command's ACK was read (count 1); a byte at any other
  // time starts a new command.
  if (count == 1 && args > 0) {
    const int n = sub++;
    switch (command) {
      case 10: creditsPerGame = byte; break;
      case 12: arg12 = byte; break;
      case 26: arg26 = byte; break;
      case 14: options[n] = byte; break;
      case 15:  // score bits 16-23, 8-15, 0-7, then the initials
        if (n == 0) entry = hst_ent{};
        // For score 0x012345 the bytes 0x01, 0x23 and 0x45 arrive at n = 0, 1, 2 and are shifted
        // by 16, 8 and 0.
        if (n < 3) entry.score |= uint64_t(byte) << (8 * (2 - n));
        else entry.initials[n - 3] = byte;
        break;
      case 16:  // score bits 0-7, 8-15, then the initials
        if (n == 0) entry = hst_ent{};
        if (n < 2) entry.score |= uint64_t(byte) << (8 * n);
        else entry.initials[n - 2] = byte;
        break;
      default: break;
    }
    // Count 2 makes the next read return kDone, and a completed entry goes to table 0 (command 15)
    // or table 1 (command 16).
    if (sub == args) {
      count = 2;
      if (command == 15) EER_ADD_SCORE(0, entry);
      if (command == 16) EER_ADD_SCORE(1, entry);
    }
    return;
  }
  command = byte;
  count = 0;
  sub = 0;
  if (links.action) links.action(byte);
}

uint8_t mac65_Vorq::startCheck() {
  // A per-game value with bit 7 set counts as one credit a game; free play starts without taking
  // credits.
  if (creditsPerGame & 0x80) creditsPerGame = 1;
  if (freePlay()) return kStart;
  if (credits >= creditsPerGame) {
    credits -= creditsPerGame;
    return kStart;
  }
  return 0;
}

// The 220-byte dump: table 0 as 15 x 6 bytes and 30 zeros, table 1 as 15 x 5
// bytes and 25 zeros.
uint8_t mac65_Vorq::dumpNext() {
  // Example: byte 95 lies in the zero padding (90-119), and byte 125 gives r = 5, entry 1 of table
  // 1, score bits 0-7.
  if (dumpDone >= kDumpBytes) return kDone;
  const int at = dumpDone++;
  constexpr int kTable0 = 15 * 6, kTable0End = kTable0 + 30, kTable1 = kTable0End + 15 * 5;
  if (at < kTable0) {
    const hst_ent& e = hst_data[0][at / 6];
    const int b = at % 6;
    return b < 3 ? uint8_t(e.score >> (8 * (2 - b))) : e.initials[b - 3];
  }
  if (at < kTable0End) return 0;
  if (at < kTable1) {
    const int r = at - kTable0End;
    const hst_ent& e = hst_data[1][r / 5];
    const int b = r % 5;
    return b < 2 ? uint8_t(e.score >> (8 * b)) : e.initials[b - 2];
  }
  return 0;
}

uint8_t mac65_Vorq::read() {
  // c is sampled before next() advances count, so it is the index of the reply being returned.
  const int32_t c = count;
  auto next = [&] { ++count; };
  switch (command) {
    case 9: next(); return c == 0 ? 0 : kDone;
    case 10:
      next();
      if (c == 0) return kAck;
      if (c == 2) return startCheck();
      return kDone;
    case 11:
      next();
      switch (c) {
        case 0: return creditsPerGame;
        case 1: return uint8_t(statistics[kFreePlaySlot]);
        case 2:
          if (freePlay()) return 8;
          // Credits are capped before being reported in units of 4; free play reports 8 instead.
          if (credits > kMaxCredits) credits = kMaxCredits;
          return uint8_t(credits * 4);
        case 3: return uint8_t(GetOptions());
        case 4: return uint8_t(GetOptions() >> 8);
        default: return kDone;
      }
    case 12: case 14: case 15: case 16: case 26: next(); return c == 0 ? kAck : kDone;
    case 13:
      next();
      if (c == 0) return (links.tuneStreaming && links.tuneStreaming()) ? 1 : 0;
      return kDone;
    case 17:
      // Only the first read restarts the dump; count then stays 1, so later reads continue it byte
      // by byte.
      if (c == 0) {
        dumpTable = dumpEntry = dumpDone = dumpByte = 0;
        count = 1;
      }
      return dumpNext();
    case 20:
      if (c < 26) {
        next();
        return 0;
      }
      return kDone;
    case 21:
      if (c < 90) {
        next();
        return 0;
      }
      return kDone;
    case 23:
      next();
      switch (c) {
        case 0:
          // spin, crossing and angle are latched together so that the four replies describe one
          // moment; spin and crossing then start accumulating again from zero.
          latchedSpin = spin;
          latchedCrossing = zeroCrossing;
          latchedAngle = angle;
          spin = 0;
          zeroCrossing = 0;
          return uint8_t(latchedSpin);
        case 1: return uint8_t(latchedSpin >> 8);
        case 2: return latchedCrossing;
        case 3: return latchedAngle;
        default: return kDone;
      }
    case 24: next(); return c < 2 ? uint8_t(std::rand() & 0xFF) : kDone;
    // Until a command follows a reset, every read answers kAfterReset.
    case kNoCommand: return kAfterReset;
    default: return kAck;
  }
}

}  // namespace vorq
