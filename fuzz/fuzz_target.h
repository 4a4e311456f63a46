// One fuzz target: a parser of outside input driven with arbitrary bytes.
//
// A target is one file in fuzz/targets/ that defines
//   LLVMFuzzerTestOneInput(data, size)  runs one input from power-on and
//                                       returns 0; a crash, a sanitizer report,
//                                       a hang or a broken property (FuzzCheck)
//                                       is a finding
//   fuzzSeeds(seeds)                    adds valid inputs made by the
//                                       project's own writers
// and one line in fuzz/CMakeLists.txt. The same file builds into a libFuzzer
// program (fuzz build, tools/fuzz) and into a replay program that every
// build tests (fuzz/replay_main.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The seed corpus of a target: named inputs.
class FuzzSeeds {
public:
    void add(std::string name, std::vector<uint8_t> bytes);
    void add(std::string name, std::string_view text);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>>& all() const { return seeds_; }

private:
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds_;
};
void fuzzSeeds(FuzzSeeds& seeds);

// A property that must hold for every input: when it does not, one line
// names it and the program aborts, which the fuzzer reports as a finding.
void FuzzCheck(bool holds, const char* property);

// Reads small values from the front of an input (for the choices a target
// makes); past the end every value reads 0.
class FuzzBytes {
public:
    FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t word() { return uint16_t(byte() | byte() << 8); }
    // The bytes not read yet.
    const uint8_t* rest() const { return data_ + at_; }
    size_t left() const { return size_ - at_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};
