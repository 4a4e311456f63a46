// Samples of our own for the board programs' archives: tones one after the
// other, each with a short attack and release, as 16-bit mono members.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive_writer.h"

namespace testcontent {

constexpr int kToneRate = 22050;

// Tones of `hz` (up to the first 0), `milliseconds` each, at `amplitude`.
std::vector<int16_t> ToneSamples(std::initializer_list<double> hz, int milliseconds, int amplitude = 9000);
// A sample member holding `samples` (mono, 16 bits, kToneRate).
void AddSampleMember(testsupport::ArchiveWriter& archive, const std::string& name,
                     const std::vector<int16_t>& samples);

}  // namespace testcontent
