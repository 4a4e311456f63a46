// Helpers of the end-to-end tests that run the programs headless: VESKAL
// started as from a hand-off with a pad script, and what its run captured
// (sound.wav and frame.png in a capture folder of the test's own).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "handoff.h"
#include "process.h"

namespace runcapture {

constexpr size_t kWavHeaderBytes = 44;
constexpr int kPairsPerField = 800;  // headless sound consumes 800 stereo pairs a field

// A fresh capture folder named after `name` and the test's random seed.
std::filesystem::path freshFolder(const std::string& name);

// Runs VESKAL headless for `fields` fields with the hand-off `values` (so its
// menu opens on their last game), the demo disc, a card folder and the pad
// script in the capture folder.
HostChildResult runVeskal(const std::filesystem::path& capture, const HandoffValues& values, int fields,
                          const std::string& padScript);

std::vector<uint8_t> readFile(const std::filesystem::path& path);
// Left channel of fields [from, to) of a captured sound.wav.
std::vector<int16_t> leftChannel(const std::vector<uint8_t>& wav, int from, int to);
double risingCrossingsHz(const std::vector<int16_t>& samples);
int loudest(const std::vector<int16_t>& samples);
uint64_t fnv1a(const std::vector<uint8_t>& bytes);

}  // namespace runcapture
