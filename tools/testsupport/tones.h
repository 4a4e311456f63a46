// Sounds the project makes for its test programs' sample members: sine tones
// one after the other, and the little-endian bytes a raw 16-bit PCM member holds.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

// The tones of `hz` (up to `count` of them, stopping at the first that is not
// positive), each `milliseconds` long at `rate` samples a second, with a short
// attack and release so that each starts and ends cleanly.
std::vector<int16_t> toneSequence(const double* hz, int count, int milliseconds, int rate, double level = 9000.0);

// A sample of a test program's sound table: its sound id and up to three
// tones played one after the other (0 ends the list), each `milliseconds` long.
struct SampleTone {
  int id;
  double hz[3];
  int milliseconds;
};
std::vector<int16_t> toneSamples(const SampleTone& tone, int rate);

// Little-endian bytes of 16-bit samples.
std::vector<uint8_t> pcmBytes(const std::vector<int16_t>& samples);

}  // namespace testsupport
