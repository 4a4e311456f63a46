/*
 * Collects a target's named seeds, aborts with one line when a property fails, and writes the seed
 * corpus into a folder, one file per seed under its name.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

void FuzzSeeds::add(std::string name, std::vector<uint8_t> bytes)
{
    seeds_.emplace_back(std::move(name), std::move(bytes));
}

void FuzzSeeds::add(std::string name, std::string_view text)
{
    add(std::move(name), std::vector<uint8_t>(text.begin(), text.end()));
}

void FuzzCheck(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", property);
    std::abort();
}

bool fuzzWriteSeeds(const std::string& folder)
{
    FuzzSeeds seeds;
    fuzzSeeds(seeds);
    std::error_code ec;
    // An error here is ignored; a missing folder then shows up as a failed seed write.
    fs::create_directories(folder, ec);
    for (const auto& [name, bytes] : seeds.all()) {
        // trunc replaces any earlier seed file of the same name.
        std::ofstream out(fs::path(folder) / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The stream state after the write also covers a file that failed to open. With no seeds
        // at all, nothing is written and the result is true.
        if (!out) {
            std::fprintf(stderr, "fuzz: cannot write seed %s into %s\n", name.c_str(), folder.c_str());
            return false;
        }
    }
    return true;
}
