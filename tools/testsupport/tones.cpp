/*
 * Synthesizes sine tones as 16-bit samples and serializes them as little-endian bytes; toneSamples
 * passes a SampleTone's three slots through toneSequence, and pcmBytes turns the result into raw
 * PCM.
 */
#include "tones.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

std::vector<int16_t> toneSequence(const double* hz, int count, int milliseconds, int rate, double level) {
  std::vector<int16_t> samples;
  const int perTone = rate * milliseconds / 1000;
  const double pi = std::acos(-1.0);
  for (int t = 0; t < count && hz[t] > 0; ++t)
    for (int i = 0; i < perTone; ++i) {
      // Linear ramp over 5 ms at each end: at 22050 Hz the ramp spans 110.25 samples, so sample 55
      // has a gain of about 0.5.
      const double edge = std::min(1.0, std::min(i, perTone - 1 - i) / (rate * 0.005));
      samples.push_back(int16_t(level * edge * std::sin(2 * pi * hz[t] * i / rate)));
    }
  return samples;
}

std::vector<int16_t> toneSamples(const SampleTone& tone, int rate) {
  return toneSequence(tone.hz, 3, tone.milliseconds, rate);
}

std::vector<uint8_t> pcmBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  bytes.reserve(samples.size() * 2);
  for (int16_t s : samples) {
    bytes.push_back(uint8_t(uint16_t(s) & 0xFF));
    bytes.push_back(uint8_t(uint16_t(s) >> 8));
  }
  return bytes;
}

}  // namespace testsupport
