// make-demo-disc <folder>: builds the demo disc into <folder>, replacing a
// demo disc built there before. A folder with other content is left alone.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "demo_disc.h"

namespace fs = std::filesystem;

namespace {

// Marks a folder as made by this tool, so a rebuild may replace it.
constexpr const char* MarkerName = ".tak-demo-disc";

bool mayReplace(const fs::path& folder)
{
    if (!fs::exists(folder))
        return true;
    if (!fs::is_directory(folder))
        return false;
    return fs::is_empty(folder) || fs::exists(folder / MarkerName);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-demo-disc <folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    try {
        if (!mayReplace(folder)) {
            std::fprintf(stderr, "make-demo-disc: %s holds something else; not replacing it\n",
                         argv[1]);
            return 1;
        }
        fs::remove_all(folder);
        {
            testsupport::DiscBuilder builder(folder);
            demodisc::DemoDisc disc(builder);
            demodisc::buildDemoDisc(disc);
        }
        std::ofstream(folder / MarkerName) << "demo disc built by make-demo-disc\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-demo-disc: %s\n", e.what());
        return 1;
    }
    return 0;
}
