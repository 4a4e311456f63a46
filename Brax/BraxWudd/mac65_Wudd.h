// mac65_Wudd: WUDDLE's sound latch. The sound board is not run: a command
// byte is an id of the sample table, except the queries 3 (coin counters),
// 6, 7 and 8, which the board answers with a reply byte and a level-2
// interrupt (machine::op_cominterrupt reads the reply through read()).
// Query 8 is a two-byte exchange: after the first reply (170) the next byte
// written is a status request, which comes back as the second reply.
#pragma once
#include "machine6502.h"

class mac65_Wudd : public machine6502 {
public:
  // A 68000 write to the sound-command register.
  void write(int byte);
  int read() override;
  // Power-on (tests): no command yet, counters and stage cleared.
  void PowerOn() {
    resetLine = 0;
    coins = 0;
    lastCommand = kNoCommand;
    scratch = 0;
  }
  // The stage of a query-8 exchange (the word machine6502 clears on a write).
  int32_t stage() const { return scratch; }
};

extern mac65_Wudd m65;
