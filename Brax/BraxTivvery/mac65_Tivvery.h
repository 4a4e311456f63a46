// mac65_Tivvery: TIVVERY's sample chip (SampleChip.h), driven by the 68000
// through the sound command register: a first byte names sample 150 + its low
// seven bits, the second starts it at the volume of its low nibble. The
// board's own program also hands sound commands straight to the sample
// player through R_COM (the core's sound hook).
#pragma once
#include <cstdint>

#include "SampleChip.h"

class mac65_Tivvery : public SampleChip {
public:
  constexpr mac65_Tivvery() : SampleChip(150, true) {}
  void R_COM(unsigned command);
  // Power-on (tests): every field zero.
  void PowerOn() { PowerOnChip(); }
};

extern mac65_Tivvery m65;
