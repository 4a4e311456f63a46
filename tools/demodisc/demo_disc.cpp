/*
 * Collects the demo disc's content functions while the program starts up, then runs them one after
 * another against a single DemoDisc. Files and folders go straight to the builder, while archive
 * members are gathered per archive and written only in finish.
 */
#include "demo_disc.h"

#include <algorithm>
#include <utility>

namespace demodisc {

namespace {

// Filled during static initialisation, before main runs.
std::vector<std::pair<std::string, Contribution>>& registry()
{
    // This is a function-local static, so it exists before any Registration in another file adds
    // to it.
    static std::vector<std::pair<std::string, Contribution>> contributions;
    return contributions;
}

std::string upperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

}  // namespace

Registration::Registration(const char* name, Contribution contribution)
{
    registry().emplace_back(name, contribution);
}

testsupport::ArchiveWriter& DemoDisc::archive(const std::string& name)
{
    // Upper-casing the name makes "test.sr" and "TEST.SR" the same writer.
    return archives_[upperCase(name)];
}

void DemoDisc::file(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    builder_.file(relative, bytes);
}

void DemoDisc::folder(const std::string& relative)
{
    builder_.folder(relative);
}

void DemoDisc::finish()
{
    for (const auto& [name, writer] : archives_)
        builder_.archive(name, writer);
}

void buildDemoDisc(DemoDisc& disc)
{
    // Sorting a copy leaves the registry as it is. stable_sort keeps registration order for equal
    // names.
    auto contributions = registry();
    std::stable_sort(contributions.begin(), contributions.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, contribute] : contributions)
        contribute(disc);
    disc.finish();
}

}  // namespace demodisc
