// Headless end-to-end runs: VESKAL started as if another program handed it
// back to its menu, and reading their captures: the bytes of a file, the left
// channel of some fields of sound.wav (800 stereo 16-bit pairs a field after a
// 44-byte header), and the measures the tests take of them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "handoff.h"
#include "process.h"
#include "test_folder.h"

namespace capture {

constexpr size_t kWavHeaderBytes = 44;
constexpr int kPairsPerField = 800;

// A headless run on the demo disc for `fields` fields, with the pads of
// <folder>/pads.txt, the cards in `cards` and its captures in <folder>.
inline HostEnvironment headlessOnTheDemoDisc(const std::filesystem::path& folder,
                                             const std::filesystem::path& cards, int fields) {
  return {{"TAK_DISC", ""},
          {"TAK_VIDEO", "headless"},
          {"TAK_PASSES", std::to_string(fields)},
          {"TAK_CAPTURE", folder.string()},
          {"TAK_CARDS", cards.string()},
          {"TAK_PADS", (folder / "pads.txt").string()}};
}

// Runs VESKAL (or `program`, a build of it) from `bin` headless on the demo
// disc for `fields` fields with the hand-off `values`, the pads of
// <folder>/pads.txt, the cards in <folder>/cards, and its captures (or the
// program it executed) in <folder>.
inline HostChildResult runVeskal(const std::string& bin, const HandoffValues& values,
                                 const std::filesystem::path& folder, int fields,
                                 const std::string& program = "VESKAL") {
  HandoffArguments sent;
  EncodeHandoff(values, nullptr, nullptr, sent);
  std::vector<std::string> args{"cdrom0:\\VESKAL.ELF;1"};
  args.insert(args.end(), sent.strings, sent.strings + sent.count);
  return hostRunChild(bin + "/" + program, args, headlessOnTheDemoDisc(folder, folder / "cards", fields));
}

// A run's fields and its pad script carry on from one program into the next.
// VESKAL handed back to its menu (runVeskal) has the menu at rest from field
// 54: this part of the script presses Cross at 56 to start the highlighted
// game, and the program that holds the game takes over after field 103. The
// rest of the script is that program's, in fields counted from its own first,
// and sound.wav holds VESKAL's fields first.
constexpr const char* kVeskalStartsTheGame = "*56 -\n*2 1:cross\n*46 -\n";
constexpr int kVeskalStartsTheGameFields = 104;

// A pad script: one line a field, "-" where nothing is held.
class PadScript {
public:
  // `what` held for `n` fields from `field` on.
  void press(int field, const std::string& what, int n = 2) {
    if (fields.size() < size_t(field + n)) fields.resize(size_t(field + n), "-");
    for (int i = 0; i < n; ++i) fields[size_t(field + i)] = what;
  }
  // Select pauses at `field`; Down and Cross answer Yes to "Quit and return
  // to menu?" 15 and 20 fields later.
  void quitThroughPauseMenu(int field) {
    press(field, "1:select");
    press(field + 15, "1:down");
    press(field + 20, "1:cross");
  }
  std::string text() const {
    std::string script;
    for (const std::string& line : fields) script += line + "\n";
    return script;
  }

private:
  std::vector<std::string> fields;
};

// A fresh capture folder of this process's own, named after `name`, holding
// `pads` as pads.txt (the caller removes it when its test has passed).
inline std::filesystem::path freshCapture(const std::string& name, const std::string& pads) {
  const std::filesystem::path folder = testsupport::processTempPath(name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "pads.txt") << pads;
  return folder;
}

// Runs `program` from `bin` headless on the demo disc as if started from the
// disc, for `fields` fields, with the pads of <folder>/pads.txt, the cards in
// `cards` and its captures in <folder>.
inline HostChildResult runFromDisc(const std::string& bin, const std::string& program,
                                   const std::filesystem::path& folder, const std::filesystem::path& cards,
                                   int fields) {
  return hostRunChild(bin + "/" + program, {"cdrom0:\\" + program + ".ELF;1"},
                      headlessOnTheDemoDisc(folder, cards, fields));
}

inline std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Left channel of fields [from, to) of a captured sound.wav.
inline std::vector<int16_t> leftChannel(const std::vector<uint8_t>& wav, int from, int to) {
  std::vector<int16_t> out;
  for (size_t i = kWavHeaderBytes + size_t(from) * kPairsPerField * 4;
       i + 1 < wav.size() && i < kWavHeaderBytes + size_t(to) * kPairsPerField * 4; i += 4)
    out.push_back(int16_t(wav[i] | wav[i + 1] << 8));
  return out;
}

// Pitch from the rising zero crossings, at 48000 samples a second.
inline double risingCrossingsHz(const std::vector<int16_t>& s) {
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return s.empty() ? 0 : crossings * 48000.0 / double(s.size());
}

inline int loudest(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  return peak;
}

// FNV-1a of a captured picture's bytes.
inline uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

}  // namespace capture
