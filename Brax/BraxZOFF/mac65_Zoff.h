// mac65_Zoff: ZOFF's four-channel sample chip (SampleChip.h) behind the
// command port 0x270001: a first byte names sample (its low seven bits) of
// the sample table, the second starts it on a channel; a byte without bit 7
// stops a channel. The reply byte is only ever cleared, by the board's latch
// reset.
#pragma once
#include "SampleChip.h"

class mac65_Zoff : public SampleChip {
public:
  constexpr mac65_Zoff() : SampleChip(0, false) {}
};

extern mac65_Zoff m65;
