// Test fixtures of the framework's sound: mixing into fresh outputs,
// measuring pitch from samples, and sample members in a disc's archive.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "disc_builder.h"

namespace soundtest {

struct Mixed {
    std::vector<int16_t> left, right;
};
// One pull of `frames` stereo frames through BraxEmulatorSound (the outputs
// start filled with garbage, so the clearing is checked too).
Mixed mix(int frames);

// Rising zero crossings a second of a signal at `rate` frames a second.
double zeroCrossingHz(const std::vector<int16_t>& samples, int rate);
// Frames in which the sample is not 0.
int nonSilent(const std::vector<int16_t>& samples);

// Little-endian bytes of 16-bit samples, as a sample member holds them.
std::vector<uint8_t> pcmBytes(const std::vector<int16_t>& samples);
// Samples 1, 2, 3, ... (wrapping before 0): each value tells where it came from.
std::vector<int16_t> countingSamples(size_t n, int start = 1);

// A sample member: raw PCM with the format kept in the archive index.
void addSample(testsupport::ArchiveWriter& archive, const std::string& name,
               const std::vector<int16_t>& samples, int channels = 1, int rate = 48000,
               int bits = 16);

// Every unit the framework's sound stands on, at power-on, with a mixer
// (DFSound::Init), EmulatorVolume 9 and the disc folder of `disc` mounted
// with `archive` as "sound.sr".
void powerOnSound(testsupport::TempDisc& disc, const testsupport::ArchiveWriter& archive);
// Releases what the sound units hold (for TearDown).
void powerOffSound();

}  // namespace soundtest
