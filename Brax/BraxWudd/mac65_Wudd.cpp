/*
 * Stands in for the sound board's latch. A written byte that is a query raises the reply
 * interrupt, and any other byte goes to Sound as a sample id. read supplies the reply for the last
 * command, and two state fields carry the two-byte status exchange.
 */
#include "mac65_Wudd.h"

#include "machine68.h"
#include "wudd_board.h"

mac65_Wudd m65;

namespace {
constexpr int kCoinQuery = 3, kStatusQuery = 8;
constexpr int kReplyCommands[] = {kCoinQuery, 6, 7, kStatusQuery};
constexpr int kAnswer6 = 200, kAnswer7 = 0, kAcknowledge = 170, kAfterReset = 255;

bool isQuery(int command) {
  for (int q : kReplyCommands)
    if (q == command) return true;
  return false;
}
}  // namespace

void mac65_Wudd::write(int byte) {
  byte &= 0xFF;
  // Only after the first reply to query 8 has been read is scratch 1, so the next byte written is
  // the status request, not a command.
  if (scratch == 1 && lastCommand == kStatusQuery) {
    wudd::tstatreq = uint8_t(byte);
    ++scratch;
    machine::op_cominterrupt();
    return;
  }
  lastCommand = byte;
  scratch = 0;
  if (isQuery(byte))
    machine::op_cominterrupt();
  else
    Sound(byte);
}

int mac65_Wudd::read() {
  machine::writebufferfull(false);
  switch (lastCommand) {
    case kCoinQuery: {
      const int counters = coins;
      // Reading the coin counters clears them.
      coins = 0;
      return counters;
    }
    case 6: return kAnswer6;
    case 7: return kAnswer7;
    // The first read answers 170 and moves scratch to 1; any later read returns the stored status
    // request.
    case kStatusQuery: return scratch++ == 0 ? kAcknowledge : wudd::tstatreq;
    case kNoCommand: return kAfterReset;
    default: return kAcknowledge;
  }
}
