// Writes RIFF WAV files (mono PCM, 8 or 16 bits) for tests and for the demo
// disc's sample archives: the format chunk at byte 12 (16 bytes, or 18 with
// `extendedFormat`, followed then by an empty "fact" chunk) and the data
// chunk right after it.
#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

// 16-bit samples as written; 8-bit files store (sample >> 8) + 128.
std::vector<uint8_t> wavBytes(uint32_t rate, int bits, const std::vector<int16_t>& samples,
                              bool extendedFormat = false);

// `count` samples of a square wave of `frequency` Hz and `amplitude`.
std::vector<int16_t> squareWave(uint32_t rate, double frequency, int amplitude, int count);

}  // namespace testsupport
