// Headless runs of VESKAL on the demo disc, switched into each Z80 game by a
// hand-off that asks for it: the test program's picture (hash recorded after
// looking at it; on a mismatch the test's folder keeps the capture), its
// reaction to the pad, and the tones it asks for measured in sound.wav.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "capture_reading.h"
#include "png_reader.h"
#include "process.h"
#include "test_folder.h"

namespace {

const std::string kBin = TAK_BIN_DIR;

struct Capture {
    std::vector<uint8_t> rgb;
    std::vector<int16_t> left, right;
    std::string output;
    int status = -1;
};

// Fields before the game runs: the switch into the game that the hand-off
// requests waits for a new press of Cross.
constexpr int kStart = 8;
std::string padScript(const std::string& play) { return "*6 -\n*2 1:cross\n" + play; }

using CaptureFolder = testsupport::TestFolder;

// A run of VESKAL, or of `program`, asked for `game` by a hand-off, and its
// captures.
Capture runVeskal(const std::filesystem::path& folder, const std::string& script, int fields, int game,
                  const std::string& program = "VESKAL") {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "pads.txt") << script;
    const HostChildResult r =
        capture::runVeskal(kBin, {0, 0, uint8_t(game), uint8_t(game), 1, 0}, folder, fields, program);
    Capture run;
    run.status = r.status;
    run.output = r.output;
    uint32_t w = 0, h = 0;
    run.rgb = readPngRgb((folder / "frame.png").string(), w, h);
    const std::vector<uint8_t> wav = capture::readFile(folder / "sound.wav");
    for (size_t at = capture::kWavHeaderBytes; at + 4 <= wav.size(); at += 4) {
        run.left.push_back(int16_t(wav[at] | wav[at + 1] << 8));
        run.right.push_back(int16_t(wav[at + 2] | wav[at + 3] << 8));
    }
    return run;
}

int peakToPeak(const std::vector<int16_t>& s) {
    if (s.empty()) return 0;
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    return *hi - *lo;
}

std::vector<int16_t> window(const std::vector<int16_t>& s, int fromField, int toField) {
    const size_t from = size_t(fromField) * 800, to = std::min(s.size(), size_t(toField) * 800);
    return from < to ? std::vector<int16_t>(s.begin() + long(from), s.begin() + long(to)) : std::vector<int16_t>{};
}

// Share of the window's power (mean removed) at `hz`, by the Goertzel filter.
double toneShare(const std::vector<int16_t>& s, double hz) {
    if (s.empty()) return 0;
    double mean = 0, total = 0;
    for (int16_t v : s) mean += v;
    mean /= double(s.size());
    const double w = 2 * M_PI * hz / 48000, coeff = 2 * std::cos(w);
    double q1 = 0, q2 = 0;
    for (int16_t v : s) {
        const double x = v - mean;
        total += x * x;
        const double q0 = coeff * q1 - q2 + x;
        q2 = q1;
        q1 = q0;
    }
    const double power = q1 * q1 + q2 * q2 - coeff * q1 * q2;
    return total > 0 ? 2 * power / (double(s.size()) * total) : 0;
}

struct GameRun {
    const char* name;
    int game;
    const char* fireItems;  // what pad 1 holds in the second stretch
    uint64_t hash;
};

void PrintTo(const GameRun& r, std::ostream* os) { *os << r.name; }

class HeadlessGame : public ::testing::TestWithParam<GameRun> {};

// After the start press: 40 fields with nothing held, 40 with FIRE (and a
// direction) held, 20 with nothing; the picture is the last field's.
TEST_P(HeadlessGame, ShowsItsPictureReactsAndSounds) {
    const GameRun& g = GetParam();
    const int start = kStart;
    const bool samples = g.game == 12;
    const std::string play = samples ? std::string("*40 -\n*4 1:cross\n*36 1:") + g.fireItems + "\n*20 -\n"
                                     : std::string("*40 -\n*40 1:") + g.fireItems + "\n*20 -\n";
    const CaptureFolder folder(g.name);
    const Capture run = runVeskal(folder, padScript(play), start + 100, g.game);
    ASSERT_EQ(run.status, 0) << run.output;
    const uint64_t hash = capture::fnv1a(run.rgb);
    if (hash != g.hash)
        ADD_FAILURE() << g.name << ": capture hash 0x" << std::hex << hash << ", kept in " << folder.string();
    const auto quiet = window(run.left, start + 20, start + 40);
    // The output takes away the sound board's DC (its silence reads as
    // -128 x 256): the game's sound is centred on 0.
    EXPECT_NEAR(std::accumulate(quiet.begin(), quiet.end(), 0.0) / double(quiet.size()), 0, 200);
    if (samples) {
        // Sample 0x10 (600 Hz) or 0x11 (900 Hz) after the FIRE press.
        const auto fire = window(run.left, start + 42, start + 56);
        EXPECT_GT(toneShare(fire, 600) + toneShare(fire, 900), 0.2);
        EXPECT_LT(toneShare(quiet, 600) + toneShare(quiet, 900), 0.05);
        return;
    }
    if (g.game == 11) {
        // Background music is on by default: the test tune's C major scale
        // climbs a note every quarter second (12.5 fields) over the tones.
        const struct { int from; double hz; } notes[] = {{10, 523.25}, {40, 659.26}, {90, 880.0}};
        for (const auto& n : notes) {
            SCOPED_TRACE(n.hz);
            EXPECT_GT(toneShare(window(run.left, start + n.from, start + n.from + 10), n.hz), 0.08);
        }
    }
    // Chip 0 (left): period 250, 500 Hz; with FIRE period 125, 1000 Hz.
    // Chip 1 (right): period 125, 1000 Hz.
    const auto fire = window(run.left, start + 60, start + 80);
    EXPECT_GT(toneShare(quiet, 500), 0.3);
    EXPECT_GT(toneShare(fire, 1000), 0.3);
    const double rightQuiet = toneShare(window(run.right, start + 20, start + 40), 1000);
    EXPECT_GT(rightQuiet, 0.3);
    // FIRE also switches noise on in chip 1: less of its power is the tone.
    EXPECT_LT(toneShare(window(run.right, start + 60, start + 80), 1000), rightQuiet - 0.1);
}

const GameRun kRuns[] = {
    {"brimmo", 10, "cross,right", 0x0a8d2e9baef958adull},
    {"qivgos", 11, "cross,r1", 0xc96b150d080f1e89ull},
    {"skelmor", 12, "right", 0x268c426edb785947ull},
    {"dunlen", 13, "cross,right", 0x5d932496ed772cd2ull},
};

// Game 9 through the game switch: veskal-dormant requests game 10 at pass
// 20 and game 9 at pass 100 (each switch waits for a Cross press). Game 9
// runs game 10's buffers, whose images boot the dormant board.
TEST(HeadlessDormant, ShowsItsPictureReactsAndSounds) {
    const CaptureFolder folder("zelt");
    const std::string script = "*25 -\n1:cross\n*85 -\n1:cross\n*40 -\n*6 1:cross\n*34 1:left\n*20 -\n";
    const Capture run = runVeskal(folder, script, 212, 14, "veskal-dormant");
    ASSERT_EQ(run.status, 0) << run.output;
    const uint64_t hash = capture::fnv1a(run.rgb);
    if (hash != 0x394fdacc918f4bcbull)
        ADD_FAILURE() << "zelt: capture hash 0x" << std::hex << hash << ", kept in " << folder.string();
    // From field 121 on: chip 1 at 500 Hz; chip 0 at 250 Hz with an
    // envelope restarted at the start, gone 0.4 s later; FIRE (Cross)
    // queues explosion 1.
    EXPECT_GT(toneShare(window(run.left, 140, 150), 500), 0.3);
    EXPECT_GT(toneShare(window(run.left, 121, 127), 250), 0.1);
    EXPECT_GT(peakToPeak(window(run.left, 121, 127)),
              peakToPeak(window(run.left, 140, 150)));
    EXPECT_GT(peakToPeak(window(run.left, 158, 175)), 10000);
}

INSTANTIATE_TEST_SUITE_P(Veskal, HeadlessGame, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
