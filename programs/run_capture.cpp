/*
 * Runs VESKAL headless as from a hand-off and reads back what it captured: runVeskal writes the
 * pad script into the capture folder, and the capture and card folders are handed to the program
 * through its environment. readFile and leftChannel turn the sound.wav it leaves into samples,
 * which risingCrossingsHz and loudest measure.
 */
#include "run_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace runcapture {

std::filesystem::path freshFolder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tak-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Emptied first, so a folder left by an earlier run with the same seed starts fresh.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

HostChildResult runVeskal(const std::filesystem::path& capture, const HandoffValues& values, int fields,
                          const std::string& padScript) {
  std::ofstream(capture / "pads.txt") << padScript;
  HandoffArguments sent;
  EncodeHandoff(values, nullptr, nullptr, sent);
  // argv[0] is the console path a hand-off gives, with the encoded hand-off strings after it.
  std::vector<std::string> args{"cdrom0:\\VESKAL.ELF;1"};
  args.insert(args.end(), sent.strings, sent.strings + sent.count);
  return hostRunChild(std::string(TAK_BIN_DIR) + "/VESKAL", args,
                      {{"TAK_DISC", ""},
                       {"TAK_VIDEO", "headless"},
                       {"TAK_PASSES", std::to_string(fields)},
                       {"TAK_CAPTURE", capture.string()},
                       {"TAK_CARDS", (capture / "cards").string()},
                       {"TAK_PADS", (capture / "pads.txt").string()}});
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<int16_t> leftChannel(const std::vector<uint8_t>& wav, int from, int to) {
  std::vector<int16_t> out;
  // Each field is 800 pairs of 4 bytes after the 44-byte header, left first, little-endian: fields
  // [0, 2) read bytes 44 to 6443, 1600 samples. A short file stops early.
  for (size_t i = kWavHeaderBytes + size_t(from) * kPairsPerField * 4;
       i + 1 < wav.size() && i < kWavHeaderBytes + size_t(to) * kPairsPerField * 4; i += 4)
    out.push_back(int16_t(wav[i] | wav[i + 1] << 8));
  return out;
}

double risingCrossingsHz(const std::vector<int16_t>& s) {
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  // At 48000 samples a second, 100 rising crossings in 4800 samples give 1000 Hz.
  return s.empty() ? 0 : crossings * 48000.0 / double(s.size());
}

int loudest(const std::vector<int16_t>& s) {
  int peak = 0;
  // Widened to int so that -32768 gives 32768.
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  return peak;
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

}  // namespace runcapture
