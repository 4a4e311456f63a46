// Measures recorded sound for tests: loudness and pitch of a stretch of
// 16-bit samples (interleaved stereo recordings pass stride 2).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Root mean square of samples [first, first + count) of channel `channel`.
double soundLevel(const std::vector<int16_t>& samples, size_t first, size_t count, int stride = 2,
                  int channel = 0);
// Pitch in Hz from the rising zero crossings of the same stretch (0 when
// there are fewer than two).
double soundPitch(const std::vector<int16_t>& samples, size_t first, size_t count, int stride = 2,
                  int channel = 0, int rate = 48000);

}  // namespace testsupport
