// The replay driver of a fuzz target, for builds without libFuzzer: runs the
// seeds, a fixed series of mutations of them, and the inputs named on the
// command line (files, or folders of files: findings to reproduce, the
// regression inputs kept under fuzz/regressions/<target>/).
//
//   fuzz-NAME [--mutations N] [--seconds S] [--write-seeds DIR] [PATH...]
//
// --seconds S runs mutations until S seconds have passed (N, if given, still
// bounds them): a long run in builds that have no libFuzzer.
//
// Mutations are deterministic (a fixed generator), so a failure repeats.
// With paths and no --mutations only the paths run (a finding reproduced).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct Generator {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t(state >> 16);
    }
    size_t below(size_t n) { return n ? next() % n : 0; }
};

// A few edits of the kinds that break parsers: bit flips, boundary values,
// digits and separators, insertions, deletions, repeats, truncation and
// splices with another seed.
Bytes mutate(const Bytes& seed, const Bytes& other, Generator& g)
{
    static const uint8_t kValues[] = {0, 1, 0x7F, 0x80, 0xFF, '0', '9', ' ', '\n', '-', '*', ':'};
    Bytes b = seed;
    const int edits = 1 + int(g.below(4));
    for (int e = 0; e < edits; ++e) {
        const size_t at = g.below(b.size() + 1);
        switch (g.below(7)) {
        case 0:
            if (!b.empty())
                b[g.below(b.size())] ^= uint8_t(1u << g.below(8));
            break;
        case 1:
            if (!b.empty())
                b[g.below(b.size())] = kValues[g.below(sizeof kValues)];
            break;
        case 2:
            b.insert(b.begin() + std::ptrdiff_t(at), uint8_t(g.next()));
            break;
        case 3:
            b.erase(b.begin() + std::ptrdiff_t(at),
                    b.begin() + std::ptrdiff_t(std::min(b.size(), at + 1 + g.below(64))));
            break;
        case 4: {
            const size_t from = g.below(b.size() + 1);
            const size_t n = std::min(b.size() - from, g.below(256));
            Bytes copy(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(from + n));
            b.insert(b.begin() + std::ptrdiff_t(at), copy.begin(), copy.end());
            break;
        }
        case 5:
            b.resize(at);
            break;
        default: {
            const size_t from = g.below(other.size() + 1);
            b.resize(at);
            b.insert(b.end(), other.begin() + std::ptrdiff_t(from), other.end());
            break;
        }
        }
    }
    return b;
}

void run(const Bytes& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

bool runPath(const fs::path& path, int& count)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(path, ec))
            if (entry.is_regular_file(ec))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files)
            if (!runPath(f, count))
                return false;
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    run(Bytes(std::istreambuf_iterator<char>(in), {}));
    ++count;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    long mutations = -1;
    double seconds = 0;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::strtod(argv[++i], nullptr);
        } else if (arg == "--write-seeds" && i + 1 < argc) {
            return fuzzWriteSeeds(argv[++i]) ? 0 : 1;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: %s [--mutations N] [--seconds S] [--write-seeds DIR] [PATH...]\n",
                         argv[0]);
            return 2;
        } else {
            paths.push_back(arg);
        }
    }
    const bool onlyPaths = mutations < 0 && seconds <= 0 && !paths.empty();
    if (mutations < 0)
        mutations = seconds > 0 ? std::numeric_limits<long>::max() : 200;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    FuzzSeeds seeds;
    if (!onlyPaths)
        fuzzSeeds(seeds);
    const auto& all = seeds.all();
    int count = 0;
    for (const auto& seed : all) {
        run(seed.second);
        ++count;
    }
    Generator g;
    for (long m = 0; m < mutations && !all.empty(); ++m) {
        if (seconds > 0 && std::chrono::steady_clock::now() >= end)
            break;
        const Bytes& seed = all[size_t(m) % all.size()].second;
        run(mutate(seed, all[g.below(all.size())].second, g));
        ++count;
    }
    for (const fs::path& p : paths)
        if (!runPath(p, count))
            return 1;
    std::fprintf(stderr, "replay: %d inputs, no finding\n", count);
    return 0;
}
