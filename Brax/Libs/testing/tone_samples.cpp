/*
 * Makes tone samples at kToneRate and stores them as mono 16-bit archive members: each frequency
 * plays in turn for `milliseconds`, ramped over 5 ms at each end, and the list stops at the first
 * frequency that is not positive.
 */
#include "tone_samples.h"

#include <algorithm>
#include <cmath>

namespace testcontent {

std::vector<int16_t> ToneSamples(std::initializer_list<double> hz, int milliseconds, int amplitude) {
  std::vector<int16_t> samples;
  // For example, 100 ms gives 2205 samples per tone, with a ramp of 110.25 samples.
  const int perTone = kToneRate * milliseconds / 1000;
  const double pi = std::acos(-1.0);
  for (double f : hz) {
    if (f <= 0) break;
    for (int i = 0; i < perTone; ++i) {
      const double edge = std::min(1.0, std::min(i, perTone - 1 - i) / (kToneRate * 0.005));
      samples.push_back(int16_t(amplitude * edge * std::sin(2 * pi * f * i / kToneRate)));
    }
  }
  return samples;
}

void AddSampleMember(testsupport::ArchiveWriter& archive, const std::string& name,
                     const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  bytes.reserve(samples.size() * 2);
  for (int16_t s : samples) {
    // Going through uint16_t gives the two's-complement bytes of negative samples, low byte first.
    bytes.push_back(uint8_t(uint16_t(s) & 0xFF));
    bytes.push_back(uint8_t(uint16_t(s) >> 8));
  }
  archive.add(name, bytes, 1, kToneRate, 16);
}

}  // namespace testcontent
